// The chart library driven through its entries as the server drives it: graphs filled, laid out, drawn into memory
// bitmaps and PDF pages, stored in memory files and read back.
#include "companions/chart/ChartDraw.h"
#include "companions/chart/ChartSettings.h"
#include "companions/chart/ChartTemplates.h"
#include "interfaces/ChartLibrary.h"
#include "tests/chart/GraphData.h"
#include "tests/harness/PdfWords.h"
#include "tests/harness/UnixShell.h"

#include <cairo/cairo-pdf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace zentyr::test;

TDGAttrValue pair16(int16_t a, int16_t b)
{
    TDGAttrValue v{};
    v.s[0] = a;
    v.s[1] = b;
    return v;
}

// What a metafile of a drawn graph holds: its texts as characters, its shapes, and any bitmap, which a printing
// surface writes where it cannot draw something as a vector (a translucent colour, say).
struct MetafileRecords
{
    std::vector<std::string> texts;
    int glyphTexts = 0, bitmaps = 0, shapes = 0;
};

struct ChartLibraryTest : ::testing::Test
{
    TDGGraph graph = AllocGraphPtr();
    TDGDrawEnv env = AllocDrawEnvPtr(0, 0);

    ~ChartLibraryTest() override
    {
        FreeDrawEnvPtr(env);
        FreeGraphPtr(graph);
    }

    // Fills the graph as the server does: data size, labels, then each value by address.
    void fill(const std::vector<std::vector<double>>& values, const std::vector<const char*>& seriesLabels,
              const std::vector<const char*>& groupLabels)
    {
        setGraphSize(graph, values);
        ASSERT_EQ(CreateRisers(graph, int16_t(std::max(values.size(), values[0].size()))), 0);
        setGraphValues(graph, values, seriesLabels, groupLabels);
    }

    // A number format of the whole graph: the category with the pattern.
    void setFormat(int16_t attribute, int16_t category, const char* pattern)
    {
        TDGAdvFormat format;
        InitAdvFormat(&format);
        format.category = category;
        std::strncpy(format.pattern, pattern, sizeof format.pattern - 1);
        TDGAttrValue value{};
        std::memcpy(value.bytes, &format, sizeof format);
        ASSERT_EQ(SetGraphAttrSI(graph, 0, attribute, &value), 0);
    }

    void setType(int16_t major, int16_t minor)
    {
        TDGAttrValue v = pair16(major, minor);
        SetGraphAttrSI(graph, 0, 585, &v);
    }

    // Draws into a 32-bit memory bitmap of the given size through the device-context entries.
    std::vector<uint32_t> drawToBitmap(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT rect{0, 0, width, height};
        EXPECT_EQ(DESetPortInfo(env, dc, 1), 0);
        EXPECT_EQ(DESetDestRect(env, &rect), 0);
        EXPECT_EQ(DrawBegin(env), 0);
        EXPECT_EQ(DrawTheGraph(env, graph, 1, 1, 1), 0);
        EXPECT_EQ(DrawEnd(env), 0);
        GdiFlush();
        std::vector<uint32_t> pixels((const uint32_t*)bits, (const uint32_t*)bits + width * height);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    }

    RECT riser(int16_t series, int16_t group) { return item(chart::kRiser, series, group); }

    // The bounds of the item that the last drawing placed at the address.
    RECT item(int16_t objectId, int16_t series, int16_t group)
    {
        void* node = GetDetNode(env, graph, objectId, series, group, 0);
        TDGDetNode* locked = LockDetNodeRef(node);
        EXPECT_NE(locked, nullptr) << objectId << ":" << series << "," << group;
        RECT r = locked ? locked->bounds : RECT{};
        UnlockDetNodeRef(node);
        return r;
    }

    // The records of the graph drawn into an enhanced metafile through the device-context entries.
    MetafileRecords drawToMetafile();

    // The text that poppler reads from the graph drawn on a PDF page.
    std::string pdfText() { return pdfRead(L"-layout", 500, 360); }

    // The words that poppler reads from the graph drawn on a PDF page of the size, with their boxes in points; `nodes`
    // receives the drawing's items.
    Page pdfWords(int width, int height, std::vector<TDGDetNode>* nodes = nullptr)
    {
        const std::vector<Page> pages = pagesOf(pdfRead(L"-bbox", width, height, nodes));
        return pages.empty() ? Page() : pages[0];
    }

    // What pdftotext gives with the options for the graph drawn on a PDF page of the size.
    std::string pdfRead(const std::wstring& options, int width, int height, std::vector<TDGDetNode>* drawn = nullptr)
    {
        const UnixScratch scratch(L"zentyr-chart-test");
        const std::wstring pdfFile = scratch.drivePath(L"graph.pdf");
        cairo_surface_t* surface =
            cairo_pdf_surface_create(std::string(pdfFile.begin(), pdfFile.end()).c_str(), width, height);
        cairo_t* cr = cairo_create(surface);
        std::vector<TDGDetNode> nodes;
        chart::drawGraph(cr, *(chart::Graph*)graph, RECT{0, 0, width, height}, nodes);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        if (drawn)
            *drawn = nodes;
        const bool ran = runShell(L"pdftotext " + options + L" " + scratch.hostPath(L"graph.pdf") + L" " +
                                      scratch.hostPath(L"graph.out"),
                                  scratch.hostPath(L"graph.done"));
        return ran ? fileText(scratch.drivePath(L"graph.out")) : std::string();
    }
};

TEST_F(ChartLibraryTest, AttributesAreReadBackPerItemAndForAnyItem)
{
    TDGAttrValue red = pair16(0x1100, 0x2200), out{};
    ASSERT_EQ(SetGraphAttr(graph, 1, 564, chart::kRiser, 2, 2, &red), 0);
    ASSERT_EQ(GetGraphAttr(graph, 1, 564, chart::kRiser, 2, 2, &out), 0);
    EXPECT_EQ(out.s[0], 0x1100);
    EXPECT_EQ(out.s[1], 0x2200);
    // Another item has no value of its own; one written for any series then reaches every series.
    EXPECT_EQ(GetGraphAttr(graph, 1, 564, chart::kRiser, 3, 3, &out), 1);
    TDGAttrValue any = pair16(7, 8);
    ASSERT_EQ(SetGraphAttr(graph, 1, 564, chart::kRiser, -3, -3, &any), 0);
    ASSERT_EQ(GetGraphAttr(graph, 1, 564, chart::kRiser, 2, 2, &out), 0);
    EXPECT_EQ(out.s[0], 7) << "writing for any item replaces the single items' values";
    ASSERT_EQ(GetGraphAttr(graph, 1, 564, chart::kRiser, 9, 9, &out), 0);
    EXPECT_EQ(out.s[1], 8);

    TDGAttrValue whole = pair16(2, 8);
    ASSERT_EQ(SetGraphAttrSI(graph, 0, 585, &whole), 0);
    ASSERT_EQ(GetGraphAttrSI(graph, 0, 585, &out), 0);
    EXPECT_EQ(out.s[0], 2);
    EXPECT_EQ(out.s[1], 8);
}

TEST_F(ChartLibraryTest, RefusesWhatItCannotHold)
{
    fill({{1, 2}}, {"A"}, {"x", "y"});
    double value = 5;
    EXPECT_EQ(_SetGraphRowColData(graph, 1, 0, &value), 2) << "no second series";
    EXPECT_EQ(_SetGraphRowColData(graph, 0, 2, &value), 2) << "no third group";
    EXPECT_EQ(_SetGraphRowColData(graph, -1, 0, &value), 2);
    double notANumber = std::nan("");
    EXPECT_EQ(_SetGraphRowColData(graph, 0, 0, &notANumber), 2);
    TDGAttrValue v{};
    EXPECT_EQ(SetGraphAttrSI(nullptr, 0, 585, &v), 2);
    EXPECT_EQ(GetGraphAttrSI(graph, 0, 585, nullptr), 2);
    EXPECT_EQ(DrawTheGraph(env, graph, 1, 1, 1), 2) << "outside DrawBegin and DrawEnd";
    EXPECT_EQ(DrawEnd(env), 2);
    TDGGraph freed = AllocGraphPtr();
    FreeGraphPtr(freed);
    EXPECT_EQ(SetGraphTitle(freed, "gone"), 2) << "a freed graph is no graph";
    RECT backwards{10, 10, 0, 0};
    EXPECT_EQ(DESetDestRect(env, &backwards), 2);
}

// Saved as the server saves: a memory file opened by its name, the length from a seek to the end.
std::vector<unsigned char> savedGraph(TDGGraph graph, int16_t flags)
{
    TDGRamFile file = AllocRamFile(0);
    IOPATH path{};
    std::vector<unsigned char> image;
    if (IOopen(&path, GetRamFileName(file), 0, 1) == 0 && Save_TIFFGraphPath(&path, graph, 1247, flags, 0) == 0) {
        const int32_t length = IOseek(&path, 0, 2);
        const auto* bytes = (const unsigned char*)GetRamFileBuffer(file);
        image.assign(bytes, bytes + std::max(length, 0));
    }
    IOclose(&path);
    FreeRamFile(file);
    return image;
}

int16_t loadGraph(const std::vector<unsigned char>& bytes, TDGGraph into)
{
    TDGRamFile f = AllocRamFile(0);
    IOPATH p{};
    int16_t result = 2;
    if (IOopen(&p, GetRamFileName(f), 0, 1) == 0 &&
        IOwrite(&p, bytes.data(), int32_t(bytes.size())) == int32_t(bytes.size())) {
        IOseek(&p, 0, 0);
        result = Load_TIFFGraphPath(&p, into, 1247);
    }
    IOclose(&p);
    FreeRamFile(f);
    return result;
}

// A graph of two series over three groups, with a title, titled axes and a colour of its own for the second series'
// second riser.
void fillSalesByRegion(TDGGraph graph)
{
    setGraphSize(graph, {{10, 20.5, -3}, {4, 0, 1e6}});
    CreateRisers(graph, 3);
    setGraphValues(graph, {{10, 20.5, -3}, {4, 0, 1e6}}, {"North", "South"}, {"2019", "2020", "2021"});
    SetGraphTitle(graph, "Sales by region");
    SetGraphSubTitle(graph, "Sub");
    SetGraphY1AxisTitle(graph, "Amount");
    TDGAttrValue colour = pair16(0x1200, 0x3400);
    SetGraphAttr(graph, 1, 564, chart::kRiser, 1, 1, &colour);
}

TEST_F(ChartLibraryTest, MemoryFileRoundTripKeepsTheWholeGraph)
{
    fillSalesByRegion(graph);
    setType(3, 4);

    const std::vector<unsigned char> image = savedGraph(graph, 0);
    ASSERT_GT(image.size(), 4u);
    ASSERT_EQ(std::memcmp(image.data(), "ZCGF", 4), 0);
    TDGGraph copy = AllocGraphPtr();
    ASSERT_EQ(loadGraph(image, copy), 0);
    char text[kChartTextCapacity];
    GetGraphTitle(copy, text);
    EXPECT_STREQ(text, "Sales by region");
    GetGraphY1AxisTitle(copy, text);
    EXPECT_STREQ(text, "Amount");
    int16_t series = 0, groups = 0;
    GetSGCount(copy, &series, &groups, 0);
    EXPECT_EQ(series, 2);
    EXPECT_EQ(groups, 3);
    TDGAttrValue out{};
    ASSERT_EQ(GetGraphAttr(copy, 1, 564, chart::kRiser, 1, 1, &out), 0);
    EXPECT_EQ(out.s[1], 0x3400);
    // Saving the copy gives the same bytes: nothing was lost or changed on the way.
    EXPECT_EQ(savedGraph(copy, 0), image);

    // Damaged or cut short, the file is refused and the graph keeps what it had.
    std::vector<unsigned char> damaged = image;
    damaged[damaged.size() / 2] ^= 0x40;
    EXPECT_EQ(loadGraph(damaged, copy), 2);
    EXPECT_EQ(loadGraph(std::vector<unsigned char>(image.begin(), image.end() - 5), copy), 2);
    EXPECT_EQ(loadGraph({}, copy), 2);
    GetGraphTitle(copy, text);
    EXPECT_STREQ(text, "Sales by region");
    FreeGraphPtr(copy);
}

// Saved with the flag that the server gives, a graph keeps its settings and leaves out what filling its data sets
// again before it is drawn: other figures, labels and sizes give the same file.
TEST_F(ChartLibraryTest, AGraphSavedForItsSettingsIsTheSameFileWhateverItsData)
{
    fillSalesByRegion(graph);
    setType(2, 0);
    const std::vector<unsigned char> settings = savedGraph(graph, 1);
    ASSERT_GT(settings.size(), 4u);
    EXPECT_LT(settings.size(), savedGraph(graph, 0).size());

    TDGGraph copy = AllocGraphPtr();
    ASSERT_EQ(loadGraph(settings, copy), 0);
    char text[kChartTextCapacity];
    GetGraphTitle(copy, text);
    EXPECT_STREQ(text, "Sales by region");
    TDGAttrValue out{};
    ASSERT_EQ(GetGraphAttr(copy, 1, 564, chart::kRiser, 1, 1, &out), 0);
    EXPECT_EQ(out.s[1], 0x3400);
    ASSERT_EQ(GetGraphAttrSI(copy, 1, 585, &out), 0);
    EXPECT_EQ(out.s[0], 2);
    int16_t series = -1, groups = -1;
    GetSGCount(copy, &series, &groups, 0);
    EXPECT_EQ(std::make_pair(series, groups), std::make_pair(int16_t{0}, int16_t{0}));

    // Filled with the figures of a design's sample, or with none, the graph saves as before.
    fill({{1, 2}, {3, 4}, {5, 6}}, {"BC", "AD", "CE"}, {"2000", "2001"});
    EXPECT_EQ(savedGraph(graph, 1), settings);
    EXPECT_EQ(savedGraph(copy, 1), settings);
    FreeGraphPtr(copy);
}

TEST_F(ChartLibraryTest, BarHeightsAreProportionalToTheValuesAndTakeTheSeriesColours)
{
    const std::vector<std::vector<double>> values{{120, 45, 300}, {80, 210, 15}};
    fill(values, {"2019", "2020"}, {"East", "West", "North"});
    setType(2, 8);
    std::vector<uint32_t> pixels = drawToBitmap(480, 320);
    const double perUnit = (riser(0, 0).bottom - riser(0, 0).top) / values[0][0];
    for (int s = 0; s < 2; ++s) {
        for (int g = 0; g < 3; ++g) {
            RECT r = riser(int16_t(s), int16_t(g));
            EXPECT_NEAR(r.bottom - r.top, values[s][g] * perUnit, 1.5) << s << "," << g;
            // The riser's middle is painted in its series' colour (a colour reference is blue-green-red from the top).
            const uint32_t pixel = pixels[((r.top + r.bottom) / 2) * 480 + (r.left + r.right) / 2] & 0xFFFFFF;
            const uint32_t ref = chart::defaultSeriesColour(s);
            EXPECT_EQ(pixel, ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF)) << s << "," << g;
        }
    }
    EXPECT_GT(riser(1, 0).left, riser(0, 0).left) << "side by side";
    EXPECT_EQ(riser(0, 0).bottom, riser(1, 2).bottom) << "on one base line";
}

TEST_F(ChartLibraryTest, StackedBarsAddUpAndPercentBarsFillTheAxis)
{
    fill({{30, 10}, {70, 30}}, {"a", "b"}, {"x", "y"});
    setType(2, 4);
    drawToBitmap(400, 300);
    EXPECT_NEAR(riser(0, 0).top, riser(1, 0).bottom, 1) << "the second series sits on the first";
    const double perUnit = (riser(0, 0).bottom - riser(1, 0).top) / 100.0;
    EXPECT_NEAR(riser(0, 1).bottom - riser(1, 1).top, 40 * perUnit, 1.5);

    setType(2, 12);
    drawToBitmap(400, 300);
    EXPECT_NEAR(riser(0, 0).bottom - riser(1, 0).top, riser(0, 1).bottom - riser(1, 1).top, 1) << "both stacks 100%";
    EXPECT_NEAR((riser(0, 1).bottom - riser(0, 1).top) * 4.0, riser(0, 1).bottom - riser(1, 1).top, 2);
}

TEST(ChartScale, StepsAreRoundNumbers)
{
    struct Case
    {
        double low, high, minimum, maximum, step;
    } cases[] = {
        {0, 300, 0, 300, 50},    {0, 1, 0, 1, 0.2}, {-30, 70, -40, 80, 20},
        {0, 7, 0, 8, 2},         {0, 0, 0, 1, 0.2}, {0, 1234567, 0, 1250000, 250000},
        {0, 12.5, 0, 12.5, 2.5}, {0, 11, 0, 12, 2},
    };
    for (const Case& c : cases) {
        chart::Scale s = chart::niceScale(c.low, c.high, true);
        EXPECT_DOUBLE_EQ(s.minimum, c.minimum) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(s.maximum, c.maximum) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(s.step, c.step) << c.low << ".." << c.high;
    }
}

TEST(ChartFormat, NumbersAsTheAdvancedFormatSays)
{
    TDGAdvFormat f;
    InitAdvFormat(&f);
    char text[64];
    EXPECT_EQ(StdFormat(2.5, &f, text, sizeof text), 3);
    EXPECT_STREQ(text, "2.5");
    f.category = 6;
    f.decimals = 2;
    f.thousands = 1;
    StdFormat(-1234567.891, &f, text, sizeof text);
    EXPECT_STREQ(text, "$-1,234,567.89");
    InitAdvFormat(&f);
    f.category = 4;
    f.decimals = 1;
    StdFormat(0.256, &f, text, sizeof text);
    EXPECT_STREQ(text, "25.6%");
    InitAdvFormat(&f);
    f.scale = 1000;
    f.decimals = 0;
    std::strcpy(f.suffix, "K");
    StdFormat(1500000, &f, text, sizeof text);
    EXPECT_STREQ(text, "1500K");
    EXPECT_EQ(StdFormat(1e9, &f, text, 3), 0) << "no room";
    f.category = 7;
    std::strcpy(f.pattern, "dd.MM.yyyy");
    StdFormat(Make1900Date(2024, 2, 29), &f, text, sizeof text);
    EXPECT_STREQ(text, "29.02.2024");
    EXPECT_DOUBLE_EQ(Make1900Date(1900, 1, 1), 2.0) << "days counted from 30 December 1899";
}

TEST_F(ChartLibraryTest, ThePdfPageHoldsTheTitlesLabelsAndAxisSteps)
{
    fill({{120, 45, 300}, {80, 210, 15}}, {"Retail", "Online"}, {"East", "West", "North"});
    SetGraphTitle(graph, "Sales by region");
    SetGraphFootNote(graph, "Source: ledger");
    setType(2, 8);
    const std::string text = pdfText();
    for (const char* word : {"Sales by region", "Source: ledger", "Retail", "Online", "East", "West", "North"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    // The value axis runs from 0 to 300 in steps of 50.
    for (const char* step : {"300", "250", "200", "150", "100", "50"})
        EXPECT_NE(text.find(step), std::string::npos) << step << "\n" << text;
}

// A scatter chart's axes carry the titles given them: the x values' along the bottom, the y values' up the left.
TEST_F(ChartLibraryTest, AScatterChartsAxesShowTheirTitles)
{
    fill({{1, 2, 3}, {10, 40, 20}}, {"Quantity", "Amount"}, {"a", "b", "c"});
    SetGraphGroupsTitle(graph, "Units ordered");
    SetGraphY1AxisTitle(graph, "Money paid");
    setType(5, 3);
    swapSeriesAndGroups(graph);
    const std::string text = pdfText();
    for (const char* word : {"Units ordered", "Money paid"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

// Drawn into an enhanced metafile, the chart keeps its shapes as drawing records and its texts as the characters
// they are, so that whoever plays the picture, a PDF writer among them, can read them. The records are read back
// here: every text drawn with characters, none as glyph numbers, and no picture of the chart as a bitmap.
MetafileRecords ChartLibraryTest::drawToMetafile()
{
    const RECT frame{0, 0, 13229, 9525}; // 500 × 360 pixels at 96 to the inch, in hundredths of a millimetre
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    MetafileRecords seen;
    if (!dc) {
        ADD_FAILURE() << "no metafile context";
        return seen;
    }
    RECT rect{0, 0, 500, 360};
    EXPECT_EQ(DESetPortInfo(env, dc, 1), 0);
    EXPECT_EQ(DESetDestRect(env, &rect), 0);
    EXPECT_EQ(DrawBegin(env), 0);
    EXPECT_EQ(DrawTheGraph(env, graph, 1, 1, 1), 0);
    EXPECT_EQ(DrawEnd(env), 0);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    EnumEnhMetaFile(
        nullptr, metafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) CALLBACK -> int {
            MetafileRecords& seen = *reinterpret_cast<MetafileRecords*>(data);
            switch (record->iType) {
            case EMR_EXTTEXTOUTW: {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                if (text->emrtext.fOptions & ETO_GLYPH_INDEX) {
                    ++seen.glyphTexts;
                    break;
                }
                const auto* chars =
                    reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(record) + text->emrtext.offString);
                seen.texts.emplace_back(chars, chars + text->emrtext.nChars);
                break;
            }
            case EMR_STRETCHDIBITS:
            case EMR_SETDIBITSTODEVICE:
            case EMR_ALPHABLEND:
            case EMR_TRANSPARENTBLT: ++seen.bitmaps; break;
            case EMR_BITBLT:
            case EMR_STRETCHBLT:
                // A blit without a source bitmap only paints a rectangle with the brush.
                if (reinterpret_cast<const EMRBITBLT*>(record)->cbBmiSrc != 0)
                    ++seen.bitmaps;
                break;
            case EMR_FILLPATH:
            case EMR_STROKEPATH:
            case EMR_STROKEANDFILLPATH: ++seen.shapes; break;
            default: break;
            }
            return 1;
        },
        &seen, nullptr);
    DeleteEnhMetaFile(metafile);
    return seen;
}

TEST_F(ChartLibraryTest, AMetafileKeepsTheTextsAsCharactersAndTheShapesAsRecords)
{
    fill({{120, 45, 300}, {80, 210, 15}}, {"Retail", "Online"}, {"East", "West", "North"});
    SetGraphTitle(graph, "Sales by region");
    setType(2, 8);
    const MetafileRecords seen = drawToMetafile();
    for (const char* word : {"Sales by region", "Retail", "Online", "East", "West", "North", "300", "150", "0"})
        EXPECT_NE(std::ranges::find(seen.texts, word), seen.texts.end()) << word;
    EXPECT_EQ(seen.glyphTexts, 0);
    EXPECT_EQ(seen.bitmaps, 0);
    EXPECT_GE(seen.shapes, 6) << "each riser at least";
}

// A PDF or a printer is given every kind of chart as shapes: 3D risers and surfaces, with their faces' outlines,
// and bubbles, which overlap, hold no bitmap either.
TEST_F(ChartLibraryTest, ThreeDChartsAndBubblesReachAMetafileAsShapesAlone)
{
    const struct
    {
        const char* name;
        int16_t major, minor;
        bool swapped;
        int shapes;
    } kinds[] = {
        {"3D risers", 0, 0, false, 3 * 6},
        {"3D surface", 0, 15, false, 2},
        {"bubbles", 5, 17, true, 3},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Bubbles read three series a set: x, y and size; the risers and the surface a grid of two by three.
        fill({{1, 3, 5}, {1, 9, 25}, {40, 10, 90}}, {"x", "y", "size"}, {"p", "q", "r"});
        SetGraphTitle(graph, "Shapes only");
        setType(kind.major, kind.minor);
        TDGAttrValue swapped{};
        swapped.s[0] = kind.swapped ? 1 : 0;
        SetGraphAttrSI(graph, 0, 560, &swapped);
        const MetafileRecords seen = drawToMetafile();
        EXPECT_NE(std::ranges::find(seen.texts, "Shapes only"), seen.texts.end());
        EXPECT_EQ(seen.bitmaps, 0);
        EXPECT_GE(seen.shapes, kind.shapes);
    }
}

TEST_F(ChartLibraryTest, PieSlicesShowTheirShareOfTheWhole)
{
    fill({{50, 30, 20}}, {"Sales"}, {"Tea", "Coffee", "Cocoa"});
    setType(4, 0);
    swapSeriesAndGroups(graph);
    TDGAttrValue labels = pair16(-11, 33);
    SetGraphAttr(graph, 1, 205, 338, -3, -3, &labels);
    const std::string text = pdfText();
    for (const char* share : {"50.0%", "30.0%", "20.0%", "Tea", "Coffee", "Cocoa"})
        EXPECT_NE(text.find(share), std::string::npos) << share << "\n" << text;
}

TEST_F(ChartLibraryTest, HitTestingFindsTheItemUnderThePointAndMovesOnlyMovableOnes)
{
    fill({{5, 10}}, {"s"}, {"a", "b"});
    SetGraphTitle(graph, "Title");
    setType(2, 8);
    RECT rect{0, 0, 400, 300};
    DESetDestRect(env, &rect);
    ASSERT_EQ(DryRunTheGraph(env, graph, 1, 1, 1), 0);
    RECT bar = riser(0, 1);
    POINT at{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    dvPoint(env, &at);
    TDGDetNode* hit = LockDetNodeRef(FindDetNode(env, &at, 0));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->address.objectId, chart::kRiser);
    EXPECT_EQ(hit->address.series, 0);
    EXPECT_EQ(hit->address.group, 1);

    TDGList list = Select_AllocList();
    TDGItemAddress title{chart::kTitle, -3, -3}, riserItem{chart::kRiser, 0, 1};
    ASSERT_NE(Select_AddItem(list, env, &title), nullptr);
    ASSERT_NE(Select_AddItem(list, env, &riserItem), nullptr);
    TDGListInfo info{};
    Select_GetListInfo(list, &info);
    EXPECT_EQ(info.count, 2);
    EXPECT_EQ(info.removable, 1) << "a riser cannot be removed, a title can";
    EXPECT_EQ(Select_IsObjectSelected(list, &title), 1);
    EXPECT_EQ(GetObjectMobility(graph, &title), 1);
    EXPECT_EQ(GetObjectMobility(graph, &riserItem), 0);
    Select_FreeList(list);

    TDGGraph clone = Clone_TIFFGraph(graph);
    ASSERT_NE(Remove(env, clone, GetDetNode(env, graph, chart::kTitle, -3, -3, 0)), nullptr);
    char text[kChartTextCapacity];
    GetGraphTitle(clone, text);
    EXPECT_STREQ(text, "");
    GetGraphTitle(graph, text);
    EXPECT_STREQ(text, "Title") << "the clone is a copy of its own";
    EXPECT_EQ(Remove(env, clone, GetDetNode(env, graph, chart::kRiser, 0, 1, 0)), nullptr);
    FreeGraphPtr(clone);

    RECT virt{100, 100, 3000, 2000}, device = virt;
    vdRect(env, &device);
    dvRect(env, &device);
    EXPECT_NEAR(device.right, virt.right, 100);
    EXPECT_NEAR(device.bottom, virt.bottom, 120);
}

} // namespace

namespace {

TEST(ChartTemplates, EachOfTheSixteenLoadsAsItsKindOfChart)
{
    ASSERT_EQ(chart::templateNames().size(), 16u);
    struct Expected
    {
        const char* name;
        chart::Family family;
        bool grey;
    } expected[] = {
        {"DefaultBarChart", chart::Family::Bars, false},
        {"BlackAndWhiteLineChart", chart::Family::Lines, true},
        {"DefaultPieChart", chart::Family::Pie, false},
        {"BlackAndWhiteThreeDChart", chart::Family::Riser3D, true},
        {"DefaultScatterChart", chart::Family::Scatter, false},
        {"DefaultRadarChart", chart::Family::Radar, false},
        {"DefaultStockChart", chart::Family::Stock, false},
        {"BlackAndWhiteFunnelChart", chart::Family::Funnel, true},
        {"DefaultChart", chart::Family::Bars, false},
    };
    for (const Expected& e : expected) {
        const std::vector<unsigned char> file = chart::templateFile(e.name);
        chart::Graph g;
        ASSERT_TRUE(g.load(file.data(), file.size())) << e.name;
        EXPECT_EQ(chart::chartTypeOf(g).family, e.family) << e.name;
        const uint32_t colour = chart::seriesColour(g, 1, 1);
        const bool grey = (colour & 0xFF) == ((colour >> 8) & 0xFF) && (colour & 0xFF) == (colour >> 16);
        EXPECT_EQ(grey, e.grey) << e.name;
    }
    for (const std::string& name : chart::templateNames())
        EXPECT_FALSE(chart::templateFile(name).empty()) << name;
    EXPECT_TRUE(chart::templateFile("NoSuchChart").empty());
}

} // namespace

namespace {

TEST_F(ChartLibraryTest, ThreeDRisersAndScatterPointsStandWhereTheirValuesPutThem)
{
    fill({{10, 20, 40}, {20, 20, 20}}, {"near", "far"}, {"a", "b", "c"});
    setType(0, 0);
    RECT rect{0, 0, 500, 400};
    DESetDestRect(env, &rect);
    ASSERT_EQ(DryRunTheGraph(env, graph, 1, 1, 1), 0);
    auto height = [&](int16_t s, int16_t g) { return double(riser(s, g).bottom - riser(s, g).top); };
    // What a riser grows by with its value: 30 more is three times 10 more, seen in a mild perspective.
    const double ratio = (height(0, 2) - height(0, 0)) / (height(0, 1) - height(0, 0));
    EXPECT_GT(ratio, 2.6);
    EXPECT_LT(ratio, 3.4);
    EXPECT_LT(riser(1, 0).bottom, riser(0, 0).bottom) << "the far series stands behind, higher on the page";

    // Scatter, its series and groups swapped as the server lays points out: series in pairs of x and y; each group
    // is one point, which the library addresses swapped.
    fill({{1, 3, 5}, {1, 9, 25}}, {"x", "y"}, {"p", "q", "r"});
    setType(5, 3);
    swapSeriesAndGroups(graph);
    ASSERT_EQ(DryRunTheGraph(env, graph, 1, 1, 1), 0);
    auto centre = [&](int16_t g) {
        RECT r = riser(g, 0);
        return std::pair<double, double>{(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
    };
    auto [x0, y0] = centre(0);
    auto [x1, y1] = centre(1);
    auto [x2, y2] = centre(2);
    EXPECT_NEAR((x1 - x0) / (x2 - x0), 0.5, 0.02) << "x is linear";
    EXPECT_NEAR((y0 - y1) / (y0 - y2), 8.0 / 24.0, 0.02) << "y is linear, upwards";

    // The lowest and highest values lie on round steps, and their points stand wholly inside the plot area.
    void* node = GetDetNode(env, graph, chart::kPlotArea, -3, -3, 0);
    TDGDetNode* locked = LockDetNodeRef(node);
    ASSERT_NE(locked, nullptr);
    const RECT plot = locked->bounds;
    UnlockDetNodeRef(node);
    for (const int16_t g : {0, 2}) {
        const RECT point = riser(g, 0);
        EXPECT_GT(point.left, plot.left) << g;
        EXPECT_LT(point.right, plot.right) << g;
        EXPECT_GT(point.top, plot.top) << g;
        EXPECT_LT(point.bottom, plot.bottom) << g;
    }
}

// Each series of a stock chart is drawn in the colour that its legend entry shows: the high and low across the
// line's ends, the open tick to its left and the close tick to its right.
TEST_F(ChartLibraryTest, AStockChartsMarksTakeTheColoursThatItsLegendShows)
{
    const std::vector<std::vector<double>> values{{50, 60, 70}, {10, 20, 30}, {20, 45, 40}, {40, 30, 60}};
    fill(values, {"Max", "Min", "Avg", "Median"}, {"a", "b", "c"});
    setType(5, 5);
    const int width = 480, height = 320;
    const std::vector<uint32_t> pixels = drawToBitmap(width, height);
    // A pixel of the series' colour at (x, y) or a row either side.
    const auto painted = [&](int s, double x, double y) {
        const uint32_t ref = chart::defaultSeriesColour(s);
        const uint32_t want = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
        for (int row = int(y) - 1; row <= int(y) + 1; ++row)
            if ((pixels[size_t(row * width + int(x))] & 0xFFFFFF) == want)
                return true;
        return false;
    };
    for (int16_t g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        const RECT line = riser(0, g);
        const double x = (line.left + line.right) / 2.0;
        const double high = values[0][size_t(g)], low = values[1][size_t(g)];
        const auto Y = [&](double v) { return line.top + (high - v) / (high - low) * (line.bottom - line.top); };
        EXPECT_TRUE(painted(0, x + 6, Y(high))) << "high";
        EXPECT_TRUE(painted(1, x + 6, Y(low))) << "low";
        EXPECT_TRUE(painted(2, x - 14, Y(values[2][size_t(g)]))) << "open";
        EXPECT_TRUE(painted(3, x + 14, Y(values[3][size_t(g)]))) << "close";
    }
}

// The scales leave room for a bubble's radius: bubbles as large as the chart draws them at the ends of both axes lie
// wholly inside the plot's frame.
TEST_F(ChartLibraryTest, TheLargestBubblesAtTheEndsOfTheAxesStayInsideThePlot)
{
    fill({{10.1, 12, 13, 15.9}, {101, 120, 130, 159}, {10, 1, 1, 10}}, {"x", "y", "size"}, {"p", "q", "r", "s"});
    setType(5, 17);
    swapSeriesAndGroups(graph);
    RECT rect{0, 0, 500, 360};
    DESetDestRect(env, &rect);
    ASSERT_EQ(DryRunTheGraph(env, graph, 1, 1, 1), 0);
    const RECT plot = item(chart::kPlotArea, -3, -3);
    for (int16_t g = 0; g < 4; ++g) {
        const RECT bubble = riser(g, 0);
        EXPECT_GE(bubble.left, plot.left) << g;
        EXPECT_LE(bubble.right, plot.right) << g;
        EXPECT_GE(bubble.top, plot.top) << g;
        EXPECT_LE(bubble.bottom, plot.bottom) << g;
    }
    EXPECT_GT(riser(3, 0).right - riser(3, 0).left, 20) << "the largest are drawn large";
}

TEST(ChartDialogs, TheDialogModuleInitialisesAndExportsEveryEntry)
{
    HMODULE dialogs = LoadLibraryW(L"kcxdlg.dll");
    ASSERT_NE(dialogs, nullptr);
    using Init = int32_t(WINAPI*)(void*, HKEY, const char*, const char*, void*);
    auto init = (Init)(void*)GetProcAddress(dialogs, "InitAmigoDialog");
    ASSERT_NE(init, nullptr);
    EXPECT_NE(init(nullptr, HKEY_LOCAL_MACHINE, "Software", "\\", nullptr), 0);
    for (const char* name :
         {"PromptDataAnalyzerDialog", "PromptChartTypesDialog", "PromptChartOptionsDialog", "PromptSeriesOptionsDialog",
          "PromptGridScaleDialog", "PromptTitleDialog", "PromptFormattingDialog", "PromptModelPresetDialog",
          "Prompt3DViewAnglePresetDialog", "SetHelpFilePath", "SetRedrawMode", "EnableDialogsHelp"})
        EXPECT_NE(GetProcAddress(dialogs, name), nullptr) << name;
    FreeLibrary(dialogs);
}

} // namespace

namespace {

/// The walls of a 3D chart stand on the sides away from the viewer: left of the risers nearest to the viewer, above the
/// floor, the back wall shows, and no wall of the left side hides it.
TEST_F(ChartLibraryTest, ThreeDRisersStandBeforeTheFarWallsOnly)
{
    fill({{100, 200, 300}, {150, 250, 50}}, {"North", "South"}, {"A", "B", "C"});
    setType(0, 0);
    constexpr int width = 500;
    constexpr int height = 360;
    const std::vector<uint32_t> pixels = drawToBitmap(width, height);
    const RECT back = riser(1, 0);
    ASSERT_GT(back.right, back.left);
    // Beside the farther riser of the first group, above its top: the back wall's colour, not a side wall's.
    const int x = back.left - 6;
    const int y = back.top + (back.bottom - back.top) / 4;
    ASSERT_GE(x, 0);
    const uint32_t colour = pixels[std::size_t(y) * width + std::size_t(x)] & 0xFFFFFF;
    constexpr uint32_t backWall = 0xF6F6F6;
    constexpr uint32_t sideWall = 0xF0F0F0;
    EXPECT_NE(colour, sideWall) << std::hex << colour;
    EXPECT_EQ(colour, backWall) << std::hex << colour;
}

} // namespace

namespace {

TEST_F(ChartLibraryTest, HorizontalBarsRunFromTheGroupsDownTheLeftAsLongAsTheirValues)
{
    const std::vector<std::vector<double>> values{{120, 45, 300}, {80, 210, 15}};
    fill(values, {"2019", "2020"}, {"East", "West", "North"});
    setType(2, 8);
    TDGAttrValue horizontal = pair16(0, 0);
    SetGraphAttrSI(graph, 0, chart::kDirectionAttribute, &horizontal);
    drawToBitmap(480, 320);
    const double perUnit = (riser(0, 0).right - riser(0, 0).left) / values[0][0];
    for (int s = 0; s < 2; ++s)
        for (int g = 0; g < 3; ++g) {
            const RECT r = riser(int16_t(s), int16_t(g));
            EXPECT_NEAR(r.right - r.left, values[s][g] * perUnit, 1.5) << s << "," << g;
            EXPECT_EQ(r.left, riser(0, 0).left) << "from one base line";
        }
    EXPECT_GT(riser(0, 1).top, riser(1, 0).top) << "the second group below the first";
    EXPECT_GT(riser(1, 0).top, riser(0, 0).top) << "a group's series one under the other";

    // Stacked, the second series starts where the first ends.
    setType(2, 4);
    drawToBitmap(480, 320);
    EXPECT_NEAR(riser(1, 0).left, riser(0, 0).right, 1);
    EXPECT_EQ(riser(1, 0).top, riser(0, 0).top);
}

TEST_F(ChartLibraryTest, LineMarkersTakeTheirSeriesShapeAndSizeOrAreLeftOut)
{
    fill({{100, 300, 200}}, {"Sales"}, {"Jan", "Feb", "Mar"});
    setType(3, 8);
    const auto colourAt = [&](const std::vector<uint32_t>& pixels, LONG x, LONG y) { return pixels[y * 480 + x]; };
    const auto markerCorner = [&](int16_t shape, int16_t size) {
        TDGAttrValue value = pair16(shape, 0);
        SetGraphAttr(graph, 1, chart::kMarkerShapeAttribute, chart::kMarkerObject, 0, -3, &value);
        value = pair16(size, 0);
        SetGraphAttrSI(graph, 0, chart::kMarkerSizeAttribute, &value);
        const std::vector<uint32_t> pixels = drawToBitmap(480, 320);
        // The point of the first group, off its line, by a corner of the square that the largest marker fills.
        const RECT point = riser(0, 0);
        const LONG x = (point.left + point.right) / 2, y = (point.top + point.bottom) / 2;
        return colourAt(pixels, x - 5, y + 5) & 0xFFFFFF;
    };
    const uint32_t ref = chart::defaultSeriesColour(0);
    const uint32_t seriesPixel = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
    EXPECT_EQ(markerCorner(int16_t(chart::MarkerShape::Rectangle), 1250), seriesPixel) << "a large square";
    EXPECT_NE(markerCorner(int16_t(chart::MarkerShape::Circle), 1250), seriesPixel) << "a circle leaves the corner";
    EXPECT_NE(markerCorner(int16_t(chart::MarkerShape::Rectangle), 250), seriesPixel) << "a small square";
    TDGAttrValue plain = pair16(-11, 2);
    SetGraphAttrSI(graph, 0, chart::kLineLookAttribute, &plain);
    EXPECT_NE(markerCorner(int16_t(chart::MarkerShape::Rectangle), 1250), seriesPixel) << "a line without markers";
}

TEST_F(ChartLibraryTest, ADetachedSliceStandsOutFromTheCentreOfItsPie)
{
    fill({{50, 30, 20}}, {"Sales"}, {"Tea", "Coffee", "Cocoa"});
    setType(4, 0);
    swapSeriesAndGroups(graph);
    TDGAttrValue hidden = pair16(0, 0);
    SetGraphAttrSI(graph, 0, 116, &hidden);
    // Without a legend or titles the pie stands in the middle of the plot: the box less its margins.
    const double cx = 250, cy = (10 + 354) / 2.0;
    const auto distances = [&](int16_t detachment) {
        TDGAttrValue value = pair16(detachment, 0);
        SetGraphAttrSI(graph, 0, chart::kSliceDetachmentAttribute, &value);
        drawToBitmap(500, 360);
        std::vector<double> result;
        for (int16_t g = 0; g < 3; ++g) {
            const RECT r = riser(g, 0);
            result.push_back(std::hypot((r.left + r.right) / 2.0 - cx, (r.top + r.bottom) / 2.0 - cy));
        }
        return result;
    };
    const std::vector<double> none = distances(0);
    EXPECT_NEAR(none[0], none[1], 1.5);
    EXPECT_NEAR(none[0], none[2], 1.5);
    const std::vector<double> largest = distances(2);
    EXPECT_GT(largest[0], 1.15 * largest[1]) << "Tea, the largest";
    EXPECT_NEAR(largest[1], largest[2], 1.5);
    const std::vector<double> smallest = distances(1);
    EXPECT_GT(smallest[2], 1.15 * smallest[0]) << "Cocoa, the smallest";
    EXPECT_NEAR(smallest[0], smallest[1], 1.5);
}

TEST_F(ChartLibraryTest, ANumericAxisPlacesEachPointByTheFirstValueOfItsPair)
{
    // Each point is a pair of groups: its place along the axis, then its value.
    fill({{1, 100, 2, 300, 10, 200}}, {"Sales"}, {"1", "1", "2", "2", "10", "10"});
    setType(3, 0);
    TDGAttrValue axes{};
    axes.s[6] = 1;
    SetGraphAttrSI(graph, 0, 684, &axes);
    drawToBitmap(480, 320);
    const auto centre = [&](int16_t group) { return (riser(0, group).left + riser(0, group).right) / 2.0; };
    EXPECT_NEAR((centre(5) - centre(1)) / (centre(3) - centre(1)), 9.0, 0.3) << "10 is nine times as far as 2 from 1";
    const auto height = [&](int16_t group) { return (riser(0, group).top + riser(0, group).bottom) / 2.0; };
    EXPECT_LT(height(3), height(5)) << "300 above 200";
    EXPECT_LT(height(5), height(1)) << "200 above 100";

    // On a date axis the places are days, and their steps dates.
    axes.s[0] = 1;
    SetGraphAttrSI(graph, 0, 684, &axes);
    fill({{Make1900Date(2024, 3, 1), 5, Make1900Date(2024, 3, 9), 7}}, {"Sales"}, {"a", "a", "b", "b"});
    const std::string text = pdfText();
    for (const char* day : {"02/28/2024", "03/01/2024", "03/09/2024"})
        EXPECT_NE(text.find(day), std::string::npos) << day << "\n" << text;

    // The graph's date format of the axis writes them; a number format there is not one of dates.
    setFormat(618, chart::kNumberCategory, "yyyy.MM.dd");
    EXPECT_NE(pdfText().find("03/09/2024"), std::string::npos);
    setFormat(618, chart::kDateCategory, "yyyy.MM.dd");
    const std::string ordered = pdfText();
    EXPECT_NE(ordered.find("2024.03.09"), std::string::npos) << ordered;
    EXPECT_EQ(ordered.find("03/09/2024"), std::string::npos) << ordered;
}

} // namespace

namespace {

TEST_F(ChartLibraryTest, AGanttBarRunsFromItsGroupsFirstValueToItsSecond)
{
    // Two tasks, each a group: its start in the first series, its end in the second.
    fill({{Make1900Date(2024, 3, 1), Make1900Date(2024, 3, 4)}, {Make1900Date(2024, 3, 5), Make1900Date(2024, 3, 13)}},
         {"Start", "End"}, {"Design", "Build"});
    setType(5, 19);
    TDGAttrValue axes{};
    axes.s[0] = 1;
    SetGraphAttrSI(graph, 0, 684, &axes);
    drawToBitmap(480, 320);
    const RECT design = riser(0, 0), build = riser(0, 1);
    const double perDay = (design.right - design.left) / 4.0;
    EXPECT_NEAR(build.right - build.left, 9 * perDay, 2) << "nine days";
    EXPECT_NEAR(build.left - design.left, 3 * perDay, 2) << "three days later";
    EXPECT_GT(build.top, design.top) << "the second task below the first";
    const std::string text = pdfText();
    for (const char* shown : {"Design", "Build", "02/28/2024", "03/15/2024"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;

    // The value axis' date format writes the dates, without leading zeros where it has single letters.
    setFormat(619, chart::kDateCategory, "d'.'M'.'yyyy");
    const std::string own = pdfText();
    for (const char* shown : {"28.2.2024", "15.3.2024"})
        EXPECT_NE(own.find(shown), std::string::npos) << shown << "\n" << own;
}

TEST_F(ChartLibraryTest, DataSizedAfterATrimDrawsEveryPointThatItNames)
{
    // A template's graph keeps seventeen series; a scatter of forty records has two, its x and its y, and forty
    // groups, each drawn.
    ASSERT_EQ(TrimSeries(graph, 17), 0);
    std::vector<std::vector<double>> values(2);
    std::vector<const char*> names;
    for (int point = 0; point < 40; ++point) {
        values[0].push_back(double(point + 1));
        values[1].push_back(double(2 * point + 1));
        names.push_back("record");
    }
    fill(values, {"x", "y"}, names);
    setType(5, 3);
    swapSeriesAndGroups(graph);
    drawToBitmap(480, 320);
    for (int16_t point : {0, 16, 17, 39}) {
        void* node = GetDetNode(env, graph, chart::kRiser, point, 0, 0);
        EXPECT_NE(LockDetNodeRef(node), nullptr) << "the point of record " << point;
        UnlockDetNodeRef(node);
    }
}

} // namespace

namespace {

// The pixel at (x, y) of a bitmap `width` wide, as a colour reference (red in the low byte).
uint32_t colourAt(const std::vector<uint32_t>& pixels, int width, double x, double y)
{
    const uint32_t p = pixels[size_t(std::lround(y)) * size_t(width) + size_t(std::lround(x))] & 0xFFFFFF;
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// Whether a pixel, as a colour reference, is the colour darkened by the shade, each channel within 2.
bool isShadeOf(uint32_t pixel, uint32_t colour, double shade)
{
    for (const int shift : {0, 8, 16})
        if (std::fabs(double((pixel >> shift) & 0xFF) - ((colour >> shift) & 0xFF) * shade) > 2)
            return false;
    return true;
}

TEST_F(ChartLibraryTest, AGaugesNeedlePointsAtItsValueOnTheDialsScale)
{
    fill({{75, 0}}, {"Sales"}, {"North", "South"});
    setType(5, 31);
    const TDGAttrValue range = manualRange(0, 100);
    SetGraphAttrSI(graph, 0, chart::kFirstRangeAttribute, &range);
    const std::vector<uint32_t> pixels = drawToBitmap(600, 320);
    const auto dial = [&](int16_t group) {
        void* node = GetDetNode(env, graph, chart::kPlotArea, -3, group, 0);
        TDGDetNode* locked = LockDetNodeRef(node);
        EXPECT_NE(locked, nullptr) << "the dial of group " << group;
        const RECT r = locked ? locked->bounds : RECT{};
        UnlockDetNodeRef(node);
        return r;
    };
    const RECT north = dial(0), south = dial(1);
    EXPECT_GT(south.left, north.right) << "a dial for each group, side by side";
    // The scale runs over three quarters of a turn, clockwise from the lower left: 0 of 0 to 100 points down to the
    // lower left, 75 up to the right, three quarters of the way round.
    const double pi = 3.14159265358979, from = 0.75 * pi, turn = 1.5 * pi;
    const uint32_t needle = chart::defaultSeriesColour(0);
    for (const auto& [r, angle] : {std::pair{north, from + 0.75 * turn}, std::pair{south, from}}) {
        const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0, radius = (r.right - r.left) / 2.0;
        const double tx = cx + std::cos(angle) * radius * 0.85, ty = cy + std::sin(angle) * radius * 0.85;
        const RECT tip = riser(0, r.left == north.left ? 0 : 1);
        EXPECT_NEAR((tip.left + tip.right) / 2.0, tx, 2);
        EXPECT_NEAR((tip.top + tip.bottom) / 2.0, ty, 2);
        EXPECT_EQ(colourAt(pixels, 600, cx + std::cos(angle) * radius * 0.5, cy + std::sin(angle) * radius * 0.5),
                  needle);
        // Opposite the needle, across the centre, the dial's face.
        EXPECT_NE(colourAt(pixels, 600, cx - std::cos(angle) * radius * 0.5, cy - std::sin(angle) * radius * 0.5),
                  needle);
    }
    const std::string text = pdfText();
    for (const char* shown : {"North", "South", "100", "Sales"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

// A single series laid out by its groups (attribute 549 at 2) draws each group as a series of its own: each bar in
// its group's colour, the legend naming the groups; laid out by its series, the bars share the series' colour and the
// legend names the series.
TEST_F(ChartLibraryTest, ASingleSeriesLaidOutByItsGroupsColoursAndNamesEachGroup)
{
    fill({{120, 45, 300}}, {"Sales"}, {"East", "West", "North"});
    setType(2, 8);
    const auto colours = [&] {
        const std::vector<uint32_t> pixels = drawToBitmap(500, 360);
        std::vector<uint32_t> found;
        for (int16_t g = 0; g < 3; ++g) {
            const RECT r = riser(0, g);
            found.push_back(colourAt(pixels, 500, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0));
        }
        return found;
    };
    const auto count = [](const std::string& text, const char* word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    const std::vector<uint32_t> bySeries = colours();
    EXPECT_EQ(bySeries[0], bySeries[1]);
    EXPECT_EQ(bySeries[0], bySeries[2]);
    std::string text = pdfText();
    EXPECT_EQ(count(text, "West"), 1u) << "along the axis only\n" << text;
    EXPECT_EQ(count(text, "Sales"), 1u) << "in the legend\n" << text;

    TDGAttrValue byGroups = pair16(2, 0);
    SetGraphAttrSI(graph, 0, chart::kSeriesLayoutAttribute, &byGroups);
    const std::vector<uint32_t> byGroupColours = colours();
    for (int16_t g = 0; g < 3; ++g)
        EXPECT_EQ(byGroupColours[size_t(g)], chart::seriesColour(*(chart::Graph*)graph, g, g)) << g;
    EXPECT_NE(byGroupColours[0], byGroupColours[1]);
    EXPECT_NE(byGroupColours[1], byGroupColours[2]);
    text = pdfText();
    EXPECT_EQ(count(text, "West"), 2u) << "along the axis and in the legend\n" << text;
    EXPECT_EQ(count(text, "Sales"), 0u) << text;
}

// A single series that its grid left unnamed reaches the library as one space: a line, area or radar chart of it
// shows no legend, an empty square that names nothing, and its plot spreads as wide as with the legend switched off.
// Named, it has one.
TEST_F(ChartLibraryTest, AnUnnamedSingleSeriesHasNoLegend)
{
    const struct
    {
        int16_t major, minor;
        const char* kind;
    } kinds[] = {{3, 0, "line"}, {1, 0, "area"}, {5, 12, "radar"}};
    const auto legend = [&] {
        void* node = GetDetNode(env, graph, chart::kLegendArea, -3, -3, 0);
        const bool found = LockDetNodeRef(node) != nullptr;
        UnlockDetNodeRef(node);
        return found;
    };
    // How wide the plot spreads its groups: from the leftmost riser's middle to the rightmost's.
    const auto spread = [&] {
        double least = 1e9, most = -1e9;
        for (int16_t g = 0; g < 4; ++g) {
            const RECT r = riser(0, g);
            least = std::min(least, (r.left + r.right) / 2.0);
            most = std::max(most, (r.left + r.right) / 2.0);
        }
        return most - least;
    };
    for (const auto& k : kinds) {
        fill({{120, 45, 300, 80}}, {" "}, {"East", "West", "North", "South"});
        setType(k.major, k.minor);
        drawToBitmap(500, 360);
        EXPECT_FALSE(legend()) << k.kind;
        const double unnamedSpread = spread();
        fill({{120, 45, 300, 80}}, {"Sales"}, {"East", "West", "North", "South"});
        setType(k.major, k.minor);
        drawToBitmap(500, 360);
        EXPECT_TRUE(legend()) << k.kind;
        TDGAttrValue off = pair16(0, 0);
        SetGraphAttrSI(graph, 0, 116, &off);
        drawToBitmap(500, 360);
        EXPECT_NEAR(unnamedSpread, spread(), 0.5) << k.kind;
        TDGAttrValue on = pair16(1, 0);
        SetGraphAttrSI(graph, 0, 116, &on);
    }
}

// Several pies, their series and groups not swapped: a pie for each group, side by side and named by it, its slices
// the series, which the legend names.
TEST_F(ChartLibraryTest, MultiplePiesDrawAPieForEachGroupSlicedByTheSeries)
{
    fill({{10, 20, 30}, {30, 20, 10}}, {"Tea", "Coffee"}, {"North", "South", "East"});
    setType(4, 2);
    drawToBitmap(600, 300);
    const auto middleX = [&](int16_t s, int16_t g) { return (riser(s, g).left + riser(s, g).right) / 2.0; };
    EXPECT_LT(middleX(0, 0), middleX(0, 1)) << "North's pie left of South's";
    EXPECT_LT(middleX(1, 1), middleX(0, 2)) << "South's pie left of East's";
    EXPECT_LT(std::abs(middleX(0, 1) - middleX(1, 1)), std::abs(middleX(0, 1) - middleX(0, 2)))
        << "both slices of South in one pie";
    const std::string text = pdfText();
    for (const char* shown : {"North", "South", "East", "Tea", "Coffee"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

// Proportional pies are as large as their sums say, by area: North's 100 against South's 25 gives twice the radius.
// Each pie's two equal slices stand left and right of its centre, a radius apart.
TEST_F(ChartLibraryTest, ProportionalPiesTakeTheAreaOfTheirSums)
{
    fill({{50, 12.5}, {50, 12.5}}, {"Tea", "Coffee"}, {"North", "South"});
    const auto radius = [&](int16_t pie) {
        return (riser(0, pie).left + riser(0, pie).right) / 2.0 - (riser(1, pie).left + riser(1, pie).right) / 2.0;
    };
    for (const int16_t minor : {3, 5}) {
        setType(4, minor);
        drawToBitmap(600, 300);
        EXPECT_NEAR(radius(0) / radius(1), 2.0, 0.1) << minor;
    }
    setType(4, 2);
    drawToBitmap(600, 300);
    EXPECT_NEAR(radius(0), radius(1), 1) << "several pies of one size";
}

// Several pies are as large as their room allows, each named just above its top: side by side where the chart is
// wide, in rows where it is tall, flat or tilted, never over one another. A pie's radius is read from its two equal
// slices, whose middles stand half a radius right and left of its centre.
TEST_F(ChartLibraryTest, SeveralPiesFillTheirRoomWithTheirNamesJustAboveThem)
{
    fill({{25, 25, 25, 25}, {25, 25, 25, 25}}, {"Tea", "Coffee"}, {"North", "South", "East", "West"});
    struct Case
    {
        int width, height;
        int16_t minor, tilt;
    };
    for (const Case c : {Case{600, 300, 2, 0}, Case{600, 300, 2, 30}, Case{600, 300, 4, 30}, Case{320, 480, 2, 0}}) {
        setType(4, c.minor);
        TDGAttrValue look = pair16(c.tilt, 0), depth = pair16(30, 0);
        SetGraphAttrSI(graph, 0, 192, &look);
        SetGraphAttrSI(graph, 0, 211, &depth);
        drawToBitmap(c.width, c.height);
        const double squash = std::cos(2 * c.tilt * std::numbers::pi / 180), below = c.tilt ? 0.15 : 0;
        struct Pie
        {
            double x, y, r;
        };
        std::vector<Pie> pies;
        for (int16_t pie = 0; pie < 4; ++pie) {
            const RECT right = riser(0, pie), left = riser(1, pie);
            const double a = (right.left + right.right) / 2.0, b = (left.left + left.right) / 2.0;
            pies.push_back({(a + b) / 2, (right.top + right.bottom) / 2.0, a - b});
        }
        const std::string shown = std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                                  std::to_string(c.minor) + " tilted " + std::to_string(c.tilt);
        for (size_t i = 0; i < pies.size(); ++i) {
            const Pie& pie = pies[i];
            EXPECT_GE(pie.x - pie.r, 0) << shown;
            EXPECT_LE(pie.x + pie.r, c.width) << shown;
            EXPECT_GE(pie.y - pie.r * squash, 0) << shown;
            EXPECT_LE(pie.y + pie.r * (squash + below), c.height) << shown;
            for (size_t j = i + 1; j < pies.size(); ++j) {
                const Pie& other = pies[j];
                const bool apart = std::abs(pie.x - other.x) >= pie.r + other.r - 1 ||
                                   std::abs(pie.y - other.y) >= (pie.r + other.r) * (squash + below) - 1;
                EXPECT_TRUE(apart) << shown << ": pies " << i << " and " << j;
            }
            // Its name, centred over it, its foot within a line of the pie's top.
            const RECT name = item(chart::kPieGroupLabelsText, -3, int16_t(i));
            const double top = pie.y - pie.r * squash, line = name.bottom - name.top;
            EXPECT_NEAR((name.left + name.right) / 2.0, pie.x, 1.5) << shown << ": pie " << i;
            EXPECT_LE(name.bottom, top + 1) << shown << ": pie " << i;
            EXPECT_GE(name.bottom, top - line) << shown << ": pie " << i;
        }
        // Each fills its room across or up and down: the room of a pie in a row of n is the n-th of the width left of
        // the legend, in a column of m it is the m-th of the chart's height.
        const auto inRow = std::ranges::count_if(pies, [&](const Pie& pie) { return std::abs(pie.y - pies[0].y) < 1; });
        const double across = item(chart::kLegendArea, -3, -3).left / double(inRow),
                     upAndDown = c.height / std::ceil(4.0 / double(inRow));
        for (const Pie& pie : pies)
            EXPECT_TRUE(2 * pie.r >= 0.7 * across || 2 * pie.r * (squash + below) >= 0.6 * upAndDown)
                << shown << ": a radius of " << pie.r << " in " << across << " by " << upAndDown;
        if (c.height > c.width)
            // In rows, larger than a row of four could be.
            EXPECT_GT(pies[0].r, c.width / 8.0) << shown;
    }
}

// Upright bars with a 3D look show a side to their right in their colour darkened, where flat bars leave the plot's
// own light ground.
TEST_F(ChartLibraryTest, BarsWithA3DLookShowTheirSide)
{
    fill({{40, 80}}, {"Sales"}, {"North", "South"});
    setType(2, 8);
    const uint32_t colour = chart::seriesColour(*(chart::Graph*)graph, 0, 0);
    const auto sideOf = [&](bool threeD) {
        TDGAttrValue look = pair16(threeD ? 1 : 0, 0);
        SetGraphAttrSI(graph, 0, 21, &look);
        const std::vector<uint32_t> pixels = drawToBitmap(480, 320);
        const RECT bar = riser(0, 1);
        return colourAt(pixels, 480, bar.right + 2, (bar.top + bar.bottom) / 2.0);
    };
    const auto isSide = [&](uint32_t pixel) { return isShadeOf(pixel, colour, 0.65); };
    const uint32_t flat = sideOf(false);
    EXPECT_FALSE(isSide(flat)) << std::hex << flat;
    const uint32_t side = sideOf(true);
    EXPECT_TRUE(isSide(side)) << std::hex << side << " for " << colour;
}

// A pie with a 3D look (attribute 192 above 0) is seen tilted: its slices' middles stand on an ellipse half as high
// as it is wide, and below its top its front shows a side in the front slice's colour darkened, 0.15 of the radius
// deep (attribute 211 at 30); a flat pie's slices stand on a circle and nothing lies below it.
TEST_F(ChartLibraryTest, APieWithA3DLookIsTiltedAndShowsItsSide)
{
    // A pie of the group, its slices the series.
    fill({{25}, {25}, {25}, {25}}, {"North", "East", "South", "West"}, {"Sales"});
    setType(4, 0);
    const auto middle = [&](int16_t slice) {
        const RECT r = riser(slice, 0);
        return std::pair{(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
    };
    for (const int16_t tilt : {int16_t(0), int16_t(30)}) {
        TDGAttrValue look = pair16(tilt, 0), depth = pair16(30, 0);
        SetGraphAttrSI(graph, 0, 192, &look);
        SetGraphAttrSI(graph, 0, 211, &depth);
        const std::vector<uint32_t> pixels = drawToBitmap(480, 360);
        // The first slice runs from twelve o'clock to three, the second on to six, the fourth from nine to twelve:
        // their middles stand at half the radius, at 45, 135 and 315 degrees.
        const auto [x0, y0] = middle(0);
        const auto [x1, y1] = middle(1);
        const auto [x3, y3] = middle(3);
        const double cx = (x0 + x3) / 2, cy = (y0 + y1) / 2, radius = (x0 - x3) / std::sqrt(0.5);
        EXPECT_NEAR((y1 - y0) / (x0 - x3), tilt ? 0.5 : 1.0, 0.08) << tilt;
        EXPECT_NEAR(y3, y0, 1) << tilt;
        // Just below the lowest point of the top, right of the middle: the second slice's side, or the ground.
        const double bottom = cy + radius * (y1 - y0) / (x0 - x3);
        const uint32_t below = colourAt(pixels, 480, cx + 4, bottom + 3);
        const uint32_t colour = chart::seriesColour(*(chart::Graph*)graph, 1, 1);
        EXPECT_EQ(isShadeOf(below, colour, 0.65), tilt != 0) << tilt << " " << std::hex << below;
    }
}

// A tilted pie's side and a ring's hole are drawn where they stand, whatever text was drawn before them (the legend's,
// drawn first, leaves the drawing where its last entry ends): between the pie's right edge and the legend lies
// nothing of the slices' colours or of their sides'.
TEST_F(ChartLibraryTest, ATiltedPiesSideAndARingsHoleStayWithinThePie)
{
    fill({{25}, {25}, {25}, {25}}, {"North", "East", "South", "West"}, {"Sales"});
    for (const int16_t minor : {int16_t(0), int16_t(1)}) {
        setType(4, minor);
        TDGAttrValue look = pair16(30, 0), depth = pair16(30, 0);
        SetGraphAttrSI(graph, 0, 192, &look);
        SetGraphAttrSI(graph, 0, 211, &depth);
        const std::vector<uint32_t> pixels = drawToBitmap(480, 360);
        // The first slice's middle stands at 45 degrees, the fourth's at 315, each half a radius out.
        const RECT first = riser(0, 0), fourth = riser(3, 0);
        const double right = (first.left + first.right) / 2.0, left = (fourth.left + fourth.right) / 2.0;
        const double cx = (left + right) / 2, radius = (right - left) / std::sqrt(0.5);
        const double cy = (first.top + first.bottom) / 2.0 + radius / 2 * std::sqrt(0.5) * 0.5;
        const LONG legend = item(chart::kLegendArea, -3, -3).left;
        ASSERT_GT(legend, cx + radius + 8) << minor;
        int stray = 0;
        for (int y = int(cy - radius * 0.5); y <= int(cy + radius * 0.65) + 1; ++y)
            for (int x = int(cx + radius) + 3; x < legend - 1; ++x)
                for (int16_t slice = 0; slice < 4; ++slice) {
                    const uint32_t colour = chart::seriesColour(*(chart::Graph*)graph, slice, slice);
                    const uint32_t pixel = colourAt(pixels, 480, x, y);
                    stray += (pixel & 0xffffff) == (colour & 0xffffff) || isShadeOf(pixel, colour, 0.65);
                }
        EXPECT_EQ(stray, 0) << "pixels of the pie's colours right of it, for minor " << minor;
    }
}

// How much of the colour a pixel keeps, when it is the colour darkened alike in each channel (within 2 of a level):
// from 0 to 1, else none.
std::optional<double> shadeIn(uint32_t pixel, uint32_t colour)
{
    const double shade = double(pixel & 0xFF) / double(std::max(1u, colour & 0xFF));
    if (shade > 1.02 || !isShadeOf(pixel, colour, shade))
        return std::nullopt;
    return shade;
}

// The risers of a 3D chart take the shape that its minor type names: pyramids (5) run from a full square foot up to
// a point, octagons (4) stand on an octagon (0.83 of the square) and so cover less than boxes (0), cut corners (2)
// are boxes whose top front edge is cut away, the cut facing up and forward and so shaded between the top and the
// front.
TEST_F(ChartLibraryTest, ThreeDRisersTakeTheShapeOfTheirType)
{
    fill({{100}}, {"North"}, {"A"});
    const uint32_t colour = chart::seriesColour(*(chart::Graph*)graph, 0, -3);
    constexpr int width = 400, height = 400;
    struct Drawn
    {
        std::vector<std::vector<double>> rows; // the shades of the riser's pixels, row by row down its bounds
        size_t pixels = 0;
    };
    const auto drawn = [&](int16_t minor) {
        setType(0, minor);
        const std::vector<uint32_t> pixels = drawToBitmap(width, height);
        const RECT bounds = riser(0, 0);
        Drawn d;
        for (int y = bounds.top; y < bounds.bottom; ++y) {
            d.rows.emplace_back();
            for (int x = bounds.left; x < bounds.right; ++x)
                if (const auto shade = shadeIn(colourAt(pixels, width, x, y), colour); shade && *shade > 0.5)
                    d.rows.back().push_back(*shade);
            d.pixels += d.rows.back().size();
        }
        return d;
    };
    const auto widthAt = [](const Drawn& d, double down) { return d.rows[size_t(down * (d.rows.size() - 1))].size(); };
    const Drawn box = drawn(0), pyramid = drawn(5), octagon = drawn(4), cut = drawn(2);
    ASSERT_GT(box.pixels, 1000u);
    EXPECT_GT(double(widthAt(box, 0.1)), 0.5 * widthAt(box, 0.9));
    EXPECT_LT(double(widthAt(pyramid, 0.1)), 0.35 * widthAt(pyramid, 0.9));
    EXPECT_GT(double(octagon.pixels), 0.75 * box.pixels);
    EXPECT_LT(double(octagon.pixels), 0.97 * box.pixels);
    // Between the top's shade (0.85) and the front's (1): the cut's, which a box lacks.
    const auto cutShaded = [](const Drawn& d) {
        size_t n = 0;
        for (const auto& row : d.rows)
            n += size_t(std::count_if(row.begin(), row.end(), [](double s) { return s > 0.865 && s < 0.94; }));
        return n;
    };
    // A box has such shades only where its faces' edges are smoothed.
    EXPECT_GT(cutShaded(cut), 4 * cutShaded(box) + 100);
}

// A 3D surface shows its heights in bands at the value axis' steps, each band in a colour of its own, even within
// one cell; with sides (minor 14) it stands on walls down to the floor along its front; as a honeycomb (minor 13)
// its cells are outlined dark.
TEST_F(ChartLibraryTest, ThreeDSurfacesShowTheirHeightsInBands)
{
    fill({{0, 100}, {100, 0}}, {"North", "South"}, {"A", "B"});
    constexpr int width = 480, height = 360;
    const chart::Graph& g = *(chart::Graph*)graph;
    const auto count = [&](int16_t minor, const std::function<bool(uint32_t)>& wanted) {
        setType(0, minor);
        const std::vector<uint32_t> pixels = drawToBitmap(width, height);
        size_t n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += wanted(colourAt(pixels, width, x, y));
        return n;
    };
    // The scale runs from 0 to 100 in five steps: the one cell climbs through every band.
    for (int16_t band = 0; band < 5; ++band)
        EXPECT_GT(count(15, [&](uint32_t p) { return p == chart::seriesColour(g, band, band); }), 20u) << band;
    const auto darkened = [&](uint32_t p) {
        for (int16_t band = 0; band < 5; ++band)
            if (isShadeOf(p, chart::seriesColour(g, band, band), 0.65))
                return true;
        return false;
    };
    EXPECT_LT(count(15, darkened), 20u);
    EXPECT_GT(count(14, darkened), 200u);
    // The honeycomb is the plain surface with lines over it: pixels that it draws much darker.
    setType(0, 15);
    const std::vector<uint32_t> plain = drawToBitmap(width, height);
    setType(0, 13);
    const std::vector<uint32_t> honeycomb = drawToBitmap(width, height);
    const auto lightness = [](uint32_t p) { return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF); };
    size_t darker = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        darker += lightness(honeycomb[i]) + 120 < lightness(plain[i]);
    EXPECT_GT(darker, 100u);
}

// Stacked areas with a 3D look show the top series' top running back above its line, in its colour lightly
// darkened; flat areas leave the plot's ground there.
TEST_F(ChartLibraryTest, AreasWithA3DLookShowTheirTop)
{
    fill({{40, 40, 40}, {30, 30, 30}}, {"East", "West"}, {"2022", "2023", "2024"});
    setType(1, 4);
    const uint32_t colour = chart::seriesColour(*(chart::Graph*)graph, 1, 1);
    const auto aboveTop = [&](bool threeD) {
        TDGAttrValue look = pair16(threeD ? 1 : 0, 0);
        SetGraphAttrSI(graph, 0, 21, &look);
        const std::vector<uint32_t> pixels = drawToBitmap(480, 320);
        // The middle group's point of the top series, and just above it.
        const RECT point = riser(1, 1);
        return colourAt(pixels, 480, (point.left + point.right) / 2.0 + 2, (point.top + point.bottom) / 2.0 - 3);
    };
    const auto isTop = [&](uint32_t pixel) { return isShadeOf(pixel, colour, 0.85); };
    const uint32_t flat = aboveTop(false);
    EXPECT_FALSE(isTop(flat)) << std::hex << flat;
    const uint32_t top = aboveTop(true);
    EXPECT_TRUE(isTop(top)) << std::hex << top << " for " << colour;
}

// A stacked radar draws each series out from the one before it: on each spoke B's 2 stands on A's 1.
TEST_F(ChartLibraryTest, AStackedRadarDrawsEachSeriesOnTheOnesBefore)
{
    fill({{1, 1, 1, 1}, {2, 2, 2, 2}}, {"A", "B"}, {"N", "E", "S", "W"});
    // The top and bottom spokes' points are the same value's distance above and below the centre.
    const auto reach = [&](int16_t series) { return (riser(series, 2).top - riser(series, 0).top) / 2.0; };
    setType(5, 12);
    drawToBitmap(480, 360);
    EXPECT_NEAR(reach(1) / reach(0), 2.0, 0.05);
    setType(5, 13);
    drawToBitmap(480, 360);
    EXPECT_NEAR(reach(1) / reach(0), 3.0, 0.05);
}

TEST_F(ChartLibraryTest, AFunnelsBandsRunFromTheLargestDownInTheirGroupsColours)
{
    fill({{30, 120, 60, 0}}, {"Leads"}, {"Met", "Called", "Offered", "Lost"});
    setType(5, 32);
    swapSeriesAndGroups(graph);
    const std::vector<uint32_t> pixels = drawToBitmap(500, 360);
    const RECT called = riser(1, 0), offered = riser(2, 0), met = riser(0, 0);
    EXPECT_LT(called.top, offered.top);
    EXPECT_LT(offered.top, met.top);
    EXPECT_NEAR(offered.right - offered.left, (called.right - called.left) / 2.0, 1.5) << "60 is half of 120";
    EXPECT_NEAR(met.right - met.left, (called.right - called.left) / 4.0, 1.5);
    EXPECT_NEAR((met.left + met.right) / 2.0, (called.left + called.right) / 2.0, 1) << "centred on one line";
    for (int16_t g : {0, 1, 2}) {
        const RECT r = riser(g, 0);
        EXPECT_EQ(colourAt(pixels, 500, (r.left + r.right) / 2.0, r.top + 3),
                  chart::seriesColour(*(chart::Graph*)graph, g, g))
            << g;
    }
    EXPECT_EQ(GetDetNode(env, graph, chart::kRiser, 3, 0, 0), nullptr) << "no band for nought";
    const std::string text = pdfText();
    for (const char* shown : {"Called", "Offered", "Met", "Lost"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

} // namespace

namespace {

// Names of real data's length, several of two words.
const std::vector<const char*> kCountries = {
    "Argentina",    "Australia", "Brazil",  "Canada",         "China",
    "Egypt",        "France",    "Germany", "India",          "Italy",
    "Japan",        "Mexico",    "Nigeria", "Norway",         "Russian Federation",
    "South Africa", "Spain",     "Sweden",  "United Kingdom", "United States",
    "Chile",        "Portugal",  "Greece",  "Finland"};

// The first `count` of the names, numbered where there are not enough.
std::vector<std::string> categoryNames(size_t count)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(i < kCountries.size() ? std::string(kCountries[i]) : "Site" + std::to_string(i + 1));
    return names;
}

// A value for each of `count` categories, from 100 up to 400 and unevenly so.
std::vector<double> unevenValues(size_t count)
{
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(double(100 + (i * 37) % 300));
    return values;
}

std::vector<const char*> pointers(const std::vector<std::string>& names)
{
    std::vector<const char*> result;
    for (const std::string& name : names)
        result.push_back(name.c_str());
    return result;
}

// The words of a name, apart by spaces.
std::vector<std::string> wordsOf(const std::string& name)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < name.size();) {
        const size_t end = std::min(name.find(' ', at), name.size());
        words.push_back(name.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Two words whose boxes cover each other by more than the slack that poppler's boxes of neighbouring lines leave.
std::vector<std::string> overlaps(const Page& words)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            const Word &a = words[i], &b = words[j];
            const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            const double slack =
                0.2 * std::min({a.bottom - a.top, b.bottom - b.top, a.right - a.left, b.right - b.left});
            if (across > slack && down > slack)
                found.push_back(a.text + " / " + b.text);
        }
    return found;
}

// The words of the names that the page lacks, each as often as the names hold it.
std::vector<std::string> missing(const Page& words, const std::vector<std::string>& names)
{
    std::map<std::string, int> wanted;
    for (const std::string& name : names)
        for (const std::string& word : wordsOf(name))
            ++wanted[word];
    for (const Word& word : words)
        if (auto it = wanted.find(word.text); it != wanted.end())
            --it->second;
    std::vector<std::string> lacking;
    for (const auto& [word, count] : wanted)
        if (count > 0)
            lacking.push_back(word);
    return lacking;
}

std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += item + "; ";
    return text;
}

} // namespace

// However many series or categories a chart draws, each takes a colour of its own, the first seventeen the library's
// palette; a colour that the graph gives an item stays.
TEST_F(ChartLibraryTest, EverySeriesAndCategoryTakesAColourOfItsOwn)
{
    constexpr int16_t many = 40;
    const auto distinct = [](std::vector<uint32_t> colours) {
        std::ranges::sort(colours);
        return std::ranges::adjacent_find(colours) == colours.end();
    };
    // The colour in the middle of each of the many items, drawn into a bitmap of the size.
    const auto drawnColours = [&](int width, int height, const std::function<RECT(int16_t)>& itemOf) {
        const std::vector<uint32_t> pixels = drawToBitmap(width, height);
        std::vector<uint32_t> colours;
        for (int16_t i = 0; i < many; ++i) {
            const RECT r = itemOf(i);
            colours.push_back(colourAt(pixels, width, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0));
        }
        return colours;
    };
    const std::vector<std::string> names = categoryNames(many);
    fill({std::vector<double>(many, 10.0)}, {"Sales"}, pointers(names));
    // An item's own colour, as the server writes one: three 16-bit channels, and the flag that it counts.
    const uint32_t own = 0x123456;
    TDGAttrValue channels = pair16(int16_t((own & 0xFF) << 8), int16_t(((own >> 8) & 0xFF) << 8));
    channels.s[2] = int16_t(((own >> 16) & 0xFF) << 8);
    ASSERT_EQ(SetGraphAttr(graph, 1, 564, chart::kRiser, 30, 30, &channels), 0);
    TDGAttrValue counts = pair16(1, 0);
    ASSERT_EQ(SetGraphAttr(graph, 1, 587, chart::kRiser, 30, 30, &counts), 0);

    // A bar a category, the categories taking the colours.
    setType(2, 8);
    TDGAttrValue byGroups = pair16(2, 0);
    SetGraphAttrSI(graph, 0, chart::kSeriesLayoutAttribute, &byGroups);
    const std::vector<uint32_t> bars = drawnColours(1600, 400, [&](int16_t g) { return riser(0, g); });
    for (int16_t g = 0; g < 17; ++g)
        EXPECT_EQ(bars[size_t(g)], chart::defaultSeriesColour(g)) << g;
    EXPECT_TRUE(distinct(bars));
    EXPECT_EQ(bars[30], own);

    // A slice a category.
    setType(4, 0);
    swapSeriesAndGroups(graph);
    const std::vector<uint32_t> slices = drawnColours(800, 800, [&](int16_t g) { return riser(g, 0); });
    EXPECT_TRUE(distinct(slices));
    EXPECT_EQ(slices, bars) << "a category takes the same colour in either";

    // A bar a series in one group.
    FreeGraphPtr(graph);
    graph = AllocGraphPtr();
    std::vector<std::vector<double>> values(size_t(many), std::vector<double>{10.0});
    fill(values, pointers(names), {"All"});
    setType(2, 8);
    EXPECT_TRUE(distinct(drawnColours(2400, 400, [&](int16_t s) { return riser(s, 0); })));
}

// The names of a category axis are drawn side by side where they fit, on two staggered lines where that is enough,
// else turned to read upwards; only where even turned ones would run into each other is any left out. None covers
// another, or the plot, or leaves the chart.
TEST_F(ChartLibraryTest, CrowdedCategoryNamesAreStaggeredOrTurnedBeforeAnyIsLeftOut)
{
    const struct
    {
        size_t categories;
        int width;
        bool all;
        // A stock chart's high and low in place of bars.
        bool stock = false;
    } cases[] = {{4, 500, true},   {9, 500, true},    {24, 500, true},
                 {24, 300, false}, {200, 400, false}, {24, 500, true, true}};
    for (const auto& each : cases) {
        FreeGraphPtr(graph);
        graph = AllocGraphPtr();
        const std::vector<std::string> names = categoryNames(each.categories);
        const std::vector<double> values = unevenValues(each.categories);
        if (each.stock) {
            std::vector<double> lows;
            for (const double value : values)
                lows.push_back(value / 2);
            fill({values, lows}, {"High", "Low"}, pointers(names));
            setType(5, 5);
        } else {
            fill({values}, {"Sales"}, pointers(names));
            setType(2, 8);
        }
        std::vector<TDGDetNode> nodes;
        const Page words = pdfWords(each.width, 360, &nodes);
        const std::string context =
            std::to_string(each.categories) + " at " + std::to_string(each.width) + (each.stock ? " stock" : "");
        EXPECT_EQ(listed(overlaps(words)), "") << context;
        if (each.all)
            EXPECT_EQ(listed(missing(words, names)), "") << context;
        else
            EXPECT_EQ(listed(missing(words, {names[0]})), "") << context;
        // The plot's bottom: its frame's, or a stock chart's lowest low.
        double plotBottom = 0;
        for (const TDGDetNode& n : nodes)
            if (n.address.objectId == chart::kPlotArea || n.address.objectId == chart::kRiser)
                plotBottom = std::max(plotBottom, double(n.bounds.bottom));
        std::set<std::string> categoryWords;
        for (const std::string& name : names)
            for (const std::string& word : wordsOf(name))
                categoryWords.insert(word);
        for (const Word& word : words) {
            EXPECT_TRUE(word.left >= 0 && word.right <= each.width && word.top >= 0 && word.bottom <= 360)
                << word.text << " " << context;
            if (categoryWords.contains(word.text))
                EXPECT_GE(word.top, plotBottom - 1) << word.text << " " << context;
        }
    }
}

// A radar's spoke names stand beyond the spokes' ends; where they would run into each other they are set smaller,
// then every other one a ring farther out, before any is left out. None covers another or leaves the chart.
TEST_F(ChartLibraryTest, CrowdedSpokeNamesAreSetSmallerOrOnTwoRingsBeforeAnyIsLeftOut)
{
    const struct
    {
        size_t spokes;
        int width, height;
    } cases[] = {{8, 500, 360}, {24, 500, 360}, {40, 500, 360}};
    for (const auto& each : cases) {
        FreeGraphPtr(graph);
        graph = AllocGraphPtr();
        const std::vector<std::string> names = categoryNames(each.spokes);
        const std::vector<double> values = unevenValues(each.spokes);
        fill({values}, {"Sales"}, pointers(names));
        setType(5, 12);
        const Page words = pdfWords(each.width, each.height);
        const std::string context = std::to_string(each.spokes) + " spokes";
        EXPECT_EQ(listed(overlaps(words)), "") << context;
        EXPECT_EQ(listed(missing(words, names)), "") << context;
        for (const Word& word : words)
            EXPECT_TRUE(word.left >= 0 && word.right <= each.width && word.top >= 0 && word.bottom <= each.height)
                << word.text << " " << context;
    }
}

// A 3D chart's group names below its floor's rising front edge and its series' names beside the floor's near side are
// moved a line down, or a column out, where they would run into each other, before any is left out. None covers
// another or leaves the chart.
TEST_F(ChartLibraryTest, CrowdedNamesAlongAThreeDFloorAreMovedApartBeforeAnyIsLeftOut)
{
    const struct
    {
        size_t groups, series;
    } cases[] = {{4, 2}, {16, 3}, {24, 3}, {6, 16}};
    for (const auto& each : cases) {
        FreeGraphPtr(graph);
        graph = AllocGraphPtr();
        const std::vector<std::string> groups = categoryNames(each.groups);
        std::vector<std::string> series;
        for (size_t s = 0; s < each.series; ++s)
            series.push_back("Line" + std::to_string(s + 1));
        std::vector<std::vector<double>> values;
        for (size_t s = 0; s < each.series; ++s) {
            values.emplace_back();
            for (size_t i = 0; i < each.groups; ++i)
                values.back().push_back(double(100 + (i * 37 + s * 11) % 300));
        }
        fill(values, pointers(series), pointers(groups));
        setType(0, 0);
        // No legend, which would name the series too.
        TDGAttrValue hidden = pair16(0, 0);
        SetGraphAttrSI(graph, 0, 116, &hidden);
        const Page words = pdfWords(500, 360);
        const std::string context = std::to_string(each.groups) + " by " + std::to_string(each.series);
        EXPECT_EQ(listed(overlaps(words)), "") << context;
        std::vector<std::string> names = groups;
        names.insert(names.end(), series.begin(), series.end());
        EXPECT_EQ(listed(missing(words, names)), "") << context;
        for (const Word& word : words)
            EXPECT_TRUE(word.left >= 0 && word.right <= 500 && word.top >= 0 && word.bottom <= 360)
                << word.text << " " << context;
    }
}

// A pie of a few large slices and many small ones: each label stands clear of the others and within the chart, all
// of them shown where both sides of the pie hold them, else those of the largest slices.
TEST_F(ChartLibraryTest, APiesLabelsNeverCoverEachOther)
{
    const struct
    {
        size_t slices;
        int width, height;
        bool all = true;
    } cases[] = {{24, 500, 360}, {24, 400, 260}, {12, 500, 360}, {40, 400, 260}, {90, 400, 260, false}};
    for (const auto& each : cases) {
        FreeGraphPtr(graph);
        graph = AllocGraphPtr();
        const std::vector<std::string> names = categoryNames(each.slices);
        std::vector<double> values{4000, 2500, 1500};
        for (size_t i = values.size(); i < each.slices; ++i)
            values.push_back(double(10 + (i * 7) % 40));
        fill({values}, {"Sales"}, pointers(names));
        setType(4, 0);
        swapSeriesAndGroups(graph);
        // Each slice named, with its share.
        TDGAttrValue labels = pair16(-11, 35);
        SetGraphAttr(graph, 1, 205, 338, -3, -3, &labels);
        TDGAttrValue hidden = pair16(0, 0);
        SetGraphAttrSI(graph, 0, 116, &hidden);
        const Page words = pdfWords(each.width, each.height);
        const std::string context =
            std::to_string(each.slices) + " in " + std::to_string(each.width) + " by " + std::to_string(each.height);
        EXPECT_EQ(listed(overlaps(words)), "") << context;
        EXPECT_EQ(listed(missing(words, each.all ? names : std::vector(names.begin(), names.begin() + 3))), "")
            << context << textOf(words);
        for (const Word& word : words)
            EXPECT_TRUE(word.left >= 0 && word.right <= each.width && word.top >= 0 && word.bottom <= each.height)
                << word.text << " " << context;
    }
}

// A pie of two large slices and many small ones beside each other and between them: a label that stays beside its slice
// stands clear of the leader lines that join the moved labels to their slices, which run from each slice's edge out to
// its label's near end.
TEST_F(ChartLibraryTest, NoLeaderLineCrossesAPiesLabel)
{
    const std::vector<std::string> names = categoryNames(30);
    // Two large slices, the third and the last but two, with small ones before, between and after them.
    constexpr size_t first = 2, second = 27;
    std::vector<double> values;
    for (size_t i = 0; i < names.size(); ++i)
        values.push_back(i == first ? 5000 : i == second ? 3000 : double(10 + i));
    // Shares alone beside a legend, and names with their shares without one.
    const struct
    {
        int16_t parts;
        bool legend;
        int width, height;
    } cases[] = {{33, true, 432, 360}, {35, false, 500, 400}};
    for (const auto& each : cases) {
        FreeGraphPtr(graph);
        graph = AllocGraphPtr();
        fill({values}, {"Sales"}, pointers(names));
        setType(4, 0);
        swapSeriesAndGroups(graph);
        TDGAttrValue shares = pair16(-11, each.parts);
        SetGraphAttr(graph, 1, 205, 338, -3, -3, &shares);
        TDGAttrValue legend = pair16(each.legend ? 1 : 0, 0);
        SetGraphAttrSI(graph, 0, 116, &legend);
        std::vector<TDGDetNode> nodes;
        pdfWords(each.width, each.height, &nodes);
        struct Point
        {
            double x, y;
        };
        const auto middleOf = [](const RECT& r) { return Point{(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0}; };
        std::map<int, Point> slices;
        std::map<int, RECT> labels;
        // The groups stand as the series: each slice's address names it as a series.
        for (const TDGDetNode& node : nodes) {
            if (node.address.objectId == chart::kRiser)
                slices[node.address.series] = middleOf(node.bounds);
            else if (node.address.objectId == chart::kDataLabel)
                labels[node.address.series] = node.bounds;
        }
        ASSERT_EQ(slices.size(), names.size());
        ASSERT_EQ(labels.size(), names.size());
        // The slices' middles stand on a circle half a radius about the centre: the circle through three of them.
        const Point a = slices[0], b = slices[first], c = slices[second];
        const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const auto square = [](const Point& p) { return p.x * p.x + p.y * p.y; };
        const Point centre{(square(a) * (b.y - c.y) + square(b) * (c.y - a.y) + square(c) * (a.y - b.y)) / d,
                           (square(a) * (c.x - b.x) + square(b) * (a.x - c.x) + square(c) * (b.x - a.x)) / d};
        std::vector<std::string> crossed;
        for (const auto& [group, label] : labels) {
            const Point middle = slices[group];
            const Point edge{centre.x + 2 * (middle.x - centre.x), centre.y + 2 * (middle.y - centre.y)};
            const bool onTheLeft = (label.left + label.right) / 2.0 < centre.x;
            const Point end{onTheLeft ? label.right + 1.0 : label.left - 1.0, (label.top + label.bottom) / 2.0};
            // A label beside its slice has no line.
            if (std::hypot(end.x - edge.x, end.y - edge.y) < 12)
                continue;
            for (const auto& [other, box] : labels) {
                if (other == group)
                    continue;
                for (double t = 0; t <= 1; t += 1.0 / 400) {
                    const double x = edge.x + (end.x - edge.x) * t, y = edge.y + (end.y - edge.y) * t;
                    if (x > box.left + 1 && x < box.right - 1 && y > box.top + 1 && y < box.bottom - 1) {
                        crossed.push_back(names[size_t(group)] + "'s line over " + names[size_t(other)]);
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(listed(crossed), "") << "labels " << each.parts;
    }
}
