// What chart styles need of the chart interface: the library's graphs made and freed, saved to and loaded from the
// document's chart streams and from compressed copies, given a type, and asked for what the style reads back from
// them. DSChartInterface implements it over the chart library; a style cannot be read or written without one.
//
//     ChartGraphs* graphs = ChartGraphs::of(report);
//     if (!graphs)
//         return Status::notSupported;
#pragma once

#include "model/chart/ChartLook.h"
#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class CSRecordStream;
class StreamDocument;
class RDReportDefinition;

/// A graph of the chart library, which its holder frees through the interface that made it.
using ChartGraph = void*;

class ChartGraphs
{
public:
    /// The chart interface of the report's document (DSChartInterface), or null when the library is missing.
    static ChartGraphs* of(const RDReportDefinition* report);
    using Provider = ChartGraphs* (*)(const RDReportDefinition& report);
    /// Puts another in its place, as a test does; null gives DSChartInterface back.
    static void install(Provider provider);

    virtual ChartGraph allocateGraph() = 0;
    virtual void freeGraph(ChartGraph graph) = 0;
    /// A copy of the graph, which the caller frees; null when the library cannot copy it.
    virtual ChartGraph cloneGraph(ChartGraph graph) = 0;

    /// The next chart id of the report's document (RDReportDocument::takeChartId); 1 for a report of no document,
    /// which keeps no chart streams.
    virtual std::uint32_t takeChartId(const RDReportDefinition& report);

    /// Into the chart stream of that id, enciphered with the document's key and the stream's initialisation vector.
    virtual bool saveChartToDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream& stream) = 0;
    /// From it; false when there is no such stream or its graph does not load.
    virtual bool loadChartFromDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream& stream) = 0;
    /// From the plain chart stream of that id, as reports of version 5 stored it; false when there is none, or its
    /// graph does not load.
    virtual bool loadOlderChartFromDocument(ChartGraph /*graph*/, std::uint32_t /*chartId*/,
                                            StreamDocument& /*document*/)
    {
        return false;
    }
    /// Whether the document holds the chart stream of that id, plain or enciphered: one whose graph does not load is
    /// damaged, not missing.
    virtual bool hasChartStream(std::uint32_t /*chartId*/, StreamDocument& /*document*/) { return false; }
    virtual Status saveGraphToCompressedCopy(ChartGraph graph, std::vector<std::byte>& copy) = 0;
    virtual Status loadGraphFromCompressedCopy(ChartGraph graph, std::span<const std::byte> copy) = 0;

    /// The library's template for the kind, subtype and colour; false when none loaded.
    virtual bool chooseTemplate(ChartGraph graph, std::int32_t kind, std::int32_t subtype, bool blackAndWhite) = 0;
    virtual void getChartType(ChartGraph graph, std::int32_t& kind, std::int32_t& subtype) = 0;

    // Settings that pass between the style and its graph.

    virtual void showLegend(ChartGraph graph, std::int32_t shown) = 0;
    /// The look's kind, settings and fonts into the graph, so that it draws as the look says.
    virtual void applyStyle(ChartGraph graph, const ChartLook& look) = 0;
    /// The fonts that the graph holds, their sizes among them, into the look.
    virtual void readFonts(ChartGraph graph, ChartLook& look) = 0;
    /// The look's ten fonts into the graph.
    virtual void applyFonts(ChartGraph graph, const ChartLook& look) = 0;
    /// A pie's legend that shows the slices' values is laid out for them.
    virtual void setLegendLayout(ChartGraph graph) = 0;
    /// The look as the graph holds it: its kind, fonts, legend, titles that differ from the look's (no longer by
    /// default then), and every setting that applying a style writes.
    virtual void readStyle(ChartGraph graph, ChartLook& look) = 0;
    /// The look's six titles into the graph, before any data gives the chart its subtitle.
    virtual void setStyleTitles(ChartGraph graph, const ChartLook& look) = 0;
    /// The look's series colours become those of the graph's first seventeen risers.
    virtual void readSeriesColours(ChartGraph graph, ChartLook& look) = 0;
    /// The data labels that the graph shows: their mode and the code of their number format.
    virtual void getDataLabels(ChartGraph graph, const ChartLook& look, std::int32_t& mode, std::int32_t& code) = 0;
    /// The subtitle that the graph shows.
    virtual std::wstring getSubtitle(ChartGraph graph) = 0;
    /// Which of the grid's two ways the graph draws as its series: a single-series grid's groups are a pie's slices.
    virtual void setSeriesLayout(ChartGraph graph, bool byGroups) = 0;
    /// Draws each group of a single series' values as a series of its own, as reports of version 7 drew a bar or 3D
    /// chart of one series.
    virtual void setByGroupsLayout(ChartGraph graph) = 0;

    /// Whether the user moved items of the graph (its titles, its legend) from where its layout puts them. A compressed
    /// copy of the graph carries them.
    virtual bool hasPlacedItems(ChartGraph graph) = 0;
    /// Puts every item back where the layout puts it.
    virtual void placeDefaultItems(ChartGraph graph) = 0;

    /// The library's editor dialog of that number (ChartEditorDialog) for the graph, modal over `window`; true only
    /// when the user confirmed an edit. The dialog may put another graph in the place of the one given, which the
    /// caller then owns instead. False, showing nothing, when the editor cannot be made ready. The dialog measures on
    /// the printer's context when one is given, else on the screen's.
    virtual bool runEditorDialog(std::int32_t dialog, HWND window, ChartGraph& graph, HDC printerDc) = 0;

protected:
    ~ChartGraphs() = default;
};

} // namespace zentyr
