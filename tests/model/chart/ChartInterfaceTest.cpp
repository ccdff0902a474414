#include "grids/DSChartValueGrid.h"
#include "charts/ChartLibrary.h"
#include "model/chart/DSChartInterface.h"
#include "model/NewObjectOptions.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "framework/Handles.h"
#include "support/files/CSMemFile.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/Storage.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/CSCompressStream.h"
#include "tests/harness/DrawnPixels.h"
#include "tests/harness/ImplodedBytes.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The chart library of the build, which lies beside the tests.
class ChartInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        chart = DSChartInterface::instance();
        ASSERT_NE(chart, nullptr) << "the chart library was not found";
    }

    struct OwnedGraph
    {
        DSChartInterface& chart;
        ChartGraph graph = chart.allocateGraph();
        ~OwnedGraph() { chart.freeGraph(graph); }
    };

    /// The first word of a setting of the whole graph.
    static std::int16_t wholeGraphWord(ChartGraph graph, std::int16_t attribute)
    {
        TDGAttrValue value{};
        GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
        return value.s[0];
    }
    static void setWholeGraphWord(ChartGraph graph, std::int16_t attribute, std::int16_t word)
    {
        TDGAttrValue value{};
        value.s[0] = word;
        SetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
    }

    std::pair<std::int32_t, std::int32_t> typeOf(ChartGraph graph) const
    {
        std::int32_t kind = -1;
        std::int32_t subtype = -1;
        chart->getChartType(graph, kind, subtype);
        return {kind, subtype};
    }

    /// The graph drawn on white, as the pixels of a bitmap.
    std::vector<std::uint32_t> pixelsOf(ChartGraph graph) const
    {
        constexpr int width = 300, height = 200;
        return drawnPixels(width, height,
                           [&](HDC dc) { EXPECT_TRUE(chart->draw(graph, dc, RECT{0, 0, width, height}, nullptr)); });
    }

    static std::ptrdiff_t countOf(const std::vector<std::uint32_t>& pixels, std::uint32_t colour)
    {
        return std::ranges::count_if(pixels, [&](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == colour; });
    }

    DSChartInterface* chart = nullptr;
};

TEST_F(ChartInterfaceTest, AGraphTakesTheLibrarysTypeOfEachKindAndReadsItBack)
{
    const OwnedGraph graph{*chart};
    ASSERT_NE(graph.graph, nullptr);
    // One subtype of each family; a variant of a shared type (bars with a 3D look) reads back as the plain one until a
    // style gives it its look. A line is one without markers until its template gives it some.
    const std::pair<std::int32_t, std::int32_t> kinds[] = {{0, 1},  {1, 13}, {2, 21}, {3, 30}, {4, 40},  {5, 50},
                                                           {6, 60}, {7, 70}, {8, 81}, {9, 90}, {10, 100}};
    for (const auto& [kind, subtype] : kinds) {
        ASSERT_TRUE(chart->setChartType(graph.graph, kind, subtype)) << subtype;
        EXPECT_EQ(typeOf(graph.graph), std::make_pair(kind, subtype));
    }
    ASSERT_TRUE(chart->setChartType(graph.graph, 0, 4));
    EXPECT_EQ(typeOf(graph.graph), std::make_pair(0, 1));
    EXPECT_FALSE(chart->setChartType(graph.graph, 0, 1000));
}

TEST_F(ChartInterfaceTest, AGraphLoadsOnlyFromAWholeImage)
{
    const OwnedGraph stacked{*chart};
    ASSERT_TRUE(chart->setChartType(stacked.graph, 2, 20));
    std::vector<std::byte> image;
    ASSERT_OK(chart->saveGraphToMemory(stacked.graph, image));
    ASSERT_GT(image.size(), 10u);
    EXPECT_TRUE(hasBytes(std::span(image).first(4), "'ZCGF'"));

    const OwnedGraph loaded{*chart};
    ASSERT_OK(chart->loadGraphFromMemory(loaded.graph, image));
    EXPECT_EQ(typeOf(loaded.graph), std::make_pair(2, 20));

    const OwnedGraph partial{*chart};
    EXPECT_EQ(chart->loadGraphFromMemory(partial.graph, std::span(image).first(image.size() - 1)),
              Status::notSupported);
}

TEST_F(ChartInterfaceTest, ACompressedCopyGivesTheSameGraphAndADamagedOneIsRefused)
{
    const OwnedGraph pie{*chart};
    ASSERT_TRUE(chart->setChartType(pie.graph, 3, 32));
    std::vector<std::byte> copy;
    ASSERT_OK(chart->saveGraphToCompressedCopy(pie.graph, copy));
    std::vector<std::byte> image;
    ASSERT_OK(chart->saveGraphToMemory(pie.graph, image));
    EXPECT_NE(copy, image) << "the copy is compressed and enciphered";

    const OwnedGraph loaded{*chart};
    ASSERT_OK(chart->loadGraphFromCompressedCopy(loaded.graph, copy));
    EXPECT_EQ(typeOf(loaded.graph), std::make_pair(3, 32));

    copy[copy.size() / 2] ^= std::byte{0x5A};
    const OwnedGraph damaged{*chart};
    EXPECT_NE(chart->loadGraphFromCompressedCopy(damaged.graph, copy), Status::ok);
}

// A graph read from its chart stream starts with the settings 1 and 259 of the whole graph cleared; the graph file
// itself keeps them, as another setting.
TEST_F(ChartInterfaceTest, AChartStreamIsNamedByItsIdAndReadWithTheKeyItWasWrittenWith)
{
    MemoryStreamDocument document;
    CSMemFile records;
    CSRecordStream stream(records, defaultRecordVersion);
    stream.setDocument(&document);
    document.settings.encryptionOn = true;

    const OwnedGraph line{*chart};
    ASSERT_TRUE(chart->setChartType(line.graph, 1, 14));
    setWholeGraphWord(line.graph, 1, 5);
    setWholeGraphWord(line.graph, 259, 6);
    setWholeGraphWord(line.graph, 602, 7);
    ASSERT_TRUE(chart->saveChartToDocument(line.graph, 7, stream));
    {
        ComPtr<IStream> saved;
        ASSERT_OK(openStream(*document.storage, L"CHART 7l", saved));
    }
    std::vector<std::byte> image;
    ASSERT_OK(chart->saveGraphToMemory(line.graph, image));
    const OwnedGraph fromFile{*chart};
    ASSERT_OK(chart->loadGraphFromMemory(fromFile.graph, image));
    EXPECT_EQ(wholeGraphWord(fromFile.graph, 1), 5);
    EXPECT_EQ(wholeGraphWord(fromFile.graph, 259), 6);

    const OwnedGraph loaded{*chart};
    ASSERT_TRUE(chart->loadChartFromDocument(loaded.graph, 7, stream));
    EXPECT_EQ(typeOf(loaded.graph), std::make_pair(1, 14));
    EXPECT_EQ(wholeGraphWord(loaded.graph, 1), 0);
    EXPECT_EQ(wholeGraphWord(loaded.graph, 259), 0);
    EXPECT_EQ(wholeGraphWord(loaded.graph, 602), 7);
    EXPECT_FALSE(chart->loadChartFromDocument(loaded.graph, 8, stream)) << "no stream of that id";

    // Read with another key, the stream gives no graph.
    document.settings.key[0] ^= 0x5A;
    const OwnedGraph otherKey{*chart};
    EXPECT_FALSE(chart->loadChartFromDocument(otherKey.graph, 7, stream));
}

// A chart stream is enciphered however the report's contents are written: a report moved into a subreport's storage
// writes its contents plain, and its charts must still come back from the streams that it wrote.
TEST_F(ChartInterfaceTest, AChartComesBackFromAReportWhoseContentsAreWrittenPlain)
{
    MemoryStreamDocument document;
    document.settings.encryptOnSave = false;
    document.settings.encryptionOn = false;
    CSMemFile records;
    CSRecordStream stream(records, defaultRecordVersion);
    stream.setDocument(&document);

    const OwnedGraph pie{*chart};
    ASSERT_TRUE(chart->setChartType(pie.graph, 3, 32));
    ASSERT_TRUE(chart->saveChartToDocument(pie.graph, 4, stream));
    for (const bool readEnciphered : {false, true}) {
        document.settings.encryptionOn = readEnciphered;
        const OwnedGraph loaded{*chart};
        ASSERT_TRUE(chart->loadChartFromDocument(loaded.graph, 4, stream))
            << "contents read enciphered: " << readEnciphered;
        EXPECT_EQ(typeOf(loaded.graph), std::make_pair(3, 32));
    }
}

// A chart copied into memory, or written where no streams are kept, is stored without its graph; a storage that
// refuses the chart's stream has not stored it, and the save says so.
TEST_F(ChartInterfaceTest, AChartWhoseStreamCannotBeMadeIsSavedOnlyWhereNoStreamsAreKept)
{
    struct RefusingDocument : MemoryStreamDocument
    {
        bool keeps = true;
        std::unique_ptr<CSOleStreamFile> openStream(std::uint32_t, DWORD, const wchar_t*, IStorage*) override
        {
            return nullptr;
        }
        bool keepsStreams() const override { return keeps; }
    };
    const OwnedGraph bars{*chart};
    ASSERT_TRUE(chart->setChartType(bars.graph, 0, 1));
    CSMemFile records;
    CSRecordStream stream(records, defaultRecordVersion);
    EXPECT_TRUE(chart->saveChartToDocument(bars.graph, 7, stream)) << "a copy in memory";

    RefusingDocument document;
    stream.setDocument(&document);
    EXPECT_FALSE(chart->saveChartToDocument(bars.graph, 7, stream)) << "a storage that refuses the stream";
    document.keeps = false;
    EXPECT_TRUE(chart->saveChartToDocument(bars.graph, 7, stream)) << "a document that keeps no streams";
}

// The reports of version 5 kept a chart's stream as its graph file imploded, neither compressed nor enciphered: such a
// stream, written here byte for byte, gives the graph (its settings 1 and 259 cleared). The same graph file
// compressed, as this system writes its streams, is not such a stream, and the reader of this system's streams takes
// nothing of the imploded one.
TEST_F(ChartInterfaceTest, AVersion5ChartStreamIsItsGraphFileImploded)
{
    const OwnedGraph pie{*chart};
    ASSERT_TRUE(chart->setChartType(pie.graph, 3, 32));
    setWholeGraphWord(pie.graph, 1, 5);
    std::vector<std::byte> image;
    ASSERT_OK(chart->saveGraphToMemory(pie.graph, image));

    MemoryStreamDocument document;
    const auto writeStream = [&](std::uint32_t id, std::span<const std::byte> bytes) {
        const std::unique_ptr<CSOleStreamFile> file =
            document.openStream(id, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, L"CHART", nullptr);
        ASSERT_NE(file, nullptr);
        ASSERT_OK(file->write(bytes.data(), bytes.size()));
        ASSERT_OK(file->close());
    };
    const std::vector<std::byte> imploded = implodedAsLiterals(image);
    ASSERT_EQ(imploded.size(), 2 + (9 * image.size() + 16 + 7) / 8);
    writeStream(7, imploded);
    CSMemFile source(image);
    CSMemFile compressed;
    std::uint32_t compressedSize = 0;
    ASSERT_OK(CSCompressStream().compress(&source, 0, static_cast<std::uint32_t>(image.size()), compressed,
                                          compressedSize, std::nullopt));
    writeStream(8, compressed.detach());

    const OwnedGraph loaded{*chart};
    ASSERT_TRUE(chart->loadOlderChartFromDocument(loaded.graph, 7, document));
    EXPECT_EQ(typeOf(loaded.graph), std::make_pair(3, 32));
    EXPECT_EQ(wholeGraphWord(loaded.graph, 1), 0);
    const OwnedGraph notImploded{*chart};
    EXPECT_FALSE(chart->loadOlderChartFromDocument(notImploded.graph, 8, document));
    EXPECT_FALSE(chart->loadOlderChartFromDocument(notImploded.graph, 9, document)) << "no stream of that id";

    CSMemFile records;
    CSRecordStream stream(records, defaultRecordVersion);
    stream.setDocument(&document);
    const OwnedGraph current{*chart};
    EXPECT_FALSE(chart->loadChartFromDocument(current.graph, 7, stream));
}

// Each of the sixteen templates is a resource of the server, and a name that none has loads nothing.
TEST_F(ChartInterfaceTest, TheTemplatesAreResourcesOfTheServer)
{
    const OwnedGraph graph{*chart};
    for (const wchar_t* name :
         {L"DefaultChart", L"DefaultBarChart", L"BlackAndWhiteBarChart", L"BlackAndWhiteLineChart", L"DefaultPieChart",
          L"BlackAndWhitePieChart", L"DefaultThreeDChart", L"BlackAndWhiteThreeDChart", L"DefaultScatterChart",
          L"BlackAndWhiteScatterChart", L"DefaultRadarChart", L"BlackAndWhiteRadarChart", L"DefaultStockChart",
          L"BlackAndWhiteStockChart", L"DefaultFunnelChart", L"BlackAndWhiteFunnelChart"})
        EXPECT_TRUE(chart->loadTemplate(graph.graph, name)) << name;
    EXPECT_FALSE(chart->loadTemplate(graph.graph, L"NoSuchChart"));
}

// A chart that starts from a template takes its kind and subtype, and in colour the risers of the palette: a bar of
// one value drawn from a grid fills with the palette's first colour, and in black and white with a grey.
TEST_F(ChartInterfaceTest, AChosenTemplateGivesTheKindAndTheRisersTheirColours)
{
    const OwnedGraph graph{*chart};
    chart->chooseTemplate(graph.graph, 3, 32, false);
    EXPECT_EQ(typeOf(graph.graph), std::make_pair(3, 32));

    const RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(nullptr);
    ASSERT_EQ(grid->insertColumn(0), Status::ok);
    ASSERT_EQ(grid->setColumnLabel(0, L"Sales"), Status::ok);
    ASSERT_EQ(grid->insertRow(0), Status::ok);
    ASSERT_EQ(grid->setRowLabel(0, L"East"), Status::ok);
    ASSERT_EQ(grid->setNumber(0, 0, 0, 40.0), Status::ok);
    const auto drawn = [&](bool blackAndWhite) {
        chart->chooseTemplate(graph.graph, 0, 0, blackAndWhite);
        EXPECT_EQ(typeOf(graph.graph), std::make_pair(0, 0));
        EXPECT_TRUE(chart->refreshData(graph.graph, ChartLook{}, *grid));
        return pixelsOf(graph.graph);
    };
    // The palette's first colour, 0xA57D63 as a colour reference, as a pixel of the bitmap.
    constexpr std::uint32_t firstColour = 0x637DA5;
    const auto count = [](const std::vector<std::uint32_t>& pixels, auto&& test) {
        return std::ranges::count_if(pixels, [&](std::uint32_t pixel) { return test(pixel & 0xFFFFFF); });
    };
    const std::vector<std::uint32_t> colour = drawn(false);
    EXPECT_GT(count(colour, [](std::uint32_t pixel) { return pixel == firstColour; }), 500);
    const std::vector<std::uint32_t> grey = drawn(true);
    EXPECT_EQ(count(grey, [](std::uint32_t pixel) { return pixel == firstColour; }), 0);
    EXPECT_GT(count(grey,
                    [](std::uint32_t pixel) {
                        const std::uint32_t red = pixel >> 16, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
                        return red == green && green == blue && red > 20 && red < 230;
                    }),
              500);
}

// A template's value axes start in the general format. A date axis (numeric axis from subtype 113) and a Gantt
// chart's bars take the user's date order and separators, on their own attributes; any other chart keeps none. The
// texts that the style's fonts do not reach take the face of new charts.
TEST_F(ChartInterfaceTest, AChosenTemplateTakesTheUsersDateFormatAndTheFaceOfNewCharts)
{
    RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
    const RDFieldFormat saved = *defaults.getFormatForValueType(ValueType::date);
    NewObjectOptions& options = getNewObjectOptions();
    const LOGFONTW savedFont = options.getFont(NewObjectFontKind::chart);
    const ScopeExit restore([&] {
        defaults.setFromFieldFormat(saved, ValueType::date);
        options.getFont(NewObjectFontKind::chart) = savedFont;
    });
    std::wcscpy(options.getFont(NewObjectFontKind::chart).lfFaceName, L"Courier New");

    const auto formatOf = [](ChartGraph graph, std::int16_t attribute) {
        TDGAttrValue value{};
        TDGAdvFormat format{};
        format.category = -1;
        if (GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value) == libraryOk)
            std::memcpy(&format, value.bytes, sizeof format);
        return std::make_pair(format.category, std::string(format.pattern));
    };
    struct Case
    {
        DateOrder order;
        const wchar_t* first;
        const wchar_t* second;
        std::int32_t kind, subtype;
        std::int16_t attribute; // where the dates go; 0 for nowhere
        const char* pattern;
    };
    const Case cases[] = {
        {DateOrder::yearMonthDay, L"-", L"-", 13, 130, 619, "yyyy-MM-dd"},
        {DateOrder::dayMonthYear, L".", L".", 13, 130, 619, "dd.MM.yyyy"},
        {DateOrder::monthDayYear, L"/", L"/", 11, 113, 618, "MM/dd/yyyy"},
        {DateOrder::dayMonthYear, L"/", L"-", 11, 115, 618, "dd/MM-yyyy"},
        {DateOrder::dayMonthYear, L".", L".", 11, 110, 0, ""},
        {DateOrder::dayMonthYear, L".", L".", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        RDFieldFormat format = saved;
        format.date().dateOrder = c.order;
        format.date().firstSeparator = c.first;
        format.date().secondSeparator = c.second;
        defaults.setFromFieldFormat(format, ValueType::date);
        const OwnedGraph fresh{*chart};
        EXPECT_TRUE(chart->chooseTemplate(fresh.graph, c.kind, c.subtype, false));
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.subtype << " " << c.pattern);
        EXPECT_EQ(formatOf(fresh.graph, 618), c.attribute == 618
                                                  ? std::make_pair<std::int16_t>(7, std::string(c.pattern))
                                                  : std::make_pair<std::int16_t>(-1, std::string()));
        EXPECT_EQ(formatOf(fresh.graph, 619), c.attribute == 619
                                                  ? std::make_pair<std::int16_t>(7, std::string(c.pattern))
                                                  : std::make_pair<std::int16_t>(0, std::string()));
        EXPECT_EQ(formatOf(fresh.graph, 620), std::make_pair<std::int16_t>(0, std::string()));
        for (const std::int16_t object : {339, 338, 340, 259, 290, 276, 281, 296, 299, 302, 305, 518, 260, 556, 512}) {
            TDGAttrValue value{};
            ASSERT_EQ(GetGraphAttr(fresh.graph, itemLayer, 576, object, anyIndex, anyIndex, &value), libraryOk)
                << object;
            TDGFontFaceRecord face{};
            std::memcpy(&face, value.bytes, sizeof face);
            EXPECT_STREQ(face.face, L"Courier New") << object;
        }
    }
}

// The colours that highlighting records in a grid draw the risers. Laid out by its series, a chart takes a row's
// colour for its series, ahead of the style's list, and draws no column's; laid out by its groups, a column's colour
// fills its group. Once the grid has them no more, the template's colours come back.
TEST_F(ChartInterfaceTest, AGridsHighlightedRowsAndColumnsDrawInTheirColoursAsTheLayoutSays)
{
    const OwnedGraph graph{*chart};
    chart->chooseTemplate(graph.graph, 0, 0, false);
    chart->setSeriesLayout(graph.graph, false);
    const RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(nullptr);
    for (std::int32_t column = 0; column < 2; ++column) {
        ASSERT_OK(grid->insertColumn(column));
        ASSERT_OK(grid->setColumnLabel(column, L"Group " + std::to_wstring(column)));
    }
    for (std::int32_t row = 0; row < 3; ++row) {
        ASSERT_OK(grid->insertRow(row));
        ASSERT_OK(grid->setRowLabel(row, L"Series " + std::to_wstring(row)));
        for (std::int32_t column = 0; column < 2; ++column)
            ASSERT_OK(grid->setNumber(row, column, 0, 10.0 + column * 3 + row));
    }
    // As colour references, and as the bitmap's pixels.
    constexpr COLORREF red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    constexpr std::uint32_t redPixel = 0xFF0000, greenPixel = 0x00FF00, bluePixel = 0x0000FF;
    ChartLook look;
    look.seriesColours = {blue};
    grid->setColour(1, false, red);
    grid->setColour(0, true, green);
    ASSERT_TRUE(chart->refreshData(graph.graph, look, *grid));
    std::vector<std::uint32_t> pixels = pixelsOf(graph.graph);
    EXPECT_GT(countOf(pixels, redPixel), 200);
    // The style's first colour takes series 0, and only it; the column's colour is not the series'.
    EXPECT_GT(countOf(pixels, bluePixel), 200);
    EXPECT_EQ(countOf(pixels, greenPixel), 0);

    chart->setSeriesLayout(graph.graph, true);
    ASSERT_TRUE(chart->refreshData(graph.graph, look, *grid));
    pixels = pixelsOf(graph.graph);
    EXPECT_GT(countOf(pixels, greenPixel), 200);

    // A style without a list of colours leaves every riser the template's, the highlighted headings' too, and takes
    // back the colours that it gave them before.
    for (const bool byGroups : {false, true}) {
        SCOPED_TRACE(byGroups ? "by groups" : "by series");
        chart->setSeriesLayout(graph.graph, byGroups);
        ASSERT_TRUE(chart->refreshData(graph.graph, ChartLook{}, *grid));
        pixels = pixelsOf(graph.graph);
        EXPECT_EQ(countOf(pixels, redPixel), 0);
        EXPECT_EQ(countOf(pixels, greenPixel), 0);
        // Series 1, or group 1, in the template's second colour, 0x7379DE.
        EXPECT_GT(countOf(pixels, 0xDE7973), 200);
    }
}

// The oldest report files keep a chart's graph file imploded in a record 4156, its unpacked length beside it: the
// graph loads from the record, and a record that unpacks to another length, or to no graph, is refused.
TEST_F(ChartInterfaceTest, AGraphLoadsFromTheImplodedRecordOfTheOldestFiles)
{
    const OwnedGraph pie{*chart};
    ASSERT_TRUE(chart->setChartType(pie.graph, 3, 32));
    std::vector<std::byte> image;
    ASSERT_OK(chart->saveGraphToMemory(pie.graph, image));
    const auto imploded = [](std::span<const std::byte> bytes) {
        CSMemFile source(bytes);
        CSMemFile packed;
        EXPECT_TRUE(CSImplodeStream(&source, &packed).implode());
        return packed.detach();
    };
    const auto recordOf = [](std::span<const std::byte> bytes) {
        return storedRecords([&](CSRecordStream& stream) {
            RETURN_IF_ERROR(stream.beginRecord({DSChartInterface::legacyChartRecordTag, defaultRecordVersion}));
            RETURN_IF_ERROR(stream.writeBytes(bytes.data(), bytes.size()));
            return stream.endRecord();
        });
    };
    const auto load = [&](ChartGraph graph, const std::vector<std::byte>& record, std::uint32_t length) {
        return loadRecords(record, [&](CSRecordStream& stream) {
            RETURN_IF_ERROR(stream.openRecord({DSChartInterface::legacyChartRecordTag, defaultRecordVersion}));
            RETURN_IF_ERROR(chart->loadGraphFromLegacyRecord(graph, length, stream));
            return stream.closeRecord();
        });
    };
    const std::vector<std::byte> record = recordOf(imploded(image));
    const OwnedGraph loaded{*chart};
    ASSERT_OK(load(loaded.graph, record, static_cast<std::uint32_t>(image.size())));
    EXPECT_EQ(typeOf(loaded.graph), std::make_pair(3, 32));

    const OwnedGraph refused{*chart};
    ASSERT_TRUE(chart->setChartType(refused.graph, 0, 0));
    EXPECT_EQ(load(refused.graph, record, static_cast<std::uint32_t>(image.size()) + 1), FileError::invalidTlvRecord);
    std::vector<std::byte> notAGraph(image.size(), std::byte{0x41});
    EXPECT_EQ(load(refused.graph, recordOf(imploded(notAGraph)), static_cast<std::uint32_t>(notAGraph.size())),
              FileError::invalidTlvRecord);
    EXPECT_EQ(typeOf(refused.graph), std::make_pair(0, 0)) << "a refused record leaves the graph as it was";
}

} // namespace
} // namespace zentyr::test
