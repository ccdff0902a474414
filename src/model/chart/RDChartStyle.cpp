/*
 * Keeps a chart's look and highlighting items and carries them over to the chart library's graph.
 * The size setters change m_look alone; refreshGraph and applyToChartInterface bring the graph in
 * line with it. Graph work goes through graphs(), and without a library it is skipped, or refused
 * by createGraph. Copied styles share one graph until makeGraphUnique clones it, while each has
 * highlighting items of its own. Holders count their uses, and releaseUse deletes the style with
 * the last.
 */
#include "model/chart/RDChartStyle.h"

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "model/chart/RDStandardValueGridDefinition.h"

#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "support/NotBuiltYet.h"

#include <algorithm>

namespace zentyr {
namespace {

// One row of the default fonts. Weight and italic have defaults, so a row names them only where
// they differ: {subtitle, 10} is ten points, normal weight and upright.
struct FontDefault
{
    ChartFont font;
    int points;
    LONG weight = FW_NORMAL;
    bool italic = false;
};

constexpr FontDefault fontDefaults[] = {
    {ChartFont::title, 14, FW_BOLD},
    {ChartFont::subtitle, 10},
    {ChartFont::footnote, 8, FW_BOLD, true},
    {ChartFont::groupTitle, 8, FW_BOLD},
    {ChartFont::dataTitle, 8, FW_BOLD},
    {ChartFont::seriesTitle, 8, FW_BOLD},
    {ChartFont::legend, 7},
    {ChartFont::groupLabels, 7},
    {ChartFont::dataLabels, 7},
    {ChartFont::seriesLabels, 7},
};

// The values for sizes 0 to 4. setBarSizeValue repeats these numbers as its limits, so the two
// have to change together.
constexpr std::int16_t barSizeValues[] = {11, 36, 51, 81, 99};
constexpr std::int16_t markerSizeValues[] = {250, 500, 750, 1000, 1250};
// The table's entry for size 2, used for a size outside the table.
constexpr std::int16_t middleBarSizeValue = 51;
constexpr std::int16_t middleMarkerSizeValue = 750;

int screenPixelsPerInch()
{
    const HDC screen = GetDC(nullptr);
    // Falls back to 96 pixels an inch when no screen context can be had.
    const int pixels = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace

RDChartStyle::RDChartStyle(RDReportDefinition* report) : m_report(report)
{
    // An id is taken only where the chart library can be reached; otherwise the style stays
    // without one from here.
    if (ChartGraphs* chartGraphs = graphs())
        m_chartId = chartGraphs->takeChartId(*m_report);
    setDefaultFonts();
}

RDChartStyle::RDChartStyle(const RDChartStyle& other) : CSObject(other), m_report(other.m_report)
{
    *this = other;
}

// The graph's holder is shared, the highlighting items are copied one by one, and a new chart id
// is taken in place of the other's. m_uses is left alone, since it counts the holders of this
// object and is no part of its content.
RDChartStyle& RDChartStyle::operator=(const RDChartStyle& other)
{
    // Without this test, assigning a style to itself would clear the items before they are copied.
    if (this == &other)
        return *this;
    m_report = other.m_report;
    m_graph = other.m_graph;
    m_pendingLayout = other.m_pendingLayout;
    m_look = other.m_look;
    m_highlighting.clear();
    for (const auto& item : other.m_highlighting)
        m_highlighting.push_back(std::make_unique<ChartHighlightingItem>(*item));
    if (ChartGraphs* chartGraphs = graphs())
        m_chartId = chartGraphs->takeChartId(*m_report);
    return *this;
}

RDChartStyle::~RDChartStyle() = default;

void RDChartStyle::makeGraphUnique()
{
    ChartGraphs* chartGraphs = graphs();
    if (!chartGraphs || !getGraph())
        return;
    // If the clone fails, the shared graph stays in use. Otherwise only this style moves to the
    // new holder, and the others keep theirs.
    if (const ChartGraph clone = chartGraphs->cloneGraph(getGraph()))
        m_graph = std::make_shared<ChartGraphHolder>(*chartGraphs, clone);
}

void RDChartStyle::copyFormatFrom(const RDChartStyle& other)
{
    ChartLook& look = m_look;
    const ChartLook& from = other.m_look;
    // Only an empty title that is not marked as default is filled in. A title with text stays, and
    // so does an empty one that is marked as default.
    for (std::size_t each = 0; each < look.titles.size(); ++each)
        if (look.titles[each].empty() && !look.titleByDefault[each])
            look.titles[each] = from.titles[each];
    look.fonts = from.fonts;
    look.graphDirection = from.graphDirection;
    look.barSize = from.barSize;
    look.barSizeValue = from.barSizeValue;
    look.pieSize = from.pieSize;
    look.pieSizeValue = from.pieSizeValue;
    look.sliceDetachment = from.sliceDetachment;
    look.markerSize = from.markerSize;
    look.markerSizeValue = from.markerSizeValue;
    look.markerShape = from.markerShape;
    look.groupAxisGridline = from.groupAxisGridline;
    look.seriesAxisGridline = from.seriesAxisGridline;
    look.dataAxisGridline = from.dataAxisGridline;
    look.data2AxisGridline = from.data2AxisGridline;
    look.axes = from.axes;
    // These settings carry over only between charts of the same kind and subtype. For a bar chart
    // given a pie's format, the fonts, sizes, gridlines and axes above are copied, but its legend,
    // colours, highlighting and data labels stay.
    if (look.kind == from.kind && look.subtype == from.subtype) {
        look.legendShown = from.legendShown;
        look.legendPosition = from.legendPosition;
        look.legendLayout = from.legendLayout;
        look.graphColor = from.graphColor;
        setHighlightingItems(other.m_highlighting);
        look.dataPoint = from.dataPoint;
        look.dataValueNumberFormat = from.dataValueNumberFormat;
        look.viewingAngle = from.viewingAngle;
    }
    if (ChartGraphs* chartGraphs = graphs()) {
        m_chartId = chartGraphs->takeChartId(*m_report);
        // The graph still has the old format until the changed look is applied to it.
        refreshGraph();
    }
}

// The test for zero comes first, so a style that nobody took a use of is deleted at once and the
// count never falls below zero. With two uses the call leaves one; with one it deletes the style.
// Null is ignored.
void RDChartStyle::releaseUse(RDChartStyle* style)
{
    if (style && (style->m_uses == 0 || --style->m_uses == 0))
        delete style;
}

Status RDChartStyle::createGraph()
{
    ChartGraphs* chartGraphs = graphs();
    if (!m_report)
        return Status::notSupported;
    if (!chartGraphs)
        return Status::notSupported;
    const ChartGraph graph = chartGraphs->allocateGraph();
    if (!graph)
        return Status::notSupported;
    // The old graph is replaced only once a new one is allocated, so a failure leaves the style
    // with what it had.
    m_graph = std::make_shared<ChartGraphHolder>(*chartGraphs, graph);
    return Status::ok;
}

void RDChartStyle::setDefaultFonts()
{
    const LOGFONTW base = getNewObjectOptions().getFont(NewObjectFontKind::chart);
    const int pixelsPerInch = screenPixelsPerInch();
    for (const FontDefault& each : fontDefaults) {
        LOGFONTW& font = m_look.font(each.font);
        // The typeface and the remaining attributes come from the new-object options; the table
        // overrides only height, weight and slant.
        font = base;
        // A negative height asks GDI for the character height without internal leading. The
        // division by 72 drops the fraction: 14 points at 96 pixels an inch give -1344 / 72 = -18.
        font.lfHeight = -(each.points * pixelsPerInch) / 72;
        font.lfWeight = each.weight;
        font.lfItalic = each.italic ? TRUE : FALSE;
    }
}

// Size 3 gives the value 81. A size outside 0 to 4 is kept as given, but its value becomes the
// middle one, 51.
void RDChartStyle::setBarSize(std::int32_t size)
{
    m_look.barSize = size;
    m_look.barSizeValue = size >= 0 && size < std::ssize(barSizeValues) ? barSizeValues[size] : middleBarSizeValue;
}

// Keeps the exact value and finds the step that it reaches: 98 gives 3, 60 gives 2, 40 gives 1 and
// 35 gives 0. The table's own values lead back to their sizes.
void RDChartStyle::setBarSizeValue(std::int16_t value)
{
    m_look.barSizeValue = value;
    m_look.barSize = value >= 99 ? 4 : value >= 81 ? 3 : value >= 51 ? 2 : value < 36 ? 0 : 1;
}

void RDChartStyle::setMarkerSize(std::int32_t size)
{
    m_look.markerSize = size;
    m_look.markerSizeValue =
        size >= 0 && size < std::ssize(markerSizeValues) ? markerSizeValues[size] : middleMarkerSizeValue;
}

// Unlike bar sizes, only an exact table value finds its step: 500 gives 1, while 600 is kept as
// the value but gives the middle step, 2.
void RDChartStyle::setMarkerSizeValue(std::int16_t value)
{
    m_look.markerSizeValue = value;
    const auto found = std::ranges::find(markerSizeValues, value);
    m_look.markerSize = found == std::end(markerSizeValues) ? 2 : static_cast<std::int32_t>(found - markerSizeValues);
}

// A pie's size is its value, without a table, so it has to fit in 16 bits.
void RDChartStyle::setPieSize(std::int32_t size)
{
    m_look.pieSize = size;
    m_look.pieSizeValue = static_cast<std::int16_t>(size);
}

void RDChartStyle::setHighlightingItems(const std::vector<std::unique_ptr<ChartHighlightingItem>>& items)
{
    // The graph's series colours are read only when items are coming and the look holds none yet.
    // dropCapturedColours empties them once the items are gone.
    if (!items.empty() && m_look.seriesColours.empty())
        if (ChartGraphs* charts = graphs(); charts && getGraph())
            charts->readSeriesColours(getGraph(), m_look);
    // The copies are complete before the old list is replaced, so the style's own list may be
    // passed in, and a failed allocation leaves the old items in place.
    std::vector<std::unique_ptr<ChartHighlightingItem>> copies;
    copies.reserve(items.size());
    for (const auto& item : items)
        copies.push_back(std::make_unique<ChartHighlightingItem>(*item));
    m_highlighting = std::move(copies);
}

// Gives the chart's first summary to the items that have no field yet; the others keep theirs.
// With another kind of grid, or no summary, such items remain without a field.
void RDChartStyle::bindHighlightingItems(const RDValueGridDefinitionBase& valueGrid)
{
    const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(&valueGrid);
    RDFieldDefinition* first = standard && standard->getSummaryCount() > 0 ? standard->getSummaryField(0) : nullptr;
    for (const auto& item : m_highlighting)
        if (!item->getField())
            item->setField(first);
}

void RDChartStyle::pruneHighlightingItems(const RDValueGridDefinitionBase& valueGrid)
{
    if (m_highlighting.empty())
        return;
    const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(&valueGrid);
    const bool detail = valueGrid.getKind() == ValueGridKind::detail;
    if (!standard || (detail && standard->getSummariesAsGroups())) {
        m_highlighting.clear();
        return;
    }
    // An item without a field never fits, and would take the whole list with it, so the fields are
    // filled in first.
    if (detail)
        bindHighlightingItems(valueGrid);
    // The field that the chart's series are told apart by, and the one summary that it shows.
    const std::size_t conditions = standard->getConditionCount();
    // With one condition the series follow it; with two or more, the second. With none, index 1 is
    // past the end and there is no grouping field.
    const std::size_t conditionIndex = conditions == 1 ? 0 : 1;
    const RDFieldDefinition* grouping =
        conditionIndex < conditions ? standard->getConditionField(conditionIndex) : nullptr;
    // Null when the grid has several summaries, none, or one that is not a summary field.
    const auto* shown = standard->getSummaryCount() == 1
                            ? dynamic_cast<const RDSummaryFieldDefinitionBase*>(standard->getSummaryField(0))
                            : nullptr;
    const RDFieldDefinition* summarized = shown ? shown->getSummarizedField() : nullptr;
    const auto fits = [&](const RDFieldDefinition* field) {
        if (!field)
            return false;
        if (field == grouping)
            return true;
        // Without a grouping field the item may test the summarized field, a database field or a
        // running total.
        if (!grouping)
            return (summarized && field == summarized) || field->isDatabaseField() || field->isRunningTotalField();
        if (!shown)
            return false;
        // The operation is not compared: an item on the sum of a field still fits a chart that
        // shows the average of the same field.
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
            summary && summary->getSummarizedField() == summarized)
            return true;
        // On a detail grid an item may also name the summarized field itself, unless the operation
        // is a sum.
        return detail && shown->getOperation() != SummaryOperation::sum && field == summarized;
    };
    // The items stay or go together: a single one that does not fit clears them all.
    if (!std::ranges::all_of(m_highlighting, [&](const auto& item) { return fits(item->getField()); }))
        m_highlighting.clear();
}

void RDChartStyle::dropCapturedColours()
{
    if (m_highlighting.empty())
        m_look.seriesColours.clear();
}

void RDChartStyle::applyToChartInterface()
{
    ChartGraphs* charts = graphs();
    // A custom chart gets no template, which would replace the graph's own design.
    if (!charts || !getGraph() || m_look.kind == ChartKind::custom)
        return;
    charts->chooseTemplate(getGraph(), m_look.kind, m_look.subtype, m_look.graphColor != 0);
    // Read after the template is chosen, since that can change the colours that the graph gives
    // its series.
    if (!m_highlighting.empty())
        charts->readSeriesColours(getGraph(), m_look);
}

void RDChartStyle::refreshGraph() const
{
    if (ChartGraphs* charts = graphs(); charts && getGraph())
        charts->applyStyle(getGraph(), m_look);
}

// Passes on only whether the grid has a single series. drawContent calls it before the layout, so
// that a changed grid shows in the next drawing.
void RDChartStyle::applyValueGridShape(const RDValueGridDefinitionBase& valueGrid) const
{
    if (ChartGraphs* charts = graphs(); charts && getGraph())
        charts->setSeriesLayout(getGraph(), valueGrid.isSingleSeries());
}

// Goes the other way from refreshGraph: the data label settings come from the graph into the look.
// Without a graph the look keeps its own.
void RDChartStyle::readDataLabelSettings()
{
    if (ChartGraphs* chart = graphs(); chart && getGraph())
        chart->getDataLabels(getGraph(), m_look, m_look.dataPoint, m_look.dataValueNumberFormat);
}

} // namespace zentyr
