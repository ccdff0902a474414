#include "framework/Bstr.h"
#include "charts/ChartInterfaceObject.h"
#include "model/chart/ChartItemProperties.h"
#include "charts/ChartLibrary.h"
#include "model/chart/RDChartStyle.h"
#include "tests/harness/DrawnPixels.h"
#include "tests/model/chart/ChartFixture.h"
#include "tests/model/chart/DrawnChartFixture.h"

#include <array>
#include <cwchar>
#include <optional>

namespace zentyr::test {
namespace {

constexpr short riser = 8, title = 5, legend = 9, groupLabel = 272;

/// A design-time bar chart of four regions by three years, reached as a host reaches it: through the chart
/// interface's slots, with the chart object as the data provider.
class ChartInterfaceObjectTest : public ChartFixture
{
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        chart = &placeChart(reportHeader, makeDefinition(&placeCrossTab(), 2, true));
        // The build's chart library in place of the fake one, for the graph that the slots work on.
        ChartGraphs::install(nullptr);
        charts = DSChartInterface::instance();
        ASSERT_NE(charts, nullptr);
        graph = charts->allocateGraph();
        ASSERT_NE(graph, nullptr);
        charts->chooseTemplate(graph, ChartKind::bar, 0, false);
        object = new ChartInterfaceObject(*charts, {});
        ASSERT_EQ(object->SetGraph(graph), S_OK);
        chart->getChartStyle()->look().title(ChartTitle::title) = L"Sales by region";
        ASSERT_EQ(object->SetDataProvider(chart->getDataSource()), S_OK);
        ASSERT_EQ(object->RefreshData(), S_OK);
        dc = CreateCompatibleDC(nullptr);
        ASSERT_EQ(object->DryRun(dc, &rect), S_OK);
        // An independent layout of the same graph, for where the items lie.
        layout.emplace();
        ASSERT_TRUE(layout->dryRun(graph, dc, rect));
    }

    void TearDown() override
    {
        if (object)
            object->Destroy();
        if (dc)
            DeleteDC(dc);
        if (charts) {
            charts->setDataProvider(nullptr);
            charts->freeGraph(graph);
        }
        ChartFixture::TearDown();
    }

    RECT boundsOf(TDGItemAddress item) const { return laidOutBounds(*layout, graph, item); }

    POINT centreOf(TDGItemAddress item) const
    {
        const RECT bounds = boundsOf(item);
        return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }

    TDGItemAddress hitAt(POINT at) const
    {
        TDGItemAddress item{0, 0, 0};
        EXPECT_EQ(object->HitTest(at.x, at.y, &item.objectId, &item.series, &item.group), S_OK);
        return item;
    }

    DSChartInterface* charts = nullptr;
    RDChartObject* chart = nullptr;
    ChartGraph graph = nullptr;
    ChartInterfaceObject* object = nullptr;
    std::optional<ChartHitTesting> layout;
    HDC dc = nullptr;
    const RECT rect{10, 10, 410, 310};
};

// Each riser is found under its centre and has the tip of its sample value, (region + 1 + year) * 100: the sample's
// regions, its grid's rows, are the series, its years the groups. Legend entries and group labels name their region
// and year.
TEST_F(ChartInterfaceObjectTest, HitsTipsAndLabelsAreThoseOfTheProvidersValues)
{
    const std::array<const wchar_t*, 3> years = {L"2000", L"2001", L"2002"};
    const std::array<const wchar_t*, 4> regions = {L"BC", L"CA", L"NY", L"WA"};
    for (short series = 0; series < 4; ++series) {
        for (short group = 0; group < 3; ++group) {
            const POINT at = centreOf({riser, series, group});
            EXPECT_TRUE(hitAt(at) == (TDGItemAddress{riser, series, group})) << series << " " << group;
            Bstr tip;
            short found = -1;
            ASSERT_EQ(object->GetToolTip(at.x, at.y, tip.put(), &found), S_OK);
            EXPECT_EQ(found, 1);
            EXPECT_EQ(tip.str(), std::wstring(years[group]) + L": " + regions[series] + L" : " +
                                     std::to_wstring((series + 1 + group) * 100));
        }
    }
    Bstr label;
    POINT at = centreOf({legend, 1, -3});
    ASSERT_EQ(object->GetHitLabel(at.x, at.y, label.put()), S_OK);
    EXPECT_EQ(label.str(), L"CA");
    at = centreOf({groupLabel, -3, 2});
    ASSERT_EQ(object->GetHitLabel(at.x, at.y, label.put()), S_OK);
    EXPECT_EQ(label.str(), L"2002");
    at = centreOf({riser, 0, 0});
    ASSERT_EQ(object->GetHitLabel(at.x, at.y, label.put()), S_OK);
    EXPECT_EQ(label.get(), nullptr);
    long groups = 0;
    ASSERT_EQ(object->GetGroupCount(&groups), S_OK);
    EXPECT_EQ(groups, 3);

    // Off the chart: the chart as a whole, with the tip "Chart".
    EXPECT_TRUE(hitAt({rect.right + 40, rect.bottom + 40}) == (TDGItemAddress{1, -3, -3}));
    Bstr tip;
    short found = -1;
    ASSERT_EQ(object->GetToolTip(rect.right + 40, rect.bottom + 40, tip.put(), &found), S_OK);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(tip.str(), L"Chart");
}

/// A chart's design-time source whose drawn range is a window of its own, as a run-time instance's is: the range
/// that it is given is kept as it is, every other answer but the interface's own is the chart's.
class WindowedSource final : public IDSChartInstance
{
public:
    WindowedSource(IDSChartInstance& chart, std::array<long, 4> range) : m_chart(chart), m_range(range) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDSChartInstance) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE IsInstance(IDSChartInstance* other, long* same) override
    {
        return m_chart.IsInstance(other, same);
    }
    HRESULT STDMETHODCALLTYPE GetTitle(BSTR* subtitle) override
    {
        if (!m_name)
            return m_chart.GetTitle(subtitle);
        *subtitle = SysAllocString(m_name->c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsSingleSeries(long* single) override { return m_chart.IsSingleSeries(single); }
    HRESULT STDMETHODCALLTYPE IsSelectable(long* row, long* column, long* taken) override
    {
        return m_chart.IsSelectable(row, column, taken);
    }
    HRESULT STDMETHODCALLTYPE IsSinglePie(long* single) override { return m_chart.IsSinglePie(single); }
    HRESULT STDMETHODCALLTYPE GetDimensions(long* rows, long* columns) override
    {
        return m_chart.GetDimensions(rows, columns);
    }
    HRESULT STDMETHODCALLTYPE GetValueGrid(IChartValueGrid** grid) override { return m_chart.GetValueGrid(grid); }
    HRESULT STDMETHODCALLTYPE GetChartStyle(IChartStyleInfo** style) override { return m_chart.GetChartStyle(style); }
    HRESULT STDMETHODCALLTYPE GetObjectSize(long* width, long* height) override
    {
        return m_chart.GetObjectSize(width, height);
    }
    HRESULT STDMETHODCALLTYPE IsBarOrLine(long* barOrLine) override { return m_chart.IsBarOrLine(barOrLine); }
    HRESULT STDMETHODCALLTYPE HasViewWindow(long* shown) override { return m_chart.HasViewWindow(shown); }
    HRESULT STDMETHODCALLTYPE HasOwnStyle(long* own) override { return m_chart.HasOwnStyle(own); }
    HRESULT STDMETHODCALLTYPE GetViewWindow(long* firstRow, long* firstColumn, long* lastRow, long* lastColumn) override
    {
        *firstRow = m_range[0], *firstColumn = m_range[1], *lastRow = m_range[2], *lastColumn = m_range[3];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetViewWindow(long firstRow, long firstColumn, long lastRow, long lastColumn) override
    {
        m_range = {firstRow, firstColumn, lastRow, lastColumn};
        return S_OK;
    }

    std::array<long, 4> range() const { return m_range; }
    void setName(std::wstring name) { m_name = std::move(name); }

private:
    IDSChartInstance& m_chart;
    std::array<long, 4> m_range;
    std::optional<std::wstring> m_name;
};

// The slots draw what the chart interface draws of the provider's values in the chart's style; drawn with an offset,
// the provider's groups from further along, its range given back after.
TEST_F(ChartInterfaceObjectTest, DrawingThroughTheSlotsDrawsTheProvidersValues)
{
    constexpr int width = 320, height = 220;
    const RECT drawn{0, 0, width, height};
    const std::vector<std::uint32_t> expected = drawnPixels(width, height, [&](HDC into) {
        EXPECT_TRUE(charts->refreshData(graph, chart->getChartStyle()->look()));
        EXPECT_TRUE(charts->draw(graph, into, drawn, nullptr));
    });
    const std::vector<std::uint32_t> direct = drawnPixels(width, height, [&](HDC into) {
        EXPECT_EQ(object->RefreshData(), S_OK);
        EXPECT_EQ(object->Draw(into, &drawn), S_OK);
    });
    EXPECT_EQ(direct, expected);
    EXPECT_NE(std::ranges::count(direct, 0xFFFFFFu), width * height) << "nothing drawn";

    // The sample's four regions by three years: two years at a time, the first two, then one further along.
    WindowedSource windowed(*chart->getDataSource(), {0, 0, 3, 1});
    ASSERT_EQ(object->SetDataProvider(&windowed), S_OK);
    const std::vector<std::uint32_t> first = drawnPixels(width, height, [&](HDC into) {
        EXPECT_EQ(object->RefreshData(), S_OK);
        EXPECT_EQ(object->Draw(into, &drawn), S_OK);
    });
    const std::vector<std::uint32_t> moved =
        drawnPixels(width, height, [&](HDC into) { EXPECT_EQ(object->DrawWithOffset(into, &drawn, 1), S_OK); });
    EXPECT_EQ(windowed.range(), (std::array<long, 4>{0, 0, 3, 1})) << "the range given back";
    windowed.SetViewWindow(0, 1, 3, 2);
    const std::vector<std::uint32_t> further = drawnPixels(width, height, [&](HDC into) {
        EXPECT_EQ(object->RefreshData(), S_OK);
        EXPECT_EQ(object->Draw(into, &drawn), S_OK);
    });
    EXPECT_NE(first, further);
    EXPECT_EQ(moved, further);
    ASSERT_EQ(object->SetDataProvider(chart->getDataSource()), S_OK);
}

/// A title of the graph, as it draws it.
template <typename Get>
std::string graphText(Get get, ChartGraph graph)
{
    char text[kChartTextCapacity] = {};
    EXPECT_EQ(get(graph, text), 0);
    return text;
}

// A refresh writes the style's titles, each where the graph's family shows it, but for the subtitle, which is the
// provider's name: the style's own for the chart object, its group's for a run-time instance ("For East"). Every
// title's switch is then on, and the legend takes the style's legend font. Reading the style back does not take the
// provider's name for a subtitle that the user typed.
TEST_F(ChartInterfaceObjectTest, ARefreshTitlesTheChartWithTheProvidersNameAsItsSubtitle)
{
    ChartLook& look = chart->getChartStyle()->look();
    look.title(ChartTitle::subtitle) = L"2024";
    look.title(ChartTitle::footnote) = L"Audited";
    look.title(ChartTitle::group) = L"Year";
    look.title(ChartTitle::data) = L"Amount";
    look.title(ChartTitle::series) = L"Regions";
    std::wcscpy(look.fonts[static_cast<std::size_t>(ChartFont::legend)].lfFaceName, L"Liberation Serif");
    constexpr std::int16_t titleSwitches[] = {598, 597, 596, 124, 319, 125, 322, 126, 326};
    const auto setSwitches = [&](std::int16_t value) {
        for (const std::int16_t attribute : titleSwitches) {
            TDGAttrValue each{};
            each.s[0] = value;
            SetGraphAttrSI(graph, 0, attribute, &each);
        }
    };
    const auto switchesOn = [&] {
        return std::ranges::all_of(titleSwitches, [&](std::int16_t attribute) {
            TDGAttrValue each{};
            GetGraphAttrSI(graph, 0, attribute, &each);
            return each.s[0] == 1;
        });
    };
    const auto legendFace = [&] {
        ChartLook read;
        charts->readFonts(graph, read);
        return std::wstring(read.fonts[static_cast<std::size_t>(ChartFont::legend)].lfFaceName);
    };

    setSwitches(0);
    ASSERT_EQ(object->RefreshData(), S_OK);
    EXPECT_EQ(graphText(GetGraphTitle, graph), "Sales by region");
    EXPECT_EQ(graphText(GetGraphSubTitle, graph), "2024") << "the chart object's name is the style's subtitle";
    EXPECT_EQ(graphText(GetGraphFootNote, graph), "Audited");
    EXPECT_EQ(graphText(GetGraphGroupsTitle, graph), "Year");
    EXPECT_EQ(graphText(GetGraphY1AxisTitle, graph), "Amount");
    EXPECT_EQ(graphText(GetGraphY2AxisTitle, graph), "") << "a bar chart without a second value axis";
    EXPECT_TRUE(switchesOn());
    EXPECT_EQ(legendFace(), L"Liberation Serif");

    WindowedSource named(*chart->getDataSource(), {0, 0, 3, 2});
    named.setName(L"For East");
    ASSERT_EQ(object->SetDataProvider(&named), S_OK);
    setSwitches(0);
    ASSERT_EQ(object->RefreshData(), S_OK);
    EXPECT_EQ(graphText(GetGraphTitle, graph), "Sales by region");
    EXPECT_EQ(graphText(GetGraphSubTitle, graph), "For East");
    EXPECT_TRUE(switchesOn());

    // Read back while the provider is set, the provider's name is not the user's subtitle; once no provider names
    // the chart, a subtitle other than the style's is.
    ChartLook read = look;
    charts->setDataProvider(&named);
    charts->readStyle(graph, read);
    EXPECT_EQ(read.title(ChartTitle::subtitle), L"2024");
    EXPECT_TRUE(read.titleByDefault[static_cast<std::size_t>(ChartTitle::subtitle)]);
    charts->setDataProvider(nullptr);
    charts->readStyle(graph, read);
    EXPECT_EQ(read.title(ChartTitle::subtitle), L"For East");
    EXPECT_FALSE(read.titleByDefault[static_cast<std::size_t>(ChartTitle::subtitle)]);

    // A 3D chart shows the data title on both value axes and the series title on its own axis.
    ASSERT_EQ(object->SetDataProvider(&named), S_OK);
    charts->chooseTemplate(graph, ChartKind::threeDRiser, 50, false);
    look.kind = ChartKind::threeDRiser;
    look.subtype = 50;
    ASSERT_EQ(object->RefreshData(), S_OK);
    EXPECT_EQ(graphText(GetGraphY1AxisTitle, graph), "Amount");
    EXPECT_EQ(graphText(GetGraphY2AxisTitle, graph), "Amount");
    EXPECT_EQ(graphText(GetGraphSeriesTitle, graph), "Regions");
    EXPECT_EQ(graphText(GetGraphSubTitle, graph), "For East");
    ASSERT_EQ(object->SetDataProvider(chart->getDataSource()), S_OK);
}

// Selection, the pointer over a handle, a range of values, deleting and the item effects, as a host calls them.
TEST_F(ChartInterfaceObjectTest, TheSelectionSlotsSelectMoveAndDeleteItems)
{
    short found = -1;
    short firstSeries = -1, lastSeries = -1, firstGroup = -1, lastGroup = -1;
    const RECT whole{rect.left - 5, rect.top - 5, rect.right + 5, rect.bottom + 5};
    ASSERT_EQ(object->SelectInRect(&whole, &firstSeries, &lastSeries, &firstGroup, &lastGroup, &found), S_OK);
    EXPECT_EQ(found, 0);
    const RECT bar = boundsOf({riser, 2, 1});
    const RECT around{bar.left - 1, bar.top - 1, bar.right + 1, bar.bottom + 1};
    ASSERT_EQ(object->SelectInRect(&around, &firstSeries, &lastSeries, &firstGroup, &lastGroup, &found), S_OK);
    EXPECT_EQ(found, 1);
    EXPECT_EQ((std::array{firstSeries, lastSeries, firstGroup, lastGroup}), (std::array<short, 4>{2, 2, 1, 1}));

    short objectId = title, series = -3, group = -3;
    ASSERT_EQ(object->SelectOnly(&objectId, &series, &group), S_OK);
    const POINT heading = centreOf({title, -3, -3});
    HCURSOR cursor = nullptr;
    ASSERT_EQ(object->GetCursor(heading.x + 400, heading.y + 300, &cursor), S_OK);
    EXPECT_EQ(cursor, nullptr);
    ASSERT_EQ(object->GetCursor(heading.x, heading.y, &cursor), S_OK);
    EXPECT_NE(cursor, nullptr);
    const RECT before = boundsOf({title, -3, -3});
    ASSERT_EQ(object->GetCursor(before.right, heading.y, &cursor), S_OK);
    EXPECT_EQ(cursor, LoadCursorW(nullptr, IDC_SIZEWE)) << "handle 5";

    // A press on the title that moves 20 pixels moves it.
    short started = 0, moved = 0;
    ASSERT_EQ(object->BeginDrag(heading.x, heading.y, &started), S_OK);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(object->TrackDrag(dc, heading.x + 20, heading.y + 20), S_OK);
    ASSERT_EQ(object->EndDrag(dc, &moved), S_OK);
    EXPECT_EQ(moved, 1);
    ASSERT_EQ(object->ApplyDrag(), S_OK);
    ASSERT_EQ(object->DryRun(dc, &rect), S_OK);
    ASSERT_TRUE(layout->dryRun(graph, dc, rect));
    const RECT after = boundsOf({title, -3, -3});
    // Placed in the graph's own units, which round to the pixel.
    EXPECT_NEAR(after.top, before.top + 20, 1);

    // Deleting gives a graph without the title; the current one keeps it.
    void* without = nullptr;
    ASSERT_EQ(object->DeleteSelection(&without), S_OK);
    ASSERT_NE(without, nullptr);
    EXPECT_NE(without, graph);
    EXPECT_NE(GetDetNode(layout->drawEnvironment(), graph, title, -3, -3, 0), nullptr);
    ASSERT_EQ(object->FreeGraph(without), S_OK);

    // An effect written through the slots is read back through them.
    SAFEARRAY* effects = nullptr;
    ASSERT_EQ(makeItemEffectArray({ChartItemEffect{.type = 1, .details = {3, 1, 100, 0, 0, 2, 1}}}, &effects), S_OK);
    ASSERT_EQ(object->SetItemProperties(riser, 0, -3, effects), S_OK);
    SafeArrayDestroy(effects);
    effects = nullptr;
    ASSERT_EQ(object->GetItemProperties(riser, 0, -3, &effects), S_OK);
    std::vector<ChartItemEffect> read;
    ASSERT_EQ(readItemEffectArray(effects, read), S_OK);
    SafeArrayDestroy(effects);
    EXPECT_EQ(read, (std::vector<ChartItemEffect>{{.type = 1, .details = {1, 1, 100, 0, 0, 2, 1}}}));
}

// The interface's identity and its small answers.
TEST_F(ChartInterfaceObjectTest, TheInterfaceAnswersForItselfAndItsGraphsType)
{
    void* out = nullptr;
    for (const GUID& iid : {IID_IChartInterface, IID_IUnknown}) {
        ASSERT_EQ(object->QueryInterface(iid, &out), S_OK);
        EXPECT_EQ(out, static_cast<IChartInterface*>(object));
        object->Release();
    }
    EXPECT_EQ(object->QueryInterface(IID_IDSChartInstance, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    EXPECT_EQ(object->Release(), 0u);
    long available = 0, reserved = -1;
    ASSERT_EQ(object->IsLibraryAvailable(&available, &reserved), S_OK);
    EXPECT_EQ(std::make_pair(available, reserved), std::make_pair(1L, 0L));

    long flag = -1;
    ASSERT_EQ(object->IsSeriesLayoutType(&flag), S_OK);
    EXPECT_EQ(flag, 1) << "a clustered bar chart";
    charts->chooseTemplate(graph, ChartKind::pie, 30, false);
    ASSERT_EQ(object->IsSeriesLayoutType(&flag), S_OK);
    EXPECT_EQ(flag, 0);

    // A dialog number past the last one shows nothing and confirms nothing.
    void* edited = graph;
    short confirmed = -1;
    ASSERT_EQ(object->RunEditorDialog(9, nullptr, &edited, &confirmed), S_OK);
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(edited, graph);
    EXPECT_EQ(object->SetDataProvider(nullptr), S_OK);
    EXPECT_EQ(charts->getDataProvider(), nullptr);
}

} // namespace
} // namespace zentyr::test
