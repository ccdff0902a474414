// A chart of a report of version 4 is the chart that a host makes by hand through a chart object's properties: the
// same kind, titles, conditions and summary.

#include "automation/chart/RDChartObjectProxy.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "document/legacy/LegacyReportFiles.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/chart/DSChartInterface.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "support/com/CSProxy.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zentyr::test {
namespace {

/// What a chart of the groups shows and how it looks, by names, so that charts of two reports compare.
struct ChartShape
{
    // A shape that was never filled keeps -1 here, so a conversion that yields no chart compares
    // unequal to a real bar chart.
    std::int32_t kind = -1;
    std::int32_t subtype = -1;
    std::array<std::wstring, chartTitleCount> titles;
    // The flags take part in the comparison, so equal title texts are not enough: both charts must
    // also agree on which titles count as defaults.
    std::array<bool, chartTitleCount> titleByDefault{};
    std::vector<std::wstring> conditions;
    std::vector<std::pair<SummaryOperation, std::wstring>> summaries;

    // The defaulted operator compares the members in turn, so a member added later joins the test
    // by itself. The vectors compare by order as well as by content.
    bool operator==(const ChartShape&) const = default;
};

// Fields are reduced to their display names because the two charts belong to different documents,
// where field pointers could never match.
ChartShape shapeOf(const RDChartObject& chart)
{
    ChartShape shape;
    const ChartLook& look = chart.getChartStyle()->look();
    shape.kind = look.kind;
    shape.subtype = look.subtype;
    shape.titles = look.titles;
    shape.titleByDefault = look.titleByDefault;
    const auto* groups =
        dynamic_cast<const RDGroupValueGridDefinition*>(chart.getChartDefinition()->getValueGridDefinition());
    // A chart whose grid is not of the group kind still gives its look, with both lists left
    // empty.
    if (!groups)
        return shape;
    for (std::size_t i = 0; i < groups->getConditionCount(); ++i)
        shape.conditions.push_back(groups->getCondition(i).getConditionField()->getDisplayName());
    // A summary field of another class is skipped, so the list can be shorter than
    // getSummaryCount().
    for (std::size_t i = 0; i < groups->getSummaryCount(); ++i)
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(groups->getSummaryField(i)))
            shape.summaries.emplace_back(summary->getKey().operation, summary->getKey().field->getDisplayName());
    return shape;
}

/// A stacked bar chart of the sum of the amounts by customer in the report header of a version 4 report.
ChartShape convertedShape()
{
    using namespace legacyField;
    using namespace legacyLayout;
    LegacyReport old;
    old.database.tables.push_back({.module = "pdsodbc.dll",
                                   .location = "dbo.Orders",
                                   .alias = "Orders",
                                   .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"}});
    old.database.tables.back().fields.push_back({"Customer", 11, 20});
    old.database.tables.back().fields.push_back({"Amount", 6, 8});
    for (const std::uint16_t kind : {reportHeader, pageHeader, details, pageFooter, summary})
        old.sections.push_back({.kind = kind});
    // The count matches the five sections pushed by the loop above; the two have to change
    // together.
    old.sectionCount = 5;
    old.groupCount = 1;
    old.groups = {group(databaseField("Orders.Customer"))};
    DSChartInterface* charts = DSChartInterface::instance();
    // The function returns a value, so the fatal ASSERT macros of GoogleTest cannot be used here.
    // Failures are recorded with EXPECT, and the code guards itself before it uses a pointer.
    EXPECT_TRUE(charts);
    std::vector<std::byte> image;
    if (charts) {
        // The graph is needed only until its bytes are in the image, and is freed here. It is set
        // up with 0, while the test expects subtype 1, the one that goes with chartType 2 in the
        // record below.
        const ChartGraph graph = charts->allocateGraph();
        EXPECT_TRUE(charts->setChartType(graph, ChartKind::bar, 0));
        EXPECT_OK(charts->saveGraphToMemory(graph, image));
        charts->freeGraph(graph);
    }
    // 2 is the stacked bar of the old chart types; the summary is of the group (section 2, its header).
    old.sections[0].graphicObjects = {
        Chart{.placement = {.rect = {100, 50, 3100, 2050}},
              .chartType = 2,
              .summary = summaryField(0, 2, databaseField("Orders.Amount")),
              .graph = image,
              .titles = {"Sales", "By customer", "All orders", "", "", "Customers", "Amount", "Series"}}
            .records()};
    TempFolder folder;
    const std::wstring path = folder.file(L"old.rpt");
    writeFileBytes(path, old.records().bytes());
    // Declared after the folder, so this reference is released before the folder goes away.
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    EXPECT_OK(loadLegacyReportFile(*document, path, false));
    const RDSection& header = *document->getReportDefinition()->getReportAreaPair()->getHeaderArea()->getSection(0);
    // The count is checked first, so an empty header gives a null chart instead of a read past the
    // end.
    const auto* chart =
        header.getObjectCount() == 1 ? dynamic_cast<const RDChartObject*>(header.getObjectAt(0)) : nullptr;
    EXPECT_TRUE(chart);
    return chart ? shapeOf(*chart) : ChartShape();
}

TEST(LegacyChart, AVersion4ChartIsTheChartThatAHostMakesByHand)
{
    // Declared before the report, so it is destroyed after it.
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    ComPtr<ISections> sections;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
    ComPtr<ISection> header;
    ASSERT_EQ(sections->get_Item(Variant(L"RH"), header.put()), S_OK);
    ComPtr<IGraphObject> chart;
    ASSERT_EQ(header->AddGraphObject(ztGroupGraph, 100, 50, Variant(), chart.put()), S_OK);
    ASSERT_EQ(chart->put_GraphType(ztBarStacked), S_OK);
    // The calling convention is part of the member pointer's type and has to match that of the COM
    // setters.
    const std::pair<HRESULT (STDMETHODCALLTYPE IGraphObject::*)(BSTR), const wchar_t*> titles[] = {
        {&IGraphObject::put_Title, L"Sales"},         {&IGraphObject::put_SubTitle, L"By customer"},
        {&IGraphObject::put_FootNote, L"All orders"}, {&IGraphObject::put_XAxisTitle, L"Customers"},
        {&IGraphObject::put_YAxisTitle, L"Amount"},   {&IGraphObject::put_ZAxisTitle, L"Series"}};
    // The temporary Bstr lives until the end of the full expression, so its pointer stays valid
    // during the call.
    for (const auto& [put, text] : titles)
        ASSERT_EQ((chart.get()->*put)(Bstr(text).get()), S_OK);
    ComPtr<IFieldDefinitions> conditions;
    ASSERT_EQ(chart->get_ConditionFields(conditions.put()), S_OK);
    ASSERT_EQ(conditions->Add(Variant(L"{Orders.Customer}")), S_OK);
    // The key names no operation; the later check for SummaryOperation::sum relies on the default
    // being a sum. The group must already exist, as its area pair is part of the key.
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_OK(report->getFieldManager()->getSummaryField(
        {.areaPair = &customers, .field = &report.column(L"Orders.Amount")}, sum));
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(chart->get_SummaryFields(summaries.put()), S_OK);
    ComPtr<IDispatch> given = sum->getProxyDispatch();
    ASSERT_EQ(summaries->Add(Variant(given.get())), S_OK);

    // Goes from the COM interface back to the model object, so that both charts are read by the
    // same function.
    const ChartShape byHost = shapeOf(*getProxiedObject<RDChartObject>(chart.get()));
    EXPECT_EQ(std::make_pair(byHost.kind, byHost.subtype), std::make_pair(ChartKind::bar, 1));
    // Fatal, because the next checks index the first summary. The sizes also keep the final
    // comparison from passing on two empty lists.
    ASSERT_EQ(byHost.conditions.size(), 1u);
    ASSERT_EQ(byHost.summaries.size(), 1u);
    EXPECT_EQ(byHost.summaries[0].first, SummaryOperation::sum);
    EXPECT_EQ(convertedShape(), byHost);
}

} // namespace
} // namespace zentyr::test
