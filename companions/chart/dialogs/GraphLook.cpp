/*
 * Translates between a graph's attribute records and the plain fields of GraphLook, calling the
 * chart engine through entries looked up in the module already loaded. readLook finds the entries,
 * then decodes attributes, titles and data size into one look, with a fallback where the graph
 * holds no attribute. writeLook finds them afresh and compares two looks, encoding the fields that
 * differ. Records are read again before they are changed, so the words and bits that the editors
 * don't model survive. The mappings in the two functions are inverses and must change together.
 */
#include "companions/chart/dialogs/GraphLook.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <iterator>

namespace zentyr::chart_editors {
namespace {

// Arguments that say which part of the graph an attribute belongs to; data labels are read and
// written on riserObject, the fonts on their own text objects.
constexpr std::int16_t whole = 0, any = -3, riserObject = 8;
constexpr std::int16_t barGapAttribute = 11, threeDLookAttribute = 21, firstValueAxisAttribute = 40,
                       markerSizeAttribute = 61, directionAttribute = 62, firstRangeAttribute = 93,
                       lineLookAttribute = 96, dataLabelAttribute = 113, legendShownAttribute = 116,
                       viewAngleAttribute = 336, seriesLayoutAttribute = 549, fontFaceAttribute = 576,
                       fontSizeAttribute = 583, fontStyleAttribute = 584, graphTypeAttribute = 585,
                       legendPlaceAttribute = 644;
// The first two are bits that may be combined, so 3 shows both value and label; the others are
// whole values to compare with.
constexpr std::int16_t showsValue = 1, showsLabel = 2, withoutMarkers = 2, byGroupsLayout = 2, bySeriesLayout = 1;
// 2540 units and 72 points both make an inch, so a point is about 35.28 units and 10 points are
// stored as 353.
constexpr double sizeUnitsPerPoint = 2540.0 / 72.0;

using Title = std::int16_t(WINAPI*)(TDGGraph, char*);
using SetTitle = std::int16_t(WINAPI*)(TDGGraph, const char*);

/// The engine's entries that the editors use, looked up in the loaded engine module.
struct Engine
{
    // decltype takes the type from the declared prototype without calling or linking to the
    // function, so the pointers follow the header's signatures.
    decltype(&::GetGraphAttr) getAttribute = nullptr;
    decltype(&::SetGraphAttr) setAttribute = nullptr;
    decltype(&::GetGraphDataInfo) dataInfo = nullptr;
    // Slot i belongs to titleNames[i] and titleFields[i].
    std::array<Title, 7> titles{};
    std::array<SetTitle, 7> setTitles{};
};

// Each name completes a pair of exports, such as GetGraphFootNote and SetGraphFootNote. The order
// must match titleFields, or a title would land in another's field.
constexpr const char* titleNames[] = {"Title",       "SubTitle",    "FootNote",   "GroupsTitle",
                                      "SeriesTitle", "Y1AxisTitle", "Y2AxisTitle"};
std::wstring GraphLook::* const titleFields[] = {
    &GraphLook::title,       &GraphLook::subtitle,        &GraphLook::footnote,        &GraphLook::groupsTitle,
    &GraphLook::seriesTitle, &GraphLook::firstValueTitle, &GraphLook::secondValueTitle};

// Leaves `entry` null and answers false when the module has no export of that name.
template <class Entry>
bool resolve(HMODULE module, const std::string& name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name.c_str())));
    return entry != nullptr;
}

// Answers true only when every entry was found; after false some pointers may be null, so callers
// must not use the engine.
bool findEngine(Engine& engine)
{
    // This neither loads the module nor holds a reference to it, so the pointers are looked up for
    // each operation and not kept between calls.
    const HMODULE module = GetModuleHandleW(L"kcxsdk80.dll");
    if (!module)
        return false;
    bool found = resolve(module, "GetGraphAttr", engine.getAttribute) &&
                 resolve(module, "SetGraphAttr", engine.setAttribute) &&
                 resolve(module, "GetGraphDataInfo", engine.dataInfo);
    for (std::size_t i = 0; i < std::size(titleNames); ++i) {
        // Once one name is missing, && skips the remaining lookups.
        found = found && resolve(module, std::string("GetGraph") + titleNames[i], engine.titles[i]) &&
                resolve(module, std::string("SetGraph") + titleNames[i], engine.setTitles[i]);
    }
    return found;
}

std::wstring wideOf(const char* text)
{
    // With -1 as the input length the count includes the terminator: "Abc" gives 4.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    // A failed conversion counts 0; the minimum of one zero character then makes the result an
    // empty string.
    std::wstring wide(static_cast<std::size_t>(std::max(length, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    // Drops the terminator that the conversion wrote, so the string's size is that of its text.
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}

std::string utf8Of(const std::wstring& text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(length, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(std::strlen(narrow.c_str()));
    // The engine keeps a title of at most its text capacity, its last byte the end; a longer one loses whole
    // characters.
    if (narrow.size() >= kChartTextCapacity) {
        // The byte at `length` is the first to be cut off. If it is a UTF-8 continuation byte
        // (10xxxxxx), the cut would split a character, so it moves back to that character's lead
        // byte. A two-byte character starting at capacity - 2 is thus dropped whole.
        std::size_t length = kChartTextCapacity - 1;
        while (length > 0 && (static_cast<unsigned char>(narrow[length]) & 0xC0) == 0x80)
            --length;
        narrow.resize(length);
    }
    return narrow;
}

class Attributes
{
public:
    // Keeps a reference to the engine, which must outlive this object; readLook and writeLook
    // declare both as locals in that order.
    Attributes(const Engine& engine, TDGGraph graph) : m_engine(engine), m_graph(graph) {}

    /// The attribute of the item, or of the whole graph; false when the graph holds none.
    bool get(std::int16_t attribute, TDGAttrValue& value, std::int16_t object = any) const
    {
        // Cleared first, so that after a failed read the caller doesn't pick up words left from an
        // earlier attribute.
        value = TDGAttrValue{};
        return m_engine.getAttribute(m_graph, whole, attribute, object, any, any, &value) == 0;
    }
    std::int16_t word(std::int16_t attribute, int index, std::int16_t otherwise, std::int16_t object = any) const
    {
        TDGAttrValue value;
        return get(attribute, value, object) ? value.s[index] : otherwise;
    }
    /// Changes one word of the attribute, keeping the others as the graph holds them.
    void setWord(std::int16_t attribute, int index, std::int16_t word, std::int16_t object = any) const
    {
        // The engine takes the whole record, so the present one is read first. If the graph holds
        // none, the other words are written as zero.
        TDGAttrValue value;
        get(attribute, value, object);
        value.s[index] = word;
        set(attribute, value, object);
    }
    void set(std::int16_t attribute, const TDGAttrValue& value, std::int16_t object = any) const
    {
        m_engine.setAttribute(m_graph, whole, attribute, object, any, any, &value);
    }

private:
    const Engine& m_engine;
    TDGGraph m_graph;
};

std::uint16_t indexOfChartType(std::int16_t major, std::int16_t minor)
{
    const auto found = std::ranges::find_if(chartTypeChoices, [&](const ChartTypeChoice& choice) {
        return choice.major == major && choice.minor == minor;
    });
    // A pair not in the list yields the end position, 15, which is otherChartType; major 2 with
    // minor 4 yields 1.
    return static_cast<std::uint16_t>(found - std::begin(chartTypeChoices));
}

std::wstring numberText(double value)
{
    wchar_t text[64];
    // Fifteen digits show 0.1 as "0.1" without binary rounding noise. The decimal point follows
    // the C locale, as it does in readNumber, so the text can be read back.
    std::swprintf(text, std::size(text), L"%.15g", value);
    return text;
}

// Starts from the look of an unset text and lets each attribute that the graph holds replace its
// part.
FontLook fontOf(const Attributes& attributes, const TextObjectChoice& text)
{
    FontLook font{L"Arial", text.points, text.bold, false};
    TDGAttrValue value;
    if (attributes.get(fontFaceAttribute, value, text.objectId)) {
        TDGFontFaceRecord record;
        std::memcpy(&record, value.bytes, sizeof record);
        const std::wstring face(record.face, std::wcslen(record.face) < std::size(record.face)
                                                 ? std::wcslen(record.face)
                                                 : std::size(record.face));
        if (!face.empty())
            font.face = face;
    }
    // Zero counts as unset and keeps the default size. The sign is ignored: 353 and -353 both
    // divide to about 10.006 and round to 10 points.
    if (attributes.get(fontSizeAttribute, value, text.objectId) && value.l[0] != 0)
        font.points = static_cast<std::uint16_t>(std::lround(std::abs(value.l[0]) / sizeUnitsPerPoint));
    if (attributes.get(fontStyleAttribute, value, text.objectId)) {
        font.bold = (value.s[0] & TDGFontBold) != 0;
        font.italic = (value.s[0] & TDGFontItalic) != 0;
    }
    return font;
}

// Face, size and style are compared separately, so changing one leaves the others unset if they
// were unset.
void writeFont(const Attributes& attributes, std::int16_t object, const FontLook& before, const FontLook& after)
{
    if (after.face != before.face) {
        TDGAttrValue value;
        // The record is fetched first because it may carry more than the face, and those bytes
        // must go back unchanged.
        attributes.get(fontFaceAttribute, value, object);
        TDGFontFaceRecord record;
        std::memcpy(&record, value.bytes, sizeof record);
        // Clearing the whole array removes the tail of a longer old name; copying at most one
        // character less than its size keeps a terminator.
        std::wmemset(record.face, L'\0', std::size(record.face));
        std::wmemcpy(record.face, after.face.c_str(), std::min(after.face.size(), std::size(record.face) - 1));
        std::memcpy(value.bytes, &record, sizeof record);
        attributes.set(fontFaceAttribute, value, object);
    }
    if (after.points != before.points) {
        TDGAttrValue value;
        attributes.get(fontSizeAttribute, value, object);
        // 16 points become 564 units, which fontOf rounds back to 16.
        value.l[0] = static_cast<std::int32_t>(std::lround(after.points * sizeUnitsPerPoint));
        attributes.set(fontSizeAttribute, value, object);
    }
    if (after.bold != before.bold || after.italic != before.italic) {
        // Bold and italic share a word with other style bits, so just these two are cleared and
        // set again.
        std::int16_t style = attributes.word(fontStyleAttribute, 0, 0, object);
        style = static_cast<std::int16_t>((style & ~(TDGFontBold | TDGFontItalic)) | (after.bold ? TDGFontBold : 0) |
                                          (after.italic ? TDGFontItalic : 0));
        attributes.setWord(fontStyleAttribute, 0, style, object);
    }
}

} // namespace

std::optional<std::uint16_t> selectedTextObject(TDGList selection)
{
    // This entry is resolved apart from Engine, so a module without it still lets looks be read
    // and written.
    const HMODULE module = GetModuleHandleW(L"kcxsdk80.dll");
    decltype(&::Select_GetFirstItem) firstItem = nullptr;
    if (!selection || !module || !resolve(module, "Select_GetFirstItem", firstItem))
        return std::nullopt;
    TDGItemAddress item{0, 0, 0};
    if (!firstItem(selection, &item))
        return std::nullopt;
    // The position in the table is the answer: object 9, the legend, gives 3. An item that is not
    // one of these texts gives none.
    const auto found = std::ranges::find(textObjectChoices, item.objectId, &TextObjectChoice::objectId);
    if (found == std::end(textObjectChoices))
        return std::nullopt;
    return static_cast<std::uint16_t>(found - std::begin(textObjectChoices));
}

// `value` is overwritten even when the answer is false, so use it only after true.
bool readNumber(const std::wstring& text, double& value)
{
    const wchar_t* start = text.c_str();
    while (*start == L' ')
        ++start;
    wchar_t* end = nullptr;
    value = std::wcstod(start, &end);
    // Nothing was converted: the text is empty, blank or starts with something else.
    if (end == start)
        return false;
    while (*end == L' ')
        ++end;
    // Trailing spaces pass, but "12 abc" does not. The finite test turns away "inf", "nan" and
    // overflow such as 1e999, which wcstod accepts.
    return *end == L'\0' && std::isfinite(value);
}

// On false `look` is untouched. The fields for the formatting editor's current text are not filled
// here.
bool readLook(TDGGraph graph, GraphLook& look)
{
    Engine engine;
    if (!graph || !findEngine(engine))
        return false;
    const Attributes attributes(engine, graph);
    // A graph without the attribute counts as type 2, 8, the first choice.
    look.chartType =
        indexOfChartType(attributes.word(graphTypeAttribute, 0, 2), attributes.word(graphTypeAttribute, 1, 8));
    look.horizontal = attributes.word(directionAttribute, 0, 1) == 0;
    look.legendShown = attributes.word(legendShownAttribute, 0, 1) != 0;
    const std::int16_t place = attributes.word(legendPlaceAttribute, 0, 1);
    // The engine's 2 and 3 become entries 1 and 2, and other values entry 0; writeLook adds 1 to
    // go back.
    look.legendPlace = place == 2 ? 1 : place == 3 ? 2 : 0;
    const std::int16_t labels = attributes.word(dataLabelAttribute, 0, 0, riserObject);
    look.valueLabels = (labels & showsValue) != 0;
    look.nameLabels = (labels & showsLabel) != 0;
    // A gap of 150 is shown as 100. Both looks then hold 100, so an edit elsewhere doesn't rewrite
    // the graph's 150.
    look.barGap = static_cast<std::uint16_t>(std::clamp<std::int16_t>(attributes.word(barGapAttribute, 0, 30), 0, 100));
    look.markerSize =
        static_cast<std::uint16_t>(std::clamp<std::int16_t>(attributes.word(markerSizeAttribute, 0, 750), 250, 1250));
    look.lineMarkers = attributes.word(lineLookAttribute, 1, 0) != withoutMarkers;
    TDGAttrValue value;
    // Without this attribute the grid fields keep what `look` came with.
    if (attributes.get(firstValueAxisAttribute, value)) {
        look.majorGrid = value.s[0] != 0;
        look.minorGrid = value.s[1] != 0;
        // 0 divisions means that no count is set: word 2 must be 1 for the count in word 3 to
        // apply.
        look.divisions = value.s[2] == 1 && value.s[3] >= 1 ? static_cast<std::uint16_t>(value.s[3]) : 0;
    }
    if (attributes.get(firstRangeAttribute, value)) {
        TDGAxisRangeRecord range;
        std::memcpy(&range, value.bytes, sizeof range);
        look.manualRange = range.manual != 0;
        look.lowest = numberText(range.minimum);
        look.highest = numberText(range.maximum);
    }
    for (std::size_t i = 0; i < std::size(titleFields); ++i) {
        char text[kChartTextCapacity]{};
        // The buffer starts as zeros and its last byte is forced to zero afterwards, so the
        // conversion finds an end whatever the engine wrote.
        engine.titles[i](graph, text);
        text[kChartTextCapacity - 1] = '\0';
        look.*titleFields[i] = wideOf(text);
    }
    const std::int16_t turn = attributes.word(viewAngleAttribute, 0, 0);
    // The choice is stored by position, so value 10 gives 2. A turn outside the list, such as 5,
    // shows as the standard view and stays in the graph until another choice is made.
    const auto angle = std::ranges::find(viewAngleChoices, turn, &ViewAngleChoice::value);
    look.viewAngle =
        static_cast<std::uint16_t>(angle == std::end(viewAngleChoices) ? 0 : angle - std::begin(viewAngleChoices));
    look.model = attributes.word(threeDLookAttribute, 0, 0) != 0 ? 1 : 0;
    look.byGroups = attributes.word(seriesLayoutAttribute, 0, bySeriesLayout) == byGroupsLayout;
    for (std::size_t i = 0; i < textObjectCount; ++i)
        look.fonts[i] = fontOf(attributes, textObjectChoices[i]);
    // Zeroed, so the counts are 0 if the engine fills in nothing.
    TDGDataInfo data{};
    engine.dataInfo(graph, &data);
    look.seriesCount = data.series;
    look.groupCount = data.groups;
    return true;
}

// `before` should be what readLook gave for this graph and `after` an edited copy; a field equal
// in both is not written, even if the graph has changed since.
void writeLook(TDGGraph graph, const GraphLook& before, const GraphLook& after)
{
    Engine engine;
    if (!graph || !findEngine(engine))
        return;
    const Attributes attributes(engine, graph);
    // otherChartType is one past the table's end, so it must not be used as an index.
    if (after.chartType != before.chartType && after.chartType < otherChartType) {
        attributes.setWord(graphTypeAttribute, 0, chartTypeChoices[after.chartType].major);
        attributes.setWord(graphTypeAttribute, 1, chartTypeChoices[after.chartType].minor);
    }
    if (after.horizontal != before.horizontal)
        attributes.setWord(directionAttribute, 0, after.horizontal ? 0 : 1);
    if (after.legendShown != before.legendShown)
        attributes.setWord(legendShownAttribute, 0, after.legendShown ? 1 : 0);
    if (after.legendPlace != before.legendPlace)
        attributes.setWord(legendPlaceAttribute, 0, static_cast<std::int16_t>(after.legendPlace + 1));
    if (after.valueLabels != before.valueLabels || after.nameLabels != before.nameLabels) {
        // Read afresh to keep the other label bits: 1 with names switched on becomes 3.
        std::int16_t labels = attributes.word(dataLabelAttribute, 0, 0, riserObject);
        labels = static_cast<std::int16_t>((labels & ~(showsValue | showsLabel)) |
                                           (after.valueLabels ? showsValue : 0) | (after.nameLabels ? showsLabel : 0));
        attributes.setWord(dataLabelAttribute, 0, labels, riserObject);
    }
    if (after.barGap != before.barGap)
        attributes.setWord(barGapAttribute, 0, static_cast<std::int16_t>(after.barGap));
    if (after.markerSize != before.markerSize)
        attributes.setWord(markerSizeAttribute, 0, static_cast<std::int16_t>(after.markerSize));
    if (after.lineMarkers != before.lineMarkers)
        attributes.setWord(lineLookAttribute, 1, after.lineMarkers ? 0 : withoutMarkers);
    // These three settings share one record, so a change to one writes them together.
    if (after.majorGrid != before.majorGrid || after.minorGrid != before.minorGrid ||
        after.divisions != before.divisions) {
        TDGAttrValue value;
        attributes.get(firstValueAxisAttribute, value);
        value.s[0] = after.majorGrid ? 1 : 0;
        value.s[1] = after.minorGrid ? 1 : 0;
        // The flag follows the count: 5 divisions store 1 and 5, none stores 0 and 0, as readLook
        // expects.
        value.s[2] = after.divisions ? 1 : 0;
        value.s[3] = static_cast<std::int16_t>(after.divisions);
        attributes.set(firstValueAxisAttribute, value);
    }
    if (after.manualRange != before.manualRange || after.lowest != before.lowest || after.highest != before.highest) {
        TDGAttrValue value;
        attributes.get(firstRangeAttribute, value);
        TDGAxisRangeRecord range;
        std::memcpy(&range, value.bytes, sizeof range);
        range.manual = after.manualRange ? 1 : 0;
        // Back on an automatic range, the limits in the record stay as the graph had them and only
        // the flag changes.
        if (after.manualRange) {
            // The answers are not checked here, so both texts must already be numbers; readNumber
            // stores its result even for a text it rejects.
            readNumber(after.lowest, range.minimum);
            readNumber(after.highest, range.maximum);
        }
        std::memcpy(value.bytes, &range, sizeof range);
        attributes.set(firstRangeAttribute, value);
    }
    for (std::size_t i = 0; i < std::size(titleFields); ++i) {
        // The temporary UTF-8 string lives until the call returns, so the pointer is valid just
        // that long.
        if (after.*titleFields[i] != before.*titleFields[i])
            engine.setTitles[i](graph, utf8Of(after.*titleFields[i]).c_str());
    }
    if (after.viewAngle != before.viewAngle && after.viewAngle < std::size(viewAngleChoices))
        attributes.setWord(viewAngleAttribute, 0, viewAngleChoices[after.viewAngle].value);
    if (after.model != before.model)
        attributes.setWord(threeDLookAttribute, 0, after.model ? 1 : 0);
    if (after.byGroups != before.byGroups)
        attributes.setWord(seriesLayoutAttribute, 0, after.byGroups ? byGroupsLayout : bySeriesLayout);
    // A text whose font was left alone is skipped, so the defaults that fontOf supplied are not
    // written into the graph.
    for (std::size_t i = 0; i < textObjectCount; ++i)
        writeFont(attributes, textObjectChoices[i].objectId, before.fonts[i], after.fonts[i]);
}

} // namespace zentyr::chart_editors
