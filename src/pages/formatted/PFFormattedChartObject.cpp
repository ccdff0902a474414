#include "pages/formatted/PFFormattedChartObject.h"

#include "grids/DSChartValueGrid.h"
#include "model/AreaPairKind.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "pages/generator/PageMessages.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"

#include <optional>

namespace zentyr {
namespace {

constexpr RecordType chartPictureRecord{63, EpfPageWriter::recordVersion, LengthWidth::word};

/// The chart's own values as a grid of the kind that the report fills: a row a group, a column a series.
RefPtr<DSGridValueBase> gridOfSample(const RDChartObject& chart)
{
    const ChartSampleData& sample = chart.sampleData();
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(&chart);
    for (std::size_t series = 0; series < sample.seriesCount(); ++series) {
        const auto column = static_cast<std::int32_t>(series);
        if (failed(grid->insertColumn(column)) || failed(grid->setColumnLabel(column, sample.seriesLabels[series])))
            return nullptr;
    }
    for (std::size_t group = 0; group < sample.groupCount(); ++group) {
        const auto row = static_cast<std::int32_t>(group);
        if (failed(grid->insertRow(row)) || failed(grid->setRowLabel(row, sample.groupLabels[group])))
            return nullptr;
        for (std::size_t series = 0; series < sample.seriesCount() && series < sample.values[group].size(); ++series)
            if (failed(grid->setNumber(row, static_cast<std::int32_t>(series), 0, sample.values[group][series])))
                return nullptr;
    }
    return grid;
}

} // namespace

PFFormattedChartObject::PFFormattedChartObject(const RDChartObject& object, PFFormattedSection* section)
    : PFFormattedGraphicObject(object, section)
{}

PFFormattedChartObject::PFFormattedChartObject(const PFFormattedChartObject& other) = default;
PFFormattedChartObject::~PFFormattedChartObject() = default;

const RDChartObject& PFFormattedChartObject::chartObject() const
{
    return static_cast<const RDChartObject&>(getReportObject());
}

// Formatting

Status PFFormattedChartObject::format(const PFFormatRequest& request, bool& dropped)
{
    dropped = false;
    std::optional<DSTimingScope> timing;
    if (DSDataSourceBase* source = request.window ? request.window->getDataSource() : nullptr)
        if (DSDataSourceOwner* manager = source->getManager())
            if (DSTimingStatistics* statistics = manager->getTimingStatistics())
                timing.emplace(*statistics, TimingCategory::formattingCharts, false, !isContinuedFromPreviousPage());
    setFormattedMark(true);
    if (const Status status = evaluateFormats(request.window); failed(status))
        return reportError(PageError::placingObject, status);
    placeFromReportObject();
    updateOuterRect();
    const bool placeholder = request.formatOption && isWrittenAsPlaceholder();
    setLinkPlaceholder(placeholder);
    if (!placeholder && isVisible())
        if (const Status status = findGrid(request.window); failed(status))
            return reportError(PageError::placingObject, status);
    return Status::ok;
}

Status PFFormattedChartObject::findGrid(DSRecordWindow* window)
{
    m_grid = nullptr;
    // Only a report or group area has the totals that a chart shows.
    const RDSection* section = getReportObject().getSection();
    if (section && section->getAreaPairKind() == AreaPairKind::detail)
        return Status::ok;
    // While the report runs, the grid of the chart's instance at the record; without records, its sample values.
    if (auto* source = window ? dynamic_cast<DSDataSource*>(window->getDataSource()) : nullptr) {
        RefPtr<DSValueGrid> grid;
        RETURN_IF_ERROR(source->getValueGrid(*window, const_cast<RDReportObject&>(getReportObject()), grid));
        m_grid = RefPtr<DSGridValueBase>(dynamic_cast<DSGridValueBase*>(grid.get()));
        return Status::ok;
    }
    m_grid = gridOfSample(chartObject());
    return Status::ok;
}

Status PFFormattedChartObject::split(const PFSplitRequest& request, bool& done)
{
    done = request.atTop;
    if (request.atTop) {
        m_height = std::max<Twips>(request.limit.y - m_y, 0);
        updateOuterRect();
    }
    return Status::ok;
}

// Drawing

TwipsRect PFFormattedChartObject::pictureRect(TwipsPoint corner, int /*flag*/) const
{
    return TwipsRect::at(corner, {m_width, m_height});
}

Status PFFormattedChartObject::drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag,
                                           int /*extra*/)
{
    if (!isVisible() || !m_grid)
        return Status::ok;
    const TwipsRect frame = targetRect(dx, dy);
    return drawClipped(context, frame, pictureRect(frame.topLeft(), flag), mode == drawsThroughBitmap);
}

Status PFFormattedChartObject::drawPicture(CSDrawContext& context, const RECT& deviceRect) const
{
    if (!m_grid)
        return Status::ok;
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(getReportObject().getReportDefinition()));
    const RDChartStyle* style = chartObject().getChartStyle();
    if (!charts || !style || !style->getGraph())
        return reportError(Status::notSupported);
    // The style's graph is shared by every chart of the style: it takes this chart's values just before drawing.
    if (!charts->refreshData(style->getGraph(), style->look(), *m_grid) ||
        !charts->draw(style->getGraph(), context.outputDc(), deviceRect, false))
        return reportError(Status::notSupported);
    return Status::ok;
}

// Page records

Status PFFormattedChartObject::prepareForEpf(EpfPageWriter& writer) const
{
    RETURN_IF_ERROR(PFFormattedGraphicObject::prepareForEpf(writer));
    if (m_grid && isVisible())
        writer.registerPicture(*this);
    return Status::ok;
}

Status PFFormattedChartObject::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    // Only a chart that the writer keeps a picture of has a record.
    if (writer.pictureIndex(*this) == PageTables::absent)
        return Status::ok;
    return writePictureRecord(writer, chartPictureRecord, dx, dy, std::nullopt);
}

std::unique_ptr<PFFormattedReportObject> PFFormattedChartObject::clone() const
{
    try {
        return std::make_unique<PFFormattedChartObject>(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace zentyr
