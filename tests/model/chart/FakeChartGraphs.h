// A chart interface for the model's tests: its graphs are texts, and the document's chart streams a map from chart id
// to the text saved there, so that a test sees which stream a save wrote and a load read.
#pragma once

#include "model/chart/ChartGraphs.h"

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zentyr::test {

class FakeChartGraphs final : public ChartGraphs
{
public:
    struct Graph
    {
        std::string content;
        std::int32_t kind = ChartKind::bar;
        std::int32_t subtype = 0;
        std::int32_t legendShown = 1;
        bool byGroups = false;
        std::wstring title;
        std::wstring subtitle;
        /// The items that the user moved, as their names.
        std::string placed;
    };

    FakeChartGraphs()
    {
        install([](const RDReportDefinition&) -> ChartGraphs* { return current; }), current = this;
    }
    ~FakeChartGraphs()
    {
        current = nullptr;
        install(nullptr);
    }

    static Graph& graphOf(ChartGraph graph) { return *static_cast<Graph*>(graph); }

    ChartGraph allocateGraph() override
    {
        ++allocated;
        return new Graph;
    }
    void freeGraph(ChartGraph graph) override
    {
        ++freed;
        delete static_cast<Graph*>(graph);
    }
    ChartGraph cloneGraph(ChartGraph graph) override
    {
        ++allocated;
        return new Graph(graphOf(graph));
    }
    std::wstring getSubtitle(ChartGraph graph) override { return graphOf(graph).subtitle; }
    /// The scripted user's edit of the dialog's graph, and whether it is confirmed; without one, no dialog is shown.
    bool runEditorDialog(std::int32_t dialog, HWND, ChartGraph& graph, HDC printerDc) override
    {
        dialogsShown.push_back(dialog);
        dialogPrinterDcs.push_back(printerDc);
        if (dialogGivesAnotherGraph) {
            ++allocated;
            graph = new Graph(graphOf(graph));
        }
        return editInDialog && editInDialog(graphOf(graph));
    }
    std::uint32_t takeChartId(const RDReportDefinition& report) override
    {
        return fixedId ? *fixedId : ChartGraphs::takeChartId(report);
    }
    bool saveChartToDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream&) override
    {
        streams[chartId] = graphOf(graph).content;
        return true;
    }
    bool loadChartFromDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream&) override
    {
        const auto found = streams.find(chartId);
        if (found == streams.end())
            return false;
        graphOf(graph).content = found->second;
        return true;
    }
    /// A copy names the whole graph, kept here: a graph loaded from it has all that the graph had, its kind and titles
    /// as well as its content and the items placed by hand.
    Status saveGraphToCompressedCopy(ChartGraph graph, std::vector<std::byte>& copy) override
    {
        const std::uint32_t number = static_cast<std::uint32_t>(copies.size());
        copies.push_back(graphOf(graph));
        copy.resize(sizeof number);
        std::memcpy(copy.data(), &number, sizeof number);
        return Status::ok;
    }
    Status loadGraphFromCompressedCopy(ChartGraph graph, std::span<const std::byte> copy) override
    {
        std::uint32_t number = 0;
        if (copy.size() != sizeof number)
            return Status::notSupported;
        std::memcpy(&number, copy.data(), sizeof number);
        if (number >= copies.size())
            return Status::notSupported;
        graphOf(graph) = copies[number];
        return Status::ok;
    }
    bool hasPlacedItems(ChartGraph graph) override { return !graphOf(graph).placed.empty(); }
    void placeDefaultItems(ChartGraph graph) override { graphOf(graph).placed.clear(); }
    bool chooseTemplate(ChartGraph graph, std::int32_t kind, std::int32_t subtype, bool) override
    {
        graphOf(graph).content = "template " + std::to_string(kind) + " " + std::to_string(subtype);
        graphOf(graph).kind = kind;
        graphOf(graph).subtype = subtype;
        return true;
    }
    void getChartType(ChartGraph graph, std::int32_t& kind, std::int32_t& subtype) override
    {
        kind = graphOf(graph).kind;
        subtype = graphOf(graph).subtype;
    }
    void showLegend(ChartGraph graph, std::int32_t shown) override { graphOf(graph).legendShown = shown; }
    void applyStyle(ChartGraph graph, const ChartLook& look) override
    {
        graphOf(graph).kind = look.kind;
        graphOf(graph).subtype = look.subtype;
        graphOf(graph).legendShown = look.legendShown;
        ++applied;
    }
    /// A fake graph keeps no fonts: the look keeps its own.
    void readFonts(ChartGraph, ChartLook&) override {}
    void applyFonts(ChartGraph, const ChartLook&) override { ++fontsApplied; }
    void setLegendLayout(ChartGraph) override { ++legendsLaidOut; }
    void setSeriesLayout(ChartGraph graph, bool byGroups) override { graphOf(graph).byGroups = byGroups; }
    /// The layout reaches the graph's text as well, so that the chart stream that a save writes shows it.
    void setByGroupsLayout(ChartGraph graph) override
    {
        graphOf(graph).byGroups = true;
        graphOf(graph).content += byGroupsMark;
    }
    static constexpr const char* byGroupsMark = " (by groups)";
    /// A fake graph holds only its kind and legend.
    void readStyle(ChartGraph graph, ChartLook& look) override
    {
        look.kind = graphOf(graph).kind;
        look.subtype = graphOf(graph).subtype;
        look.legendShown = graphOf(graph).legendShown;
        ++readBack;
    }
    void setStyleTitles(ChartGraph graph, const ChartLook& look) override
    {
        graphOf(graph).title = look.title(ChartTitle::title);
    }
    void readSeriesColours(ChartGraph, ChartLook& look) override { look.seriesColours = seriesColours; }
    void getDataLabels(ChartGraph, const ChartLook& look, std::int32_t& mode, std::int32_t& code) override
    {
        std::tie(mode, code) = dataLabels.value_or(std::pair{look.dataPoint, look.dataValueNumberFormat});
    }

    std::map<std::uint32_t, std::string> streams;
    std::vector<Graph> copies;
    /// Every id taken is this one, so that two saves of the same report give the same bytes.
    std::optional<std::uint32_t> fixedId;
    int allocated = 0;
    int freed = 0;
    int applied = 0;
    int readBack = 0;
    int fontsApplied = 0;
    int legendsLaidOut = 0;
    /// The data labels' mode and number format of every graph; without them, the look's.
    std::optional<std::pair<std::int32_t, std::int32_t>> dataLabels;
    /// The colours of the risers of every graph.
    std::vector<COLORREF> seriesColours;
    /// What the user does in an editor dialog; true to confirm it.
    std::function<bool(Graph&)> editInDialog;
    /// Whether a dialog puts a graph of its own in the place of the one that it was given, which stays the caller's.
    bool dialogGivesAnotherGraph = false;
    /// The dialogs shown, by their numbers.
    std::vector<std::int32_t> dialogsShown;
    /// The printer's context that each dialog was given.
    std::vector<HDC> dialogPrinterDcs;

private:
    static inline FakeChartGraphs* current = nullptr;
};

} // namespace zentyr::test
