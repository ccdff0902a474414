// Formulas that read the fields, alerts and formatting context of a report.
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "model/alerts/RDReportAlert.h"
#include "tests/formula/FormulaTables.h"
#include "tests/fields/FieldsFixture.h"

#include <map>

namespace zentyr::test {
namespace {

using namespace EvaluatorError;

/// A parameter with several ranges of numbers.
struct RangesField final : RDFieldDefinition
{
    // The type and size must match the 16-bit ends that getFieldValuesAt hands out for this field.
    RangesField() : RDFieldDefinition(FieldKind::none, nullptr, L"ranges") { assignValueType(ValueType::int16, 2); }
    bool allowsMultipleValues() const override { return true; }
    bool allowsRangeValues() const override { return true; }
    EvaluationTime getEvaluationTime() const override { return EvaluationTime::beforeReadingRecords; }
};

/// The amounts of its three records are 1, 2 and null, and it stands on the second. Other columns are null.
class ReportAccess : public testing::Test, public FieldsReport
{
protected:
    Status findFieldByName(std::wstring_view name, RDFieldDefinition*& field) override
    {
        field = &ranges;
        return name == L"ranges" ? Status::ok : FieldsReport::findFieldByName(name, field);
    }

    Status getFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldValue& value) override
    {
        // Numbers are stored multiplied by numberScale, so the amounts 1 and 2 must be scaled
        // before their bytes serve as a field value.
        const double amount = (position == RecordPosition::previous ? 1 : 2) * numberScale;
        // Formula fields are evaluated on being read, and a failure is passed up. The tests of
        // nested evaluation and nested errors rest on this.
        if (auto* formula = objectCast<RDFormulaFieldDefinition>(&field)) {
            RETURN_IF_ERROR(formula->evaluate(nullptr));
            value = makeRef<DSFieldDataValue>(&field, formula->resultBuffer().get());
        } else if (field.getValueType() == ValueType::number && position != RecordPosition::next) {
            value = makeRef<DSCachedDataValue>(&field, &amount);
        }
        // A value left unset reads as null: the next amount and the columns that are not numbers.
        return Status::ok;
    }

    Status getFieldValuesAt(RecordPosition, RDFieldDefinition& field, std::vector<FieldValue>& values,
                            std::vector<RangeBounds>& bounds) override
    {
        // The ends are static because the values are built from their addresses.
        static constexpr std::int16_t ends[] = {-3, 5, 7};
        // Values come in pairs, a lower and an upper end for each entry of bounds. The first pair
        // has no lower end and means up to -3; the second means from 5 up to but not including 7.
        // So -9 and 5 are inside, 0 and 7 outside.
        values = {nullptr, makeRef<DSFieldDataValue>(&field, &ends[0]), makeRef<DSFieldDataValue>(&field, &ends[1]),
                  makeRef<DSFieldDataValue>(&field, &ends[2])};
        bounds = {RangeBounds::upTo, RangeBounds::includesLower};
        return Status::ok;
    }

    // Ignores the name, so a formula may call the alert anything.
    RDReportAlert* findAlert(std::wstring_view) override { return alert.get(); }
    bool isGroupLevelUsableBy(RDFieldDefinition&, RDFormulaFieldDefinitionBase&) override { return true; }
    bool isFieldConstantOverGroupOf(RDFieldDefinition&, const std::vector<RDFieldDefinition*>&) override
    {
        return true;
    }
    bool isOnLastRecord() override { return true; }
    Status getDrillDownGroupLevel(std::uint16_t& level) override
    {
        level = 2;
        return Status::ok;
    }
    FieldValue getGridValue(CSObject*, std::wstring_view) override
    {
        return makeRef<DSFieldDataValue>(nullptr, L"West");
    }

    // Adds a formula to the report, records a use of it and compiles it. A compile error fails the
    // test but does not stop it, and the field is returned all the same.
    RDFormulaFieldDefinition& used(std::wstring_view name, std::wstring text, const FormulaRole& role = {})
    {
        RDFormulaFieldDefinition& field = formula(name, std::move(text), role);
        uses.emplace_back(&field);
        EXPECT_OK(field.compile()) << field.getText().c_str();
        return field;
    }

    // Gives the error's message on failure. A null result leaves the value as constructed, which
    // displays as "<>", unlike a null date, which displays as "<null>".
    static std::wstring resultOf(RDFormulaFieldDefinition& field, const FLFormatContext& context = {})
    {
        if (failed(field.evaluate(nullptr, context)))
            return getCurrentError()->getMessage();
        FLValue value;
        if (!field.resultBuffer().isNull())
            value.setFieldValue(field.getValueType(), field.resultBuffer().get());
        return value.displayText();
    }

    // Names the formula after the number of uses so far, f0 for the first, so that unnamed
    // formulas in one test do not clash.
    std::wstring resultOf(std::wstring text)
    {
        return resultOf(used(L"f" + std::to_wstring(uses.size()), std::move(text)));
    }

    RangesField ranges;
    RefPtr<RDReportAlert> alert = makeRef<RDReportAlert>();
    // Declared last and therefore destroyed first, while the alert, the ranges field and the
    // report in the base class still exist.
    std::vector<FieldUse> uses;
};

TEST_F(ReportAccess, ReadsRecordsParametersAndPrintState)
{
    // The previous amount is 1 and the current 2, so 1 * 10 + 2 = 12.
    EXPECT_EQ(resultOf(L"Previous({Orders.Amount}) * 10 + {Orders.Amount}"), L"12");
    EXPECT_EQ(
        resultOf(L"NextIsNull({Orders.Amount}) and not PreviousIsNull({Orders.Amount}) and IsNull({Orders.Date})"),
        L"true");
    EXPECT_EQ(
        resultOf(L"-9 in {ranges} and 5 in {ranges} and not (0 in {ranges} or 7 in {ranges} or IsNull({ranges}))"),
        L"true");
    EXPECT_EQ(resultOf(L"OnLastRecord and not OnFirstRecord and not InRepeatedGroupHeader and DrillDownGroupLevel = 2"),
              L"true");
}

TEST_F(ReportAccess, ANullFieldEndsTheFormulaUnlessItWantsDefaults)
{
    RDFormulaFieldDefinition& field = used(L"a", L"1 + Next({Orders.Amount}) + Length({Orders.Customer})");
    EXPECT_EQ(resultOf(field), L"<>");
    // With defaults the null amount counts as 0 and the null customer as an empty text, leaving 1
    // + 0 + 0.
    field.setNullHandling(NullHandling::defaultValues);
    EXPECT_EQ(resultOf(field), L"1");

    // Starts as true so that the false expected below has to come from the call.
    bool holds = true;
    ASSERT_OK(used(L"b", L"{Orders.Customer} = '' or true").evaluateCondition(nullptr, holds));
    // The null customer ends the formula before "or true" can matter, and a null condition does
    // not hold, though the call succeeds.
    EXPECT_FALSE(holds);
}

TEST_F(ReportAccess, ANestedEvaluationLeavesTheOuterOneAsItWas)
{
    // With an amount of 2, i grows by 1 a turn, so one evaluation makes 60000 turns. Two of them
    // would pass the default loop limit if they shared a count with each other or with the outer
    // loop.
    used(L"inner", L"local numberVar i; while i < 60000 do i := i + {Orders.Amount} - 1; i");
    used(L"empty", L"{Orders.Date} + 1");
    // s becomes 1 + 0 + 60000 = 60001, then 1 + 60001 + 60000 = 120002. The outer i and s must
    // survive the inner formula, which has a local i of its own.
    EXPECT_EQ(resultOf(L"EvaluateAfter({@inner}); local numberVar i; local numberVar s;"
                       L"for i := 1 to 2 do s := 1 + s + {@inner}; if IsNull({@empty}) then s"),
              L"120002");
}

TEST_F(ReportAccess, AnErrorListsTheValuesAroundIt)
{
    EXPECT_EQ(
        resultOf(L"local stringVar s := 'x'; {Orders.Amount} * 3 + 5 / ({Orders.Amount} - 2) + Year({Orders.Date})"),
        L"Division by zero.");
    std::map<std::wstring, std::wstring> details;
    for (const FLErrorDetail& detail : findFormulaError(getCurrentError())->details())
        details[detail.name] = detail.valueText;
    // The divisor may be listed with or without its parentheses, but in exactly one of the two
    // forms. Erasing it first leaves a map that can be compared as a whole.
    EXPECT_EQ(details.erase(L"{Orders.Amount} - 2") + details.erase(L"({Orders.Amount} - 2)"), 1u);
    // The date is listed although the division fails before Year is reached, and the product
    // appears because it was already worked out.
    EXPECT_EQ(details, (std::map<std::wstring, std::wstring>{{L"{Orders.Amount}", L"2"},
                                                             {L"{Orders.Date}", L"<null>"},
                                                             {L"s", L"\"x\""},
                                                             {L"{Orders.Amount} * 3", L"6"}}));
}

TEST_F(ReportAccess, AnErrorInAFormulaFieldKeepsItsPlaceAndItsWords)
{
    RDFormulaFieldDefinition& inner = used(L"inner", L"Roman(-{Orders.Amount})");
    RDFormulaFieldDefinition& outer = used(L"outer", L"Length({@inner})");
    EXPECT_EQ(outer.evaluate(nullptr), badArgument);
    // Given a field, the search finds that field's own error in the chain; without one it gives
    // the error of the formula where the failure began.
    EXPECT_TRUE(findFormulaError(getCurrentError(), &outer));
    EXPECT_EQ(findFormulaError(getCurrentError())->formula(), &inner);
    EXPECT_EQ(getCurrentError()->getDeepestMessage(), L"Argument #1 of 'Roman' is out of range.");
}

TEST_F(ReportAccess, AnErrorInACustomFunctionIsWrappedByTheCall)
{
    function(L"Ratio", L"Function (numberVar a, optional numberVar b := 4, optional numberVar c := 100) a / b + c");
    // The omitted arguments take their defaults: 2 / 4 + 100 = 100.5, and (2 / 2 + 100) * 1000 =
    // 101000.
    EXPECT_EQ(resultOf(L"Ratio({Orders.Amount}) + Ratio({Orders.Amount}, 2) * 1000"), L"101100.5");
    EXPECT_EQ(resultOf(L"Ratio({Orders.Amount}, 0)"), L"An error occurred when calling the custom function 'Ratio'.");
    // Reads the error left by the evaluation just above, so no other evaluation may come between.
    EXPECT_EQ(getCurrentError()->cause()->code(), divisionByZero);
    EXPECT_TRUE(isCustomFunctionError(*getCurrentError()->cause()));
}

TEST_F(ReportAccess, AlertsAreEvaluatedOnlyWhenEnabled)
{
    RDFormulaFieldDefinition& state =
        used(L"state", L"IsAlertEnabled('a') & IsAlertTriggered('a') & AlertMessage('a')");
    alert->setDefaultMessage(L"High");
    alert->setConditionFormula(&used(L"", L"{Orders.Amount} > 1", {FormulaKind::alertCondition}));
    // The condition 2 > 1 would hold, but a disabled alert counts as not triggered and gives no
    // message.
    EXPECT_EQ(resultOf(state), L"\"FalseFalse\"");
    alert->setEnabled(true);
    EXPECT_EQ(resultOf(state), L"\"TrueTrueHigh\"");
    // In a message formula DefaultAttribute is the alert's default message, here "High".
    alert->setMessageFormula(&used(L"", L"DefaultAttribute + '!'", {FormulaKind::alertMessage}));
    EXPECT_EQ(resultOf(state), L"\"TrueTrueHigh!\"");

    RDFormulaFieldDefinition& broken = used(L"", L"1 / ({Orders.Amount} - 2) > 0", {FormulaKind::alertCondition});
    alert->setConditionFormula(&broken);
    EXPECT_EQ(resultOf(state), L"Division by zero.");
    // The error belongs to the condition formula, not to the formula that asked about the alert.
    EXPECT_EQ(findFormulaError(getCurrentError())->formula(), &broken);
}

TEST_F(ReportAccess, AFormattingFormulaIsNullWhereTheHostGivesNothing)
{
    const FormulaRole role{FormulaKind::formatting, FormulaResultKind{1}, {}, &column(L"Amount"), this};
    RDFormulaFieldDefinition& field =
        used(L"", L"DefaultAttribute + CurrentFieldValue + Length(GridRowColumnValue('region'))", role);
    const double ten = 10 * numberScale;
    const DSFieldDataValue value(&column(L"Amount"), &ten);
    // Both values are 10 and the grid value "West" has 4 letters, giving 24. The following lines
    // leave out one part of the context at a time, and each makes the result null instead of an
    // error.
    EXPECT_EQ(resultOf(field, {&value, &value, this}), L"24");
    EXPECT_EQ(resultOf(field, {nullptr, &value, this}), L"<>");
    EXPECT_EQ(resultOf(field, {&value, nullptr, this}), L"<>");
    EXPECT_EQ(resultOf(field, {&value, &value, nullptr}), L"<>");
}

} // namespace
} // namespace zentyr::test
