// Summaries, running totals and special fields, apart from any group.
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "tests/fields/FieldsFixture.h"
#include "tests/fields/TotalBuilders.h"

namespace zentyr::test {
namespace {

using enum SummaryOperation;
using ConditionKind = RunningTotalConditionKind;
using testing::Contains;

class Totals : public FieldsFixture
{};

// Each key differs in field, operation or percentage, so each row gets a summary of its own.
TEST_F(Totals, TakeTheirTypeFromOperationAndField)
{
    // The added columns supply a currency and a small integer, types whose totals differ from
    // plain numbers.
    report.database.columns.push_back({L"Orders", L"Price", ValueType::currency, 8});
    report.database.columns.push_back({L"Orders", L"Units", ValueType::int16, 2});
    // A sum or median of a currency stays a currency, but a percentage or variance of it is a
    // plain number. An int16 widens to an 8-byte number even for a maximum. A count is an int32 of
    // 4 bytes, unless it is a percentage, which makes it a number of 8.
    const std::tuple<const wchar_t*, SummaryOperation, bool, ValueType, int> cases[] = {
        {L"Price", sum, false, ValueType::currency, 8},
        {L"Price", sum, true, ValueType::number, 8},
        {L"Price", sampleVariance, false, ValueType::number, 8},
        {L"Price", median, false, ValueType::currency, 8},
        {L"Units", sum, false, ValueType::number, 8},
        {L"Units", maximum, false, ValueType::number, 8},
        {L"Customer", maximum, false, ValueType::string, 82},
        {L"Date", mode, false, ValueType::date, 4},
        {L"Customer", count, false, ValueType::int32, 4},
        {L"Customer", distinctCount, true, ValueType::number, 8},
    };
    for (const auto& [name, operation, isPercentage, type, length] : cases) {
        const auto& summary =
            summaryOf(manager, {.field = &report.column(name), .operation = operation, .isPercentage = isPercentage});
        EXPECT_EQ(summary.getValueType(), type) << summary.getName();
        EXPECT_EQ(summary.getLength(), length) << summary.getName();
    }
}

TEST_F(Totals, BecomeCountsWhenTheirFieldStopsBeingANumber)
{
    RDFormulaFieldDefinition& formula = report.formula(L"Size", L"{Orders.Amount}");
    RDSummaryFieldDefinition& summary =
        summaryOf(manager, {.field = &formula, .operation = percentile, .parameter = 90});
    const Listener listener(summary);

    // The new text yields a string, for which a percentile has no meaning. The summary stays the
    // same object, turns into a count and drops its parameter of 90.
    formula.setText(L"{Orders.Customer}", FormulaSyntax::zentyrScript);
    ASSERT_OK(formula.compile());
    EXPECT_EQ(summary.getDisplayName(), L"Count of @Size");
    EXPECT_EQ(summary.getOperationParameter(), 0);
    EXPECT_THAT(listener.notices, Contains(Notice::valueTypeChanged));
}

TEST_F(Totals, EndWithTheirFieldOrTheirLastCount)
{
    RDFieldDefinition& amount = report.column(L"Amount");
    FieldUse use(&summaryOf(manager, {.field = &amount}));
    // The same key must lead to the existing summary, not to a second one.
    EXPECT_EQ(&summaryOf(manager, {.field = &amount}), use.get());
    // Taken before the use is given up, so the summary never runs out of counts in between.
    FieldHold hold(use.get());
    use.reset();
    // A hold is enough to keep the summary, and a summary that exists keeps its field in use.
    EXPECT_TRUE(amount.isUsed());
    hold.reset();
    EXPECT_FALSE(amount.isUsed());

    // The field serves as both operands, yet its removal must tell the listener just once.
    Listener listener(summaryOf(manager, {.field = &amount, .operation = correlation, .secondField = &amount}));
    // Lets go of the summary in the middle of the notice, so the manager must cope with counts
    // that change while it notifies.
    listener.reaction = [&] { listener.field.reset(); };
    // Watches a total nobody uses; it has to go with its field too, and the watch then becomes
    // empty.
    const FieldWatch unusedTotal(&runningSumOf(amount, nullptr, nullptr));
    manager.removeField(amount);
    EXPECT_THAT(listener.notices, testing::ElementsAre(Notice::senderDestroyed));
    // The first summary ended with its last hold, the second with the removed field.
    EXPECT_EQ(manager.getNumberOfSummaryFields(), 0u);
    EXPECT_FALSE(unusedTotal);
}

TEST_F(Totals, ConditionsCountAsUsesOnlyWhileTheRunningTotalIsUsed)
{
    RDFieldDefinition& customer = report.column(L"Customer");
    auto& formula = report.formula(L"Large", L"{Orders.Amount} > 100");
    auto& total = runningSumOf(report.column(L"Amount"),
                               makeRef<RDRunningTotalCondition>(ConditionKind::onChangeOfField, &customer),
                               makeRef<RDRunningTotalCondition>(ConditionKind::onFormula, nullptr, nullptr, &formula));
    EXPECT_EQ(total.getFormulaForm(), L"{#Total1}");
    EXPECT_EQ(total.getHeading(), L"Total1");

    FieldUse use(&total);
    // A use taken and given back at once must leave no use behind on the conditions' fields.
    use.reset();
    EXPECT_FALSE(customer.isUsed() || formula.isUsed());
    use.reset(&total);
    EXPECT_TRUE(customer.isUsed() && formula.isUsed());

    FieldsReport other;
    const auto* copy = objectCast<RDRunningTotalFieldDefinition>(copyInto(*other.manager, total));
    ASSERT_TRUE(copy);
    // The copy's condition points to the other report's column, not to the one it was copied from.
    EXPECT_EQ(copy->getResetCondition().getField(), &other.column(L"Customer"));
    // Equality is by content, since the two formulas belong to different managers.
    EXPECT_TRUE(copy->getEvaluateCondition().isEqual(total.getEvaluateCondition()));

    // Removing the formula turns the condition into none and leaves the total in place, although
    // it is in use.
    manager.removeField(formula);
    EXPECT_EQ(total.getEvaluateCondition().getKind(), ConditionKind::none);
}

TEST_F(Totals, AFileWhoseSummarySummarisesItselfIsRefused)
{
    RDSummaryFieldDefinition& summary = summaryOf(manager, {.field = &report.column(L"Amount")});
    // The summary stands first in the list its references are looked up in, so it would become its
    // own field. That has to end as invalid data instead of a cycle.
    EXPECT_EQ(summary.resolvePendingReferences(std::array<RDFieldDefinition*, 2>{&summary}), StreamError::invalidData);
}

TEST_F(Totals, PageNOfMPassesItsCountsOnToItsParts)
{
    ASSERT_OK(manager.createSpecialVarFields());
    const RDFieldDefinition& pageCount = *manager.findSpecialVarField(SpecialVarType::totalPageCount);
    FieldUse use(manager.findSpecialVarField(SpecialVarType::pageNofM));
    // A hold beside the use, so that the two counts can be told apart once the use is gone.
    const FieldHold hold(use.get());
    EXPECT_EQ(use->getName(), L"Page N of M");
    EXPECT_EQ(use->getFormulaForm(), L"PageNofM");
    EXPECT_TRUE(pageCount.isUsed());

    use.reset();
    EXPECT_FALSE(pageCount.isUsed());
    // The use was withdrawn from the page count, while the hold passed on by the combined field
    // remains.
    EXPECT_EQ(pageCount.getHoldCount(), 1u);
}

} // namespace
} // namespace zentyr::test
