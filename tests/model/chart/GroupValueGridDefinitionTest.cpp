// A chart of the report's groups: it follows the groups inside its placement, and its report record holds only the
// number of its conditions, which the report's groups give back after loading.
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "tests/model/chart/ChartFixture.h"

namespace zentyr::test {
namespace {

class GroupValueGridDefinitionTest : public ChartFixture
{
protected:
    RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& dates = report.addGroup(report.column(L"Orders.Date"));
    RDGroupAreaPair& amounts = report.addGroup(report.column(L"Orders.Amount"));

    /// A chart in the report header on the first two groups, with the sum of the amounts at the second.
    RDChartObject& placeGroupChart()
    {
        auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
        EXPECT_OK(grid->addCondition(customers.getGroupOptions()));
        EXPECT_OK(grid->addCondition(dates.getGroupOptions()));
        RDSummaryFieldDefinition* sum = nullptr;
        EXPECT_OK(report->getFieldManager()->getSummaryField(
            {.areaPair = &dates, .field = &report.column(L"Orders.Amount")}, sum));
        grid->addSummaryField(sum);
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        auto* definition = new RDChartDefinition(&report.definition(), std::move(grid), style.release());
        return placeChart(reportHeader, definition);
    }

    static RDGroupValueGridDefinition& gridOf(const RDChartObject& chart)
    {
        return static_cast<RDGroupValueGridDefinition&>(*chart.getValueGridDefinition());
    }

    static std::vector<const RDFieldDefinition*> conditionFields(const RDGroupValueGridDefinition& grid)
    {
        std::vector<const RDFieldDefinition*> fields;
        for (std::size_t i = 0; i < grid.getConditionCount(); ++i)
            fields.push_back(grid.getConditionField(i));
        return fields;
    }
};

TEST_F(GroupValueGridDefinitionTest, DeletingAGroupRebuildsTheConditionsAndTheSummaryOnTheGroupsLeft)
{
    RDChartObject& chart = placeGroupChart();
    RDGroupValueGridDefinition& grid = gridOf(chart);
    EXPECT_EQ(conditionFields(grid), (std::vector<const RDFieldDefinition*>{&report.column(L"Orders.Customer"),
                                                                            &report.column(L"Orders.Date")}));
    EXPECT_TRUE(grid.isComplete());
    EXPECT_FALSE(grid.isSingleSeries());

    report->deleteGroupAreaPair(customers);
    // The first two groups are now the dates and the amounts; the summary is the sum at the amounts.
    EXPECT_EQ(conditionFields(grid), (std::vector<const RDFieldDefinition*>{&report.column(L"Orders.Date"),
                                                                            &report.column(L"Orders.Amount")}));
    ASSERT_EQ(grid.getSummaryCount(), 1u);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(grid.getSummaryField(0));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->getAreaPair(), &amounts);
    EXPECT_EQ(summary->getSummarizedField(), &report.column(L"Orders.Amount"));
}

TEST_F(GroupValueGridDefinitionTest, TheRecordCountsTheConditionsWhichTheReportsGroupsGiveBackAfterLoading)
{
    RDChartObject& chart = placeGroupChart();
    const std::vector<std::byte> bytes = storedRecords([&](CSRecordStream& stream) {
        return chart.getAnalysisDefinition()->RDAnalysisObjectDefinition::writeRecords(stream);
    });
    // The summary is named as the field manager names a field in a record.
    RDFieldDefinition* summary = gridOf(chart).getSummaryField(0);
    const std::vector<std::byte> reference = storedRecords(
        [&](CSRecordStream& stream) { return report->getFieldManager()->writeFieldDefinition(summary, stream); });
    char idHex[5];
    std::snprintf(idHex, sizeof idHex, "%04X", chart.getAnalysisDefinition()->getId());
    char lengthHex[9];
    std::snprintf(lengthHex, sizeof lengthHex, "%08X", static_cast<unsigned>(2 + 4 + reference.size() + 4));
    // 284 { level 0, kind 1, id } 287 { level 0, one summary, its reference, two conditions } 288 { } 285
    EXPECT_TRUE(hasBytes(bytes, std::string("C11C 00000005 0000 01 ") + idHex + " C11F " + lengthHex +
                                    " 0000 00000001 " + toHex(reference) + " 00000002 C120 00000000 011D"));

    RDAnalysisObjectDefinition read(&report.definition());
    ASSERT_OK(loadRecords(
        bytes, [&](CSRecordStream& stream) { return read.readAnalysisRecords(stream, &report.definition()); }));
    auto& loaded = static_cast<RDGroupValueGridDefinition&>(*read.getValueGridDefinition());
    EXPECT_EQ(loaded.getKind(), ValueGridKind::group);
    EXPECT_EQ(loaded.getPendingConditionCount(), 2);
    EXPECT_EQ(loaded.getConditionCount(), 0u);
    EXPECT_EQ(loaded.getSummaryField(0), gridOf(chart).getSummaryField(0));
    ASSERT_OK(loaded.resolveAfterLoad());
    EXPECT_EQ(loaded.getPendingConditionCount(), 0);
    EXPECT_EQ(conditionFields(loaded), conditionFields(gridOf(chart)));
}

} // namespace
} // namespace zentyr::test
