/*
 * Runs a report chart in the designer: it joins its report's registry, makes sample values, draws
 * through the chart library, and is stored and read in three forms. The library sees the chart
 * through a data source owned by the chart, whose answers come from m_sample, m_sampleGrid and the
 * style, so the samples have to be rebuilt after a change of definition. Layout flags that the
 * style left pending are used up by a refresh or a drawing that reaches the library. Readers set
 * the definition first, since the samples and the older form's binding both start from it. The
 * version 5 reader builds no samples; validate or the first drawing does.
 */
#include "model/chart/RDChartObject.h"

#include "document/RDReportDocument.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/ChartDrawing.h"
#include "model/chart/ChartMessages.h"
#include "model/chart/ChartRecords.h"
#include "model/chart/ChartStyleInfo.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/definition/GridObjects.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"
#include "pages/formatted/PFFormattedChartObject.h"
#include "support/drawing/CSDrawContext.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

RDChartObject::RDChartObject(RDSection& section, RDChartDefinition* definition) : RDAnalysisObject(&section)
{
    // The definition goes first, because buildSampleGrid finds the value grid through it.
    setDefinition(definition);
    buildSampleGrid();
    enterReport();
}

RDChartObject::~RDChartObject()
{
    // The data source is a member of this chart, so the library's side must forget it before the
    // members are destroyed.
    DSChartInterface::forgetDataProvider(getDataSource());
    dropSampleGrid();
    leaveReport();
}

const ObjectKindRow& RDChartObject::kind() const
{
    return ObjectKinds::chart;
}

RDChartDefinition* RDChartObject::getChartDefinition() const
{
    return static_cast<RDChartDefinition*>(getAnalysisDefinition());
}

RDChartStyle* RDChartObject::getChartStyle() const
{
    const RDChartDefinition* definition = getChartDefinition();
    return definition ? definition->getStyle() : nullptr;
}

// May be called repeatedly: with the report unchanged it does nothing, so each reading path can
// call it without entering the chart twice. A chart that changed reports leaves the old registry
// first. While no report can be reached, an earlier registration stays as it is.
void RDChartObject::enterReport()
{
    RDReportDefinition* report = getReportDefinition();
    if (!report || report == m_report)
        return;
    leaveReport();
    report->gridObjects().addChart(*this);
    m_report = report;
}

// Works from the remembered m_report and not from the section's present report, so the chart is
// removed from the registry that it was added to, even after its section changed.
void RDChartObject::leaveReport()
{
    if (m_report)
        m_report->gridObjects().removeChart(*this);
    m_report = nullptr;
}

// Data at design time

void RDChartObject::buildSampleGrid()
{
    const RDValueGridDefinitionBase* valueGrid = getValueGridDefinition();
    // Only the question of more than one condition level shapes the samples: two levels pass true,
    // one or none passes false. m_sample is replaced before makeSampleGrid runs, since that fills
    // the grid from it. If the filling fails, m_sampleGrid stays null and the next layout or
    // drawing tries again.
    m_sample = valueGrid ? ChartSampleData::make(valueGrid->getConditionLevelCount() > 1) : ChartSampleData{};
    dropSampleGrid();
    if (valueGrid)
        m_sampleGrid = makeSampleGrid();
}

void RDChartObject::dropSampleGrid()
{
    // The chart side may keep the grid alive after this chart lets go, so the grid is told that
    // its owner leaves while m_sampleGrid still holds it for the call. Only then is the reference
    // dropped.
    if (m_sampleGrid)
        m_sampleGrid->handOutInterface()->DeleteOwner();
    m_sampleGrid = nullptr;
}

// Inserts the columns before the rows, so that each cell's row and column exist when its number is
// set. Two series and three groups make three rows of two columns, with values[2][1] in row 2,
// column 1. A step that fails gives null, so a caller never gets a half-filled grid.
RefPtr<DSChartValueGrid> RDChartObject::makeSampleGrid() const
{
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(this);
    for (std::size_t series = 0; series < m_sample.seriesCount(); ++series) {
        const auto column = static_cast<std::int32_t>(series);
        if (failed(grid->insertColumn(column)) || failed(grid->setColumnLabel(column, m_sample.seriesLabels[series])))
            return nullptr;
    }
    for (std::size_t group = 0; group < m_sample.groupCount(); ++group) {
        const auto row = static_cast<std::int32_t>(group);
        if (failed(grid->insertRow(row)) || failed(grid->setRowLabel(row, m_sample.groupLabels[group])))
            return nullptr;
        // A group may hold fewer values than there are series; its remaining cells are then left
        // unset.
        for (std::size_t series = 0; series < m_sample.seriesCount() && series < m_sample.values[group].size();
             ++series)
            if (failed(grid->setNumber(row, static_cast<std::int32_t>(series), 0, m_sample.values[group][series])))
                return nullptr;
    }
    return grid;
}

void RDChartObject::refreshDataSource()
{
    // updateLayout builds samples only when there are none, so those of an earlier definition have
    // to be replaced here first.
    buildSampleGrid();
    // What the style left pending waits for a chart library that can lay the chart out.
    if (const RDChartStyle* style = getChartStyle(); style && updateLayout(style->getPendingLayout()))
        style->clearPendingLayout();
}

bool RDChartObject::updateLayout(std::uint32_t flags)
{
    // The cast gives null both when the report has no chart graphs and when they are of another
    // class, so one test covers both.
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(getReportDefinition()));
    if (!charts)
        return false;
    if (!m_sampleGrid)
        buildSampleGrid();
    // Set before the graph is looked for, so the provider is known even when the method then gives
    // false.
    charts->setDataProvider(getDataSource());
    const RDChartStyle* style = getChartStyle();
    if (!style || !style->getGraph())
        return false;
    const TwipsSize size = getSize();
    charts->update(getDataSource(), style->getGraph(), style->look(), size.width, size.height, flags);
    return true;
}

Status RDChartObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> /*colour*/)
{
    if (!m_sampleGrid)
        buildSampleGrid();
    const RDChartStyle* style = getChartStyle();
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(getReportDefinition()));
    const ChartGraph graph = style ? style->getGraph() : nullptr;
    // Without the library or a graph the designer shows the chart's frame alone.
    if (!charts || !graph)
        return Status::ok;
    const RECT rect = context.mapRect(getRect().movedBy(offset));
    const HDC dc = context.outputDc();
    // In GDI's opaque mode text would fill the background behind it.
    SetBkMode(dc, TRANSPARENT);
    // The interface is found by report and not by chart, so the chart names itself as the provider
    // before each drawing.
    charts->setDataProvider(getDataSource());
    // The series layout has to be on the graph before refreshAndLayOut, which lays out what it
    // finds there.
    if (const RDValueGridDefinitionBase* valueGrid = getValueGridDefinition())
        style->applyValueGridShape(*valueGrid);
    // What a change of style left to lay out is done here, for the rectangle drawn, before the flags are cleared.
    const bool refreshed = charts->refreshAndLayOut(graph, style->look(), dc, rect, style->getPendingLayout());
    style->clearPendingLayout();
    if (refreshed)
        charts->draw(graph, dc, rect, ChartDrawing::layoutContextOf(getReportDefinition()));
    return Status::ok;
}

// The data source of design time

std::wstring RDChartObject::DesignData::title() const
{
    // What the library receives as the title is the look's subtitle; a chart without a style gives
    // an empty one.
    const RDChartStyle* style = m_chart.getChartStyle();
    return style ? style->look().title(ChartTitle::subtitle) : std::wstring();
}

bool RDChartObject::DesignData::isSingleSeries() const
{
    const RDValueGridDefinitionBase* valueGrid = m_chart.getValueGridDefinition();
    return valueGrid && valueGrid->isSingleSeries();
}

// Rows are groups and columns are series. The counts are the ones adjusted for the chart's kind,
// so they can differ from the size of the sample grid that valueGrid hands out.
void RDChartObject::DesignData::dimensions(std::int32_t& rows, std::int32_t& columns) const
{
    std::size_t groups = 0;
    std::size_t series = 0;
    m_chart.getDataDimensions(groups, series);
    rows = static_cast<std::int32_t>(groups);
    columns = static_cast<std::int32_t>(series);
}

HRESULT RDChartObject::DesignData::valueGrid(IChartValueGrid*& grid) const
{
    // Nothing is built here: updateLayout and drawContent make sure of the samples before they
    // hand the data source over.
    if (!m_chart.m_sampleGrid)
        return E_FAIL;
    grid = m_chart.m_sampleGrid->handOutInterface();
    return S_OK;
}

HRESULT RDChartObject::DesignData::chartStyle(IChartStyleInfo*& style) const
{
    RDChartStyle* chartStyle = m_chart.getChartStyle();
    if (!chartStyle)
        return E_FAIL;
    style = chartStyle->getStyleInfo();
    return S_OK;
}

ChartInstanceWindow RDChartObject::DesignData::viewWindow() const
{
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    dimensions(rows, columns);
    // The last two numbers are the last row and column, not counts: five groups of three series
    // give {0, 0, 4, 2}. With no data they are -1.
    return {0, 0, rows - 1L, columns - 1L};
}

// Starts from the sample's counts and changes them for the kinds that the library counts
// differently. From five groups and three series, a single pie on a grid of several series gives 5
// and 1, a scatter or gantt chart 2 and 3, and a bubble chart 3 and 3. Without a style the
// sample's counts stand.
void RDChartObject::getDataDimensions(std::size_t& groups, std::size_t& series) const
{
    groups = m_sample.groupCount();
    series = m_sample.seriesCount();
    const RDChartStyle* style = getChartStyle();
    if (!style)
        return;
    const ChartLook& look = style->look();
    if (look.isSinglePieChart()) {
        const RDValueGridDefinitionBase* valueGrid = getValueGridDefinition();
        if (valueGrid && !valueGrid->isSingleSeries())
            series = 1;
        return;
    }
    constexpr std::size_t pointSetsOfScatter = 2;
    constexpr std::size_t pointSetsOfBubble = 3;
    if (look.kind == ChartKind::scatter || look.kind == ChartKind::gantt)
        groups = pointSetsOfScatter;
    else if (look.kind == ChartKind::bubble)
        groups = pointSetsOfBubble;
}

// Placement

RDSection* RDChartObject::sectionToHold(const RDReportDefinition& report, RDSection& section)
{
    if (section.getAreaPairKind() != AreaPairKind::page)
        return &section;
    // A page has no totals of its own: the chart goes to the report header or footer, on the side it was on.
    const RDAreaPair* reportPair = report.getReportAreaPair();
    const RDArea* area = reportPair ? reportPair->getArea(section.isHeader()) : nullptr;
    // The last section is taken, so the chart lands at the end of the area. Null for a missing or
    // empty area makes fixUpPlacement refuse the placement.
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

void RDChartObject::layOutValues() const
{
    if (const RDChartDefinition* definition = getChartDefinition())
        definition->layOut();
}

Status RDChartObject::fixUpPlacement()
{
    RDSection* section = getSection();
    RDReportDefinition* report = getReportDefinition();
    if (!section || !report)
        return Status::notSupported;
    if (section->getAreaPairKind() == AreaPairKind::page) {
        RDSection* target = sectionToHold(*report, *section);
        if (!target)
            return Status::notSupported;
        // Keeps the left edge and the size but moves the chart to the top of its new section: left
        // 720, width 2880 and height 1440 give {720, 0, 3600, 1440}.
        const TwipsRect rect{getRect().left, 0, getRect().left + getWidth(), getHeight()};
        RETURN_IF_ERROR(report->moveObject(*this, *target, rect));
        // The section only ever grows here; one that is already high enough keeps its height.
        if (target->getHeight() < getHeight())
            report->setSectionHeight(*target, getHeight());
    } else {
        setAreaPair(section->getAreaPair());
    }
    // Where it stands now decides its values: a cross-tab's chart finds its cross-tab again.
    RDChartDefinition* definition = getChartDefinition();
    // The status is kept and not returned at once, so that the chart is still entered, sampled and
    // titled when its values could not be found. The caller gets it at the end.
    const Status valid = definition ? definition->resolveAfterLoad() : Status::ok;
    // The style needs no test of its own before its use below, as the answer is true only for a
    // chart that has one.
    if (laysOutByGroupsWhenPlaced())
        if (ChartGraphs* graphs = ChartGraphs::of(report))
            graphs->setByGroupsLayout(getChartStyle()->getGraph());
    enterReport();
    // Follows resolveAfterLoad, which can change what the value grid is, and with it the shape of
    // the samples.
    buildSampleGrid();
    if (definition)
        refreshDefaultTitles(*definition);
    return valid;
}

bool RDChartObject::laysOutByGroupsWhenPlaced() const
{
    // Reports of version 7 drew a bar or 3D chart of a single series with a bar for each group.
    constexpr std::uint16_t groupsAsSeriesVersion = 7;
    const RDReportDefinition* report = getReportDefinition();
    const RDReportDocument* document = report ? report->getReportDocument() : nullptr;
    const RDChartStyle* style = getChartStyle();
    // The value grid is looked up only when there is a style, so testing valueGrid below also
    // covers the style.
    const RDValueGridDefinitionBase* valueGrid = style ? getValueGridDefinition() : nullptr;
    return document && document->getFileVersion().major == groupsAsSeriesVersion && valueGrid &&
           valueGrid->isSingleSeries() && (style->look().kind == ChartKind::bar || style->look().isThreeDChart());
}

Status RDChartObject::validate()
{
    RDChartDefinition* definition = getChartDefinition();
    if (!definition)
        return Status::ok;
    // A chart of an older file may have been read before its section knew its report and its place.
    if (RDSection* section = getSection())
        setAreaPair(section->getAreaPair());
    enterReport();
    // An older definition gets its report and graph here, which resolving it then needs. A chart
    // read by serialize before its section knew its report is bound at this point.
    if (RDReportDefinition* report = getReportDefinition())
        RETURN_IF_ERROR(definition->bindOlderToReport(*report, report->getReportDocument()));
    RETURN_IF_ERROR(definition->resolveAfterLoad());
    buildSampleGrid();
    return Status::ok;
}

bool RDChartObject::hasObjectFormatText(std::wstring& text) const
{
    return describeAs(ChartText::displayName, text);
}

// Report files

Status RDChartObject::writeRecords(CSRecordStream& stream) const
{
    // Refused before anything is written, so the stream is not left with an opened chart record.
    const RDChartDefinition* definition = getChartDefinition();
    if (!definition)
        return Status::notSupported;
    // readObjectRecords takes the same parts in the same order: the chart record with its extent,
    // the part records, the definition, the end record. A change to one has to be made in the
    // other.
    RETURN_IF_ERROR(stream.writeRecord(
        ChartRecord::chart, [&] { return RDAnalysisObject::writeRecords(stream); }, asCompactLong(m_extent.width),
        asCompactLong(m_extent.height)));
    RETURN_IF_ERROR(writePartRecords(stream));
    RETURN_IF_ERROR(definition->writeRecords(stream));
    return stream.writeRecord(ChartRecord::chartEnd);
}

Status RDChartObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    RETURN_IF_ERROR(stream.readRecord(
        ChartRecord::chart, [&] { return RDAnalysisObject::readRecords(stream); }, asCompactLong(m_extent.width),
        asCompactLong(m_extent.height)));
    RETURN_IF_ERROR(readPartRecords(stream, section));

    // A chart whose definition was never set ends here.
    RecordHeader next;
    // The header is only peeked at, so the definition's reader still finds its first record whole.
    RETURN_IF_ERROR(stream.peekRecordHeader(next));
    if (next.tag == ChartRecord::chartEnd.tag)
        return stream.readRecord(ChartRecord::chartEnd);
    std::unique_ptr<RDChartDefinition> definition;
    RETURN_IF_ERROR(RDChartDefinition::readDefinitionRecords(stream, section.getReportDefinition(), definition));
    RETURN_IF_ERROR(stream.readRecord(ChartRecord::chartEnd));
    // Handed over only once the end record is read: until then a failure deletes the definition
    // with its unique_ptr. The chart then takes a use of it, so the pointer has to be released.
    setDefinition(definition.release());
    setAreaPair(section.getAreaPair());
    enterReport();
    refreshDataSource();
    return Status::ok;
}

// Copies

Status RDChartObject::store(CSArchive& archive) const
{
    const RDChartDefinition* definition = getChartDefinition();
    if (!definition)
        return Status::notSupported;
    // loadFromClipboard reads these parts back in this order, with the report's identity last.
    RETURN_IF_ERROR(RDGraphicObject::store(archive));
    RETURN_IF_ERROR(definition->store(archive));
    RETURN_IF_ERROR(archive.write(asLong(m_extent)));
    RETURN_IF_ERROR(storeInstances(archive));
    return archive.write(RDGridObject::reportIdentity(getReportDefinition()));
}

Status RDChartObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDGraphicObject::loadFromClipboard(archive, data, section));
    RETURN_IF_ERROR(setContainerSection(&section));
    auto definition = std::make_unique<RDChartDefinition>(section.getReportDefinition());
    // A definition that does not load is reported with the same message as a chart from another
    // report, and is deleted here without reaching the chart.
    if (const Status status = definition->load(archive); failed(status)) {
        RDGridObject::showPastedAcrossReports();
        return status;
    }
    setDefinition(definition.release());
    setAreaPair(section.getAreaPair());
    RETURN_IF_ERROR(archive.read(asLong(m_extent)));
    const RDReportDefinition& report = *section.getReportDefinition();
    RETURN_IF_ERROR(loadInstances(archive, report));
    std::wstring identity;
    RETURN_IF_ERROR(archive.read(identity));
    enterReport();
    buildSampleGrid();
    // The identity is the last thing stored, so the reports can be compared only after the chart
    // is loaded. For another report the instances just read are dropped, the user is told, and the
    // result is userCancelled although the chart has its definition.
    if (identity != RDGridObject::reportIdentity(&report)) {
        dropInstances(report);
        RDGridObject::showPastedAcrossReports();
        return Status::userCancelled;
    }
    return Status::ok;
}

Status RDChartObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow&)
{
    // Emptied first, so that a failure leaves null and not an earlier object. Running out of
    // memory becomes a status; other exceptions pass through.
    formatted.reset();
    try {
        formatted = std::make_unique<PFFormattedChartObject>(*this, nullptr);
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return Status::ok;
}

Status RDChartObject::serialize(CSArchive& archive)
{
    constexpr std::uint16_t olderFormVersion = 0x500;
    if (archive.isStoring())
        return Status::notSupported;
    RETURN_IF_ERROR(RDAnalysisObject::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(olderFormVersion));
    CSObject* read = nullptr;
    // The class asked for here is what the static_cast below relies on.
    RETURN_IF_ERROR(archive.readObject(read, &RDChartDefinition::classRecord));
    // A chart without a definition stands until one is set.
    if (read) {
        // The object is taken from the archive before the chart takes its use, so that it does not
        // have two owners.
        RETURN_IF_ERROR(archive.adopt(*read));
        setDefinition(static_cast<RDChartDefinition*>(read));
    }
    RETURN_IF_ERROR(archive.read(asLong(m_extent)));
    enterReport();
    RDChartDefinition* definition = getChartDefinition();
    RDReportDefinition* report = getReportDefinition();
    // The document comes from the archive here, where validate asks the report for it. Without a
    // definition or a report yet, the chart is still read successfully and the binding is left to
    // validate.
    return definition && report
               ? definition->bindOlderToReport(*report, dynamic_cast<RDReportDocument*>(archive.getDocument()))
               : Status::ok;
}

} // namespace zentyr
