/*
 * Keeps a chart's group and series dimensions, their levels and its slices in step with the OLAP
 * grid that it watches as a dependent. Loading reads a grid number, and resolveAfterLoad turns it
 * into the grid itself and fits the dimensions to it. Later notices from the grid refresh the
 * dimensions first and the slices after them. The chart's own viewpoint is opened when it is first
 * asked for, its slices are bound, and then it is laid out. Records and archives store nearly the
 * same values in different orders, so each reader must follow its own writer.
 */
#include "model/chart/RDOlapValueGridDefinition.h"

#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/chart/ChartRecords.h"
#include "model/chart/OlapChartViewpoint.h"
#include "model/definition/GridObjects.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapLevelRange.h"
#include "model/olap/OlapAxisBinding.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {
namespace {

// Opens the stored form. The records of the slices stand between this one and olapValueGridEnd.
inline constexpr RecordType olapValueGrid{ChartRecord::ValueGridTag::olap, ChartRecord::version, LengthWidth::dword,
                                          ChartRecord::documentEnd};
inline constexpr RecordType olapValueGridEnd{293, ChartRecord::version, LengthWidth::dword,
                                             ChartRecord::analysisDefinitionEnd.tag};

/// A dimension of the grid as the chart sees it: its unique name and the levels that the grid shows of it.
struct GridDimension
{
    std::wstring name;
    std::int32_t lowest = 1;
    std::int32_t highest = 1;
};

/// The grid's dimension runs, the rows' first: each run is one dimension, a group a level.
std::vector<GridDimension> gridDimensions(const RDOlapGridObject& grid)
{
    const RDOlapGridDefinition& definition = grid.olapDefinition();
    std::vector<GridDimension> found;
    const auto addRun = [&](const RDGridGroup& first, std::size_t count) {
        const RDOlapGridGroupCondition& condition = olapConditionOf(first);
        const RDOlapDimensionFieldDefinition* dimension = condition.getDimensionField();
        // A run without a dimension field is left out, so a position in the list is not always a
        // run number.
        if (!dimension)
            return;
        GridDimension each{.name = dimension->getDimensionKey()};
        // With a level range set, the range decides, and a highest level below the lowest is
        // raised to it: 3 and 2 give 3 to 3. Without one, the levels are counted from the groups:
        // a run of three groups gives 1 to 3.
        if (const RDOlapLevelRange* range = condition.getLevelRange();
            range && range->lowestLevel() != RDOlapLevelRange::unset) {
            each.lowest = range->lowestLevel();
            each.highest = std::max(range->lowestLevel(), range->highestLevel());
        } else {
            each.highest = static_cast<std::int32_t>(count);
        }
        found.push_back(std::move(each));
    };
    // Rows come first because refreshFromGrid falls back on the front entry, which is thus a row
    // dimension whenever the rows have one.
    for (std::size_t run = 0; run < definition.getRowDimensionCount(); ++run)
        addRun(*definition.getRow(definition.getFirstRowOfRowDimension(run)),
               definition.getRowCountOfRowDimension(run));
    for (std::size_t run = 0; run < definition.getColumnDimensionCount(); ++run)
        addRun(*definition.getColumn(definition.getFirstColumnOfColumnDimension(run)),
               definition.getColumnCountOfColumnDimension(run));
    return found;
}

/// A count, then the texts: record streams and archives store them alike.
Status writeTexts(auto& out, const auto& texts)
{
    RETURN_IF_ERROR(out.writeWord(static_cast<std::uint16_t>(texts.size())));
    for (const std::wstring& text : texts)
        RETURN_IF_ERROR(out.writeString(text));
    return Status::ok;
}

/// The chart's levels and dimension names, each list a count and its entries; a stored list replaces the defaults
/// from its start.
Status readChartLists(auto& in, std::array<std::int32_t, 2>& chartLevels, std::array<std::wstring, 2>& chartNames)
{
    // Both lists are read to their end, even past the two entries that a chart keeps, so that the
    // input stands at the next value. Levels 2, 1, 4 give {2, 1}, and the 4 is read and dropped; a
    // single name fills the first place and leaves the second empty.
    std::uint16_t levelCount = 0;
    RETURN_IF_ERROR(in.read(levelCount));
    std::vector<std::int32_t> levels(levelCount);
    for (std::int32_t& level : levels)
        RETURN_IF_ERROR(in.read(level));
    std::uint16_t nameCount = 0;
    RETURN_IF_ERROR(in.read(nameCount));
    std::vector<std::wstring> names(nameCount);
    for (std::wstring& name : names)
        RETURN_IF_ERROR(in.readString(name));
    // The caller's arrays change only after every read has succeeded.
    chartLevels = {0, 0};
    chartNames = {};
    for (std::size_t i = 0; i < chartLevels.size() && i < levels.size(); ++i)
        chartLevels[i] = levels[i];
    for (std::size_t i = 0; i < chartNames.size() && i < names.size(); ++i)
        chartNames[i] = std::move(names[i]);
    return Status::ok;
}

} // namespace

RDOlapValueGridDefinition::~RDOlapValueGridDefinition()
{
    // Leaves the grid's dependents, so that the grid does not send a notice to a destroyed chart.
    setGridObject(nullptr);
}

void RDOlapValueGridDefinition::setGridObject(RDOlapGridObject* grid)
{
    // Binding the same grid again must not add the chart to its dependents a second time.
    if (grid == m_grid)
        return;
    if (m_grid)
        m_grid->removeDependent(*this);
    m_grid = grid;
    if (m_grid)
        m_grid->addDependent(*this);
}

void RDOlapValueGridDefinition::setChartDimensions(std::array<std::wstring, 2> names,
                                                   std::array<std::int32_t, 2> levels)
{
    m_chartDimensions = std::move(names);
    m_chartLevels = levels;
    // An empty second name means that the chart has no series.
    m_multiGroup = !m_chartDimensions[1].empty();
}

Status RDOlapValueGridDefinition::setSliceConditions(const SliceConditions& conditions)
{
    // The copies are made apart, so a failure leaves the present slices and their texts as they
    // were. It also lets the caller pass the chart's own list.
    SliceConditions copies;
    RETURN_IF_ERROR(copySliceConditions(copies, conditions));
    m_sliceConditions = std::move(copies);
    // The texts run parallel to the conditions: text i belongs to condition i. A null condition or
    // one without a member name still gets an empty text, which keeps the positions equal.
    m_sliceMemberTexts.clear();
    for (const auto& condition : m_sliceConditions) {
        // The conditional yields a temporary, and the const reference keeps it alive until the end
        // of this turn of the loop.
        const OptionalText& member = condition ? condition->getMemberName() : OptionalText{};
        m_sliceMemberTexts.push_back(member ? *member : std::wstring());
    }
    return Status::ok;
}

// Takes both lists over as they are. Unlike setSliceConditions it does not derive the texts from
// the conditions, so the caller must pass them in the same order.
void RDOlapValueGridDefinition::adoptOlderSlices(SliceConditions conditions, std::vector<std::wstring> memberTexts)
{
    m_sliceConditions = std::move(conditions);
    m_sliceMemberTexts = std::move(memberTexts);
}

bool RDOlapValueGridDefinition::testAndClearChanged()
{
    // Asking resets the flag, so several refreshes between two calls are answered by a single
    // true.
    return std::exchange(m_changed, false);
}

std::uint8_t RDOlapValueGridDefinition::gridNumber() const
{
    // The stored forms give the grid one byte, with 0 for a chart that has no grid.
    return m_grid ? static_cast<std::uint8_t>(m_grid->getGridId()) : 0;
}

// Fits the group and the series to the dimensions that the grid has now. Names that are still
// there stay and their levels are only ever lowered; names that are gone are replaced or cleared.
Status RDOlapValueGridDefinition::refreshFromGrid()
{
    // Set before the tests below, so a chart without a grid counts as changed too.
    m_changed = true;
    if (!m_grid)
        return Status::notSupported;
    const std::vector<GridDimension> dimensions = gridDimensions(*m_grid);
    // A grid with no dimensions offers nothing to fall back on, so the chart keeps its names and
    // levels.
    if (dimensions.empty())
        return Status::ok;
    std::wstring& group = m_chartDimensions[0];
    std::wstring& series = m_chartDimensions[1];
    bool groupFound = false;
    bool seriesFound = false;
    // The two tests are independent, because group and series may be different levels of one
    // dimension. A level is cut to the highest that the grid shows: with 3 shown, level 4 becomes
    // 3 and level 2 stays.
    for (const GridDimension& each : dimensions) {
        if (each.name == group) {
            groupFound = true;
            m_chartLevels[0] = std::min(m_chartLevels[0], each.highest);
        }
        if (!series.empty() && each.name == series) {
            seriesFound = true;
            m_chartLevels[1] = std::min(m_chartLevels[1], each.highest);
        }
    }
    // Without its group the chart starts again from the grid's first dimension, and the series
    // goes even if the grid still has it. A chart of Region by Year over a grid of Product and
    // Year becomes one of Product at its lowest level, with no series.
    if (!groupFound) {
        group = dimensions.front().name;
        m_chartLevels[0] = dimensions.front().lowest;
        seriesFound = false;
    } else if (seriesFound && series == group && m_chartLevels[0] == m_chartLevels[1]) {
        // Lowering can make both the same. Levels 3 and 2 of one dimension whose highest is now 2
        // both end at 2, and the series would only repeat the group.
        seriesFound = false;
    }
    // A chart that had no series comes through here as well, so an empty name always leaves this
    // method with level 0.
    if (!seriesFound) {
        series.clear();
        m_chartLevels[1] = 0;
    }
    m_multiGroup = !series.empty() || m_useGridView; // a chart of the grid's view has the grid's rows for series
    return Status::ok;
}

Status RDOlapValueGridDefinition::rebuildSlicesFromGrid()
{
    // A dimension that was sliced keeps its member.
    SliceConditions previous = std::move(m_sliceConditions);
    // Emptied before the early returns, so a chart of the grid's view, or one whose grid has no
    // viewpoint yet, ends with no slices. This method does not open the grid itself.
    m_sliceConditions.clear();
    m_sliceMemberTexts.clear();
    if (m_useGridView || !m_grid)
        return Status::ok;
    IOlapObject* gridView = m_grid->olapDefinition().viewpoint();
    RDReportDefinition* report = getReportDefinition();
    if (!gridView || !report)
        return Status::ok;
    SliceConditions rebuilt;
    // The group and the series are excluded because they are already on the chart. Their names
    // must therefore be up to date, which is why refreshFromGrid runs before this.
    const Status status = zentyr::rebuildSliceConditions(rebuilt, {.fields = *report->getFieldManager(),
                                                                   .cube = m_grid->getCubeInfo(),
                                                                   .engineObject = *gridView,
                                                                   .previous = previous,
                                                                   .excluded = m_chartDimensions[0],
                                                                   .alsoExcluded = m_chartDimensions[1]});
    if (failed(status))
        return status;
    // Goes through the setter so that the member texts are made anew with the conditions.
    return setSliceConditions(rebuilt);
}

void RDOlapValueGridDefinition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    // Without a grid no sender matches, so m_grid is not null below.
    if (&sender != m_grid)
        return;
    if (notice == Notice::senderDestroyed) {
        m_grid->removeDependent(*this);
        // Dropping the pointer keeps the destructor and the writers from reaching the destroyed
        // grid. The chart's names, levels and slices stay as they are.
        m_grid = nullptr;
    } else if (notice == gridArrangementChanged || notice == gridGroupsChanged) {
        // The notice has no answer: a grid that cannot be read leaves the chart as it was.
        if (succeeded(refreshFromGrid()))
            ignoreStatus(rebuildSlicesFromGrid());
    }
}

// Binds the chart to the grid whose number was read. It does nothing once a grid is bound or when
// the file says that there was none, so it may be called again.
Status RDOlapValueGridDefinition::resolveAfterLoad()
{
    if (m_grid || !m_hasGridObject)
        return Status::ok;
    RDReportDefinition* report = getReportDefinition();
    // A chart that needs a grid in a report without any is a failure; past this test the list has
    // a last entry.
    if (!report || report->gridObjects().olapGrids().empty())
        return Status::notSupported;
    // A number that no grid has any more binds the chart to the last one, as a cross-tab's chart is bound.
    const auto& grids = report->gridObjects().olapGrids();
    // With grids 1, 2 and 4 and a stored number 3, the chart is bound to grid 4.
    OlapGridRole* found = grids.back();
    for (OlapGridRole* each : grids)
        if (each->getGridId() == m_gridNumber) {
            found = each;
            break;
        }
    setGridObject(objectCast<RDOlapGridObject>(&found->asReportObject()));
    // Only the dimensions and levels are fitted to the grid here; the slices stay as they were
    // read.
    if (m_grid && m_grid->getDistinctDimension(0))
        return refreshFromGrid();
    return Status::ok;
}

void RDOlapValueGridDefinition::collectFields(FieldCollector& collector) const
{
    if (m_grid)
        m_grid->collectFieldReferences(collector);
}

Status RDOlapValueGridDefinition::getViewpoint(ComPtr<IOlapObject>& viewpoint)
{
    // Opened once and then kept. The answer can be ok with a null viewpoint when the opening gave
    // none, so callers must test the pointer; the next call then tries again.
    if (!m_viewpoint)
        RETURN_IF_ERROR(openChartViewpoint());
    viewpoint = m_viewpoint;
    return Status::ok;
}

Status RDOlapValueGridDefinition::openChartViewpoint()
{
    if (!m_grid)
        return Status::notSupported;
    ComPtr<IOlapObject> opened;
    RETURN_IF_ERROR(openOlapChartViewpoint(*m_grid, opened));
    if (!opened)
        return Status::ok;
    m_viewpoint = opened;
    // The slices are bound before the return below, so a chart of the grid's own view gets them
    // too. That chart needs no layout of its own, while the others are laid out with the
    // conditions just bound.
    RETURN_IF_ERROR(bindSliceConditions(*m_viewpoint));
    if (m_useGridView)
        return Status::ok;
    return layOutOlapChartViewpoint(*m_viewpoint, {.group = m_chartDimensions[0],
                                                   .series = m_chartDimensions[1],
                                                   .groupLevel = m_chartLevels[0],
                                                   .seriesLevel = m_chartLevels[1],
                                                   .slices = m_sliceConditions,
                                                   .sliceMemberTexts = m_sliceMemberTexts,
                                                   .cube = m_grid->getCubeInfo()});
}

// Gives each slice the dimension of this viewpoint that has its key. The first slice that is null
// or has no such dimension ends the work, and those before it stay bound.
Status RDOlapValueGridDefinition::bindSliceConditions(IOlapObject& viewpoint)
{
    for (const auto& condition : m_sliceConditions) {
        if (!condition)
            return Status::notSupported;
        ComPtr<IOlapDimension> dimension;
        if (failed(findDimension(viewpoint, condition->getDimensionKey(), dimension)) || !dimension)
            return reportError(OlapError::readingMetaDataFailed);
        condition->setEngineDimension(dimension.get());
    }
    return Status::ok;
}

// Stored forms

Status RDOlapValueGridDefinition::writeRecords(CSRecordStream& stream) const
{
    // The grid's view is opened first, so that a grid whose cube cannot be reached is not written half-way.
    if (m_grid && m_grid->getDistinctDimension(0))
        RETURN_IF_ERROR(openOlapGridViewpoint(*m_grid));
    RETURN_IF_ERROR(stream.beginRecord(olapValueGrid));
    RETURN_IF_ERROR(
        stream.write(gridNumber(), asCompact(getStoredLayout()), asCompact(m_layoutDetail), asWord(m_multiGroup)));
    RETURN_IF_ERROR(writeTexts(stream, m_sliceMemberTexts));
    // Only the count stands in this record. The conditions are records of their own and follow
    // once it has ended.
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(m_sliceConditions.size())));
    // The values from here to the end of the record are the part that readRecordBody accepts as
    // absent, so they must stay last and in this order.
    RETURN_IF_ERROR(stream.writeWord(m_grid ? 1 : 0));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(m_chartLevels.size())));
    for (const std::int32_t level : m_chartLevels)
        RETURN_IF_ERROR(stream.write(level));
    RETURN_IF_ERROR(writeTexts(stream, m_chartDimensions));
    RETURN_IF_ERROR(stream.write(asWord(m_useGridView)));
    RETURN_IF_ERROR(stream.endRecord());
    for (const auto& condition : m_sliceConditions)
        if (condition)
            RETURN_IF_ERROR(condition->writeRecords(stream));
    return stream.writeRecord(olapValueGridEnd);
}

// Reads what writeRecords wrote but does not look for the grid: m_gridNumber and m_hasGridObject
// wait for resolveAfterLoad, when the report's grids can be searched.
Status RDOlapValueGridDefinition::readRecordBody(CSRecordStream& stream)
{
    std::int32_t layout = 1;
    std::uint16_t textCount = 0;
    RETURN_IF_ERROR(
        stream.read(m_gridNumber, asCompact(layout), asCompact(m_layoutDetail), asWord(m_multiGroup), textCount));
    setStoredLayout(layout);
    m_sliceMemberTexts.assign(textCount, std::wstring());
    for (std::wstring& text : m_sliceMemberTexts)
        RETURN_IF_ERROR(stream.readString(text));
    std::uint16_t conditionCount = 0;
    RETURN_IF_ERROR(stream.read(conditionCount));
    // Files from before the flag always had a grid behind the chart.
    m_hasGridObject = true;
    // Cleared in case the record ends here. An empty group name then matches no named dimension,
    // so refreshFromGrid gives the chart the grid's first one.
    m_chartLevels = {0, 0};
    m_chartDimensions = {};
    if (stream.moreInRecord() > 0) {
        RETURN_IF_ERROR(stream.read(asWord(m_hasGridObject)));
        RETURN_IF_ERROR(readChartLists(stream, m_chartLevels, m_chartDimensions));
        if (stream.moreInRecord() > 0)
            RETURN_IF_ERROR(stream.read(asWord(m_useGridView)));
    }
    // Must be closed before the slices, which are separate records.
    RETURN_IF_ERROR(stream.closeRecord());
    RDReportDefinition* report = getReportDefinition();
    // The slices are made with the report's field manager, so a report is needed only when there
    // are some.
    if (conditionCount > 0 && !report)
        return Status::notSupported;
    m_sliceConditions.clear();
    for (std::uint16_t i = 0; i < conditionCount; ++i) {
        std::unique_ptr<RDOlapGridQualifyDimCondition> condition;
        RETURN_IF_ERROR(
            RDOlapGridQualifyDimCondition::createFromRecords(stream, *report->getFieldManager(), condition));
        m_sliceConditions.push_back(std::move(condition));
    }
    return stream.readRecord(olapValueGridEnd);
}

Status RDOlapValueGridDefinition::storeToArchive(CSArchive& archive) const
{
    // Unlike the records, the archive begins with the level and holds the slices in line, between
    // their count and the grid flag. Nothing in it is optional, so a value added here must be read
    // at the same place in loadFromArchive.
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(getLevel()), gridNumber(), asShort(getStoredLayout()),
                                  asShort(m_layoutDetail), static_cast<std::int16_t>(m_multiGroup)));
    RETURN_IF_ERROR(writeTexts(archive, m_sliceMemberTexts));
    RETURN_IF_ERROR(archive.writeWord(static_cast<std::uint16_t>(m_sliceConditions.size())));
    for (const auto& condition : m_sliceConditions)
        if (condition)
            RETURN_IF_ERROR(condition->storeToArchive(archive));
    RETURN_IF_ERROR(
        archive.write(static_cast<std::int16_t>(m_grid != nullptr), static_cast<std::uint16_t>(m_chartLevels.size())));
    for (const std::int32_t level : m_chartLevels)
        RETURN_IF_ERROR(archive.write(level));
    RETURN_IF_ERROR(writeTexts(archive, m_chartDimensions));
    return archive.write(static_cast<std::int16_t>(m_useGridView));
}

Status RDOlapValueGridDefinition::loadFromArchive(CSArchive& archive)
{
    std::uint16_t level = 0;
    std::int32_t layout = 1;
    std::int16_t multiGroup = 0;
    std::uint16_t textCount = 0;
    RETURN_IF_ERROR(archive.read(level, m_gridNumber, asShort(layout), asShort(m_layoutDetail), multiGroup, textCount));
    // The level travels as an unsigned word: -1 is stored as 65535 and comes back as -1.
    setLevel(static_cast<std::int16_t>(level));
    setStoredLayout(layout);
    m_multiGroup = multiGroup != 0;
    m_sliceMemberTexts.assign(textCount, std::wstring());
    for (std::wstring& text : m_sliceMemberTexts)
        RETURN_IF_ERROR(archive.readString(text));
    std::uint16_t conditionCount = 0;
    RETURN_IF_ERROR(archive.read(conditionCount));
    RDReportDefinition* report = getReportDefinition();
    if (conditionCount > 0 && !report)
        return Status::notSupported;
    m_sliceConditions.clear();
    for (std::uint16_t i = 0; i < conditionCount; ++i) {
        auto condition = std::make_unique<RDOlapGridQualifyDimCondition>();
        RETURN_IF_ERROR(condition->loadFromArchive(archive, *report->getFieldManager()));
        m_sliceConditions.push_back(std::move(condition));
    }
    std::int16_t hasGridObject = 0;
    RETURN_IF_ERROR(archive.read(hasGridObject));
    m_hasGridObject = hasGridObject != 0;
    RETURN_IF_ERROR(readChartLists(archive, m_chartLevels, m_chartDimensions));
    std::int16_t useGridView = 0;
    RETURN_IF_ERROR(archive.read(useGridView));
    m_useGridView = useGridView != 0;
    // An archive binds its grid at once, so the report's grids must already exist. If the flag
    // asks for a grid and the report has none, the load fails; a definition that already has a
    // grid keeps it.
    return resolveAfterLoad();
}

} // namespace zentyr
