#include "model/chart/DSChartInterface.h"

#include "framework/ResourceStrings.h"
#include "model/chart/ChartDrawing.h"
#include "model/chart/ChartHitTesting.h"
#include "model/chart/ChartLibraryDoor.h"
#include "model/chart/ChartLibraryNumbers.h"
#include "model/chart/ChartMessages.h"
#include "model/chart/ChartStyleAttributes.h"
#include "model/chart/ChartTypes.h"
#include "model/NewObjectOptions.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "grids/DSChartValueGrid.h"
#include "fields/values/DSFieldDataValue.h"
#include "fields/values/TypedValue.h"
#include "support/dates/Dates.h"
#include "support/drawing/Geometry.h"
#include "support/system/Utf8.h"
#include "support/strings/Strings.h"
#include "support/files/CSMemFile.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "framework/Handles.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamDocument.h"
#include "support/user/MessageBoxes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace zentyr {
namespace {

/// What the library's graph files are written and read with.
constexpr std::int16_t graphFileVersion = 1247;
constexpr std::int16_t graphFileFlags = 1;
constexpr std::int16_t ioRead = 1;
constexpr std::int16_t seekFromStart = 0;
constexpr std::int16_t seekFromEnd = 2;
/// The two settings of the whole graph that a graph read from a document's chart stream starts without.
constexpr std::int16_t clearedOnLoadAttributes[] = {1, 259};
/// Every element of the graph that the layout places: its titles, its legend and its axes' titles.
constexpr std::int32_t allElements = -1;

constexpr std::int16_t graphTypeAttribute = 585;
constexpr std::int16_t legendShownAttribute = 116;

constexpr std::int16_t colourAttribute = 564;
constexpr std::int16_t riserColourOwnAttribute = 587;
constexpr std::int16_t footnoteObject = 3, subtitleObject = 4, titleObject = 5, riserObject = 8;

/// The riser colours of a chart in colour, as colour references.
constexpr std::uint32_t riserPalette[] = {0xA57D63, 0x7379DE, 0x73B27B, 0x4AA6FF, 0x00D7EF, 0xA58A9C,
                                          0xC6AA94, 0x949EE7, 0xADD3B5, 0xA5D3FF, 0x94F7FF, 0xCEBECE,
                                          0x8C6952, 0x0055AD, 0x52965A, 0x2192FF, 0x00D7E7};

/// The number formats of the value axis, of the second value axis or numeric x axis, and of a numeric axis' dates.
constexpr std::int16_t valueAxisFormatAttribute = 619, secondAxisFormatAttribute = 620, dateAxisFormatAttribute = 618;
constexpr std::int16_t generalCategory = 0, dateCategory = 7;
/// The numeric-axis subtypes from this one on place their groups by date.
constexpr std::int32_t firstDateAxisSubtype = 113;
/// The text objects that a template's charts write in the face of new charts.
constexpr std::int16_t newObjectFaceObjects[] = {339, 338, 340, 259, 290, 276, 281, 296,
                                                 299, 302, 305, 518, 260, 556, 512};

/// The date format of the library in the order and with the separators of the default date format: "yyyy", "MM"
/// and "dd" as the order puts them.
TDGAdvFormat userDateFormat()
{
    TDGAdvFormat format{};
    InitAdvFormat(&format);
    format.category = dateCategory;
    std::string pattern = "M'/'d'/'yyyy";
    if (const RDFieldFormat* defaults = getDefaultFieldFormats().getFormatForValueType(ValueType::date)) {
        const RDDateFieldFormat& date = defaults->date();
        const std::string first = toUtf8(date.firstSeparator), second = toUtf8(date.secondSeparator);
        switch (date.dateOrder) {
        case DateOrder::yearMonthDay: pattern = "yyyy" + first + "MM" + second + "dd"; break;
        case DateOrder::dayMonthYear: pattern = "dd" + first + "MM" + second + "yyyy"; break;
        case DateOrder::monthDayYear: pattern = "MM" + first + "dd" + second + "yyyy"; break;
        }
    }
    std::memset(format.pattern, 0, sizeof format.pattern);
    std::memcpy(format.pattern, pattern.data(), std::min(pattern.size(), sizeof format.pattern - 1));
    return format;
}

/// The name of the template resource that a kind of chart starts from.
const wchar_t* templateNameOf(std::int32_t kind, bool blackAndWhite)
{
    switch (kind) {
    case ChartKind::bar:
    case ChartKind::area:
    case ChartKind::numericAxis:
    case ChartKind::gantt: return blackAndWhite ? L"BlackAndWhiteBarChart" : L"DefaultBarChart";
    case ChartKind::line: return blackAndWhite ? L"BlackAndWhiteLineChart" : L"DefaultBarChart";
    case ChartKind::pie:
    case ChartKind::doughnut:
    case ChartKind::gauge: return blackAndWhite ? L"BlackAndWhitePieChart" : L"DefaultPieChart";
    case ChartKind::threeDRiser:
    case ChartKind::threeDSurface: return blackAndWhite ? L"BlackAndWhiteThreeDChart" : L"DefaultThreeDChart";
    case ChartKind::scatter:
    case ChartKind::bubble: return blackAndWhite ? L"BlackAndWhiteScatterChart" : L"DefaultScatterChart";
    case ChartKind::radar: return blackAndWhite ? L"BlackAndWhiteRadarChart" : L"DefaultRadarChart";
    case ChartKind::stock: return blackAndWhite ? L"BlackAndWhiteStockChart" : L"DefaultStockChart";
    case ChartKind::funnel: return blackAndWhite ? L"BlackAndWhiteFunnelChart" : L"DefaultFunnelChart";
    default: return L"DefaultChart";
    }
}

constexpr wchar_t chartStreamName[] = L"CHART";
constexpr DWORD createMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD readMode = STGM_SHARE_EXCLUSIVE | STGM_READ;

/// A memory file of the library, opened as a library path, and closed and freed at the end of the scope.
class RamFile
{
public:
    RamFile()
    {
        m_file = AllocRamFile(0);
        if (!m_file)
            return;
        std::wstring name;
        if (ChartLibraryDoor* door = chartLibraryDoor())
            door->ramFileName(m_file, name);
        m_open = !name.empty() && IOopen(&m_path, toMultiByte(name).c_str(), 0, ioRead) == libraryOk;
    }
    ~RamFile()
    {
        if (m_open)
            IOclose(&m_path);
        if (m_file)
            FreeRamFile(m_file);
    }
    RamFile(const RamFile&) = delete;
    RamFile& operator=(const RamFile&) = delete;

    bool isOpen() const { return m_open; }
    IOPATH* path() { return &m_path; }
    TDGRamFile file() const { return m_file; }

private:
    TDGRamFile m_file = nullptr;
    IOPATH m_path{};
    bool m_open = false;
};

} // namespace

DSChartInterface& DSChartInterface::theInterface()
{
    static DSChartInterface chartInterface;
    return chartInterface;
}

DSChartInterface* DSChartInterface::instance()
{
    // The library is loaded again after a shut-down of the application object unloaded it, for the next one.
    static bool userTold = false;
    if (ChartLibraryDoor* door = chartLibraryDoor(); door && door->load())
        return &theInterface();
    if (!std::exchange(userTold, true))
        showResourceMessageBox(ChartText::chartError, ChartText::libraryNotFound, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
}

void DSChartInterface::forgetItemsOfEarlierLoads()
{
    ChartLibraryDoor* door = chartLibraryDoor();
    const std::uint32_t load = door ? door->loadNumber() : 0;
    if (m_itemsLoad == load)
        return;
    m_drawEnvironment = nullptr;
    m_selectionList = nullptr;
    m_itemsLoad = load;
}

TDGDrawEnv DSChartInterface::drawEnvironment()
{
    forgetItemsOfEarlierLoads();
    if (!m_drawEnvironment && m_itemsLoad != 0)
        m_drawEnvironment = AllocDrawEnvPtr(0, 0);
    return m_drawEnvironment;
}

TDGList DSChartInterface::selectionList()
{
    forgetItemsOfEarlierLoads();
    if (!m_selectionList && m_itemsLoad != 0)
        m_selectionList = Select_AllocList();
    return m_selectionList;
}

void DSChartInterface::releaseLibraryItems()
{
    DSChartInterface& charts = theInterface();
    charts.forgetItemsOfEarlierLoads();
    if (charts.m_selectionList)
        (void)Select_FreeList(charts.m_selectionList);
    if (charts.m_drawEnvironment)
        (void)FreeDrawEnvPtr(charts.m_drawEnvironment);
    charts.m_selectionList = nullptr;
    charts.m_drawEnvironment = nullptr;
}

ChartGraph DSChartInterface::allocateGraph()
{
    const TDGGraph graph = AllocGraphPtr();
    if (graph) {
        // A new graph starts with room for twenty groups of twenty series, and knows its chart interface.
        TDGDataInfo info{};
        GetGraphDataInfo(graph, &info);
        std::ranges::fill(info.reserved, 0);
        info.layout = 1;
        info.groups = 20;
        info.series = 20;
        info.context = this;
        info.flag = 1;
        SetGraphDataInfo(graph, &info);
    }
    return graph;
}

void DSChartInterface::freeGraph(ChartGraph graph)
{
    if (graph)
        FreeGraphPtr(graph);
}

ChartGraph DSChartInterface::cloneGraph(ChartGraph graph)
{
    return graph ? Clone_TIFFGraph(graph) : nullptr;
}

bool DSChartInterface::runEditorDialog(std::int32_t dialog, HWND window, ChartGraph& graph, HDC printerDc)
{
    // The dialogs see what the designer selected and laid out in this interface's environment.
    ChartHitTesting layout(*this);
    ChartLibraryDoor* door = chartLibraryDoor();
    return door && door->runEditorDialog(layout, dialog, window, graph, printerDc);
}

// Memory images

void DSChartInterface::placeDefaultItems(ChartGraph graph)
{
    if (!graph)
        return;
    if (const TDGDrawEnv environment = drawEnvironment())
        (void)PlaceDefaultElements(environment, graph, allElements, 0);
}

bool DSChartInterface::hasPlacedItems(ChartGraph graph)
{
    if (!graph)
        return false;
    TDGGraph laidOut = Clone_TIFFGraph(graph);
    if (!laidOut)
        return false;
    placeDefaultItems(laidOut);
    std::vector<std::byte> image;
    std::vector<std::byte> laidOutImage;
    const bool differ = succeeded(saveGraphToMemory(graph, image)) &&
                        succeeded(saveGraphToMemory(laidOut, laidOutImage)) && image != laidOutImage;
    FreeGraphPtr(laidOut);
    return differ;
}

Status DSChartInterface::saveGraphToMemory(ChartGraph graph, std::vector<std::byte>& image)
{
    image.clear();
    if (!graph)
        return Status::notSupported;
    RamFile file;
    if (!file.isOpen() || Save_TIFFGraphPath(file.path(), graph, graphFileVersion, graphFileFlags, 0) != libraryOk)
        return Status::notSupported;
    const std::int32_t length = IOseek(file.path(), 0, seekFromEnd);
    const auto* bytes = static_cast<const std::byte*>(GetRamFileBuffer(file.file()));
    if (length < 0 || (length > 0 && !bytes))
        return Status::notSupported;
    image.assign(bytes, bytes + length);
    return Status::ok;
}

Status DSChartInterface::loadGraphFromMemory(ChartGraph graph, std::span<const std::byte> image)
{
    if (!graph || image.size() > std::size_t{INT32_MAX})
        return Status::notSupported;
    RamFile file;
    if (!file.isOpen())
        return Status::notSupported;
    const auto length = static_cast<std::int32_t>(image.size());
    // A graph is loaded only from a whole image.
    if (IOwrite(file.path(), image.data(), length) != length)
        return Status::notSupported;
    IOseek(file.path(), 0, seekFromStart);
    return Load_TIFFGraphPath(file.path(), graph, graphFileVersion) == libraryOk ? Status::ok : Status::notSupported;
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
    // A copy in memory, or a document that keeps no streams, stores the chart without its graph; a storage that
    // refuses the stream would lose the graph unseen.
    if (!file)
        return !document || !document->keepsStreams();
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
    // A chart stream is enciphered whether the report's contents are or not (a report moved into a subreport's
    // storage writes them plain): every one is deciphered, with the vector of the record stream that names it.
    constexpr bool savedEnciphered = true;
    return loadChartStream(graph, chartId, *document, true,
                           cipherIf(savedEnciphered, document->streamSettings().key, stream.getIV()));
}

bool DSChartInterface::loadOlderChartFromDocument(ChartGraph graph, std::uint32_t chartId, StreamDocument& document)
{
    // The reports of version 5 kept their charts' streams imploded and not enciphered.
    return loadChartStream(graph, chartId, document, false, std::nullopt);
}

bool DSChartInterface::hasChartStream(std::uint32_t chartId, StreamDocument& document)
{
    return document.openStream(chartId, readMode, chartStreamName, nullptr) != nullptr;
}

bool DSChartInterface::loadChartStream(ChartGraph graph, std::uint32_t chartId, StreamDocument& document,
                                       bool compressed, const Encipherment& cipher)
{
    std::unique_ptr<CSOleStreamFile> file = document.openStream(chartId, readMode, chartStreamName, nullptr);
    if (!file)
        return false;
    CSMemFile expanded;
    if (compressed) {
        CSCompressStream copy;
        std::uint32_t expandedSize = 0;
        if (failed(copy.decompress(*file, 0, file->getLength(), expanded, expandedSize, cipher)))
            return false;
    } else if (!CSImplodeStream(file.get(), &expanded).explode()) {
        return false;
    }
    const std::vector<std::byte> image = expanded.detach();
    if (failed(loadGraphFromMemory(graph, image)))
        return false;
    // Cleared where the graph holds them; one that was never set reads as 0 already, and writing it would put a
    // setting into the graph that its file did not have.
    for (const std::int16_t attribute : clearedOnLoadAttributes) {
        const TDGAttrValue zero{};
        TDGAttrValue value{};
        GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
        if (std::memcmp(&value, &zero, sizeof value) != 0)
            SetGraphAttrSI(graph, wholeGraphLayer, attribute, &zero);
    }
    return true;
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

namespace {

/// How a kind pairs its series: attribute 16 the series that one point takes, 17 whether they are paired at all.
constexpr std::int16_t seriesPerPointAttribute = 16, pairedSeriesAttribute = 17;
/// The record of the numeric axes: the first flag for a date axis, the last for a numeric one.
constexpr std::int16_t numericAxisAttribute = 684;

struct SeriesPairing
{
    std::int16_t perPoint;
    std::int16_t paired;
};

/// The pairing of a kind's series; none for a stock subtype that has no row.
std::optional<SeriesPairing> pairingOf(std::int32_t kind, std::int32_t subtype)
{
    constexpr std::int32_t highLow = 100, highLowOpenClose = 101;
    switch (kind) {
    case ChartKind::scatter:
    case ChartKind::gantt: return SeriesPairing{1, 1};
    case ChartKind::bubble: return SeriesPairing{2, 1};
    case ChartKind::stock:
        if (subtype == highLow)
            return SeriesPairing{1, 1};
        if (subtype == highLowOpenClose)
            return SeriesPairing{3, 1};
        return std::nullopt;
    default: return SeriesPairing{0, 0};
    }
}

} // namespace

bool DSChartInterface::setChartType(ChartGraph graph, std::int32_t kind, std::int32_t subtype)
{
    if (kind == ChartKind::custom)
        return true;
    const ChartTypeRow* row = findChartType(subtype);
    const std::optional<SeriesPairing> pairing = pairingOf(kind, subtype);
    if (!graph || !row || row->kind != kind || !pairing)
        return false;
    TDGAttrValue type{};
    GetGraphAttrSI(graph, wholeGraphLayer, graphTypeAttribute, &type);
    if (type.s[0] != row->major || type.s[1] != row->minor) {
        type = TDGAttrValue{};
        type.s[0] = row->major;
        type.s[1] = row->minor;
        if (SetGraphAttrSI(graph, wholeGraphLayer, graphTypeAttribute, &type) != libraryOk)
            return false;
    }
    TDGAttrValue axes{};
    constexpr int switches = 5;
    axes.s[0] = static_cast<std::int16_t>((kind == ChartKind::numericAxis && subtype >= firstDateAxisSubtype) ||
                                          kind == ChartKind::gantt);
    std::fill_n(axes.s + 1, switches, std::int16_t{1});
    axes.s[1 + switches] = static_cast<std::int16_t>(kind == ChartKind::numericAxis);
    SetGraphAttrSI(graph, wholeGraphLayer, numericAxisAttribute, &axes);
    TDGAttrValue value{};
    value.s[0] = pairing->perPoint;
    SetGraphAttrSI(graph, wholeGraphLayer, seriesPerPointAttribute, &value);
    value.s[0] = pairing->paired;
    SetGraphAttrSI(graph, wholeGraphLayer, pairedSeriesAttribute, &value);
    return true;
}

void DSChartInterface::applyStyle(ChartGraph graph, const ChartLook& look)
{
    if (!graph)
        return;
    setChartType(graph, look.kind, look.subtype);
    ChartStyleAttributes(graph, drawEnvironment()).apply(look);
}

void DSChartInterface::setSeriesLayout(ChartGraph graph, bool byGroups)
{
    std::int32_t kind = ChartKind::custom;
    std::int32_t subtype = noChartSubtype;
    getChartType(graph, kind, subtype);
    if (!graph || kind == ChartKind::custom || kind == ChartKind::none)
        return;
    if (kind == ChartKind::gantt)
        byGroups = true;
    // A pie (and the funnel, which the library draws as a ring) makes a pie of each group, its slices the series;
    // the single series of one pie is swapped into its slices. Points take their coordinates from the series, which
    // the library reads swapped. Lines, areas and radars run through their groups either way.
    const bool pieOrRing = kind == ChartKind::pie || kind == ChartKind::doughnut || kind == ChartKind::funnel;
    const bool points = kind == ChartKind::bubble || kind == ChartKind::scatter;
    const auto set = [&](std::int16_t attribute, std::int16_t word) {
        TDGAttrValue value{};
        value.s[0] = word;
        SetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
    };
    set(seriesAndGroupsSwappedAttribute, static_cast<std::int16_t>((points && !byGroups) || (pieOrRing && byGroups)));
    set(602, 0);
    const bool groupsAsSeries =
        byGroups && !pieOrRing && kind != ChartKind::line && kind != ChartKind::area && kind != ChartKind::radar;
    set(seriesLayoutAttribute, groupsAsSeries ? byGroupsLayout : bySeriesLayout);
    set(seriesLayoutSwitchAttribute, groupsAsSeries ? 0 : 1);
}

void DSChartInterface::setLegendLayout(ChartGraph graph)
{
    if (!graph)
        return;
    constexpr std::int16_t legendTextsAttribute = 555;
    TDGAttrValue texts{};
    TDGAttrValue layout{};
    GetGraphAttrSI(graph, wholeGraphLayer, legendTextsAttribute, &texts);
    GetGraphAttrSI(graph, wholeGraphLayer, legendLayoutAttribute, &layout);
    if (texts.s[0] == 1 || (texts.s[0] == 2 && layout.s[0] == 0)) {
        layout = TDGAttrValue{};
        layout.s[0] = 1;
        SetGraphAttrSI(graph, wholeGraphLayer, legendLayoutAttribute, &layout);
    }
}

void DSChartInterface::applyFonts(ChartGraph graph, const ChartLook& look)
{
    if (graph)
        ChartStyleAttributes(graph, drawEnvironment()).applyFonts(look);
}

void DSChartInterface::applyLegendFont(ChartGraph graph, const ChartLook& look)
{
    if (graph)
        ChartStyleAttributes(graph, drawEnvironment()).applyLegendFont(look);
}

void DSChartInterface::readFonts(ChartGraph graph, ChartLook& look)
{
    if (graph)
        ChartStyleAttributes(graph, drawEnvironment()).readFonts(look);
}

Status DSChartInterface::loadGraphFromLegacyRecord(ChartGraph graph, std::uint32_t expandedLength,
                                                   CSRecordStream& stream)
{
    std::vector<std::byte> packed;
    RETURN_IF_ERROR(stream.readBytes(packed, stream.moreInRecord()));
    CSMemFile source(packed);
    CSMemFile expanded;
    try {
        std::vector<std::byte> room;
        // The length comes from the file: room is made only for what the packed bytes can give.
        room.reserve(std::min<std::uint64_t>(expandedLength, CSImplodeStream::mostExpandedSize(packed.size())));
        expanded.attach(std::move(room));
    } catch (const std::bad_alloc&) {
        return reportError(Status::memoryFull);
    }
    // A graph file that unpacks to another length than the one recorded for it is damaged.
    if (!CSImplodeStream(&source, &expanded).explode(nullptr, nullptr, false, expandedLength) ||
        expanded.bytes().size() != expandedLength)
        return reportError(FileError::invalidTlvRecord);
    const std::vector<std::byte> image = expanded.detach();
    if (failed(loadGraphFromMemory(graph, image)))
        return reportError(FileError::invalidTlvRecord);
    return Status::ok;
}

bool DSChartInterface::loadTemplate(ChartGraph graph, const wchar_t* name)
{
    const HMODULE module = thisModule();
    const HRSRC found = FindResourceW(module, name, L"3TF");
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    if (!bytes || size == 0)
        return false;
    return succeeded(loadGraphFromMemory(graph, {static_cast<const std::byte*>(bytes), size}));
}

bool DSChartInterface::chooseTemplate(ChartGraph graph, std::int32_t kind, std::int32_t subtype, bool blackAndWhite)
{
    if (!graph)
        return false;
    TrimSeries(graph, 1);
    bool loaded = loadTemplate(graph, templateNameOf(kind, blackAndWhite));
    if (!loaded)
        loaded = loadTemplate(graph, L"DefaultChart");
    TrimSeries(graph, 17);
    setChartType(graph, kind, subtype);

    const auto setWhole = [&](std::int16_t attribute, std::initializer_list<std::int16_t> words) {
        TDGAttrValue value{};
        std::ranges::copy(words, value.s);
        SetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
    };
    const ChartStyleAttributes attributes(graph, drawEnvironment());
    setWhole(602, {0});
    // Both value axes start in the general format of the template's value axis.
    TDGAdvFormat general{};
    InitAdvFormat(&general);
    if (TDGAttrValue value{}; GetGraphAttrSI(graph, wholeGraphLayer, valueAxisFormatAttribute, &value) == libraryOk)
        std::memcpy(&general, value.bytes, sizeof general);
    general.category = generalCategory;
    attributes.setFormat(valueAxisFormatAttribute, general);
    attributes.setFormat(secondAxisFormatAttribute, general);
    if (subtype == 32 || subtype == 33 || subtype == 41 || subtype == 42) {
        setWhole(206, {1});
        setWhole(192, {30});
        setWhole(211, {30});
        setWhole(201, {3});
    } else if (subtype == 30) {
        setWhole(211, {0});
        setWhole(192, {0});
    } else if (subtype == 31 || subtype == 40) {
        setWhole(192, {30});
        setWhole(211, {30});
    } else if (subtype == 10 || subtype == 11 || subtype == 12) {
        setWhole(96, {-11, 2});
    }
    if (kind == ChartKind::numericAxis)
        setWhole(25, {0});
    // A date axis and a Gantt chart's bars show their dates as the user's dates are written.
    if ((kind == ChartKind::numericAxis && subtype >= firstDateAxisSubtype) || kind == ChartKind::gantt)
        attributes.setFormat(kind == ChartKind::gantt ? valueAxisFormatAttribute : dateAxisFormatAttribute,
                             userDateFormat());

    // The title black, the subtitle and footnote grey; in colour, each riser its colour of the palette.
    setObjectColour(graph, {titleObject, anyIndex, anyIndex}, 0x000000);
    setObjectColour(graph, {subtitleObject, anyIndex, anyIndex}, 0x808080);
    setObjectColour(graph, {footnoteObject, anyIndex, anyIndex}, 0x808080);
    if (!blackAndWhite)
        for (std::int16_t index = 0; index < static_cast<std::int16_t>(std::size(riserPalette)); ++index) {
            setObjectColour(graph, {riserObject, index, index}, riserPalette[index]);
            TDGAttrValue own{};
            own.s[0] = 1;
            SetGraphAttr(graph, itemLayer, riserColourOwnAttribute, riserObject, index, index, &own);
        }
    TDGAttrValue frame{};
    if (GetGraphAttrSI(graph, wholeGraphLayer, 39, &frame) == libraryOk && frame.s[1] != 0) {
        frame.s[1] = 0;
        SetGraphAttrSI(graph, wholeGraphLayer, 39, &frame);
    }
    // The texts that the style's fonts do not reach start in the face of new charts.
    const LOGFONTW& face = getNewObjectOptions().getFont(NewObjectFontKind::chart);
    for (const std::int16_t object : newObjectFaceObjects)
        attributes.setFontFace(object, face);
    return loaded;
}

void DSChartInterface::setRiserColour(ChartGraph graph, std::int16_t series, std::int16_t group, std::uint32_t colour)
{
    if (!graph)
        return;
    // A layout colours either the series or the groups: the series by layout 1, the groups when a single series'
    // groups are drawn as series of their own (layout 2), and the other way round while the two are swapped. A graph
    // without a layout takes both.
    TDGAttrValue layout{};
    GetGraphAttrSI(graph, wholeGraphLayer, seriesLayoutAttribute, &layout);
    const bool swapped = isGraphSwitchOn(graph, seriesAndGroupsSwappedAttribute);
    const bool bySeries = layout.s[0] == bySeriesLayout, byGroups = layout.s[0] == byGroupsLayout;
    const bool skipsGroups = (bySeries && !swapped) || (byGroups && swapped);
    const bool skipsSeries = (byGroups && !swapped) || (bySeries && swapped);
    if ((group >= 0 && skipsGroups) || (series >= 0 && skipsSeries))
        return;
    // The colour counts while its flag is set: a heading that is no longer highlighted loses the colour it had.
    const bool own = colour != DSGridValueBase::defaultColour;
    if (own)
        setObjectColour(graph, {riserObject, series, group}, colour);
    TDGAttrValue flag{};
    flag.s[0] = own ? 1 : 0;
    SetGraphAttr(graph, itemLayer, riserColourOwnAttribute, riserObject, series, group, &flag);
}

void DSChartInterface::setObjectColour(ChartGraph graph, const TDGItemAddress& item, std::uint32_t colour)
{
    // The library keeps a colour as three 16-bit channels, each the 8-bit value in the high byte.
    if (!graph)
        return;
    TDGAttrValue value{};
    value.s[0] = static_cast<std::int16_t>((colour & 0xFF) << 8);
    value.s[1] = static_cast<std::int16_t>(((colour >> 8) & 0xFF) << 8);
    value.s[2] = static_cast<std::int16_t>(((colour >> 16) & 0xFF) << 8);
    SetGraphAttr(graph, itemLayer, colourAttribute, item.objectId, item.series, item.group, &value);
}

namespace {

/// Whether the graph type draws a second value axis.
bool hasSecondValueAxis(std::int16_t major, std::int16_t minor)
{
    switch (major) {
    case 1:
    case 3: return minor == 1 || minor == 3 || minor == 5 || minor == 7;
    case 2: return minor == 5 || minor == 7 || minor == 9 || minor == 11;
    case 5: return minor == 4 || minor == 6;
    default: return false;
    }
}

/// The kind and subtype of a graph type that no variant tells apart, or the kind alone.
std::pair<std::int32_t, std::int32_t> kindOfGraphType(std::int16_t major, std::int16_t minor)
{
    using Pair = std::pair<std::int32_t, std::int32_t>;
    const Pair unknown{ChartKind::custom, noChartSubtype};
    switch (major) {
    case 0:
        switch (minor) {
        case 0: return {5, 50};
        case 2: return {5, 53};
        case 4: return {5, 52};
        case 5: return {5, 51};
        case 13: return {6, 62};
        case 14: return {6, 61};
        case 15: return {6, 60};
        default: return {5, noChartSubtype};
        }
    case 1: return {ChartKind::area, noChartSubtype};
    case 2: return {ChartKind::bar, noChartSubtype};
    case 3: return {ChartKind::line, noChartSubtype};
    case 4:
        switch (minor) {
        case 0: return {3, 30};
        case 1: return {4, 40};
        case 2: return {3, 32};
        case 3: return {3, 33};
        case 4: return {4, 41};
        case 5:
        case 6: return {4, 42};
        default: return unknown;
        }
    case 5:
        switch (minor) {
        case 3: return {7, 70};
        case 4: return {7, noChartSubtype};
        case 5:
        case 6: return {10, noChartSubtype};
        case 12: return {8, 80};
        case 13: return {8, 81};
        case 14:
        case 15: return {8, noChartSubtype};
        case 17: return {9, 90};
        case 18: return {9, noChartSubtype};
        case 19: return {13, 130};
        case 31: return {12, 120};
        case 32: return {14, 140};
        default: return unknown;
        }
    default: return unknown;
    }
}

TDGAttrValue wholeAttribute(ChartGraph graph, std::int16_t attribute)
{
    TDGAttrValue value{};
    if (GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value) != libraryOk)
        value = TDGAttrValue{};
    return value;
}

template <typename Get>
std::wstring textOf(Get get, ChartGraph graph)
{
    char text[kChartTextCapacity] = {};
    if (get(graph, text) != libraryOk)
        return {};
    text[kChartTextCapacity - 1] = '\0';
    return fromUtf8(text);
}

} // namespace

std::wstring DSChartInterface::getSubtitle(ChartGraph graph)
{
    return graph ? textOf(GetGraphSubTitle, graph) : std::wstring{};
}

void DSChartInterface::getChartType(ChartGraph graph, std::int32_t& kind, std::int32_t& subtype)
{
    kind = ChartKind::custom;
    subtype = noChartSubtype;
    if (!graph)
        return;
    const TDGAttrValue type = wholeAttribute(graph, graphTypeAttribute);
    const std::int16_t major = type.s[0], minor = type.s[1];
    std::tie(kind, subtype) = kindOfGraphType(major, minor);
    constexpr std::int16_t pieRingAttribute = 192;
    if (subtype == 30 && wholeAttribute(graph, pieRingAttribute).s[0] > 0)
        subtype = 31;
    if (kind != ChartKind::bar && kind != ChartKind::line && kind != ChartKind::area && kind != ChartKind::stock)
        return;
    // The subtypes that share a graph type differ in the numeric axes, the 3D look, the pairing of the series and a
    // line's markers.
    const TDGAttrValue axes = wholeAttribute(graph, numericAxisAttribute);
    constexpr std::int16_t threeDLookAttribute = 21, lineMarkersAttribute = 96;
    std::int16_t variant = 0;
    if (axes.s[0] != 0)
        variant = 5;
    else if (axes.s[6] != 0)
        variant = 4;
    else if (((major >= 1 && major <= 3) || major == 5) && wholeAttribute(graph, threeDLookAttribute).s[0] != 0)
        variant = 1;
    else if (wholeAttribute(graph, pairedSeriesAttribute).s[0] != 0) {
        const std::int16_t perPoint = wholeAttribute(graph, seriesPerPointAttribute).s[0];
        variant = perPoint == 3 || perPoint == 4 ? 2 : perPoint == 1 ? 0 : -1;
    } else if (major == 3) {
        variant = wholeAttribute(graph, lineMarkersAttribute).s[1] != 2 ? 3 : 0;
    }
    const auto rows = chartTypeRows();
    const auto found = std::ranges::find_if(rows, [&](const ChartTypeRow& row) {
        return row.major == major && row.minor == minor && row.variant == variant;
    });
    if (found == rows.end()) {
        subtype = noChartSubtype;
        return;
    }
    kind = found->kind;
    subtype = found->subtype;
}

std::uint32_t DSChartInterface::getObjectColour(ChartGraph graph, const TDGItemAddress& item)
{
    if (!graph)
        return 0;
    TDGAttrValue value{};
    GetGraphAttr(graph, itemLayer, colourAttribute, item.objectId, item.series, item.group, &value);
    const auto high = [](std::int16_t channel) { return (static_cast<std::uint16_t>(channel) >> 8) & 0xFFu; };
    return high(value.s[0]) | (high(value.s[1]) << 8) | (high(value.s[2]) << 16);
}

void DSChartInterface::readSeriesColours(ChartGraph graph, ChartLook& look)
{
    look.seriesColours.clear();
    if (!graph)
        return;
    for (std::int16_t index = 0; index < static_cast<std::int16_t>(std::size(riserPalette)); ++index)
        look.seriesColours.push_back(getObjectColour(graph, {riserObject, index, index}));
}

std::int32_t DSChartInterface::getMarkerShape(ChartGraph graph, const ChartLook& look)
{
    return graph ? ChartStyleAttributes(graph, drawEnvironment()).getMarkerShape(look) : 9;
}

std::int16_t DSChartInterface::getMarkerSize(ChartGraph graph, const ChartLook& look)
{
    return graph ? ChartStyleAttributes(graph, drawEnvironment()).getMarkerSize(look) : 0;
}

bool DSChartInterface::formatSample(std::int32_t code, std::wstring& text)
{
    TDGAdvFormat format{};
    if (!ChartStyleAttributes(nullptr, nullptr).numberFormatOf(code, format))
        return false;
    // The thousands and millions codes show their own suffix only on a number of that size.
    const double sample = code == 9 || code == 11 ? 1000.0 : code == 10 || code == 12 ? 1e6 : 1.0;
    char formatted[64] = {};
    if (StdFormat(sample, &format, formatted, static_cast<std::int16_t>(sizeof formatted)) <= 0)
        return false;
    text = toWide(formatted);
    return true;
}

void DSChartInterface::getDataLabels(ChartGraph graph, const ChartLook& look, std::int32_t& mode, std::int32_t& code)
{
    mode = 0;
    code = 0;
    if (graph)
        ChartStyleAttributes(graph, drawEnvironment()).getDataLabels(look, mode, code);
}

void DSChartInterface::setStyleTitles(ChartGraph graph, const ChartLook& look)
{
    if (graph)
        writeTitles(graph, look, look.title(ChartTitle::subtitle));
}

std::optional<std::wstring> DSChartInterface::providedSubtitle() const
{
    BSTR name = nullptr;
    if (!m_dataProvider || FAILED(m_dataProvider->GetTitle(&name)))
        return std::nullopt;
    std::wstring subtitle = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
    SysFreeString(name);
    return subtitle;
}

void DSChartInterface::setTitles(ChartGraph graph, const ChartLook& look)
{
    if (!graph)
        return;
    // The provider names what the chart shows: an instance in a group its group ("For East"), a chart object the
    // style's own subtitle.
    writeTitles(graph, look, providedSubtitle().value_or(look.title(ChartTitle::subtitle)));
    constexpr std::int16_t titleSwitches[] = {598, 597, 596, 124, 319, 125, 322, 126, 326};
    TDGAttrValue on{};
    on.s[0] = 1;
    for (const std::int16_t attribute : titleSwitches)
        SetGraphAttrSI(graph, wholeGraphLayer, attribute, &on);
}

void DSChartInterface::writeTitles(ChartGraph graph, const ChartLook& look, const std::wstring& subtitle)
{
    const auto text = [&look](ChartTitle which) { return toUtf8(look.title(which)); };
    SetGraphTitle(graph, text(ChartTitle::title).c_str());
    SetGraphSubTitle(graph, toUtf8(subtitle).c_str());
    SetGraphFootNote(graph, text(ChartTitle::footnote).c_str());
    // The other titles by the graph's family, which its type tells.
    std::int32_t kind = ChartKind::custom, subtype = noChartSubtype;
    getChartType(graph, kind, subtype);
    ChartLook family;
    family.kind = kind;
    const TDGAttrValue type = wholeAttribute(graph, graphTypeAttribute);
    if (family.hasAxes()) {
        SetGraphGroupsTitle(graph, text(ChartTitle::group).c_str());
        SetGraphY1AxisTitle(graph, text(ChartTitle::data).c_str());
        SetGraphY2AxisTitle(graph, hasSecondValueAxis(type.s[0], type.s[1]) ? text(ChartTitle::series).c_str() : "");
    } else if (family.isThreeDChart()) {
        SetGraphGroupsTitle(graph, text(ChartTitle::group).c_str());
        SetGraphY1AxisTitle(graph, text(ChartTitle::data).c_str());
        SetGraphY2AxisTitle(graph, text(ChartTitle::data).c_str());
        SetGraphSeriesTitle(graph, text(ChartTitle::series).c_str());
    } else if (family.isPieOrRing()) {
        SetGraphGroupsTitle(graph, text(ChartTitle::group).c_str());
    }
}

void DSChartInterface::readStyle(ChartGraph graph, ChartLook& look)
{
    if (!graph)
        return;
    // A pie of one ring keeps it: the graph's type of several rings is only how its slices are laid out.
    const bool singlePie = look.isSinglePieChart();
    getChartType(graph, look.kind, look.subtype);
    if (singlePie && look.isPieChart()) {
        if (look.subtype == 32)
            look.subtype = 30;
        else if (look.subtype == 41)
            look.subtype = 40;
        if (look.subtype == 30 && wholeAttribute(graph, 192).s[0] > 0)
            look.subtype = 31;
    }
    constexpr std::int16_t graphOptionAttribute = 563, chartObject = 1, legendPlaceAttribute = 644;
    TDGAttrValue option{};
    GetGraphAttr(graph, itemLayer, graphOptionAttribute, chartObject, anyIndex, anyIndex, &option);
    look.graphOption = static_cast<std::uint16_t>(option.s[0]);
    readFonts(graph, look);
    look.legendShown = wholeAttribute(graph, legendShownAttribute).s[0];
    const std::int16_t place = wholeAttribute(graph, legendPlaceAttribute).s[0];
    look.legendPosition = place >= 1 && place <= 3 ? place - 1 : 3;
    const ChartStyleAttributes attributes(graph, drawEnvironment());
    look.markerShape = attributes.getMarkerShape(look);
    look.markerSizeValue = attributes.getMarkerSize(look);

    // A title that the user changed in the graph is the look's own from then on.
    const auto take = [&look](ChartTitle which, const std::wstring& text) {
        if (text == look.title(which))
            return;
        look.title(which) = text;
        look.titleByDefault[static_cast<std::size_t>(which)] = false;
    };
    take(ChartTitle::title, textOf(GetGraphTitle, graph));
    // A subtitle that the provider named, as an instance names its group, is not the user's.
    const std::wstring subtitle = textOf(GetGraphSubTitle, graph);
    if (subtitle != providedSubtitle().value_or(look.title(ChartTitle::subtitle)))
        take(ChartTitle::subtitle, subtitle);
    take(ChartTitle::footnote, textOf(GetGraphFootNote, graph));
    if (look.hasAxes() || look.isThreeDChart()) {
        take(ChartTitle::group, textOf(GetGraphGroupsTitle, graph));
        take(ChartTitle::data, textOf(GetGraphY1AxisTitle, graph));
    }
    const TDGAttrValue type = wholeAttribute(graph, graphTypeAttribute);
    take(ChartTitle::series, look.isThreeDChart() ? textOf(GetGraphSeriesTitle, graph)
                             : look.hasAxes() && hasSecondValueAxis(type.s[0], type.s[1])
                                 ? textOf(GetGraphY2AxisTitle, graph)
                                 : std::wstring{});
    attributes.read(look);
}

void DSChartInterface::showLegend(ChartGraph graph, std::int32_t shown)
{
    if (!graph)
        return;
    TDGAttrValue value{};
    value.s[0] = static_cast<std::int16_t>(shown);
    SetGraphAttrSI(graph, wholeGraphLayer, legendShownAttribute, &value);
}

namespace {

/// A category's value as a numeric axis places it; none for a type that has no number.
std::optional<double> axisNumberOf(ValueType type, const void* bytes)
{
    if (isNumericType(type))
        return valueToNumber(type, bytes) / numberScale;
    switch (type) {
    case ValueType::date: return dayNumberToSerial(valueAs<DayNumber>(bytes));
    case ValueType::time: return secondsToDayFraction(valueAs<SecondOfDay>(bytes));
    case ValueType::dateTime:
        return dateTimeToSerial(valueAs<DayNumber>(bytes),
                                valueAs<SecondOfDay>(static_cast<const std::byte*>(bytes) + sizeof(DayNumber)));
    default: return std::nullopt;
    }
}

} // namespace

bool DSChartInterface::refreshNumericAxisData(ChartGraph graph, const ChartLook& look, const DSGridValueBase& grid)
{
    // The grid's categories stand where their values put them: each takes two groups of the graph, its value and
    // then its cell's, in every series. A category without a value has no place and is left out.
    const std::int32_t limit = 0x7FFF / 2;
    struct Place
    {
        std::int32_t column;
        double at;
    };
    std::vector<Place> places;
    for (std::int32_t column = 0; column < grid.getColumnCount() && std::ssize(places) < limit; ++column) {
        const DSFieldDataValue* value = grid.getColumnValue(column);
        const void* bytes = nullptr;
        if (!value || failed(value->getValue(bytes)) || !bytes)
            continue;
        places.push_back({column, axisNumberOf(value->getValueType(), bytes).value_or(column)});
    }
    const auto series = static_cast<std::int16_t>(std::clamp(grid.getRowCount(), 0, 0x7FFF));
    const auto groups = static_cast<std::int16_t>(2 * places.size());
    if (!sizeData(graph, groups, series))
        return false;
    for (std::int16_t s = 0; s < series; ++s) {
        SetGraphSeriesLabel(graph, s, chartLabel(look, grid.getRowLabel(s)).c_str());
        for (std::size_t k = 0; k < places.size(); ++k) {
            const auto at = static_cast<std::int16_t>(2 * k);
            const double* number = grid.getNumberPointer(s, places[k].column, 0);
            const double cell = number ? *number : 0.0;
            _SetGraphRowColData(graph, s, at, &places[k].at);
            _SetGraphRowColData(graph, s, static_cast<std::int16_t>(at + 1), &cell);
        }
    }
    for (std::size_t k = 0; k < places.size(); ++k) {
        const std::string label = chartLabel(look, grid.getColumnLabel(places[k].column));
        SetGraphGroupsLabel(graph, static_cast<std::int16_t>(2 * k), label.c_str());
        SetGraphGroupsLabel(graph, static_cast<std::int16_t>(2 * k + 1), label.c_str());
    }
    return true;
}

bool DSChartInterface::sizeData(ChartGraph graph, std::int16_t groups, std::int16_t series)
{
    TDGDataInfo info{};
    GetGraphDataInfo(graph, &info);
    info.layout = 1;
    info.groups = groups;
    info.series = series;
    info.flag = 1;
    if (SetGraphDataInfo(graph, &info) != libraryOk)
        return false;
    // Even a graph without data has risers, as many as the larger count.
    CreateRisers(graph, std::max(groups, series));
    return true;
}

std::string DSChartInterface::chartLabel(const ChartLook& look, const std::wstring& text)
{
    const auto alias = look.labelAliases.find(text);
    const std::wstring& shown = alias == look.labelAliases.end() ? text : alias->second;
    return shown.empty() ? std::string(" ") : toUtf8(shown);
}

ChartDataRange ChartDataRange::wholeOf(const DSGridValueBase& grid)
{
    return {0, 0, grid.getRowCount() - 1, grid.getColumnCount() - 1};
}

bool DSChartInterface::refreshData(ChartGraph graph, const ChartLook& look, const DSGridValueBase& grid)
{
    return refreshData(graph, look, grid, ChartDataRange::wholeOf(grid));
}

struct DSChartInterface::ChartCells
{
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::function<std::wstring(std::int32_t)> rowLabel;
    std::function<std::wstring(std::int32_t)> columnLabel;
    /// Null for a cell without a number.
    std::function<std::optional<double>(std::int32_t, std::int32_t)> number;
    std::function<std::uint32_t(std::int32_t, bool)> colour;
};

bool DSChartInterface::refreshData(ChartGraph graph, const ChartLook& look, const DSGridValueBase& grid,
                                   ChartDataRange range)
{
    if (graph && look.kind == ChartKind::numericAxis) {
        applyLegendFont(graph, look);
        setTitles(graph, look);
        return refreshNumericAxisData(graph, look, grid);
    }
    const ChartCells cells{
        .rows = grid.getRowCount(),
        .columns = grid.getColumnCount(),
        .rowLabel = [&grid](std::int32_t row) { return grid.getRowLabel(row); },
        .columnLabel = [&grid](std::int32_t column) { return grid.getColumnLabel(column); },
        .number = [&grid](std::int32_t row, std::int32_t column) -> std::optional<double> {
            const double* number = grid.getNumberPointer(row, column, 0);
            return number ? std::optional(*number) : std::nullopt;
        },
        .colour = [&grid](std::int32_t index,
                          bool isColumn) { return grid.getColour(static_cast<std::uint16_t>(index), isColumn); },
    };
    return refreshCells(graph, look, cells, range);
}

void DSChartInterface::setDataProvider(IDSChartInstance* source)
{
    m_dataProvider = source;
    m_providedGrid = nullptr;
    IChartValueGrid* grid = nullptr;
    if (source && SUCCEEDED(source->GetValueGrid(&grid)) && grid) {
        // The source keeps its grid while it is the provider: no reference is kept here.
        m_providedGrid = grid;
        grid->Release();
    }
}

void DSChartInterface::forgetDataProvider(IDSChartInstance* source)
{
    if (source && theInterface().m_dataProvider == source)
        theInterface().setDataProvider(nullptr);
}

bool DSChartInterface::refreshData(ChartGraph graph, const ChartLook& look)
{
    if (!m_dataProvider || !m_providedGrid)
        return false;
    IChartValueGrid& grid = *m_providedGrid;
    long rows = 0;
    long columns = 0;
    ChartDataRange range;
    long firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    if (FAILED(grid.GetRowCount(&rows)) || FAILED(grid.GetColumnCount(&columns)) ||
        FAILED(m_dataProvider->GetViewWindow(&firstRow, &firstColumn, &lastRow, &lastColumn)))
        return false;
    // The rows are the chart's series, the columns its groups.
    range = {firstRow, firstColumn, lastRow, lastColumn};
    const auto text = [](BSTR label) {
        std::wstring value = label ? std::wstring(label, SysStringLen(label)) : std::wstring();
        SysFreeString(label);
        return value;
    };
    const ChartCells cells{
        .rows = rows,
        .columns = columns,
        .rowLabel =
            [&](std::int32_t row) {
                BSTR label = nullptr;
                return SUCCEEDED(grid.GetRowLabel(row, &label)) ? text(label) : std::wstring();
            },
        .columnLabel =
            [&](std::int32_t column) {
                BSTR label = nullptr;
                return SUCCEEDED(grid.GetColumnLabel(column, &label)) ? text(label) : std::wstring();
            },
        .number = [&grid](std::int32_t row, std::int32_t column) -> std::optional<double> {
            double number = 0.0;
            return SUCCEEDED(grid.GetNumber(row, column, &number)) ? std::optional(number) : std::nullopt;
        },
        .colour =
            [&grid](std::int32_t index, bool isColumn) {
                DWORD colour = DSGridValueBase::defaultColour;
                return SUCCEEDED(grid.GetColour(index, isColumn ? 1 : 0, &colour)) ? static_cast<std::uint32_t>(colour)
                                                                                   : DSGridValueBase::defaultColour;
            },
    };
    return refreshCells(graph, look, cells, range);
}

void DSChartInterface::setByGroupsLayout(ChartGraph graph)
{
    if (!graph)
        return;
    TDGAttrValue value{};
    value.s[0] = byGroupsLayout;
    SetGraphAttrSI(graph, wholeGraphLayer, seriesLayoutAttribute, &value);
}

bool DSChartInterface::refreshCells(ChartGraph graph, const ChartLook& look, const ChartCells& cells,
                                    ChartDataRange range)
{
    if (!graph)
        return false;
    applyLegendFont(graph, look);
    setTitles(graph, look);
    // The grid's rows are the graph's series and its columns the graph's groups. The range stays inside the grid;
    // the library counts both ways in 16 bits.
    const std::int32_t limit = 0x7FFF;
    const std::int32_t firstSeries = std::clamp(range.firstSeries, 0, std::max(cells.rows - 1, 0));
    const std::int32_t firstGroup = std::clamp(range.firstGroup, 0, std::max(cells.columns - 1, 0));
    const auto series =
        static_cast<std::int16_t>(std::clamp(std::min(range.lastSeries, cells.rows - 1) - firstSeries + 1, 0, limit));
    const auto groups =
        static_cast<std::int16_t>(std::clamp(std::min(range.lastGroup, cells.columns - 1) - firstGroup + 1, 0, limit));
    if (!sizeData(graph, groups, series))
        return false;
    const auto label = [&look](const std::wstring& text) { return chartLabel(look, text); };
    // Only a style that keeps a list of colours colours the risers: with a heading's own colour (a highlighted
    // one's), else its colour of the heading's place when it keeps that many; the graph's layout decides whether its
    // series or its groups take them. Without a list the template's colours stand, and a heading keeps none that
    // an earlier refresh gave it.
    const auto colourOf = [&look, &cells](std::int32_t index, bool isColumn) -> std::uint32_t {
        if (look.seriesColours.empty())
            return DSGridValueBase::defaultColour;
        const std::uint32_t own = cells.colour(index, isColumn);
        if (own != DSGridValueBase::defaultColour)
            return own;
        const std::size_t place = static_cast<std::size_t>(index) % std::size(riserPalette);
        return place < look.seriesColours.size() ? look.seriesColours[place] : DSGridValueBase::defaultColour;
    };
    for (std::int16_t s = 0; s < series; ++s) {
        const std::int32_t row = firstSeries + s;
        SetGraphSeriesLabel(graph, s, label(cells.rowLabel(row)).c_str());
        setRiserColour(graph, s, -1, colourOf(row, false));
    }
    for (std::int16_t g = 0; g < groups; ++g) {
        const std::int32_t column = firstGroup + g;
        SetGraphGroupsLabel(graph, g, label(cells.columnLabel(column)).c_str());
        setRiserColour(graph, -1, g, colourOf(column, true));
    }
    // A Gantt chart's bars run from the first of its grid's values to the second: its first two rows, which are the
    // graph's first two series, and none without two.
    constexpr std::int16_t ganttValues = 2;
    const std::int16_t valued = look.kind != ChartKind::gantt ? series : series < ganttValues ? 0 : ganttValues;
    for (std::int16_t s = 0; s < valued; ++s) {
        for (std::int16_t g = 0; g < groups; ++g) {
            const double value = cells.number(firstSeries + s, firstGroup + g).value_or(0.0);
            _SetGraphRowColData(graph, s, g, &value);
        }
    }
    return true;
}

bool DSChartInterface::draw(ChartGraph graph, HDC dc, const RECT& rect, HDC layoutDc)
{
    return ChartDrawing::draw(drawEnvironment(), graph, dc, rect, layoutDc);
}

bool DSChartInterface::drawWithOffset(ChartGraph graph, const ChartLook& look, HDC dc, const RECT& rect, long offset,
                                      HDC layoutDc)
{
    // The groups are the grid's columns: the range moves along them for the drawing, and is given back after it.
    IDSChartInstance* const source = m_dataProvider;
    long firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    const bool shifted = source && SUCCEEDED(source->GetViewWindow(&firstRow, &firstColumn, &lastRow, &lastColumn)) &&
                         SUCCEEDED(source->SetViewWindow(firstRow, firstColumn + offset, lastRow, lastColumn + offset));
    refreshData(graph, look);
    const bool drawn = draw(graph, dc, rect, layoutDc);
    if (shifted)
        source->SetViewWindow(firstRow, firstColumn, lastRow, lastColumn);
    return drawn;
}

void DSChartInterface::update(IDSChartInstance* source, ChartGraph graph, const ChartLook& look, std::int32_t width,
                              std::int32_t height, std::uint32_t flags)
{
    if (flags == 0 || !graph)
        return;
    // On the screen, at one to one: the object's size in pixels of the screen.
    const WindowDc screen(nullptr);
    const HDC dc = screen.get();
    const RECT rect{0, 0, MulDiv(width, GetDeviceCaps(dc, LOGPIXELSX), twipsPerInch),
                    MulDiv(height, GetDeviceCaps(dc, LOGPIXELSY), twipsPerInch)};
    setDataProvider(source);
    refreshAndLayOut(graph, look, dc, rect, flags);
}

bool DSChartInterface::refreshAndLayOut(ChartGraph graph, const ChartLook& look, HDC dc, const RECT& rect,
                                        std::uint32_t flags)
{
    if (flags & ChartLayout::axisTitle)
        ChartDrawing::fixUpAxisTitleLocation(drawEnvironment(), graph, dc, rect, look.title(ChartTitle::data));
    const bool refreshed = refreshData(graph, look);
    if ((flags & ChartLayout::legend) && look.legendPosition != ChartLook::customLegend)
        setLegendLayout(graph);
    if (flags & ChartLayout::defaultElements)
        ChartDrawing::placeDefaultElements(drawEnvironment(), graph, dc, rect);
    if (flags & ChartLayout::changedElements)
        ChartDrawing::placeChangedElements(drawEnvironment(), graph, dc, rect);
    return refreshed;
}

} // namespace zentyr
