// The server's connection to the chart library: it makes and frees the library's graphs, moves them between the
// library's memory files and the document's chart streams or compressed copies, and sets their type. There is one
// for the process, made when a chart first needs it; the graphs belong to the chart styles' holders.
//
// Chart streams are named "CHART <id>l" by the document's stream naming; their content is the graph file, compressed
// and enciphered with the document's stream key and the record stream's initialisation vector. Compressed copies
// use the installation's key and a fixed initialisation vector, as nothing outside the process reads them.
#pragma once

#include "model/chart/ChartGraphs.h"
#include "support/streams/CipherSettings.h"

#include <atomic>
#include <span>

namespace zentyr {

class ChartLibrary;

class DSChartInterface final : public ChartGraphs
{
public:
    /// The process's chart interface; null, after telling the user once, when the library cannot be found.
    static DSChartInterface* instance();

    explicit DSChartInterface(ChartLibrary& library) : m_library(library) {}

    ChartGraph allocateGraph() override;
    void freeGraph(ChartGraph graph) override;
    std::uint32_t takeChartId() override;

    bool saveChartToDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream& stream) override;
    bool loadChartFromDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream& stream) override;
    bool loadOlderChartFromDocument(ChartGraph graph, std::uint32_t chartId, StreamDocument& document) override;
    Status saveGraphToCompressedCopy(ChartGraph graph, std::vector<std::byte>& copy) override;
    Status loadGraphFromCompressedCopy(ChartGraph graph, std::span<const std::byte> copy) override;

    /// The templates are not resources of the server yet: the graph takes the type of the kind and subtype.
    void chooseTemplate(ChartGraph graph, std::int32_t kind, std::int32_t subtype, bool blackAndWhite) override;
    void getChartType(ChartGraph graph, std::int32_t& kind, std::int32_t& subtype) override;
    /// The library's graph type for the kind and subtype; false for a pair that has none.
    bool setChartType(ChartGraph graph, std::int32_t kind, std::int32_t subtype);
    void showLegend(ChartGraph graph, std::int32_t shown) override;

    /// The graph file of the graph; Status::notSupported when the library cannot write it.
    Status saveGraphToMemory(ChartGraph graph, std::vector<std::byte>& image);
    /// Only a whole image is loaded.
    Status loadGraphFromMemory(ChartGraph graph, std::span<const std::byte> image);

private:
    bool loadChartStream(ChartGraph graph, std::uint32_t chartId, StreamDocument& document, const Encipherment& cipher);
    ChartLibrary& m_library;
    std::atomic<std::uint32_t> m_nextChartId{1};
};

} // namespace zentyr
