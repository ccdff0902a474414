// Summaries, running totals and group names in the groups of a whole report.
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "tests/fields/TotalBuilders.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

using enum SummaryOperation;
using ConditionKind = RunningTotalConditionKind;

/// Grouped on the customer, and within that by week.
class GroupedTotals : public testing::Test
{
protected:
    GroupedTotals()
    {
        byWeek.setGroupOptions(
            RDGroupOptions(&report.column(L"Orders.Date"), *parseGroupConditionName(L"weekly", ValueType::date)));
    }

    RDSummaryFieldDefinition& shareOfCustomer()
    {
        return summaryOf(report.fields(),
                         {.areaPair = &byWeek, .field = &amount, .isPercentage = true, .percentageLevel = 1});
    }

    TestReport report;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDGroupAreaPair& byCustomer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& byWeek = report.addGroup(report.column(L"Orders.Date"));
};

TEST_F(GroupedTotals, HaveFormulaFormsThatCompileBackToThem)
{
    RDFieldManager& fields = report.fields();
    const std::pair<RDFieldDefinition*, std::wstring> cases[] = {
        {&report.addSum(amount), L"Sum ({Orders.Amount})"},
        {&report.addSum(amount, &byWeek), L"Sum ({Orders.Amount}, {Orders.Date}, \"weekly\")"},
        {&summaryOf(fields, {.areaPair = &byCustomer, .field = &amount, .operation = nthLargest, .parameter = 3}),
         L"NthLargest (3, {Orders.Amount}, {Orders.Customer})"},
        {&summaryOf(fields,
                    {.areaPair = &byCustomer, .field = &amount, .operation = weightedAverage, .secondField = &amount}),
         L"WeightedAverage ({Orders.Amount}, {Orders.Amount}, {Orders.Customer})"},
        {&shareOfCustomer(), L"PercentOfSum ({Orders.Amount}, {Orders.Date}, \"weekly\", {Orders.Customer})"},
        {&fields.getGroupNameField(GroupNameKind::reportGroup, 1), L"GroupName ({Orders.Date}, \"weekly\")"},
    };
    for (const auto& [field, form] : cases) {
        const FieldHold hold(field);
        EXPECT_EQ(field->getFormulaForm(), form);
        RDFormulaFieldDefinition& formula = report.addFormula(L"Probe", form);
        const FieldUse use(&formula);
        EXPECT_TRUE(formula.isCompiled()) << form;
        EXPECT_TRUE(field->isUsed() || field->getName().starts_with(L"Percentage")) << form;
    }
}

TEST_F(GroupedTotals, AreNamedAfterFieldAndPlace)
{
    const RDSummaryFieldDefinition& share = shareOfCustomer();
    EXPECT_EQ(share.getListName(), L"Percentage of Sum of Amount");
    EXPECT_EQ(share.getPercentNumeratorForm(), L"Sum ({Orders.Amount}, {Orders.Date})");
    EXPECT_EQ(share.getPercentDenominatorForm(), L"Sum ({Orders.Amount}, {Orders.Customer})");
    EXPECT_EQ(report.addSum(amount).getPlainDisplayName(), L"Report Area:Sum of Orders.Amount");

    const auto& name = report.fields().getGroupNameField(GroupNameKind::reportGroup, 1);
    EXPECT_EQ(name.getGroupLabel(), L"Group #2 Name: Orders.Date");
    EXPECT_EQ(name.getValueType(), ValueType::date);
}

TEST_F(GroupedTotals, FindTheirGroupsAgainAfterLoading)
{
    const FieldUse share(&shareOfCustomer());
    const FieldUse total(&runningSumOf(
        amount, makeRef<RDRunningTotalCondition>(ConditionKind::onChangeOfGroup, nullptr, &byWeek),
        makeRef<RDRunningTotalCondition>(ConditionKind::onChangeOfField, &report.column(L"Orders.Notes"))));

    const auto reopened = report.roundTrip();
    const RDSummaryFieldDefinition* loadedShare = reopened->fields().getNthSummaryField(0);
    const RDRunningTotalFieldDefinition* loadedTotal = reopened->fields().findRunningTotalField(L"Total1");
    ASSERT_TRUE(loadedShare && loadedTotal);
    EXPECT_EQ(loadedShare->getFormulaForm(), share->getFormulaForm());
    EXPECT_EQ(loadedTotal->getResetCondition().getAreaPair(), reopened->definition().getGroupAreaPair(1));
    EXPECT_EQ(loadedTotal->getEvaluateCondition().getField(), &reopened->column(L"Orders.Notes"));
}

TEST_F(GroupedTotals, APastedPercentageIsOfAGroupFurtherOut)
{
    const RDSection& footer = report.section(AreaPairKind::group, false, 0);
    const RDFieldDefinition* pasted = copyInto(report.fields(), shareOfCustomer(), &footer);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->getFormulaForm(), L"PercentOfSum ({Orders.Amount}, {Orders.Customer})");
}

TEST_F(GroupedTotals, LoseTheirPlaceWithTheGroup)
{
    const FieldWatch unused(&report.addSum(amount, &byWeek));
    FieldHold held(&shareOfCustomer());
    const auto reset = makeRef<RDRunningTotalCondition>(ConditionKind::onChangeOfGroup, nullptr, &byWeek);

    report->deleteGroupAreaPair(byWeek);
    EXPECT_FALSE(unused);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->getFormulaForm(), L"");
    EXPECT_EQ(reset->getKind(), ConditionKind::none);
}

} // namespace
} // namespace zentyr::test
