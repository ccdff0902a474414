/*
 * Supplies the formats, borders and fonts that new report objects start with, and writes them back
 * to the settings. Each is made at its first request: a slot gets built-in defaults, the stored
 * values are laid over them, and the slot is kept for later calls and for save. Values carries a
 * name prefix and a direction, and the transfer functions pass the fields through it both ways.
 * newFieldObjectStyle gathers the pieces for one field object out of these slots.
 */
#include "model/NewObjectOptions.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "pages/fonts/FontManager.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

// The names of the registry values begin with these.
constexpr const wchar_t* formatGroupNames[] = {L"Numeric", L"Currency", L"Boolean", L"Date",
                                               L"Time",    L"DateTime", L"Text"};
// Indexed by NewObjectFontKind, so the order has to follow that enumeration; a swap would give one
// kind the stored font of another.
constexpr const wchar_t* fontKindNames[] = {L"FieldFont",        L"TextFont",           L"SummaryFieldFont",
                                            L"FieldHeadingFont", L"GroupNameFieldFont", L"ChartFont"};

// A choice is stored as the name at its number, so these have to stand in the order of the
// enumerators: number 2 becomes Centre.
constexpr const wchar_t* alignmentNames[] = {L"Default", L"Left", L"Centre",  L"Right", L"Justified",
                                             L"Decimal", L"Top",  L"VCentre", L"Bottom"};
constexpr const wchar_t* lineStyleNames[] = {L"None", L"Single", L"Double", L"Dashed", L"Dotted"};

struct LanguageFont
{
    LANGID language;
    const wchar_t* face;
    Twips height;
};

// Found by the user's whole language id, sublanguage included; any other id gets usualFont.
// Heights are twips, 20 to a point: 210 is 10.5 points.
constexpr LanguageFont eastAsianFonts[] = {
    {0x0404, L"新細明體", 210},
    {0x0411, L"ＭＳ Ｐゴシック", 210},
    {0x0412, L"바탕", 200},
    {0x0804, L"宋体", 210},
};
constexpr LanguageFont usualFont{LANG_NEUTRAL, L"Arial", 200};

// lfPitchAndFamily holds the family in its upper four bits: FF_ROMAN, 0x10, gives family 1 and
// pitch 0.
constexpr int familyShift = 4;
constexpr int pitchMask = 0x0F;

/// An index into formatGroupNames.
std::optional<std::size_t> formatGroupOf(ValueType type)
{
    // In the order of formatGroupNames, whose index is the result. Integer types count as number
    // and memo types as string, so a memo gets 6, the Text group; a type that matches none has no
    // group.
    constexpr ValueType typeOfGroup[] = {ValueType::number, ValueType::currency, ValueType::boolean, ValueType::date,
                                         ValueType::time,   ValueType::dateTime, ValueType::string};
    const ValueType like = isIntegerType(type) ? ValueType::number : isMemoType(type) ? ValueType::string : type;
    const auto* found = std::ranges::find(typeOfGroup, like);
    return found != std::end(typeOfGroup) ? std::optional<std::size_t>(found - typeOfGroup) : std::nullopt;
}

enum class Direction { read, write };

/// Reads or writes the values whose names share a prefix, so that each set of them is listed once.
class Values
{
public:
    // A value's full name is prefix and suffix joined, such as NumericVisible or ChartFontWeight.
    Values(const wchar_t* prefix, Direction direction) : m_prefix(prefix), m_direction(direction) {}

    // The callers preset each field before a read, so a default is there for a value that was
    // never stored.
    void transfer(const wchar_t* suffix, OptionField field) const
    {
        if (m_direction == Direction::read)
            m_section.read(m_prefix + suffix, field);
        else
            m_section.write(m_prefix + suffix, field);
    }

    /// A field of a type that the registry has no form for, kept as a `Stored`.
    template <class Stored, class Field>
    void transferAs(const wchar_t* suffix, Field& field) const
    {
        // Converted back in both directions, so writing can change the field as well: an lfItalic
        // of 255 passes through bool and returns as 1.
        auto stored = static_cast<Stored>(field);
        transfer(suffix, &stored);
        field = static_cast<Field>(stored);
    }

    /// A text that is none of the names leaves the choice as it is.
    template <class Choice>
    void transferChoice(const wchar_t* suffix, Choice& choice, std::span<const wchar_t* const> names) const
    {
        // Taken before the transfer: the position of the name to write, or the choice to keep when
        // the read finds none.
        const auto index = static_cast<std::size_t>(choice);
        if (m_direction == Direction::write)
            m_section.writeText(m_prefix + suffix, index < names.size() ? names[index] : L"");
        else
            choice = static_cast<Choice>(m_section.readChoice(m_prefix + suffix, names).value_or(index));
    }

private:
    OptionSection m_section{NewObjectOptions::sectionName};
    std::wstring m_prefix;
    Direction m_direction;
};

void transferFormat(const Values& values, RDReportObjectFormat& format)
{
    values.transfer(L"Visible", &format.visible);
    values.transferChoice(L"HorizontalAlignment", format.horizontalAlignment, alignmentNames);
    values.transfer(L"KeepObjectTogether", &format.keepTogether);
    values.transfer(L"SplitAdornment", &format.splitBorder);
    values.transfer(L"Expand", &format.canGrow);
    values.transferAs<std::int32_t>(L"Rotation", format.rotation);
}

void transferFormat(const Values& values, RDAdornmentType& border)
{
    values.transferChoice(L"LeftLineStyle", border.leftLineStyle, lineStyleNames);
    values.transferChoice(L"RightLineStyle", border.rightLineStyle, lineStyleNames);
    values.transferChoice(L"TopLineStyle", border.topLineStyle, lineStyleNames);
    values.transferChoice(L"BottomLineStyle", border.bottomLineStyle, lineStyleNames);
    values.transfer(L"TightHorizontal", &border.tightHorizontal);
    values.transfer(L"DropShadow", &border.dropShadow);
    values.transfer(L"ForegroundColour", ColourAsText{&border.borderColour});
    values.transfer(L"BackgroundColour", ColourAsText{&border.backColour});
}

template <class Format>
Format* formatOf(ValueType type, std::span<std::unique_ptr<Format>> formats)
{
    const auto group = formatGroupOf(type);
    if (!group)
        return nullptr;
    // Types of one group share a slot: a change made through the pointer for an integer type also
    // shows for number.
    std::unique_ptr<Format>& format = formats[*group];
    if (!format) {
        format = std::make_unique<Format>();
        // Set before the transfer, so that a stored colour replaces the system's one.
        if constexpr (std::is_same_v<Format, RDAdornmentType>)
            format->borderColour = GetSysColor(COLOR_WINDOWTEXT);
        transferFormat(Values(formatGroupNames[*group], Direction::read), *format);
    }
    return format.get();
}

LOGFONTW defaultFont(NewObjectFontKind kind)
{
    const auto* found = std::ranges::find(eastAsianFonts, GetUserDefaultLangID(), &LanguageFont::language);
    const LanguageFont& choice = found != std::end(eastAsianFonts) ? *found : usualFont;
    const bool isBold = kind == NewObjectFontKind::summaryField || kind == NewObjectFontKind::groupNameField;

    LOGFONTW font{};
    copyStringN(font.lfFaceName, choice.face);
    font.lfHeight = choice.height;
    font.lfWeight = isBold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = kind == NewObjectFontKind::fieldHeading;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FF_ROMAN;
    return font;
}

/// All but the face, the pitch and the family.
void transferFontStyle(const Values& values, LOGFONTW& font, COLORREF& colour)
{
    values.transferAs<std::int32_t>(L"TwipSize", font.lfHeight);
    values.transferAs<std::int32_t>(L"Weight", font.lfWeight);
    values.transferAs<bool>(L"Italic", font.lfItalic);
    values.transferAs<bool>(L"Underline", font.lfUnderline);
    values.transferAs<bool>(L"StrikeOut", font.lfStrikeOut);
    values.transferAs<std::int16_t>(L"CharSet", font.lfCharSet);
    values.transfer(L"Color", &colour);
}

void readFont(const Values& values, LOGFONTW& font, COLORREF& colour)
{
    std::wstring face;
    values.transfer(L"Face", &face);
    // The face decides whether a font is stored at all: without it the size, style and colour
    // values are ignored and the defaults stay whole.
    if (face.empty())
        return;
    copyStringN(font.lfFaceName, face);

    // Older versions kept the size in points.
    std::int16_t points = 0;
    values.transfer(L"PointSize", &points);
    if (points != 0)
        font.lfHeight = points * twipsPerPoint;
    // Has to follow the points, because a stored TwipSize is read here and replaces them. With 12
    // points and a TwipSize of 210, lfHeight goes from 240 to 210.
    transferFontStyle(values, font, colour);

    std::int16_t pitch = font.lfPitchAndFamily & pitchMask;
    std::int16_t family = font.lfPitchAndFamily >> familyShift;
    values.transfer(L"Pitch", &pitch);
    values.transfer(L"Family", &family);
    font.lfPitchAndFamily = static_cast<BYTE>(family << familyShift | pitch);
}

// `font` and `colour` are copies because transferFontStyle writes its converted fields back.
void writeFont(const Values& values, LOGFONTW font, COLORREF colour)
{
    std::wstring face = font.lfFaceName;
    if (face.empty())
        return;
    // Pitch takes the whole byte, family bits included. readFont combines it with the family by
    // OR, which gives the same byte again: for 0x12, family 1 shifted to 0x10 with 0x12 is 0x12.
    std::int16_t pitchAndFamily = font.lfPitchAndFamily;
    std::int16_t family = font.lfPitchAndFamily >> familyShift;
    values.transfer(L"Face", &face);
    values.transfer(L"Pitch", &pitchAndFamily);
    values.transfer(L"Family", &family);
    transferFontStyle(values, font, colour);
}

} // namespace

NewObjectOptions::NewObjectOptions() : CSOptionGroup(sectionName)
{
    bind({
        {L"InsertHeadings", &insertHeadings},
        {L"InsertGroupName", &insertGroupName},
        {L"ReimportSubrptsOnFileOpen", &reimportSubreportsOnFileOpen},
    });
}

NewObjectOptions::~NewObjectOptions() = default;

void NewObjectOptions::save()
{
    CSOptionGroup::save();
    for (std::size_t group = 0; group < formatGroupCount; ++group) {
        const Values values(formatGroupNames[group], Direction::write);
        // An empty slot was never asked for, so nothing can have changed it and its stored values
        // are left alone.
        if (m_commonFormats[group])
            transferFormat(values, *m_commonFormats[group]);
        if (m_borderFormats[group])
            transferFormat(values, *m_borderFormats[group]);
    }
    for (std::size_t kind = 0; kind < fontKindCount; ++kind) {
        if (m_fonts[kind])
            writeFont(Values(fontKindNames[kind], Direction::write), m_fonts[kind]->font, m_fonts[kind]->colour);
    }
}

RDReportObjectFormat* NewObjectOptions::getCommonFormat(ValueType type)
{
    return formatOf<RDReportObjectFormat>(type, m_commonFormats);
}

RDAdornmentType* NewObjectOptions::getBorderFormat(ValueType type)
{
    return formatOf<RDAdornmentType>(type, m_borderFormats);
}

void NewObjectOptions::copyCommonFormat(ValueType type, RDReportObjectFormat& target)
{
    // A type without a group leaves `target` as it is.
    if (const RDReportObjectFormat* format = getCommonFormat(type))
        target = *format;
}

void NewObjectOptions::copyBorderFormat(ValueType type, RDAdornmentType& target)
{
    if (const RDAdornmentType* border = getBorderFormat(type))
        target = *border;
}

NewObjectOptions::FontChoice& NewObjectOptions::fontOf(NewObjectFontKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    std::optional<FontChoice>& choice = m_fonts.at(index);
    if (!choice) {
        choice = FontChoice{defaultFont(kind)};
        readFont(Values(fontKindNames[index], Direction::read), choice->font, choice->colour);
    }
    return *choice;
}

LogicalFont* getNewObjectDefaultFont(FontManager& fonts, NewObjectFontKind kind)
{
    return fonts.getFontForLogFont(getNewObjectOptions().getFont(kind));
}

bool newFieldObjectStyle(ValueType type, LogicalFont* font, COLORREF colour, FieldObjectStyle& style)
{
    NewObjectOptions& defaults = getNewObjectOptions();
    // The object format and the border are the options' own objects, not copies, so they show
    // later changes to the defaults. `style` is filled even when the result is false, as it is for
    // a type without a format group.
    style = {font, colour, defaults.getCommonFormat(type), defaults.getBorderFormat(type),
             getDefaultFieldFormats().getFormatForValueType(type)};
    return style.font && style.objectFormat && style.border && style.fieldFormat;
}

} // namespace zentyr
