/*
 * Stores a chart style in two forms and reads both back: a record in the report's stream, and a
 * more compact copy in an archive. Both forms have no field names, so each reader takes the fields
 * in exactly the order and width that its writer gave them, and shared helpers keep the parts that
 * are alike in step. The record names its graph by an id under which the graph is saved to the
 * document, while the copy carries the compressed graph inline. Reading the record must also cope
 * with one that ends early, so its tail is read in stages. The style's own entry points at the end
 * pass on to these functions.
 */
#include "model/chart/ChartStyleRecord.h"

#include "document/RDReportDocument.h"

#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/chart/ChartMessages.h"
#include "model/chart/ChartRecords.h"
#include "model/chart/RDChartStyle.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

#include <cwchar>

namespace zentyr {
namespace {

/// The axes' steps as both stored forms keep them, in this order: the number formats, the automatic-range flags and
/// the division methods, each in the form's small integer (`integer` wraps a field in it), then the division numbers
/// whole. `transfer` writes or reads one value.
template <class Transfer, class Integer, class Look>
Status transferAxisSteps(Transfer&& transfer, Integer&& integer, Look& look)
{
    // The layout goes field by field and not axis by axis: with axes A, B and C the stream holds
    // formats A B C, then flags A B C, then methods A B C. One template serves writing and
    // reading, so a change of order here reaches both sides at once.
    for (auto& axis : look.axes)
        RETURN_IF_ERROR(transfer(integer(axis.numberFormat)));
    for (auto& axis : look.axes)
        RETURN_IF_ERROR(transfer(integer(axis.autoRange)));
    for (auto& axis : look.axes)
        RETURN_IF_ERROR(transfer(integer(axis.divisionMethod)));
    // The division numbers bypass `integer`, so they travel at the full width of their field in
    // both forms.
    for (auto& axis : look.axes)
        RETURN_IF_ERROR(transfer(axis.divisionNumber));
    return Status::ok;
}

/// The styles of an older chart expert, three words each. Today's charts take nothing from them, but they stand
/// between the fields around them, and a count that reaches past the record is a damaged record.
constexpr std::uint32_t oldStyleEntryBytes = 3 * sizeof(std::uint16_t);

Status skipOldStyleEntries(CSRecordStream& stream)
{
    std::uint16_t entries = 0;
    RETURN_IF_ERROR(stream.read(entries));
    // The count is checked before the loop: 10 entries need 60 bytes, so with 40 left the record
    // is refused. The product is taken in 32 bits, where even 65535 entries, 393210 bytes, cannot
    // overflow.
    if (std::uint32_t{entries} * oldStyleEntryBytes > stream.moreInRecord())
        return StreamError::badVersion;
    for (std::uint16_t entry = 0; entry < entries; ++entry) {
        std::uint16_t words[3] = {};
        RETURN_IF_ERROR(stream.read(words[0], words[1], words[2]));
    }
    return Status::ok;
}

using Font = ChartFont;
using Title = ChartTitle;

/// The fonts whose face names come first, and the two that later versions added after the chart id.
constexpr Font firstFaces[] = {Font::title,     Font::subtitle, Font::footnote,    Font::groupTitle,
                               Font::dataTitle, Font::legend,   Font::groupLabels, Font::dataLabels};
constexpr Font laterFaces[] = {Font::seriesTitle, Font::seriesLabels};
/// The fonts whose weight and style are stored: all but the data labels'.
constexpr Font styledFonts[] = {Font::title,      Font::subtitle,    Font::footnote,
                                Font::groupTitle, Font::dataTitle,   Font::seriesTitle,
                                Font::legend,     Font::groupLabels, Font::seriesLabels};
/// The eight slots of the by-default and prefix flags; the empty ones are written as 0.
constexpr std::optional<Title> flagSlots[] = {Title::title, Title::subtitle, Title::footnote, std::nullopt,
                                              std::nullopt, Title::group,    Title::data,     Title::series};

/// Faces of 32 characters and more do not fit a font.
constexpr std::size_t longestFace = LF_FACESIZE - 1;
/// A label and value is stored as what older readers know.
constexpr std::int32_t labelAndValue = 4;
constexpr std::int32_t storedLabelAndValue = 3;
// The reader sees these 11 words as 8 single words, the counts of two lists and 1 more word.
// Written as 0, the counts make both lists empty, so the number must stay equal to what the reader
// consumes there.
constexpr std::uint16_t reservedWordsAfterId = 11;
// Both readers hold the count of series colours against this limit before they resize the vector,
// so that a damaged count cannot ask for a huge allocation.
constexpr std::size_t highestColourCount = 4096;

// The length is bounded by the array, since a face that fills all 32 characters has no terminator.
std::wstring faceOf(const LOGFONTW& font)
{
    return std::wstring(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE));
}

// A face that is too long leaves the font as it was and is not an error. The array is cleared
// first, so a short face leaves no tail of a longer one behind it, and with at most 31 characters
// copied the last place stays a terminator.
void takeFace(LOGFONTW& font, const std::wstring& face)
{
    if (face.size() > longestFace)
        return;
    std::ranges::fill(font.lfFaceName, L'\0');
    std::ranges::copy(face, font.lfFaceName);
}

// Decides whether the pie size and slice detachment are present in either form. Writer and reader
// must get the same answer, or every later field is read from the wrong place; that is why kind
// and subtype come first in both forms.
bool hasPieSize(const ChartLook& look)
{
    return look.isPieChart();
}

// Decides in the same way whether the viewing angle is present, and holds to the same condition:
// the kind must not change between the start of reading and the last use of this test.
bool hasViewingAngle(const ChartLook& look)
{
    return look.isThreeDChart();
}

// The text is loaded on the first call and kept until the process ends, so the stripping and the
// restoring of titles in one process use the same prefix.
const std::wstring& percentagePrefix()
{
    static const std::wstring prefix = loadString(ChartText::percentageOf);
    return prefix;
}

/// A generated title loses the prefix, which a reader adds in its own language; the subtitle never does.
bool strippedOfPrefix(const ChartLook& look, Title which)
{
    // A title that the user typed is not by default and keeps its text whole, even if it happens
    // to begin with the prefix.
    return which != Title::subtitle && look.titleByDefault[static_cast<std::size_t>(which)] &&
           look.title(which).starts_with(percentagePrefix());
}

// If the prefix were "% of ", a generated "% of Sales" would be stored as "Sales", and the prefix
// flag written later in the record tells the reader to put the prefix back.
std::wstring storedTitle(const ChartLook& look, Title which)
{
    const std::wstring& title = look.title(which);
    return strippedOfPrefix(look, which) ? title.substr(percentagePrefix().size()) : title;
}

// The ranges go axis by axis, minimum before maximum, unlike the steps that follow them. The
// template serves the record's stream and the copy's archive alike.
template <class Stream>
Status writeRangeValues(Stream& stream, const ChartLook& look)
{
    const auto& a = look.axes;
    return stream.write(a[0].minimum, a[0].maximum, a[1].minimum, a[1].maximum, a[2].minimum, a[2].maximum);
}

// Must name the fields in the same order as writeRangeValues, since nothing in the stream tells
// one value from the next.
template <class Stream>
Status readRangeValues(Stream& stream, ChartLook& look)
{
    auto& a = look.axes;
    return stream.read(a[0].minimum, a[0].maximum, a[1].minimum, a[1].maximum, a[2].minimum, a[2].maximum);
}

} // namespace

// Record 289

Status ChartStyleRecord::write(CSRecordStream& stream, const RDChartStyle& style)
{
    // Asked before the record is begun, so that a style without chart graphs fails with nothing
    // written.
    ChartGraphs* graphs = style.graphs();
    if (!graphs)
        return Status::notSupported;
    const ChartLook& look = style.m_look;
    RETURN_IF_ERROR(stream.beginRecord(ChartRecord::chartStyle));
    RETURN_IF_ERROR(stream.write(asCompactLong(look.kind), asCompactLong(look.subtype)));
    RETURN_IF_ERROR(stream.writeString(storedTitle(look, Title::title)));
    RETURN_IF_ERROR(stream.writeString(look.title(Title::subtitle)));
    RETURN_IF_ERROR(stream.writeString(storedTitle(look, Title::footnote)));
    // These two texts are placeholders between the footnote and the group title. The reader drops
    // them, and flagSlots has its two empty slots in the same positions.
    RETURN_IF_ERROR(stream.writeString(L""));
    RETURN_IF_ERROR(stream.writeString(L""));
    for (Title each : {Title::group, Title::data, Title::series})
        RETURN_IF_ERROR(stream.writeString(storedTitle(look, each)));
    for (Font each : firstFaces)
        RETURN_IF_ERROR(stream.writeString(faceOf(look.font(each))));
    RETURN_IF_ERROR(stream.write(asWord(look.legendShown), asCompactLong(look.legendPosition),
                                 asWord(look.graphDirection), asCompactLong(look.barSize)));
    // The pie's fields are left out altogether for other kinds, not written as 0.
    if (hasPieSize(look))
        RETURN_IF_ERROR(stream.write(asCompactLong(look.pieSize), asCompactLong(look.sliceDetachment)));
    RETURN_IF_ERROR(stream.write(asCompactLong(look.markerSize), asCompactLong(look.markerShape),
                                 asCompactLong(look.groupAxisGridline), asCompactLong(look.seriesAxisGridline),
                                 asCompactLong(look.dataAxisGridline), asCompactLong(look.data2AxisGridline)));
    RETURN_IF_ERROR(writeRangeValues(stream, look));
    RETURN_IF_ERROR(transferAxisSteps([&](auto&& value) { return stream.write(value); },
                                      [](auto& value) { return asCompactLong(value); }, look));
    // Only the stored number changes from 4 to 3, the look keeps its 4. The copy form in `store`
    // writes the mode unchanged.
    const std::int32_t dataPoint = look.dataPoint == labelAndValue ? storedLabelAndValue : look.dataPoint;
    RETURN_IF_ERROR(stream.write(asCompactLong(look.graphColor), asCompactLong(dataPoint),
                                 asCompactLong(look.dataValueNumberFormat)));
    if (hasViewingAngle(look))
        RETURN_IF_ERROR(stream.write(asCompactLong(look.viewingAngle)));

    // Every save stores the graph under a fresh id, so that a stream left by an older save is never read.
    style.m_chartId = graphs->takeChartId(*style.m_report);
    // The id stands in the record before the graph is saved under it, and the reader needs it in
    // this place to find the graph. If the save fails, the style has already taken the new id.
    RETURN_IF_ERROR(stream.write(style.m_chartId));
    if (!graphs->saveChartToDocument(style.getGraph(), style.m_chartId, stream))
        return Status::notSupported;

    for (std::uint16_t reserved = 0; reserved < reservedWordsAfterId; ++reserved)
        RETURN_IF_ERROR(stream.write(std::uint16_t{0}));
    for (Font each : laterFaces)
        RETURN_IF_ERROR(stream.writeString(faceOf(look.font(each))));
    // Character set and pitch go out for every font in the array's own order, not in the order of
    // the face lists above, and the reader walks the same array.
    for (const LOGFONTW& font : look.fonts)
        RETURN_IF_ERROR(stream.write(font.lfCharSet, font.lfPitchAndFamily));
    RETURN_IF_ERROR(stream.write(look.pieSizeValue, look.barSizeValue, look.markerSizeValue));
    // Sizes are not written here, since the graph holds them. Each font gives weight, italic,
    // underline and strikeout, in that order.
    for (Font each : styledFonts) {
        const LOGFONTW& font = look.font(each);
        RETURN_IF_ERROR(stream.write(asWord(font.lfWeight)));
        // The group title's italic flag has always been a word.
        if (each == Font::groupTitle)
            RETURN_IF_ERROR(stream.write(asWord(font.lfItalic)));
        else
            RETURN_IF_ERROR(stream.write(font.lfItalic));
        RETURN_IF_ERROR(stream.write(font.lfUnderline, font.lfStrikeOut));
    }
    // An empty slot is tested first, so it gives 0 and its missing title is never used as an
    // index.
    for (const auto& slot : flagSlots)
        RETURN_IF_ERROR(stream.write(asWord(slot && look.titleByDefault[static_cast<std::size_t>(*slot)])));
    // The leading 0 is the count of older style entries that skipOldStyleEntries reads. It must
    // stay, or the legend layout would be taken for that count.
    RETURN_IF_ERROR(stream.write(std::uint16_t{0}, asCompactLong(look.legendLayout)));
    for (const AxisRange& axis : look.axes)
        RETURN_IF_ERROR(stream.write(asCompactLong(axis.autoScale)));
    RETURN_IF_ERROR(stream.write(look.graphOption));
    // The second round of flags tells which titles were stored without their prefix. It uses the
    // same test as storedTitle, so flag and text cannot disagree; the subtitle's flag is always 0.
    for (const auto& slot : flagSlots)
        RETURN_IF_ERROR(stream.write(asWord(slot && strippedOfPrefix(look, *slot))));
    RETURN_IF_ERROR(stream.write(look.autoChartOptions, static_cast<std::uint32_t>(look.labelAliases.size())));
    for (const auto& [source, alias] : look.labelAliases)
        RETURN_IF_ERROR(stream.write(source, alias));
    RETURN_IF_ERROR(stream.write(static_cast<std::uint32_t>(style.m_highlighting.size())));
    // The field manager is needed only by highlighting items. A style without items is written
    // even when there is no report to ask.
    RDFieldManager* fields = style.m_report ? style.m_report->getFieldManager() : nullptr;
    for (const auto& item : style.m_highlighting) {
        if (!fields)
            return Status::notSupported;
        RETURN_IF_ERROR(item->writeItemRecords(stream, *fields));
    }
    RETURN_IF_ERROR(stream.write(static_cast<std::uint32_t>(look.seriesColours.size())));
    for (COLORREF colour : look.seriesColours)
        RETURN_IF_ERROR(stream.write(static_cast<std::uint32_t>(colour)));
    return stream.endRecord();
}

Status ChartStyleRecord::read(CSRecordStream& stream, RDChartStyle& style)
{
    ChartGraphs* graphs = style.graphs();
    if (!graphs)
        return Status::notSupported;
    ChartLook& look = style.m_look;
    // Values are read straight into the look, so a failure further down leaves the style half
    // filled. readStyleRecord therefore reads into a new style and drops it on failure.
    RETURN_IF_ERROR(stream.read(asCompactLong(look.kind), asCompactLong(look.subtype)));
    std::wstring reserved;
    RETURN_IF_ERROR(stream.read(look.title(Title::title), look.title(Title::subtitle), look.title(Title::footnote),
                                reserved, reserved, look.title(Title::group), look.title(Title::data),
                                look.title(Title::series)));
    for (Font each : firstFaces) {
        std::wstring face;
        RETURN_IF_ERROR(stream.read(face));
        takeFace(look.font(each), face);
    }
    RETURN_IF_ERROR(stream.read(asWord(look.legendShown), asCompactLong(look.legendPosition),
                                asWord(look.graphDirection), asCompactLong(look.barSize)));
    if (hasPieSize(look)) {
        RETURN_IF_ERROR(stream.read(asCompactLong(look.pieSize), asCompactLong(look.sliceDetachment)));
        look.pieSize = look.pieSizeValue;
    }
    RETURN_IF_ERROR(stream.read(asCompactLong(look.markerSize), asCompactLong(look.markerShape),
                                asCompactLong(look.groupAxisGridline), asCompactLong(look.seriesAxisGridline),
                                asCompactLong(look.dataAxisGridline), asCompactLong(look.data2AxisGridline)));
    RETURN_IF_ERROR(readRangeValues(stream, look));
    RETURN_IF_ERROR(transferAxisSteps([&](auto&& value) { return stream.read(value); },
                                      [](auto& value) { return asCompactLong(value); }, look));
    // A division number below 1 is raised to 1: a stored 0 or -5 becomes 1, and 7 stays 7.
    for (AxisRange& axis : look.axes)
        axis.divisionNumber = std::max(axis.divisionNumber, std::int32_t{1});
    RETURN_IF_ERROR(stream.read(asCompactLong(look.graphColor), asCompactLong(look.dataPoint),
                                asCompactLong(look.dataValueNumberFormat)));
    if (hasViewingAngle(look))
        RETURN_IF_ERROR(stream.read(asCompactLong(look.viewingAngle)));
    RETURN_IF_ERROR(stream.read(style.m_chartId));

    // The graph must exist by now, which readStyleRecord sees to by calling createGraph before it
    // opens the record.
    const ChartGraph graph = style.getGraph();
    const bool graphLoaded = graphs->loadChartFromDocument(graph, style.m_chartId, stream);
    if (!graphLoaded) {
        // A chart saved without its graph takes its kind's template; a graph that is there and does not load is
        // damaged, and the template would take its place unseen at the next save.
        if (StreamDocument* document = stream.getDocument();
            document && graphs->hasChartStream(style.m_chartId, *document))
            return reportError(StreamError::invalidData);
        graphs->chooseTemplate(graph, look.kind, look.subtype, look.graphColor != 0);
    }
    // Both start with the record's own values, which stand if getChartType leaves them alone.
    std::int32_t graphKind = look.kind;
    std::int32_t graphSubtype = look.subtype;
    graphs->getChartType(graph, graphKind, graphSubtype);
    const bool unknownTwoAxis = look.kind <= ChartKind::area && look.subtype == noChartSubtype;
    // The graph's type replaces the record's in two cases only: for a custom chart, and for a kind
    // up to area without a subtype whose graph turns out to have a numeric axis. An area chart
    // with a known subtype keeps the record's kind whatever the graph says. This must come after
    // the pie and viewing angle fields, because their presence was decided by the kind as it was
    // stored.
    if (look.kind == ChartKind::custom || (unknownTwoAxis && graphKind == ChartKind::numericAxis)) {
        look.kind = graphKind;
        look.subtype = graphSubtype;
    }
    // The fonts' sizes travel in the graph, not in the record; in Japanese the record's faces are the ones to show.
    graphs->readFonts(graph, look);
    constexpr LANGID japanese = 0x11;
    if (PRIMARYLANGID(GetUserDefaultLangID()) == japanese)
        graphs->applyFonts(graph, look);
    // A 3D chart names its series along its depth and is given no legend (ChartStyleAttributes): the chart read back
    // shows what it showed when it was saved.
    graphs->showLegend(graph, look.legendShown != 0 && !look.isThreeDChart() ? 1 : 0);
    // Files of versions before 8 left a pie's legend of values to be laid out when they were opened.
    constexpr std::uint16_t legendLaidOutSince = 8;
    // The cast gives null for a document that is no report and for no document at all, and then
    // nothing is laid out. A file of version 7 gets the layout, one of version 8 does not.
    if (const auto* document = dynamic_cast<const RDReportDocument*>(stream.getDocument());
        document && document->getFileVersion().major < legendLaidOutSince)
        graphs->setLegendLayout(graph);
    style.m_pendingLayout = RDChartStyle::layoutAfterReading;

    // Later versions added what follows; a record that ends early keeps the defaults, and scales automatically.
    bool readAutoScale = false;
    // The tail is read in a lambda so that its early returns leave only the tail: the defaults for
    // automatic scaling, the data labels and the closing of the record below still run. Running
    // out of data is accepted only at the checks between the groups; inside a group, a failed read
    // is an error.
    const auto readRest = [&]() -> Status {
        if (stream.moreInRecord() == 0)
            return Status::ok;
        // These are the first 8 of the 11 reserved words that the writer puts after the chart id.
        for (int word = 0; word < 8; ++word)
            RETURN_IF_ERROR(stream.read(unused<std::uint16_t>()));
        // Each list is a count and then entries of three words and a 32-bit number, 10 bytes each.
        // The writer gives both counts as 0, but older entries must still be consumed to reach the
        // fields behind them.
        for (int list = 0; list < 2; ++list) {
            std::uint16_t count = 0;
            RETURN_IF_ERROR(stream.read(count));
            for (std::uint16_t entry = 0; entry < count; ++entry)
                RETURN_IF_ERROR(stream.read(unused<std::uint16_t>(), unused<std::uint16_t>(), unused<std::uint16_t>(),
                                            unused<std::uint32_t>()));
        }
        // The last of the 11 reserved words.
        RETURN_IF_ERROR(stream.read(unused<std::uint16_t>()));
        if (stream.moreInRecord() == 0)
            return Status::ok;
        for (Font each : laterFaces) {
            std::wstring face;
            RETURN_IF_ERROR(stream.read(face));
            takeFace(look.font(each), face);
        }
        for (LOGFONTW& font : look.fonts)
            RETURN_IF_ERROR(stream.read(font.lfCharSet, font.lfPitchAndFamily));
        if (stream.moreInRecord() == 0)
            return Status::ok;
        RETURN_IF_ERROR(stream.read(look.pieSizeValue, look.barSizeValue, look.markerSizeValue));
        // The pie size kept in full takes the place of the smaller form read near the start of the
        // record, whatever the chart's kind.
        look.pieSize = look.pieSizeValue;
        if (stream.moreInRecord() == 0)
            return Status::ok;
        // This runs after readFonts, so the record's weight and style win over those of the graph,
        // while the heights from the graph stay.
        for (Font each : styledFonts) {
            LOGFONTW& font = look.font(each);
            RETURN_IF_ERROR(stream.read(asWord(font.lfWeight)));
            if (each == Font::groupTitle)
                RETURN_IF_ERROR(stream.read(asWord(font.lfItalic)));
            else
                RETURN_IF_ERROR(stream.read(font.lfItalic));
            RETURN_IF_ERROR(stream.read(font.lfUnderline, font.lfStrikeOut));
        }
        if (stream.moreInRecord() == 0)
            return Status::ok;
        for (const auto& slot : flagSlots) {
            bool flag = false;
            RETURN_IF_ERROR(stream.read(asWord(flag)));
            // The flag of an empty slot is read to keep the place in the stream and is then
            // dropped.
            if (slot)
                look.titleByDefault[static_cast<std::size_t>(*slot)] = flag;
        }
        if (stream.moreInRecord() == 0)
            return Status::ok;
        RETURN_IF_ERROR(skipOldStyleEntries(stream));
        if (stream.moreInRecord() == 0)
            return Status::ok;
        RETURN_IF_ERROR(stream.read(asCompactLong(look.legendLayout)));
        for (AxisRange& axis : look.axes)
            RETURN_IF_ERROR(stream.read(asCompactLong(axis.autoScale)));
        // Set only once the flags of all axes are in. A record that ended before this point leaves
        // it false, and the step after the lambda then turns automatic scaling on for every axis.
        readAutoScale = true;
        if (stream.moreInRecord() == 0)
            return Status::ok;
        RETURN_IF_ERROR(stream.read(look.graphOption));
        if (stream.moreInRecord() == 0)
            return Status::ok;
        for (const auto& slot : flagSlots) {
            bool prefixed = false;
            RETURN_IF_ERROR(stream.read(asWord(prefixed)));
            // The reverse of storedTitle: a stored "Sales" with its flag set becomes the prefix
            // and "Sales". The title was read much earlier, so the text can only be completed
            // here.
            if (slot && prefixed)
                look.title(*slot) = percentagePrefix() + look.title(*slot);
        }
        if (stream.moreInRecord() == 0)
            return Status::ok;
        RETURN_IF_ERROR(stream.read(look.autoChartOptions));
        if (stream.moreInRecord() == 0)
            return Status::ok;
        std::uint32_t aliases = 0;
        RETURN_IF_ERROR(stream.read(aliases));
        for (std::uint32_t alias = 0; alias < aliases; ++alias) {
            std::wstring source;
            std::wstring replacement;
            RETURN_IF_ERROR(stream.read(source, replacement));
            // If a label occurs twice, the later alias wins.
            look.labelAliases[source] = replacement;
        }
        if (stream.moreInRecord() == 0)
            return Status::ok;
        std::uint32_t items = 0;
        RETURN_IF_ERROR(stream.read(items));
        style.m_highlighting.clear();
        RDFieldManager* fields = style.m_report ? style.m_report->getFieldManager() : nullptr;
        for (std::uint32_t index = 0; index < items; ++index) {
            // Checked inside the loop, so a missing report matters only when the record does hold
            // items.
            if (!fields)
                return Status::notSupported;
            std::unique_ptr<ChartHighlightingItem> item;
            RETURN_IF_ERROR(ChartHighlightingItem::readItem(stream, *fields, item));
            style.m_highlighting.push_back(std::move(item));
        }
        if (stream.moreInRecord() == 0)
            return Status::ok;
        std::uint32_t colours = 0;
        RETURN_IF_ERROR(stream.read(colours));
        // The count must be within the limit and its bytes must really be there: 100 colours need
        // 400 bytes left in the record, and 5000 are refused however long it is. The product is
        // taken in 64 bits so that it cannot wrap round to a small number.
        if (colours > highestColourCount || colours * 4ull > stream.moreInRecord())
            return StreamError::invalidData;
        look.seriesColours.resize(colours);
        for (COLORREF& colour : look.seriesColours)
            RETURN_IF_ERROR(stream.read(asLong(colour)));
        return Status::ok;
    };
    RETURN_IF_ERROR(readRest());
    if (!readAutoScale)
        for (AxisRange& axis : look.axes)
            axis.autoScale = true;
    // The data labels are as the user left them in the graph; a template in its place knows nothing of them.
    if (graphLoaded)
        style.readDataLabelSettings();
    return stream.closeRecord();
}

// Copies

Status ChartStyleRecord::store(CSArchive& archive, const RDChartStyle& style)
{
    ChartGraphs* graphs = style.graphs();
    if (!graphs)
        return Status::notSupported;
    const ChartLook& look = style.m_look;
    RETURN_IF_ERROR(archive.write(asShort(look.kind), asShort(look.subtype)));
    // The copy keeps every title whole, with its prefix, so it needs no prefix flags and `load`
    // adds nothing to the texts.
    for (const std::wstring& title : look.titles)
        RETURN_IF_ERROR(archive.write(title));
    for (Font each : firstFaces)
        RETURN_IF_ERROR(archive.write(faceOf(look.font(each))));
    RETURN_IF_ERROR(archive.write(asShort(look.legendShown), asShort(look.legendPosition), asShort(look.graphDirection),
                                  asShort(look.barSize)));
    if (hasPieSize(look))
        RETURN_IF_ERROR(archive.write(asShort(look.pieSize), asShort(look.sliceDetachment)));
    RETURN_IF_ERROR(archive.write(asShort(look.markerSize), asShort(look.markerShape), asShort(look.groupAxisGridline),
                                  asShort(look.seriesAxisGridline), asShort(look.dataAxisGridline),
                                  asShort(look.data2AxisGridline)));
    RETURN_IF_ERROR(writeRangeValues(archive, look));
    RETURN_IF_ERROR(transferAxisSteps([&](auto&& value) { return archive.write(value); },
                                      [](auto& value) { return asShort(value); }, look));
    RETURN_IF_ERROR(
        archive.write(asShort(look.graphColor), asShort(look.dataPoint), asShort(look.dataValueNumberFormat)));
    if (hasViewingAngle(look))
        RETURN_IF_ERROR(archive.write(asShort(look.viewingAngle)));

    std::vector<std::byte> graph;
    RETURN_IF_ERROR(graphs->saveGraphToCompressedCopy(style.getGraph(), graph));
    // The graph goes into the archive as a length and its bytes, so the copy depends on no chart
    // id and leaves the style's m_chartId alone.
    RETURN_IF_ERROR(archive.write(static_cast<std::int32_t>(graph.size())));
    RETURN_IF_ERROR(archive.writeBytes(graph.data(), graph.size()));

    for (Font each : laterFaces)
        RETURN_IF_ERROR(archive.write(faceOf(look.font(each))));
    // The copy has no weight, italic, underline or strikeout fields. After loading, these come
    // from the graph through readFonts.
    for (const LOGFONTW& font : look.fonts)
        RETURN_IF_ERROR(archive.write(font.lfCharSet, font.lfPitchAndFamily));
    RETURN_IF_ERROR(archive.write(look.pieSizeValue, look.barSizeValue, look.markerSizeValue));
    // All titles are walked in the array's order here, without the empty slots that the record's
    // flags have.
    for (bool byDefault : look.titleByDefault)
        RETURN_IF_ERROR(archive.write(asShort(byDefault)));
    RETURN_IF_ERROR(archive.write(asShort(look.legendLayout)));
    for (const AxisRange& axis : look.axes)
        RETURN_IF_ERROR(archive.write(asShort(axis.autoScale)));
    RETURN_IF_ERROR(
        archive.write(look.graphOption, look.autoChartOptions, static_cast<std::uint32_t>(look.labelAliases.size())));
    for (const auto& [source, alias] : look.labelAliases)
        RETURN_IF_ERROR(archive.write(source, alias));
    RETURN_IF_ERROR(archive.write(static_cast<std::int32_t>(style.m_highlighting.size())));
    for (const auto& item : style.m_highlighting)
        RETURN_IF_ERROR(item->storeToArchive(archive));
    RETURN_IF_ERROR(archive.write(static_cast<std::int32_t>(look.seriesColours.size())));
    for (COLORREF colour : look.seriesColours)
        RETURN_IF_ERROR(archive.write(static_cast<std::int32_t>(colour)));
    return Status::ok;
}

Status ChartStyleRecord::load(CSArchive& archive, RDChartStyle& style)
{
    ChartGraphs* graphs = style.graphs();
    if (!graphs)
        return Status::notSupported;
    ChartLook& look = style.m_look;
    // Unlike the record, the copy has no optional tail: each field is expected, and any read that
    // fails ends the load with its status.
    RETURN_IF_ERROR(archive.read(asShort(look.kind), asShort(look.subtype)));
    for (std::wstring& title : look.titles)
        RETURN_IF_ERROR(archive.read(title));
    for (Font each : firstFaces) {
        std::wstring face;
        RETURN_IF_ERROR(archive.read(face));
        takeFace(look.font(each), face);
    }
    RETURN_IF_ERROR(archive.read(asShort(look.legendShown), asShort(look.legendPosition), asShort(look.graphDirection),
                                 asShort(look.barSize)));
    if (hasPieSize(look))
        RETURN_IF_ERROR(archive.read(asShort(look.pieSize), asShort(look.sliceDetachment)));
    RETURN_IF_ERROR(archive.read(asShort(look.markerSize), asShort(look.markerShape), asShort(look.groupAxisGridline),
                                 asShort(look.seriesAxisGridline), asShort(look.dataAxisGridline),
                                 asShort(look.data2AxisGridline)));
    RETURN_IF_ERROR(readRangeValues(archive, look));
    RETURN_IF_ERROR(transferAxisSteps([&](auto&& value) { return archive.read(value); },
                                      [](auto& value) { return asShort(value); }, look));
    RETURN_IF_ERROR(
        archive.read(asShort(look.graphColor), asShort(look.dataPoint), asShort(look.dataValueNumberFormat)));
    if (hasViewingAngle(look))
        RETURN_IF_ERROR(archive.read(asShort(look.viewingAngle)));

    std::int32_t graphLength = 0;
    RETURN_IF_ERROR(archive.read(graphLength));
    // The length is signed, and a negative one must be refused before the cast, which would turn
    // -1 into the largest possible size.
    if (graphLength < 0)
        return StreamError::invalidData;
    std::vector<std::byte> graph;
    RETURN_IF_ERROR(archive.readBytes(graph, static_cast<std::size_t>(graphLength)));
    // A graph that does not load is replaced by the template of the kind here. The record's reader
    // does so only when the document has no stream for the chart, and otherwise reports damaged
    // data.
    if (failed(graphs->loadGraphFromCompressedCopy(style.getGraph(), graph)))
        graphs->chooseTemplate(style.getGraph(), look.kind, look.subtype, look.graphColor != 0);
    // Must follow the graph's loading, since it reads from that graph. The faces, character sets
    // and pitches that come next in the archive are then laid over its result.
    graphs->readFonts(style.getGraph(), look);

    for (Font each : laterFaces) {
        std::wstring face;
        RETURN_IF_ERROR(archive.read(face));
        takeFace(look.font(each), face);
    }
    for (LOGFONTW& font : look.fonts)
        RETURN_IF_ERROR(archive.read(font.lfCharSet, font.lfPitchAndFamily));
    RETURN_IF_ERROR(archive.read(look.pieSizeValue, look.barSizeValue, look.markerSizeValue));
    for (bool& byDefault : look.titleByDefault)
        RETURN_IF_ERROR(archive.read(asShort(byDefault)));
    RETURN_IF_ERROR(archive.read(asShort(look.legendLayout)));
    for (AxisRange& axis : look.axes)
        RETURN_IF_ERROR(archive.read(asShort(axis.autoScale)));
    std::uint32_t aliases = 0;
    RETURN_IF_ERROR(archive.read(look.graphOption, look.autoChartOptions, aliases));
    // The style being loaded may have been in use, so its old aliases, and further down its
    // highlighting items, are dropped before the copy's are added.
    look.labelAliases.clear();
    for (std::uint32_t alias = 0; alias < aliases; ++alias) {
        std::wstring source;
        std::wstring replacement;
        RETURN_IF_ERROR(archive.read(source, replacement));
        look.labelAliases[source] = replacement;
    }
    std::int32_t items = 0;
    RETURN_IF_ERROR(archive.read(items));
    style.m_highlighting.clear();
    for (std::int32_t index = 0; index < items; ++index) {
        // The items are read against the report, which is passed by reference and so must exist as
        // soon as there is one item.
        if (!style.m_report)
            return Status::notSupported;
        std::unique_ptr<ChartHighlightingItem> item;
        RETURN_IF_ERROR(ChartHighlightingItem::readItemFromArchive(archive, *style.m_report, item));
        style.m_highlighting.push_back(std::move(item));
    }
    std::int32_t colours = 0;
    RETURN_IF_ERROR(archive.read(colours));
    // The count is signed in this form, so a negative one is refused along with one above the
    // limit before it becomes a vector's size.
    if (colours < 0 || colours > std::int32_t{highestColourCount})
        return StreamError::invalidData;
    look.seriesColours.resize(static_cast<std::size_t>(colours));
    for (COLORREF& colour : look.seriesColours)
        RETURN_IF_ERROR(archive.read(asLong(colour)));
    return Status::ok;
}

// The style's own entries

Status RDChartStyle::writeRecords(CSRecordStream& stream) const
{
    return ChartStyleRecord::write(stream, *this);
}

// Makes a new style, gives it a graph, opens the record and reads it. The caller's pointer is
// emptied first and set only when all of that succeeded, so after a failure it is null and never
// holds a half-read style.
Status RDChartStyle::readStyleRecord(CSRecordStream& stream, RDReportDefinition* report,
                                     std::unique_ptr<RDChartStyle>& style)
{
    style.reset();
    auto read = std::make_unique<RDChartStyle>(report);
    RETURN_IF_ERROR(read->createGraph());
    RETURN_IF_ERROR(stream.openRecord(ChartRecord::chartStyle));
    RETURN_IF_ERROR(ChartStyleRecord::read(stream, *read));
    style = std::move(read);
    return Status::ok;
}

Status RDChartStyle::store(CSArchive& archive) const
{
    return ChartStyleRecord::store(archive, *this);
}

// Fills this style in place. A failure part way leaves it with some fields of the copy and some of
// its own, so the caller should not go on using it as if it were unchanged.
Status RDChartStyle::load(CSArchive& archive)
{
    return ChartStyleRecord::load(archive, *this);
}

} // namespace zentyr
