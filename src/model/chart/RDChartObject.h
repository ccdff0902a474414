// The chart as a report object: an analysis object whose definition is an RDChartDefinition, which holds the value
// grid's description and the chart style. At design time it shows sample values of its own (ChartSampleData); while
// a report runs, the value grids of its placement.
//
// It enters its report's registry of charts, writes itself as record 180 around the analysis object's 179, then its
// part records, its definition and 181, and is copied with its definition, extent and the report that it came from.
//
//     auto chart = std::make_unique<RDChartObject>(section, definition);   // named from "Graph"
//     RDChartObject& placed = report.insertObject(std::move(chart), section, rect);
//     RETURN_IF_ERROR(placed.fixUpPlacement());
#pragma once

#include "model/chart/ChartDataSource.h"
#include "model/chart/ChartInstanceAdapter.h"
#include "model/chart/ChartSampleData.h"
#include "model/chart/RDAnalysisObject.h"

namespace zentyr {

class RDChartDefinition;
class RDChartStyle;

class RDChartObject final : public RDAnalysisObject
{
    DECLARE_PERSISTENT_CLASS(RDChartObject, RDAnalysisObject)

public:
    static constexpr TwipsSize defaultExtent{1440, 1440};

    /// For a reader.
    RDChartObject() = default;
    /// A new chart in the section, named and entered in its report; it takes a use of the definition.
    RDChartObject(RDSection& section, RDChartDefinition* definition);
    ~RDChartObject() override;
    RDChartObject(const RDChartObject&) = delete;
    RDChartObject& operator=(const RDChartObject&) = delete;

    const ObjectKindRow& kind() const override;
    using RDReportObject::asChart;
    RDChartObject* asChart() override { return this; }
    RDChartDefinition* getChartDefinition() const;
    RDChartStyle* getChartStyle() const override;

    TwipsSize getExtent() const { return m_extent; }
    void setExtent(TwipsSize extent) { m_extent = extent; }
    std::optional<TwipsSize> getNaturalSize() const override { return m_extent; }

    /// Makes the sample values again, for the definition as it is now.
    void buildSampleGrid();
    const ChartSampleData& sampleData() const { return m_sample; }
    /// The sample values as a grid of the kind that the report fills: a row a group, a column a series. Null while
    /// the chart has no definition.
    const DSChartValueGrid* sampleGrid() const { return m_sampleGrid.get(); }
    /// A grid of the sample values of its own, for a caller that keeps it.
    RefPtr<DSChartValueGrid> makeSampleGrid() const;
    /// The chart's own data source, which serves its sample values. Its count never deletes the chart.
    IDSChartInstance* getDataSource() { return &m_dataSource; }
    /// Makes the sample values again and hands them to the document's chart interface, which lays the chart out for
    /// what the style left pending.
    void refreshDataSource();
    /// Lays the chart out again at its size as the flags ask (ChartLayout), on its sample values; false without the
    /// chart library or a graph.
    bool updateLayout(std::uint32_t flags);
    /// The sample's groups (the grid's rows, which the chart library draws as its series) and series (the columns,
    /// the library's groups) that the chart draws, as the library counts them for the kind.
    void getDataDimensions(std::size_t& groups, std::size_t& series) const;

    /// The sample values, drawn by the chart library in the chart's rectangle.
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    /// A PFFormattedChartObject.
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;

    /// A chart cannot stand in a page header or footer: it moves to the end of the report header (or footer). Then it
    /// takes its section's place, finds what its values come from again (the status given), and makes its titles.
    Status fixUpPlacement() override;
    /// The definition lays the chart out.
    void layOutValues() const override;
    /// Whether a placement lays the graph out by groups: a bar or 3D chart of one series in a report of version 7.
    bool laysOutByGroupsWhenPlaced() const;
    /// The section that holds a chart put into `section`: the last of the report header for a page header, of the
    /// report footer for a page footer, else `section` itself. Null when the report has no such section.
    static RDSection* sectionToHold(const RDReportDefinition& report, RDSection& section);

    /// Finds the cross-tab of its values again, once the whole report is read.
    Status validate() override;
    /// "Chart", or the object's tool tip.
    bool hasObjectFormatText(std::wstring& text) const override;

    Status writeRecords(CSRecordStream& stream) const override;
    /// The form of reports of version 5, which is only ever loaded.
    Status serialize(CSArchive& archive) override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;

private:
    /// What the designer's chart shows: its sample data, in its style.
    class DesignData final : public ChartInstanceData
    {
    public:
        explicit DesignData(RDChartObject& chart) : m_chart(chart) {}

        std::wstring title() const override;
        bool isSingleSeries() const override;
        bool isSelectable(std::int32_t& /*row*/, std::int32_t /*column*/) const override { return false; }
        bool isSinglePie() const override { return false; }
        void dimensions(std::int32_t& rows, std::int32_t& columns) const override;
        /// Fails without a sample grid or a style.
        HRESULT valueGrid(IChartValueGrid*& grid) const override;
        HRESULT chartStyle(IChartStyleInfo*& style) const override;
        long width() const override { return m_chart.getWidth(); }
        long height() const override { return m_chart.getHeight(); }
        bool isBarOrLine() const override { return false; }
        bool showsViewWindow() const override { return false; }
        bool hasOwnStyle() const override { return false; }
        /// All of the sample data.
        ChartInstanceWindow viewWindow() const override;
        HRESULT setViewWindow(const ChartInstanceWindow& /*window*/) override { return E_FAIL; }

    private:
        RDChartObject& m_chart;
    };

    /// Lets go of the sample grid, which the chart side may still hold through its interface.
    void dropSampleGrid();
    void enterReport();
    void leaveReport();

    TwipsSize m_extent = defaultExtent;
    ChartSampleData m_sample;
    RefPtr<DSChartValueGrid> m_sampleGrid;
    DesignData m_designData{*this};
    ChartInstanceAdapter m_dataSource{m_designData};
    RDReportDefinition* m_report = nullptr; ///< Has the chart in its registry.
};

} // namespace zentyr
