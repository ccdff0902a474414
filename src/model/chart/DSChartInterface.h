// The server's connection to the chart library: it makes and frees the library's graphs, moves them between the
// library's memory files and the document's chart streams or compressed copies, and sets their type. There is one
// for the process, made when a chart first needs it; the graphs belong to the chart styles' holders. It keeps one
// draw environment and one selection list of the library for all its layouts, drawings and questions about points
// (pictures for export and the editor dialogs take their own): made at their first need in each start of the library,
// since stopping the library takes them with it, and freed by the application's shut-down before it unloads the
// library (releaseLibraryItems).
//
// Chart streams are named "CHART <id>l" by the document's stream naming; their content is the graph file, compressed
// and enciphered with the document's stream key and the record stream's initialisation vector. Compressed copies
// use the installation's key and a fixed initialisation vector, as nothing outside the process reads them.
#pragma once

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartDataSource.h"
#include "model/chart/ChartGraphs.h"
#include "support/streams/CipherSettings.h"

#include <windows.h>

#include <atomic>
#include <optional>
#include <span>
#include <string>

namespace zentyr {

class DSGridValueBase;

/// The part of a value grid that a chart draws: its series (the grid's rows) and groups (its columns) from the first
/// to the last, both included, in the order in which a chart's data source hands the range over.
struct ChartDataRange
{
    std::int32_t firstSeries = 0;
    std::int32_t firstGroup = 0;
    std::int32_t lastSeries = 0;
    std::int32_t lastGroup = 0;

    /// The whole of the grid.
    static ChartDataRange wholeOf(const DSGridValueBase& grid);
};

class DSChartInterface final : public ChartGraphs
{
public:
    /// The process's chart interface; null, after telling the user once, when the library cannot be found.
    static DSChartInterface* instance();

    /// Made once the chart library is loaded.
    DSChartInterface() = default;

    /// The draw environment kept for the interface's layouts and drawings; null without the library.
    TDGDrawEnv drawEnvironment();
    /// The selection list kept with it.
    TDGList selectionList();
    /// Frees the kept environment and list where the library that gave them is still started; the application's
    /// shut-down calls it before it unloads the library. The next need makes new ones.
    static void releaseLibraryItems();

    ChartGraph allocateGraph() override;
    void freeGraph(ChartGraph graph) override;
    ChartGraph cloneGraph(ChartGraph graph) override;
    std::wstring getSubtitle(ChartGraph graph) override;
    /// On a copy of the interface's selection; the titles dialog in the interface's own draw environment.
    bool runEditorDialog(std::int32_t dialog, HWND window, ChartGraph& graph, HDC printerDc) override;

    bool saveChartToDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream& stream) override;
    bool loadChartFromDocument(ChartGraph graph, std::uint32_t chartId, const CSRecordStream& stream) override;
    bool loadOlderChartFromDocument(ChartGraph graph, std::uint32_t chartId, StreamDocument& document) override;
    bool hasChartStream(std::uint32_t chartId, StreamDocument& document) override;
    Status saveGraphToCompressedCopy(ChartGraph graph, std::vector<std::byte>& copy) override;
    Status loadGraphFromCompressedCopy(ChartGraph graph, std::span<const std::byte> copy) override;

    /// Loads the server's template of the kind (type "3TF", "DefaultChart" when that one does not load), gives the
    /// graph the kind and subtype, and the settings that the kind and subtype start with: the titles' colours, the
    /// colours of the risers unless in black and white, what a pie's rings and a line's markers take, the value
    /// axes' general format, the user's date format on a date axis and a Gantt chart's, and the face of new charts.
    /// False when no template loaded.
    bool chooseTemplate(ChartGraph graph, std::int32_t kind, std::int32_t subtype, bool blackAndWhite) override;
    /// The named template resource into the graph; false when there is none or it does not load.
    bool loadTemplate(ChartGraph graph, const wchar_t* name);
    void getChartType(ChartGraph graph, std::int32_t& kind, std::int32_t& subtype) override;
    /// The library's graph type for the kind and subtype; false for a pair that has none.
    bool setChartType(ChartGraph graph, std::int32_t kind, std::int32_t subtype);
    void showLegend(ChartGraph graph, std::int32_t shown) override;
    void applyStyle(ChartGraph graph, const ChartLook& look) override;
    void readFonts(ChartGraph graph, ChartLook& look) override;
    void setSeriesLayout(ChartGraph graph, bool byGroups) override;
    void readStyle(ChartGraph graph, ChartLook& look) override;
    void setStyleTitles(ChartGraph graph, const ChartLook& look) override;
    /// The titles that a refresh gives the graph: the look's, but for the subtitle, which is the provider's name (its
    /// group's for an instance in a group) while a provider is set; every title's switch is turned on.
    void setTitles(ChartGraph graph, const ChartLook& look);
    /// The look's legend font to the legend.
    void applyLegendFont(ChartGraph graph, const ChartLook& look);
    void readSeriesColours(ChartGraph graph, ChartLook& look) override;
    void getDataLabels(ChartGraph graph, const ChartLook& look, std::int32_t& mode, std::int32_t& code) override;
    /// The colour of the item, as a colour reference.
    std::uint32_t getObjectColour(ChartGraph graph, const TDGItemAddress& item);
    /// The markers' shape of the first series; 9 for a shape that the style has no code of.
    std::int32_t getMarkerShape(ChartGraph graph, const ChartLook& look);
    std::int16_t getMarkerSize(ChartGraph graph, const ChartLook& look);
    /// What a number format code looks like: the sample 1 (1000 for the thousands codes, a million for the millions
    /// codes) in the code's format; false for a code without a record of its own (8 keeps the graph's) or when the
    /// library formats nothing.
    bool formatSample(std::int32_t code, std::wstring& text);
    /// The library says nothing of the items placed by hand: a copy of the graph whose items are put back where the
    /// layout puts them is saved otherwise than the graph.
    bool hasPlacedItems(ChartGraph graph) override;
    void placeDefaultItems(ChartGraph graph) override;
    /// A pie's legend that shows the slices' values is laid out for them, once after its style was read.
    void setLegendLayout(ChartGraph graph) override;
    void applyFonts(ChartGraph graph, const ChartLook& look) override;

    /// The tag of the record of the oldest report files that holds a chart's graph file, imploded.
    static constexpr std::uint16_t legacyChartRecordTag = 4156;
    /// Reads the open record 4156 of `stream`: its bytes unpack to the graph file of `expandedLength` bytes, which
    /// the graph loads. "Memory full." when the unpacked file cannot be held; "Invalid TLV record.", on the error
    /// chain, when the bytes do not unpack to that length or to a graph.
    Status loadGraphFromLegacyRecord(ChartGraph graph, std::uint32_t expandedLength, CSRecordStream& stream);

    /// The graph file of the graph; Status::notSupported when the library cannot write it.
    Status saveGraphToMemory(ChartGraph graph, std::vector<std::byte>& image);
    /// Only a whole image is loaded.
    Status loadGraphFromMemory(ChartGraph graph, std::span<const std::byte> image);

    /// Gives the graph its titles (setTitles) and the legend its font, then fills it with the grid's labels and
    /// numbers: its rows are the chart's series, its columns its groups, and each cell's first value the number drawn.
    /// A label that the look replaces shows its replacement, and an empty label becomes one space, as the library shows
    /// none for an empty one. A heading's own colour, else the look's series colour of its place, colours the series or
    /// the groups, as the graph's layout says. A Gantt chart takes only the first two rows, its start and its end, and
    /// none without two. False without the library's entries, which leaves the graph as it was.
    bool refreshData(ChartGraph graph, const ChartLook& look, const DSGridValueBase& grid);
    /// The same of the range's groups and series only, brought inside the grid; a numeric-axis chart draws the whole
    /// grid.
    bool refreshData(ChartGraph graph, const ChartLook& look, const DSGridValueBase& grid, ChartDataRange range);
    /// The data of a numeric-axis chart: a series for each row of the grid and, for each column whose category has a
    /// value, two groups: the value as a number (a date as a serial day, a time as a fraction of one; a text its
    /// column's number) and the cell's. A column whose category has no value is left out.
    bool refreshNumericAxisData(ChartGraph graph, const ChartLook& look, const DSGridValueBase& grid);
    /// The source whose data the next refresh draws; null for none. The interface keeps no reference: the caller
    /// keeps the source alive while it is set.
    void setDataProvider(IDSChartInstance* source);
    IDSChartInstance* getDataProvider() const { return m_dataProvider; }
    /// A source that goes away is no longer the provider; the library is not loaded for it.
    static void forgetDataProvider(IDSChartInstance* source);
    /// The provider's value grid, which it handed over with the provider; null for none.
    IChartValueGrid* getProvidedGrid() const { return m_providedGrid; }
    /// Gives the graph its titles and the provider's data over its data range, as the grid form above
    /// does; false without a provider or its grid.
    bool refreshData(ChartGraph graph, const ChartLook& look);
    void setByGroupsLayout(ChartGraph graph) override;

    /// Lays the graph's legend out on `layoutDc` (the report's printer's context, ChartDrawing::layoutContextOf;
    /// null for `dc` itself) and draws the graph into the rectangle, in the context's device units, leaving the
    /// graph's stored settings as they were (ChartDrawing). Nothing for an empty rectangle; false when the library
    /// cannot draw.
    bool draw(ChartGraph graph, HDC dc, const RECT& rect, HDC layoutDc);
    /// Draws the provider's groups `offset` places further along, as a host that scrolls a wide chart shows them:
    /// the provider's range is moved, the graph refreshed from it and drawn, and the range given back. A provider
    /// that keeps its range draws it as it is.
    bool drawWithOffset(ChartGraph graph, const ChartLook& look, HDC dc, const RECT& rect, long offset, HDC layoutDc);
    /// A chart object's refresh in one call, for a chart of `width` by `height` twips on the screen at one to one:
    /// nothing without flags (ChartLayout). Otherwise the source becomes the provider; the value axis' title of a
    /// chart with axes is placed again (ChartLayout::axisTitle); the graph takes the provider's data; a pie's legend
    /// is laid out for its values (ChartLayout::legend) unless the legend stands where the user put it; and the
    /// default elements (ChartLayout::defaultElements) and those that a change of kind moves
    /// (ChartLayout::changedElements) are placed again.
    void update(IDSChartInstance* source, ChartGraph graph, const ChartLook& look, std::int32_t width,
                std::int32_t height, std::uint32_t flags);
    /// What `update` does once the provider is set, for the rectangle of the context; it refreshes the data whatever
    /// the flags, and answers whether that went (refreshData).
    bool refreshAndLayOut(ChartGraph graph, const ChartLook& look, HDC dc, const RECT& rect, std::uint32_t flags);

private:
    /// The process's one interface, whether or not the library is loaded.
    static DSChartInterface& theInterface();
    /// The headings, numbers and colours of whatever the data comes from.
    struct ChartCells;
    bool refreshCells(ChartGraph graph, const ChartLook& look, const ChartCells& cells, ChartDataRange range);
    /// The look's titles with that subtitle, each where the graph's family shows it.
    void writeTitles(ChartGraph graph, const ChartLook& look, const std::wstring& subtitle);
    /// The provider's name, which a chart shows as its subtitle; none without a provider or when it does not answer.
    std::optional<std::wstring> providedSubtitle() const;
    /// A label as the chart shows it: the look's replacement where it has one, one space for an empty label.
    static std::string chartLabel(const ChartLook& look, const std::wstring& text);
    /// Gives the graph room for the data; false when the library refuses it.
    bool sizeData(ChartGraph graph, std::int16_t groups, std::int16_t series);
    void setObjectColour(ChartGraph graph, const TDGItemAddress& item, std::uint32_t colour);
    /// A series' (group -1) or a group's (series -1) own colour; DSGridValueBase::defaultColour for none.
    void setRiserColour(ChartGraph graph, std::int16_t series, std::int16_t group, std::uint32_t colour);

    /// The graph of a chart stream: compressed, and enciphered when a cipher is given, as this system writes them, or
    /// else imploded, as the reports of version 5 kept them. A loaded graph starts with attributes 1 and 259 cleared.
    bool loadChartStream(ChartGraph graph, std::uint32_t chartId, StreamDocument& document, bool compressed,
                         const Encipherment& cipher);
    /// Forgets the kept items of an earlier start of the library, which went with it.
    void forgetItemsOfEarlierLoads();

    TDGDrawEnv m_drawEnvironment = nullptr;
    TDGList m_selectionList = nullptr;
    /// The start of the library that gave the kept items (ChartLibraryDoor::loadNumber).
    std::uint32_t m_itemsLoad = 0;
    IDSChartInstance* m_dataProvider = nullptr;
    IChartValueGrid* m_providedGrid = nullptr;
};

} // namespace zentyr
