// A host places a chart of a cross-tab in a section and sets its kind and titles through the chart's automation
// object.

#include "automation/chart/RDChartObjectProxy.h"
#include "automation/proxies/RDSectionProxy.h"
#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/areas/RDSection.h"
#include "charts/ChartLibrary.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "support/com/CSProxy.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/automation/ChartAutomation.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

/// The automation error of "Number of Summary fields is not appropriate for Chart type." (31423 + 512).
constexpr HRESULT summaryCountNotAppropriate = static_cast<HRESULT>(0x80047CBF);

class ChartObjects : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    ComPtr<ISection> section(const wchar_t* name)
    {
        ComPtr<ISections> sections;
        EXPECT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
        ComPtr<ISection> result;
        EXPECT_EQ(sections->get_Item(Variant(name), result.put()), S_OK);
        return result;
    }
    ComPtr<ICrossTabObject> addCrossTab()
    {
        ComPtr<ICrossTabObject> crossTab;
        EXPECT_EQ(section(L"RH")->AddCrossTabObject(100, 50, crossTab.put()), S_OK);
        RDCrossTabObject& model = *getProxiedObject<RDCrossTabObject>(crossTab.get());
        EXPECT_EQ(model.addRow(report.column(L"Orders.Customer")), Status::ok);
        EXPECT_EQ(model.addSummarizedField({.field = &report.column(L"Orders.Amount")}), Status::ok);
        return crossTab;
    }
    ComPtr<IGraphObject> addChart(ICrossTabObject* crossTab)
    {
        const Variant source(static_cast<IDispatch*>(crossTab));
        ComPtr<IGraphObject> chart;
        EXPECT_EQ(section(L"RH")->AddGraphObject(ztCrossTabGraph, 200, 2000, source, chart.put()), S_OK);
        return chart;
    }
    static RDChartObject& model(IGraphObject* chart) { return *getProxiedObject<RDChartObject>(chart); }
};

TEST_F(ChartObjects, AChartOfACrossTabIsABarChartOfItsSummary)
{
    const ComPtr<ICrossTabObject> crossTab = addCrossTab();
    const ComPtr<IGraphObject> chart = addChart(crossTab.get());
    ASSERT_NE(chart, nullptr);
    ZTObjectKind kind{};
    ASSERT_EQ(chart->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, 7);
    ZTGraphDataType dataType{};
    ASSERT_EQ(chart->get_DataType(&dataType), S_OK);
    EXPECT_EQ(dataType, ztCrossTabGraph);
    ZTGraphType type{};
    ASSERT_EQ(chart->get_GraphType(&type), S_OK);
    EXPECT_EQ(type, ztBarSideBySide);
    LONG width = 0;
    LONG top = 0;
    ASSERT_EQ(chart->get_Width(&width), S_OK);
    ASSERT_EQ(chart->get_Top(&top), S_OK);
    EXPECT_EQ(width, 5760);
    EXPECT_EQ(top, 2000);

    const RDChartObject& placed = model(chart.get());
    const auto* grid = static_cast<const RDCrossTabValueGridDefinition*>(placed.getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getGridObject(), getProxiedObject<RDCrossTabObject>(crossTab.get()));
    EXPECT_EQ(grid->getSummary(), grid->getGridObject()->getSummaryField(0));

    // The titles are made from the summary and the group that the chart shows it by.
    const std::wstring summary = grid->getSummary()->getDisplayName();
    const std::wstring customer = report.column(L"Orders.Customer").getDisplayName();
    const ChartLook& look = placed.getChartStyle()->look();
    EXPECT_EQ(look.title(ChartTitle::title), summary + L" / " + customer);
    EXPECT_EQ(look.title(ChartTitle::group), customer);
    EXPECT_EQ(look.title(ChartTitle::data), summary);
    EXPECT_EQ(look.title(ChartTitle::subtitle), L"");
}

TEST_F(ChartObjects, ANewChartsGraphHoldsItsLookBeforeAnythingIsChanged)
{
    const ComPtr<IGraphObject> chart = addChart(addCrossTab().get());
    const RDChartStyle& style = *model(chart.get()).getChartStyle();
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(model(chart.get()).getReportDefinition()));
    ASSERT_NE(charts, nullptr);
    // The template holds no fonts: these are the look's, a title of 14 points in bold.
    ChartLook read;
    charts->readFonts(style.getGraph(), read);
    const LOGFONTW& title = read.font(ChartFont::title);
    EXPECT_NEAR(-title.lfHeight, 14 * 96 / 72.0, 1);
    EXPECT_EQ(title.lfWeight, FW_BOLD);
    TDGAttrValue direction{};
    ASSERT_EQ(GetGraphAttrSI(style.getGraph(), 0, 62, &direction), 0) << "the bars' direction";
    EXPECT_EQ(direction.s[0], 1);
}

TEST_F(ChartObjects, TitlesAreSetAndStopBeingMadeFromTheData)
{
    const ComPtr<IGraphObject> chart = addChart(addCrossTab().get());
    ASSERT_EQ(chart->put_Title(Bstr(L"Sales by customer").get()), S_OK);
    ASSERT_EQ(chart->put_YAxisTitle(Bstr(L"Amount").get()), S_OK);
    Bstr title;
    ASSERT_EQ(chart->get_Title(title.put()), S_OK);
    EXPECT_EQ(std::wstring(title.get()), L"Sales by customer");
    Bstr dataTitle;
    ASSERT_EQ(chart->get_YAxisTitle(dataTitle.put()), S_OK);
    EXPECT_EQ(std::wstring(dataTitle.get()), L"Amount");
    const ChartLook& look = model(chart.get()).getChartStyle()->look();
    EXPECT_FALSE(look.titleByDefault[static_cast<std::size_t>(ChartTitle::title)]);
    EXPECT_FALSE(look.titleByDefault[static_cast<std::size_t>(ChartTitle::data)]);
    EXPECT_TRUE(look.titleByDefault[static_cast<std::size_t>(ChartTitle::subtitle)]);
    // The groups' axis has two names.
    ASSERT_EQ(chart->put_GroupsTitle(Bstr(L"Customer").get()), S_OK);
    Bstr axis;
    ASSERT_EQ(chart->get_XAxisTitle(axis.put()), S_OK);
    EXPECT_EQ(std::wstring(axis.get()), L"Customer");
}

// A value axis' title that a script sets is placed beside its axis again, wherever the user had moved the old one;
// its second name does the same. Another title, or the same text again, leaves the moved title where it stands.
TEST_F(ChartObjects, AValueAxisTitleFromAScriptIsPlacedBesideItsAxisAgain)
{
    const ComPtr<IGraphObject> chart = addChart(addCrossTab().get());
    const ChartGraph graph = model(chart.get()).getChartStyle()->getGraph();
    auto* charts = dynamic_cast<DSChartInterface*>(ChartGraphs::of(model(chart.get()).getReportDefinition()));
    ASSERT_NE(charts, nullptr);
    // The value axis' title as the library addresses it when it is picked, moved as a user drags it.
    const auto moveByHand = [&] {
        const TDGDrawEnv env = AllocDrawEnvPtr(0, 0);
        const TDGItemAddress item{14, -3, -3};
        const RECT place{100, 100, 9000, 2000};
        MoveSelectedItem(env, graph, &item, &place);
        FreeDrawEnvPtr(env);
        ASSERT_TRUE(charts->hasPlacedItems(graph));
    };
    moveByHand();
    ASSERT_EQ(chart->put_Title(Bstr(L"Sales by customer").get()), S_OK);
    EXPECT_TRUE(charts->hasPlacedItems(graph)) << "another title moves nothing";
    ASSERT_EQ(chart->put_YAxisTitle(Bstr(L"Amount").get()), S_OK);
    EXPECT_FALSE(charts->hasPlacedItems(graph)) << "the value axis' title placed again";

    moveByHand();
    ASSERT_EQ(chart->put_YAxisTitle(Bstr(L"Amount").get()), S_OK);
    EXPECT_TRUE(charts->hasPlacedItems(graph)) << "the same text changes nothing";
    ASSERT_EQ(chart->put_DataTitle(Bstr(L"Sales").get()), S_OK);
    EXPECT_FALSE(charts->hasPlacedItems(graph)) << "placed again through the second name";
}

// A chart of the details whose kind a script changes makes its titles by default for the new kind: a bubble chart of
// three summaries is titled as one, and its footnote names the third summary, which sizes the bubbles. A title that the
// script set stays.
TEST_F(ChartObjects, AGraphTypeThatIsTakenMakesTheTitlesByDefaultForTheNewKind)
{
    ComPtr<IGraphObject> chart;
    ASSERT_EQ(section(L"RH")->AddGraphObject(ztDetailGraph, 0, 100, Variant(), chart.put()), S_OK);
    ComPtr<IFieldDefinitions> conditions;
    ASSERT_EQ(chart->get_ConditionFields(conditions.put()), S_OK);
    ASSERT_EQ(conditions->Add(Variant(L"{Orders.Customer}")), S_OK);
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(chart->get_SummaryFields(summaries.put()), S_OK);
    for (const wchar_t* field : {L"{Orders.Amount}", L"{Orders.Customer}", L"{Orders.Amount}"})
        ASSERT_EQ(summaries->Add(Variant(field)), S_OK);
    ASSERT_EQ(chart->put_SubTitle(Bstr(L"Kept").get()), S_OK);
    ASSERT_EQ(chart->put_GraphType(ztBubble), S_OK);
    // The title, the footnote, the groups' axis title and the subtitle.
    const auto titles = [&] {
        Bstr title, footnote, axis, subtitle;
        EXPECT_EQ(chart->get_Title(title.put()), S_OK);
        EXPECT_EQ(chart->get_FootNote(footnote.put()), S_OK);
        EXPECT_EQ(chart->get_XAxisTitle(axis.put()), S_OK);
        EXPECT_EQ(chart->get_SubTitle(subtitle.put()), S_OK);
        std::vector<std::wstring> texts;
        for (const Bstr* each : {&title, &footnote, &axis, &subtitle})
            texts.emplace_back(each->get() ? each->get() : L"");
        return texts;
    };
    EXPECT_THAT(titles(), testing::ElementsAre(L"Bubble Chart", L"Bubble size based on Sum of Orders.Amount",
                                               L"Sum of Orders.Amount", L"Kept"));
    // Back to bars, which make no footnote and no title of three summaries.
    ASSERT_EQ(chart->put_GraphType(ztBarSideBySide), S_OK);
    EXPECT_THAT(titles(), testing::ElementsAre(L"", L"", L"", L"Kept"));
}

TEST_F(ChartObjects, TheGraphTypeMapsTheTypeLibrarysValuesAndRefusesAKindThatTheDataDoesNotFit)
{
    const ComPtr<IGraphObject> chart = addChart(addCrossTab().get());
    struct Case
    {
        ZTGraphType given;
        std::int32_t subtype;
        ZTGraphType read;
    };
    constexpr Case cases[] = {
        {ztAreaStacked, 20, ztAreaStacked},         {ztAreaPercent, 21, ztAreaPercent},
        {ztAreaStacked3D, 22, ztAreaStacked3D},     {ztHighLowOpenCloseDualAxis, 101, ztHighLowOpenClose},
        {ztLineWithMarkers, 13, ztLineWithMarkers}, {ztPie, 30, ztPie},
    };
    for (const Case& each : cases) {
        // A stock chart needs more values than a cross-tab gives; its refusal keeps the kind before it.
        const HRESULT result = chart->put_GraphType(each.given);
        ZTGraphType read{};
        ASSERT_EQ(chart->get_GraphType(&read), S_OK);
        if (each.subtype == 101) {
            EXPECT_EQ(result, summaryCountNotAppropriate);
            EXPECT_EQ(read, ztAreaStacked3D);
            continue;
        }
        EXPECT_EQ(result, S_OK) << each.given;
        EXPECT_EQ(model(chart.get()).getChartStyle()->look().subtype, each.subtype);
        EXPECT_EQ(model(chart.get()).getChartStyle()->look().kind, each.subtype / 10);
        EXPECT_EQ(read, each.read);
    }
    EXPECT_EQ(chart->put_GraphType(ztRiser3D), summaryCountNotAppropriate);
    EXPECT_EQ(chart->put_GraphType(ztUnknownGraph), E_NOTIMPL);
}

// A kind that is put records the change, which empties the undo history; a kind that the data refuses, one that the
// type library does not offer and the kind that the chart has already leave the history and the document as they were.
TEST_F(ChartObjects, OnlyAGraphTypeThatIsTakenEntersTheHistory)
{
    const ComPtr<IGraphObject> chart = addChart(addCrossTab().get());
    startUndoableHistory(*report.document);
    EXPECT_EQ(chart->put_GraphType(ztRiser3D), summaryCountNotAppropriate);
    EXPECT_EQ(chart->put_GraphType(ztUnknownGraph), E_NOTIMPL);
    ZTGraphType current{};
    ASSERT_EQ(chart->get_GraphType(&current), S_OK);
    EXPECT_EQ(chart->put_GraphType(current), S_OK);
    EXPECT_TRUE(report.document->history().canUndo());
    EXPECT_FALSE(report.document->isModified());

    EXPECT_EQ(chart->put_GraphType(ztPie), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
}

// A chart's own setters look at the section before they ask the host's sinks: out of design they fail and nobody is
// asked. A font is the exception: its sinks are asked first, and one that declines ends the call.
TEST_F(ChartObjects, ItsSettersNeedTheDesignBeforeTheHostIsAskedExceptForAFont)
{
    const ComPtr<IGraphObject> chart = addChart(addCrossTab().get());
    const auto sink = makeComObject<EditSink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(queryInterface<IConnectionPointContainer>(chart.get())
                  ->FindConnectionPoint(IID_IPropertyNotifySink, point.put()),
              S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    sink->answer = S_FALSE;
    model(chart.get()).getSection()->enterRunMode();

    EXPECT_EQ(chart->put_GraphType(ztPie), E_ACCESSDENIED);
    EXPECT_EQ(chart->put_PieSize(ztLargePieSize), E_ACCESSDENIED);
    EXPECT_EQ(chart->put_Title(Bstr(L"Sales").get()), E_ACCESSDENIED);
    EXPECT_TRUE(sink->asked.empty());

    const ComPtr<IFontDisp> font = makeFont(L"Arial", 12);
    EXPECT_EQ(chart->putref_TitleFont(font.get()), S_OK);
    EXPECT_THAT(sink->asked, testing::ElementsAre(508));
    sink->answer = S_OK;
    EXPECT_EQ(chart->putref_TitleFont(font.get()), E_ACCESSDENIED);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ChartObjects, OnlyTheReportsAndTheGroupsSectionsTakeACrossTabsChart)
{
    const ComPtr<ICrossTabObject> crossTab = addCrossTab();
    const Variant source(static_cast<IDispatch*>(crossTab.get()));
    ComPtr<IGraphObject> chart;
    EXPECT_EQ(section(L"D")->AddGraphObject(ztCrossTabGraph, 0, 0, source, chart.put()), E_INVALIDARG);
    EXPECT_EQ(section(L"PH")->AddGraphObject(ztCrossTabGraph, 0, 0, source, chart.put()), E_INVALIDARG);
    EXPECT_EQ(section(L"RH")->AddGraphObject(ztCrossTabGraph, 0, 0, Variant(), chart.put()), E_INVALIDARG);
    EXPECT_EQ(section(L"RH")->AddGraphObject(ztOlapGraph, 0, 0, source, chart.put()), E_INVALIDARG);
    EXPECT_EQ(chart, nullptr);
}

} // namespace
} // namespace zentyr::test
