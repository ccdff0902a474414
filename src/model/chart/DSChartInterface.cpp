#include "model/chart/DSChartInterface.h"

#include "model/chart/ChartLibrary.h"
#include "model/chart/ChartMessages.h"
#include "model/chart/ChartTypes.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamDocument.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {
namespace {

/// What the library's graph files are written and read with.
constexpr std::int16_t graphFileVersion = 1247;
constexpr std::int16_t graphFileFlags = 1;
constexpr std::int16_t ioRead = 1;
constexpr std::int16_t seekFromStart = 0;
constexpr std::int16_t seekFromEnd = 2;
constexpr std::int16_t libraryOk = 0;

constexpr std::int16_t wholeGraphLayer = 0;
constexpr std::int16_t graphTypeAttribute = 585;
constexpr std::int16_t legendShownAttribute = 116;

constexpr wchar_t chartStreamName[] = L"CHART";
constexpr DWORD createMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD readMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
constexpr std::uint32_t highestChartId = 99999;

/// A memory file of the library, opened as a library path, and closed and freed at the end of the scope.
class RamFile
{
public:
    explicit RamFile(const ChartLibraryEntries& library) : m_library(library)
    {
        m_file = m_library.AllocRamFile(0);
        if (!m_file)
            return;
        const char* name = m_library.GetRamFileName(m_file);
        m_open = name && m_library.IOopen(&m_path, name, 0, ioRead) == libraryOk;
    }
    ~RamFile()
    {
        if (m_open)
            m_library.IOclose(&m_path);
        if (m_file)
            m_library.FreeRamFile(m_file);
    }
    RamFile(const RamFile&) = delete;
    RamFile& operator=(const RamFile&) = delete;

    bool isOpen() const { return m_open; }
    IOPATH* path() { return &m_path; }
    TDGRamFile file() const { return m_file; }

private:
    const ChartLibraryEntries& m_library;
    TDGRamFile m_file = nullptr;
    IOPATH m_path{};
    bool m_open = false;
};

} // namespace

DSChartInterface* DSChartInterface::instance()
{
    static const std::unique_ptr<DSChartInterface> chartInterface = []() -> std::unique_ptr<DSChartInterface> {
        if (ChartLibrary* library = ChartLibrary::load())
            return std::make_unique<DSChartInterface>(*library);
        showResourceMessageBox(ChartText::chartError, ChartText::libraryNotFound, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }();
    return chartInterface.get();
}

ChartGraph DSChartInterface::allocateGraph()
{
    const ChartLibraryEntries& e = m_library.entries();
    if (!e.AllocGraphPtr)
        return nullptr;
    const TDGGraph graph = e.AllocGraphPtr();
    if (graph && e.GetGraphDataInfo && e.SetGraphDataInfo) {
        // A new graph starts with room for twenty groups of twenty series, and knows its chart interface.
        TDGDataInfo info{};
        e.GetGraphDataInfo(graph, &info);
        std::ranges::fill(info.reserved, 0);
        info.layout = 1;
        info.groups = 20;
        info.series = 20;
        info.context = this;
        info.flag = 1;
        e.SetGraphDataInfo(graph, &info);
    }
    return graph;
}

void DSChartInterface::freeGraph(ChartGraph graph)
{
    if (graph && m_library.entries().FreeGraphPtr)
        m_library.entries().FreeGraphPtr(graph);
}

std::uint32_t DSChartInterface::takeChartId()
{
    std::uint32_t id = m_nextChartId.fetch_add(1);
    if (id > highestChartId) {
        std::uint32_t expected = id + 1;
        m_nextChartId.compare_exchange_strong(expected, 2);
        id = 1;
    }
    return id;
}

// Memory images

Status DSChartInterface::saveGraphToMemory(ChartGraph graph, std::vector<std::byte>& image)
{
    image.clear();
    const ChartLibraryEntries& e = m_library.entries();
    if (!graph || !m_library.hasMemoryFiles())
        return Status::notSupported;
    RamFile file(e);
    if (!file.isOpen() || e.Save_TIFFGraphPath(file.path(), graph, graphFileVersion, graphFileFlags, 0) != libraryOk)
        return Status::notSupported;
    const std::int32_t length = e.IOseek(file.path(), 0, seekFromEnd);
    const auto* bytes = static_cast<const std::byte*>(e.GetRamFileBuffer(file.file()));
    if (length < 0 || (length > 0 && !bytes))
        return Status::notSupported;
    image.assign(bytes, bytes + length);
    return Status::ok;
}

Status DSChartInterface::loadGraphFromMemory(ChartGraph graph, std::span<const std::byte> image)
{
    const ChartLibraryEntries& e = m_library.entries();
    if (!graph || !m_library.hasMemoryFiles() || image.size() > std::size_t{INT32_MAX})
        return Status::notSupported;
    RamFile file(e);
    if (!file.isOpen())
        return Status::notSupported;
    const auto length = static_cast<std::int32_t>(image.size());
    // A graph is loaded only from a whole image.
    if (e.IOwrite(file.path(), image.data(), length) != length)
        return Status::notSupported;
    e.IOseek(file.path(), 0, seekFromStart);
    return e.Load_TIFFGraphPath(file.path(), graph, graphFileVersion) == libraryOk ? Status::ok : Status::notSupported;
}

// Chart streams and copies

bool DSChartInterface::saveChartToDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream& stream)
{
    std::vector<std::byte> image;
    if (failed(saveGraphToMemory(graph, image)))
        return false;
    StreamDocument* document = stream.getDocument();
    std::unique_ptr<CSOleStreamFile> file =
        document ? document->openStream(chartId, createMode, chartStreamName, nullptr) : nullptr;
    // A document with no storage, as in a copy in memory, keeps no graph.
    if (!file)
        return true;
    CSMemFile source(image);
    CSCompressStream copy;
    std::uint32_t compressedSize = 0;
    const Encipherment cipher = cipherIf(true, document->streamSettings().key, stream.getIV());
    if (failed(copy.compress(&source, 0, static_cast<std::uint32_t>(image.size()), *file, compressedSize, cipher)))
        return false;
    return succeeded(file->close());
}

bool DSChartInterface::loadChartFromDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream& stream)
{
    StreamDocument* document = stream.getDocument();
    if (!document)
        return false;
    const StreamSettings& settings = document->streamSettings();
    return loadChartStream(graph, chartId, *document, cipherIf(settings.encryptionOn, settings.key, stream.getIV()));
}

bool DSChartInterface::loadOlderChartFromDocument(ChartGraph graph, std::uint32_t chartId, StreamDocument& document)
{
    // The reports of version 5 stored their charts' streams plain.
    return loadChartStream(graph, chartId, document, std::nullopt);
}

bool DSChartInterface::loadChartStream(ChartGraph graph, std::uint32_t chartId, StreamDocument& document,
                                       const Encipherment& cipher)
{
    std::unique_ptr<CSOleStreamFile> file = document.openStream(chartId, readMode, chartStreamName, nullptr);
    if (!file)
        return false;
    CSMemFile expanded;
    CSCompressStream copy;
    std::uint32_t expandedSize = 0;
    if (failed(copy.decompress(*file, 0, file->getLength(), expanded, expandedSize, cipher)))
        return false;
    const std::vector<std::byte> image = expanded.detach();
    return succeeded(loadGraphFromMemory(graph, image));
}

Status DSChartInterface::saveGraphToCompressedCopy(ChartGraph graph, std::vector<std::byte>& copy)
{
    std::vector<std::byte> image;
    RETURN_IF_ERROR(saveGraphToMemory(graph, image));
    CSMemFile source(image);
    CSMemFile compressed;
    CSCompressStream compressor;
    std::uint32_t compressedSize = 0;
    RETURN_IF_ERROR(compressor.compress(&source, 0, static_cast<std::uint32_t>(image.size()), compressed,
                                        compressedSize, cipherIf(true, installationStreamKey(), blockListIV())));
    copy = compressed.detach();
    return Status::ok;
}

Status DSChartInterface::loadGraphFromCompressedCopy(ChartGraph graph, std::span<const std::byte> copy)
{
    CSMemFile source(copy);
    CSMemFile expanded;
    CSCompressStream expander;
    std::uint32_t expandedSize = 0;
    RETURN_IF_ERROR(expander.decompress(source, 0, static_cast<std::uint32_t>(copy.size()), expanded, expandedSize,
                                        cipherIf(true, installationStreamKey(), blockListIV())));
    const std::vector<std::byte> image = expanded.detach();
    return loadGraphFromMemory(graph, image);
}

// Types and settings

bool DSChartInterface::setChartType(ChartGraph graph, std::int32_t /*kind*/, std::int32_t subtype)
{
    const ChartTypeRow* row = findChartType(subtype);
    const ChartLibraryEntries& e = m_library.entries();
    if (!graph || !row || !e.SetGraphAttrSI)
        return false;
    TDGAttrValue value{};
    value.s[0] = row->major;
    value.s[1] = row->minor;
    return e.SetGraphAttrSI(graph, wholeGraphLayer, graphTypeAttribute, &value) == libraryOk;
}

void DSChartInterface::chooseTemplate(ChartGraph graph, std::int32_t kind, std::int32_t subtype, bool /*blackAndWhite*/)
{
    setChartType(graph, kind, subtype);
}

void DSChartInterface::getChartType(ChartGraph graph, std::int32_t& kind, std::int32_t& subtype)
{
    const ChartLibraryEntries& e = m_library.entries();
    if (!graph || !e.GetGraphAttrSI)
        return;
    TDGAttrValue value{};
    if (e.GetGraphAttrSI(graph, wholeGraphLayer, graphTypeAttribute, &value) != libraryOk)
        return;
    if (const ChartTypeRow* row = findChartTypeOfGraph(value.s[0], value.s[1], 0)) {
        kind = row->kind;
        subtype = row->subtype;
    }
}

void DSChartInterface::showLegend(ChartGraph graph, std::int32_t shown)
{
    const ChartLibraryEntries& e = m_library.entries();
    if (!graph || !e.SetGraphAttrSI)
        return;
    TDGAttrValue value{};
    value.s[0] = static_cast<std::int16_t>(shown);
    e.SetGraphAttrSI(graph, wholeGraphLayer, legendShownAttribute, &value);
}

} // namespace zentyr
