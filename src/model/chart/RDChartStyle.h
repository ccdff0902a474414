// The look of a chart: its ChartLook of plain values, its highlighting items, and a share of the chart library's
// graph, which carries the library's own attributes. A chart definition holds the style through a use count; the
// chart object, its proxy and the page read and change it.
//
// The style stores itself as record 289 and writes the graph into the document's chart stream of a chart id that
// it takes afresh at every save; copies and snapshots carry the graph as a compressed copy. Both need the
// document's chart interface (ChartGraphs), without which they fail.
//
//     RDChartStyle* style = new RDChartStyle(&report);    // its definition takes the first use
//     definition.setStyle(style);
#pragma once

#include "formats/highlighting/ChartHighlightingItem.h"
#include "model/chart/ChartGraphs.h"
#include "model/chart/ChartLook.h"
#include "model/chart/ChartStyleInfo.h"
#include "support/objects/CSObject.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDReportDefinition;
class RDValueGridDefinitionBase;

/// Styles that are copies share one graph; the last release frees it.
class ChartGraphHolder
{
public:
    ChartGraphHolder(ChartGraphs& graphs, ChartGraph graph) : m_graphs(graphs), m_graph(graph) {}
    ~ChartGraphHolder() { m_graphs.freeGraph(m_graph); }
    ChartGraphHolder(const ChartGraphHolder&) = delete;
    ChartGraphHolder& operator=(const ChartGraphHolder&) = delete;

    ChartGraph graph() const { return m_graph; }

private:
    ChartGraphs& m_graphs;
    ChartGraph m_graph;
};

class RDChartStyle final : public CSObject
{
    DECLARE_CLASS(RDChartStyle, CSObject)

public:
    /// What the next drawing lays out again: the legend of a pie's values, and the series as the chart's data puts
    /// them. A style read from a file asks for both.
    static constexpr std::uint32_t legendLayoutPending = ChartLayout::legend, seriesLayoutPending = ChartLayout::series;
    static constexpr std::uint32_t layoutAfterReading = legendLayoutPending | seriesLayoutPending;
    /// After a change of style: the axis titles are placed again, and with a new kind titles and legend go where the
    /// layout puts them.
    static constexpr std::uint32_t axisTitlePending = ChartLayout::axisTitle,
                                   defaultPlacesPending = ChartLayout::changedElements;

    explicit RDChartStyle(RDReportDefinition* report);
    /// Takes the other style's look, its pending layout and copies of its items, shares its graph until
    /// `makeGraphUnique`, and takes a chart id of its own. Assignment does the same; the use count stays.
    RDChartStyle(const RDChartStyle& other);
    RDChartStyle& operator=(const RDChartStyle& other);
    ~RDChartStyle() override;

    /// Makes the style's own graph; without a chart interface Status::notImplemented.
    Status createGraph();
    void addUse() { ++m_uses; }
    /// Drops one use, and deletes the style with the last.
    static void releaseUse(RDChartStyle* style);
    std::uint16_t getUseCount() const { return m_uses; }

    ChartLook& look() { return m_look; }
    const ChartLook& look() const { return m_look; }
    ChartGraph getGraph() const { return m_graph ? m_graph->graph() : nullptr; }
    const std::shared_ptr<ChartGraphHolder>& getGraphHolder() const { return m_graph; }
    void setGraphHolder(std::shared_ptr<ChartGraphHolder> holder) { m_graph = std::move(holder); }
    /// A graph of the style's own in place of the one that it shares, so that later changes reach no other style.
    void makeGraphUnique();
    /// The look of another style: the titles that this one leaves empty and not generated, the fonts, sizes, axes
    /// and gridlines; with the same kind and subtype also the legend, colour, highlighting and data labels. The
    /// style then takes a new chart id and its graph shows the look.
    void copyFormatFrom(const RDChartStyle& other);
    std::uint32_t getChartId() const { return m_chartId; }
    /// The id under which an older report stored the graph.
    void setChartId(std::uint32_t id) { m_chartId = id; }
    std::uint32_t getPendingLayout() const { return m_pendingLayout; }
    void clearPendingLayout() const { m_pendingLayout = 0; }
    void addPendingLayout(std::uint32_t layout) const { m_pendingLayout |= layout; }
    RDReportDefinition* getReportDefinition() const { return m_report; }
    /// The style as the chart side reads it, without a reference added.
    IChartStyleInfo* getStyleInfo() { return &m_info; }
    void setReportDefinition(RDReportDefinition* report) { m_report = report; }
    /// The look into the style's graph through the document's chart interface; nothing without one.
    void refreshGraph() const;
    /// The data labels' mode and number format as the graph shows them, which the user may have changed there.
    void readDataLabelSettings();
    /// The graph's series layout for the chart's value grid: a single-series grid's groups become a pie's slices.
    void applyValueGridShape(const RDValueGridDefinitionBase& valueGrid) const;

    // Paired settings, which change together.

    void setBarSize(std::int32_t size);
    void setBarSizeValue(std::int16_t value);
    void setMarkerSize(std::int32_t size);
    void setMarkerSizeValue(std::int16_t value);
    void setPieSize(std::int32_t size);

    const std::vector<std::unique_ptr<ChartHighlightingItem>>& highlightingItems() const { return m_highlighting; }
    /// Copies of the items in place of the style's; an empty list deletes them all. The first items capture the
    /// graph's series colours, which a highlighted riser gives back once its condition no longer holds.
    void setHighlightingItems(const std::vector<std::unique_ptr<ChartHighlightingItem>>& items);
    /// Items read without a field (a summary is not stored with them) take the value grid's first summary.
    void bindHighlightingItems(const RDValueGridDefinitionBase& valueGrid);
    /// Keeps the items only while all of them still colour by what the chart groups on or shows, and deletes them
    /// all otherwise: a cross-tab's, a cube's and a chart of summaries as its groups have none.
    void pruneHighlightingItems(const RDValueGridDefinitionBase& valueGrid);
    /// Series colours captured for highlighting items that the style no longer has are dropped before a drawing.
    void dropCapturedColours();
    /// The graph starts again from the template of the style's kind, unless the kind is custom; with highlighting
    /// items its colours are captured again.
    void applyToChartInterface();

    // Stored forms

    /// Record 289, with the graph written to a chart stream of a new id.
    Status writeRecords(CSRecordStream& stream) const override;
    /// Makes a style for the report and reads record 289 into it.
    static Status readStyleRecord(CSRecordStream& stream, RDReportDefinition* report,
                                  std::unique_ptr<RDChartStyle>& style);
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive);

private:
    friend class ChartStyleRecord;

    void setDefaultFonts();
    ChartGraphs* graphs() const { return ChartGraphs::of(m_report); }

    RDReportDefinition* m_report;
    std::shared_ptr<ChartGraphHolder> m_graph;
    mutable std::uint32_t m_pendingLayout = 0;
    mutable std::uint32_t m_chartId = 0;
    std::uint16_t m_uses = 0;
    ChartLook m_look;
    std::vector<std::unique_ptr<ChartHighlightingItem>> m_highlighting;
    ChartStyleInfo m_info{*this};
};

} // namespace zentyr
