#include "document/legacy/LegacyCharts.h"

#include "document/legacy/LegacyDrawingRecords.h"
#include "document/legacy/RDLegacyReportReader.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/chart/ChartStyleRules.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/LegacyBytes.h"

#include <array>
#include <utility>
#include <vector>

namespace zentyr {
namespace {

/// What a chart of a cross-tab is taken to show when its record is of an older edition than the full one.
constexpr std::uint16_t crossTabDataKind = 3;
/// The version of the record in which the graph file is handed to the chart interface; nothing else reads it.
constexpr std::uint16_t graphRecordVersion = 1;

/// The titles of record 4155 in the order of its texts.
constexpr std::array legacyTitleOrder{ChartTitle::title,  ChartTitle::subtitle, ChartTitle::footnote,
                                      ChartTitle::series, ChartTitle::group,    ChartTitle::group,
                                      ChartTitle::data,   ChartTitle::series};

/// The data of the records 4156 that follow, one after another.
Status readPackedGraph(CSTLVFile& file, std::vector<std::byte>& packed)
{
    std::vector<std::uint8_t> data;
    for (;;) {
        std::uint16_t tag = 0;
        std::uint16_t length = 0;
        RETURN_IF_ERROR(file.peekRecord(tag, length));
        if (tag != tagOf(LegacyDrawingTag::chartData))
            return Status::ok;
        RETURN_IF_ERROR(file.readRecord(tag, length, data));
        const auto bytes = std::as_bytes(std::span(data));
        packed.insert(packed.end(), bytes.begin(), bytes.end());
    }
}

/// The chart interface reads a graph of the oldest files from one record of a record stream.
Status loadPackedGraph(DSChartInterface& charts, ChartGraph graph, std::uint32_t size,
                       std::span<const std::byte> packed)
{
    const RecordType wrapped{DSChartInterface::legacyChartRecordTag, graphRecordVersion};
    CSMemFile written;
    {
        CSRecordStream stream(written, graphRecordVersion);
        RETURN_IF_ERROR(stream.beginRecord(wrapped));
        RETURN_IF_ERROR(stream.writeBytes(packed.data(), packed.size()));
        RETURN_IF_ERROR(stream.endRecord());
        RETURN_IF_ERROR(stream.flushBuffer());
    }
    CSMemFile record(written.bytes());
    CSRecordStream stream(record, graphRecordVersion);
    RETURN_IF_ERROR(stream.openRecord(wrapped));
    RETURN_IF_ERROR(charts.loadGraphFromLegacyRecord(graph, size, stream));
    return stream.closeRecord();
}

/// The field reference and the graph file, which may fail without ending the conversion: the chart then shows no
/// summary of the file's, and its kind's template. Gives whether the graph loaded.
bool readChartData(CSTLVFile& file, RDLegacyReportReader& reader, const LegacyChartRecord& record,
                   DSChartInterface* charts, ChartGraph graph, RDFieldDefinition*& field)
{
    const CSErrorRef before = getCurrentError();
    std::wstring name;
    bool read = succeeded(reader.readFieldReference(file, field, name));
    std::vector<std::byte> packed;
    read = succeeded(readPackedGraph(file, packed)) && read;
    read = read && charts && graph && succeeded(loadPackedGraph(*charts, graph, record.dataSize, packed));
    if (!read) {
        field = nullptr;
        ignoreStatus(setCurrentError(before));
    }
    return read;
}

Status readTitles(CSTLVFile& file, ChartLook& look)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(file.readRecordOfTag(tagOf(LegacyDrawingTag::chartTitles), data));
    const LegacyBytes texts(data);
    std::size_t offset = 0;
    for (const ChartTitle title : legacyTitleOrder) {
        look.title(title) = texts.text(offset);
        offset = texts.textEnd(offset);
    }
    return Status::ok;
}

/// The graph holds the look that the chart last had, but for its kind and titles, which are the record's.
void bringGraphInLine(ChartGraphs& graphs, RDChartStyle& style, bool graphLoaded)
{
    ChartLook& look = style.look();
    const ChartLook fromRecord = look;
    if (graphLoaded)
        graphs.readStyle(style.getGraph(), look);
    else
        graphs.chooseTemplate(style.getGraph(), fromRecord.kind, fromRecord.subtype, false);
    look.kind = fromRecord.kind;
    look.subtype = fromRecord.subtype;
    look.titles = fromRecord.titles;
    look.titleByDefault = fromRecord.titleByDefault;
    look.axes = fromRecord.axes;
    style.addPendingLayout(RDChartStyle::legendLayoutPending);
    style.refreshGraph();
    graphs.setStyleTitles(style.getGraph(), look);
}

} // namespace

Status convertLegacyChart(CSTLVFile& file, RDLegacyReportReader& reader, RDReportDefinition& definition,
                          RDSection& section, std::unique_ptr<RDReportObject>& object)
{
    auto style = std::make_unique<RDChartStyle>(&definition);
    // Without the chart library there is no graph; the records are still read, and the chart is refused below.
    if (failed(style->createGraph()))
        clearCurrentError();
    ChartGraphs* graphs = ChartGraphs::of(&definition);

    LegacyChartRecord record;
    RETURN_IF_ERROR(readLegacyChartRecord(file, record));
    RDFieldDefinition* field = nullptr;
    const bool graphLoaded =
        readChartData(file, reader, record, dynamic_cast<DSChartInterface*>(graphs), style->getGraph(), field);
    const bool fullRecord = record.length == LegacyChartRecord::fullLength;
    const std::int32_t dataKind = !reader.convertingCrossTab() || fullRecord ? record.dataKind : crossTabDataKind;

    auto valueGrid = std::make_unique<RDGroupValueGridDefinition>(&definition);
    constexpr std::uint16_t oneDimension = 1, twoDimensions = 2;
    valueGrid->setPendingConditionCount(record.oneGroupDimension ? oneDimension : twoDimensions);
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field))
        valueGrid->setStoredSummary(summary->getKey());

    ChartLook& look = style->look();
    RETURN_IF_ERROR(readTitles(file, look));
    if (failed(ChartStyleRules::mapLegacyGraphType(record.chartType, look.kind, look.subtype)))
        return reportError(FileError::invalidTlvRecord);
    if (!graphs || !style->getGraph())
        return reportError(Status::notSupported);
    ChartStyleRules::applyOlderScale(look, record.firstScale, record.secondScale);
    bringGraphInLine(*graphs, *style, graphLoaded);

    auto* chartDefinition = new RDChartDefinition(&definition, std::move(valueGrid), style.release());
    chartDefinition->setLegacyDataKind(dataKind);
    auto chart = std::make_unique<RDChartObject>(section, chartDefinition);
    reader.addConvertedChart(*chart);
    object = std::move(chart);
    return Status::ok;
}

} // namespace zentyr
