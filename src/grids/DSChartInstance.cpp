/*
 * Gives the chart side what it needs to draw one placed chart: values, style, size and the range
 * of rows and columns to show. Many answers start from the instance's key, which leads to the
 * chart object and its value grid definition; either may be missing, and the answer is then empty,
 * zero or false. `Data` is the interface that the chart side calls, and it forwards to the
 * instance. The key, the view window and the instance's own style are saved as records or to an
 * archive, and each reader must take the fields in its writer's order.
 */
#include "grids/DSChartInstance.h"

#include "grids/ObjectInstanceRecords.h"
#include "model/chart/ChartConditions.h"
#include "model/chart/ChartMessages.h"
#include "support/strings/StringTable.h"
#include "grids/ReportKeyPlaces.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The chart that the instance shows, through the analysis base, which answers for its kind.
const RDAnalysisObject* analysisOf(const DSObjectInstanceKey& key)
{
    // Null both for a key without an object and for an object that answers with no analysis side,
    // so callers test one pointer for both.
    const RDReportObject* object = key.getObject();
    return object ? object->asAnalysis() : nullptr;
}

/// The words of record 76 before the style's flag: eight that are always 0, then the counts of two lists that older
/// files carried.
constexpr int leadingZeroWords = 8;
/// Each entry of those lists: three words and a long.
constexpr std::uint32_t droppedEntryBytes = 3 * sizeof(std::uint16_t) + sizeof(std::uint32_t);

} // namespace

DSChartInstance::DSChartInstance(DSObjectInstanceKey key) : DSStoredAnalysisInstance(std::move(key)) {}

DSChartInstance::~DSChartInstance()
{
    // The chart side may still hold the instance as the source that it last drew.
    DSChartInterface::forgetDataProvider(&m_interface);
}

// Stores the window as given, without checking it against the grid; `clampViewWindow` is the way
// in that does.
void DSChartInstance::setViewWindow(const ChartViewWindow& window, bool shown)
{
    m_viewWindow = window;
    m_hasViewWindow = shown;
}

namespace {

/// What a 3D chart draws at most along either axis, and along both where the cells would still be too many.
constexpr std::int32_t threeDMaximum = 700;
// More cells than this bring in the tighter limit per axis. It is a threshold and not a cap on the
// result: 600 by 20 is 12000 cells and becomes 100 by 20, while 600 by 8 is 4800 and stays.
constexpr std::int32_t threeDMaximumCells = 5000;
constexpr std::int32_t threeDCrowdedMaximum = 100;

} // namespace

// The instance's own style hides the chart's. Null when neither exists, which callers must expect.
RDChartStyle* DSChartInstance::getChartStyle() const
{
    if (RDChartStyle* own = getOwnStyle())
        return own;
    const RDAnalysisObject* chart = analysisOf(getKey());
    return chart ? chart->getChartStyle() : nullptr;
}

// Counts what is drawn, which can be less than the value grid holds. Without a grid both counts
// are 0; without a style the grid's counts stand unreduced.
void DSChartInstance::getChartDimensions(std::int32_t& rows, std::int32_t& columns) const
{
    rows = getValueGrid() ? getValueGrid()->getRowCount() : 0;
    columns = getValueGrid() ? getValueGrid()->getColumnCount() : 0;
    const RDChartStyle* style = getChartStyle();
    if (!style)
        return;
    const ChartLook& look = style->look();
    if (look.isSinglePieChart()) {
        const RDAnalysisObject* chart = analysisOf(getKey());
        const RDValueGridDefinitionBase* definition = chart ? chart->getValueGridDefinition() : nullptr;
        // A single pie shows one column, unless its definition has a single series; then all
        // columns stay.
        if (definition && !definition->isSingleSeries())
            columns = std::min(columns, 1);
    }
    if (look.isThreeDChart()) {
        rows = std::min(rows, threeDMaximum);
        columns = std::min(columns, threeDMaximum);
        // Both counts are at most 700 by now, so the product is at most 490000 and cannot
        // overflow.
        if (rows * columns > threeDMaximumCells) {
            rows = std::min(rows, threeDCrowdedMaximum);
            columns = std::min(columns, threeDCrowdedMaximum);
        }
    }
}

ChartDataRange DSChartInstance::getDataRange() const
{
    if (showsViewWindow())
        return {m_viewWindow.firstRow, m_viewWindow.firstColumn, m_viewWindow.lastRow, m_viewWindow.lastColumn};
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    getChartDimensions(rows, columns);
    // Both ends are inclusive, so an empty grid gives a last row and column of -1.
    return {0, 0, rows - 1, columns - 1};
}

// Fits a window to the grid. Columns that stick out are slid back so that the window keeps its
// width where it can, while rows are simply cut off. Whether the window is shown is left as it
// was.
void DSChartInstance::clampViewWindow(ChartViewWindow window)
{
    const std::int32_t lastRow = getValueGrid() ? getValueGrid()->getRowCount() - 1 : 0;
    const std::int32_t lastColumn = getValueGrid() ? getValueGrid()->getColumnCount() - 1 : 0;
    std::int32_t firstRow = window.firstRow;
    std::int32_t firstColumn = window.firstColumn;
    std::int32_t endRow = window.lastRow;
    std::int32_t endColumn = window.lastColumn;
    firstRow = std::max(firstRow, 0);
    // Sliding right: columns -2 to 3 become 0 to 5.
    if (firstColumn < 0) {
        endColumn -= firstColumn;
        firstColumn = 0;
    }
    endRow = std::min(endRow, lastRow);
    // Sliding left: with 10 columns, 7 to 12 becomes 4 to 9. A window wider than the grid stops at
    // column 0 and loses the rest of its width.
    if (endColumn > lastColumn) {
        firstColumn = std::max(firstColumn - (endColumn - lastColumn), 0);
        endColumn = lastColumn;
    }
    m_viewWindow = {static_cast<std::int16_t>(firstRow), static_cast<std::int16_t>(firstColumn),
                    static_cast<std::int16_t>(endRow), static_cast<std::int16_t>(endColumn)};
}

std::wstring DSChartInstance::getTitle() const
{
    const RDChartStyle* style = getChartStyle();
    if (!style)
        return {};
    const ChartLook& look = style->look();
    // The chart shows this as its subtitle.
    std::wstring title = look.title(ChartTitle::subtitle);
    const RDAnalysisObject* chart = analysisOf(getKey());
    const std::int16_t level = chart ? chart->getAreaPairGroupNumber() : 0;
    // A subtitle made by default names the group of the chart's section.
    if (level > 0 && look.titleByDefault[static_cast<std::size_t>(ChartTitle::subtitle)]) {
        // Group numbers count from 1 and the names from 0, so group 2 takes `names[1]`. When that
        // name is missing or empty the whole title is empty, so that the leading text never stands
        // alone.
        const std::vector<std::wstring>& names = getKey().getGroupNames();
        const auto at = static_cast<std::size_t>(level - 1);
        title = names.size() > at && !names[at].empty() ? loadString(ChartText::forGroup) + names[at] : L"";
    }
    return title;
}

// Only a chart over a group value grid can be selected. `row` is also an output: under a single
// condition the caller's row is replaced, and it may have changed even when the answer is false.
bool DSChartInstance::isSelectable(std::int32_t& row, std::int32_t column) const
{
    const RDAnalysisObject* chart = analysisOf(getKey());
    const RDValueGridDefinitionBase* definition = chart ? chart->getValueGridDefinition() : nullptr;
    if (!definition || definition->getKind() != ValueGridKind::group || !getValueGrid())
        return false;
    if (const auto* conditions = dynamic_cast<const ChartConditions*>(definition);
        conditions && conditions->getConditionCount() == 1)
        row = -1;
    // A negative row passes this test on purpose, as it stands for no particular row; a negative
    // column does not.
    if (column < 0 || column >= getValueGrid()->getColumnCount() || row >= getValueGrid()->getRowCount())
        return false;
    // This must follow the range test, which 65535 would fail in any grid with fewer rows.
    if (row < 0)
        row = 0xFFFF;
    return true;
}

bool DSChartInstance::isBarOrLine() const
{
    const RDChartStyle* style = getChartStyle();
    return style && (style->look().kind == ChartKind::bar || style->look().kind == ChartKind::line);
}

// The interface

bool DSChartInstance::Data::isSingleSeries() const
{
    const RDAnalysisObject* chart = analysisOf(m_instance.getKey());
    const RDValueGridDefinitionBase* definition = chart ? chart->getValueGridDefinition() : nullptr;
    return definition && definition->isSingleSeries();
}

bool DSChartInstance::Data::isSinglePie() const
{
    const RDChartStyle* style = m_instance.getChartStyle();
    return style && style->look().isSinglePieChart();
}

// Succeeds even when there is no grid, so the caller must test the pointer and not the result.
// `chartStyle` answers in the same way.
HRESULT DSChartInstance::Data::valueGrid(IChartValueGrid*& grid) const
{
    grid = m_instance.getValueGrid() ? m_instance.getValueGrid()->handOutInterface() : nullptr;
    return S_OK;
}

HRESULT DSChartInstance::Data::chartStyle(IChartStyleInfo*& style) const
{
    RDChartStyle* chartStyle = m_instance.getChartStyle();
    style = chartStyle ? chartStyle->getStyleInfo() : nullptr;
    return S_OK;
}

long DSChartInstance::Data::width() const
{
    const RDReportObject* object = m_instance.getKey().getObject();
    return object ? object->getSize().width : 0;
}

long DSChartInstance::Data::height() const
{
    const RDReportObject* object = m_instance.getKey().getObject();
    return object ? object->getSize().height : 0;
}

// Without a view window in use this is the whole range that the chart draws, with the 3D and
// single pie limits applied.
ChartInstanceWindow DSChartInstance::Data::viewWindow() const
{
    const ChartDataRange range = m_instance.getDataRange();
    return {range.firstSeries, range.firstGroup, range.lastSeries, range.lastGroup};
}

// The window is fitted to the grid before it is stored, so reading it back may give other bounds
// than those passed in.
HRESULT DSChartInstance::Data::setViewWindow(const ChartInstanceWindow& window)
{
    m_instance.clampViewWindow(
        {static_cast<std::int16_t>(window.firstRow), static_cast<std::int16_t>(window.firstColumn),
         static_cast<std::int16_t>(window.lastRow), static_cast<std::int16_t>(window.lastColumn)});
    return S_OK;
}

Status DSChartInstance::writeRecords(CSRecordStream& stream, const ReportKeyPlaces& places) const
{
    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::chart));
    // The two words beyond the leading zeros are the counts of the dropped lists; at 0 they tell
    // `readRecords` that no entries follow.
    for (int i = 0; i < leadingZeroWords + 2; ++i)
        RETURN_IF_ERROR(stream.writeWord(0));
    // Tells the reader whether a style record follows. Only an own style is written; an instance
    // without one goes on using the chart's style after it is read.
    RETURN_IF_ERROR(stream.writeWord(getOwnStyle() ? 1 : 0));
    RETURN_IF_ERROR(stream.writeWord(0));
    RETURN_IF_ERROR(stream.writeWord(m_hasViewWindow ? 1 : 0));
    if (m_hasViewWindow)
        for (const std::int16_t word :
             {m_viewWindow.firstRow, m_viewWindow.firstColumn, m_viewWindow.lastRow, m_viewWindow.lastColumn})
            RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(word)));
    RETURN_IF_ERROR(stream.endRecord());
    if (const RDChartStyle* own = getOwnStyle())
        RETURN_IF_ERROR(own->writeRecords(stream));
    RETURN_IF_ERROR(writeObjectInstanceKey(stream, getKey(), places));
    RETURN_IF_ERROR(stream.beginRecord(InstanceRecord::chartEnd));
    return stream.endRecord();
}

Status DSChartInstance::readRecords(CSRecordStream& stream, const ReportKeyPlaces& places)
{
    RETURN_IF_ERROR(stream.openRecord(InstanceRecord::chart));
    for (int i = 0; i < leadingZeroWords; ++i) {
        std::uint16_t ignored = 0;
        RETURN_IF_ERROR(stream.readWord(ignored));
    }
    for (int list = 0; list < 2; ++list) {
        std::uint16_t entries = 0;
        RETURN_IF_ERROR(stream.readWord(entries));
        // The count comes from the file: its entries must lie inside the record.
        if (entries * droppedEntryBytes > stream.moreInRecord())
            return reportError(Status::notSupported);
        // The entries are passed over unread, 10 bytes each: a count of 3 skips 30 bytes. Even the
        // largest count gives 655350, which fits 32 bits.
        RETURN_IF_ERROR(stream.skip(entries * droppedEntryBytes));
    }
    std::uint16_t hasStyle = 0;
    std::uint16_t hasWindow = 0;
    ChartViewWindow window;
    RETURN_IF_ERROR(stream.readWord(hasStyle));
    // The record may end after the style flag. Each later word is read only if bytes remain, and a
    // missing window flag counts as no window.
    if (stream.moreInRecord() > 0) {
        std::uint16_t ignored = 0;
        RETURN_IF_ERROR(stream.readWord(ignored));
    }
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.readWord(hasWindow));
    if (hasWindow != 0)
        for (std::int16_t* word : {&window.firstRow, &window.firstColumn, &window.lastRow, &window.lastColumn}) {
            std::uint16_t read = 0;
            RETURN_IF_ERROR(stream.readWord(read));
            *word = static_cast<std::int16_t>(read);
        }
    RETURN_IF_ERROR(stream.closeRecord());

    // Style and window are kept in locals until the closing record has been read, so a failure
    // leaves the instance's old ones in place. The key is the exception, as it is read straight
    // into the instance.
    std::unique_ptr<RDChartStyle> style;
    if (hasStyle != 0)
        RETURN_IF_ERROR(RDChartStyle::readStyleRecord(stream, places.getReportDefinition(), style));
    RETURN_IF_ERROR(readObjectInstanceKey(stream, places, key()));
    RETURN_IF_ERROR(stream.readRecord(InstanceRecord::chartEnd));
    setOwnStyle(std::move(style));
    setViewWindow(window, hasWindow != 0);
    setStored(true);
    return Status::ok;
}

// The order differs from the records: the key comes first, then the window, and the style last.
// The four bounds are present only when their flag is 1, so `readArchive` must test each flag
// before reading on.
Status DSChartInstance::writeArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(writeObjectInstanceKey(archive, getKey()));
    RETURN_IF_ERROR(archive.writeShort(m_hasViewWindow ? 1 : 0));
    if (m_hasViewWindow)
        for (const std::int16_t word :
             {m_viewWindow.firstRow, m_viewWindow.firstColumn, m_viewWindow.lastRow, m_viewWindow.lastColumn})
            RETURN_IF_ERROR(archive.writeShort(word));
    RETURN_IF_ERROR(archive.writeShort(getOwnStyle() ? 1 : 0));
    return getOwnStyle() ? getOwnStyle()->store(archive) : Status::ok;
}

Status DSChartInstance::readArchive(CSArchive& archive, RDReportObject& object, const ReportKeyPlaces& places)
{
    RETURN_IF_ERROR(readObjectInstanceKey(archive, object, places, key()));
    std::int16_t hasWindow = 0;
    ChartViewWindow window;
    RETURN_IF_ERROR(archive.readShort(hasWindow));
    if (hasWindow != 0)
        for (std::int16_t* word : {&window.firstRow, &window.firstColumn, &window.lastRow, &window.lastColumn})
            RETURN_IF_ERROR(archive.readShort(*word));
    std::int16_t hasStyle = 0;
    RETURN_IF_ERROR(archive.readShort(hasStyle));
    std::unique_ptr<RDChartStyle> style;
    if (hasStyle != 0) {
        // The style needs its report definition before it can load. If loading fails, the
        // half-read style is freed with the local pointer and the instance keeps the style it had.
        style = std::make_unique<RDChartStyle>(places.getReportDefinition());
        RETURN_IF_ERROR(style->load(archive));
    }
    setOwnStyle(std::move(style));
    setViewWindow(window, hasWindow != 0);
    setStored(true);
    return Status::ok;
}

} // namespace zentyr
