/*
 * These tests cover the path by which an expert dialog shows and rewrites a selection formula
 * field by field. The formula is split into tests joined by "and", the tests of one field are
 * folded into a FieldCondition, and a changed condition is written back as formula text while the
 * other tests stay. SelectionFormulaEdit carries the formula, its tree and the field's text
 * between those calls, so analysing or showing comes before splitting or replacing. Expected texts
 * are compared to the letter, line breaks included.
 */
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

class SelectionFormulaEditTest : public testing::Test
{
protected:
    // The text replaces the report's record selection, and the edit only points to that formula; a
    // later call therefore changes the formula behind an earlier edit too.
    SelectionFormulaEdit edit(std::wstring text)
    {
        RDFormulaFieldDefinition& selection = *report->getRecordSelection();
        report->setFormulaText(selection, std::move(text), FormulaSyntax::zentyrScript);
        return {.formula = &selection};
    }

    /// The condition of the field in the text, and the text that the condition writes.
    std::pair<FieldCondition, std::wstring> shown(std::wstring text, RDFieldDefinition& field)
    {
        SelectionFormulaEdit formula = edit(std::move(text));
        FieldCondition condition;
        bool single = false;
        EXPECT_TRUE(showFieldCondition(formula, field, condition, single));
        std::wstring written;
        // The field's own text is taken from the edit after showFieldCondition has worked on it,
        // and is empty when the edit holds none.
        writeConditionText(written, condition, formula.fieldText.value_or(L""), true, false);
        return {condition, written};
    }

    TestReport report;
    // The references are bound from report, so report has to be declared before them.
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
};

// A condition the expert cannot show comes back as ConditionOperator::formula with its source
// text, while a field that no test mentions comes back as anyValue and writes nothing.
TEST_F(SelectionFormulaEditTest, TestsOfOneFieldFoldIntoOneCondition)
{
    const struct
    {
        const wchar_t* text;
        ConditionOperator test;
        const wchar_t* written;
    } cases[] = {
        {L"{Orders.Amount} >= 5 and {Orders.Amount} <= 10", ConditionOperator::between,
         L"{Orders.Amount} in 5.00 to 10.00"},
        {L"{Orders.Amount} = 1 or {Orders.Amount} = 2", ConditionOperator::oneOf, L"{Orders.Amount} in [1.00, 2.00]"},
        // Open at one end: the expert cannot show it, and keeps the tests as they were written.
        {L"{Orders.Amount} > 5 and {Orders.Customer} = 'x' and {Orders.Amount} <= 10", ConditionOperator::formula,
         L"{Orders.Amount} > 5 and\r\n{Orders.Amount} <= 10"},
        {L"{Orders.Customer} = 'x'", ConditionOperator::anyValue, L""},
    };
    for (const auto& [text, test, written] : cases) {
        const auto [condition, back] = shown(text, amount);
        EXPECT_EQ(condition.test, test) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(back, written);
    }
    // The same kind of formula seen from its other field: only the customer test counts, and it is
    // a plain equality.
    EXPECT_EQ(shown(L"{Orders.Amount} > 5 and {Orders.Customer} = 'x'", customer).first.test, ConditionOperator::equal);
}

// Calls on constants are worked out first. DateSerial (2024, 3, 1 - 1) is day 0 of March, which is
// 29 February in the leap year 2024, so the two comparisons close into a range.
TEST_F(SelectionFormulaEditTest, SummaryCallsAndDatesOfConstantsFoldIntoWhatTheExpertShows)
{
    RDFieldDefinition& date = report.column(L"Orders.Date");
    const struct
    {
        const wchar_t* text;
        ConditionOperator test;
        const wchar_t* written;
    } cases[] = {
        {L"{Orders.Date} = CDate (2024, 2, 29)", ConditionOperator::equal, L"{Orders.Date} = Date (2024, 02, 29)"},
        {L"{Orders.Date} >= DateValue (\"2024-02-01\") and {Orders.Date} <= DateSerial (2024, 3, 1 - 1)",
         ConditionOperator::between, L"{Orders.Date} in Date (2024, 02, 01) to Date (2024, 02, 29)"},
        // Not a constant: the call stays, and the expert keeps the test as written.
        {L"{Orders.Date} = CDate ({Orders.Customer})", ConditionOperator::formula,
         L"{Orders.Date} = CDate ({Orders.Customer})"},
    };
    for (const auto& [text, test, written] : cases) {
        const auto [condition, back] = shown(text, date);
        EXPECT_EQ(condition.test, test) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(back, written);
    }

    // A summary of a group is a field of its own, which a group selection shows.
    RDGroupAreaPair& byCustomer = report.addGroup(customer);
    RDSummaryFieldDefinition& total = report.addSum(amount, &byCustomer);
    RDFormulaFieldDefinition& groups = *report->getGroupSelection();
    report->setFormulaText(groups, L"Sum ({Orders.Amount}, {Orders.Customer}) > 100", FormulaSyntax::zentyrScript);
    // Group selection is edited with recordLevel off, and the field looked for is the summary
    // itself, not the amount that it sums.
    SelectionFormulaEdit edit{.formula = &groups, .recordLevel = false};
    std::vector<FieldUse> fields;
    ASSERT_TRUE(getFieldCondition(edit, total, false, fields));
    FieldCondition condition;
    bool single = false;
    ASSERT_TRUE(showFieldCondition(edit, total, condition, single));
    EXPECT_EQ(condition.test, ConditionOperator::greater);
}

TEST_F(SelectionFormulaEditTest, ATestOfTwoFieldsBelongsToBothAndAParameterToNone)
{
    RDPromptingVarFieldDefinition* who = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Who", {}, who));
    SelectionFormulaEdit formula = edit(L"{Orders.Amount} > {Orders.Date} and {Orders.Customer} = {?Who}");
    // The analysis makes the tree that splitConjunctsByField walks, so it has to succeed first.
    ASSERT_TRUE(analyseSelectionFormula(formula));
    const FieldTests ofAmount = splitConjunctsByField(formula.tree.get(), amount);
    // The comparison of the amount with the date is one of the amount's tests, but involves a
    // second field, so singleField is false. The parameter in the customer test does not count as
    // a second field.
    EXPECT_EQ(ofAmount.own.size(), 1u);
    EXPECT_FALSE(ofAmount.singleField);
    const FieldTests ofCustomer = splitConjunctsByField(formula.tree.get(), customer);
    EXPECT_TRUE(ofCustomer.singleField);
}

TEST_F(SelectionFormulaEditTest, RewritingKeepsTheOtherTestsAsWrittenAndInTheirOrder)
{
    SelectionFormulaEdit formula =
        edit(L"{Orders.Customer} = 'x'   and {Orders.Amount} > 3 and {Orders.Customer} <> 'y' // kept");
    FieldCondition condition;
    bool single = false;
    ASSERT_TRUE(showFieldCondition(formula, amount, condition, single));
    FieldValue ten{.type = ValueType::number};
    // Number values are held in hundredths: 1000 is written as 10.00.
    const double hundredths = 1000;
    ten.bytes.assign(ValueType::number, &hundredths);
    condition.test = ConditionOperator::less;
    condition.values = {ten};
    ASSERT_TRUE(replaceFieldCondition(formula, condition));
    // The new condition goes to the end, after the remaining tests in their old order, each on a
    // line of its own.
    EXPECT_EQ(report->getRecordSelection()->getText(),
              L"{Orders.Customer} = 'x' and\r\n{Orders.Customer} <> 'y' and\r\n{Orders.Amount} < 10.00");

    condition.test = ConditionOperator::anyValue;
    ASSERT_TRUE(showFieldCondition(formula, amount, condition, single));
    // showFieldCondition overwrote the condition with what it found in the formula, so the test is
    // set to anyValue once more.
    condition.test = ConditionOperator::anyValue;
    ASSERT_TRUE(replaceFieldCondition(formula, condition));
    EXPECT_EQ(report->getRecordSelection()->getText(), L"{Orders.Customer} = 'x' and\r\n{Orders.Customer} <> 'y'")
        << "any value removes the field's tests";

    // A test that would take the new condition into its "else" keeps it out, in brackets.
    formula = edit(L"{Orders.Amount} > 3 and if {Orders.Customer} = 'x' then true else {Orders.Customer} = 'y'");
    ASSERT_TRUE(showFieldCondition(formula, amount, condition, single));
    condition.test = ConditionOperator::less;
    condition.values = {ten};
    ASSERT_TRUE(replaceFieldCondition(formula, condition));
    // Without the brackets the added "and" would belong to the "else" branch, and records of
    // customer 'x' would pass whatever their amount.
    EXPECT_EQ(report->getRecordSelection()->getText(),
              L"(if {Orders.Customer} = 'x' then true else {Orders.Customer} = 'y') and\r\n{Orders.Amount} < 10.00");
}

// Double quotes are the usual delimiter; a value that holds only double quotes gets single ones,
// and a value with both kinds doubles the inner double quotes. Line breaks cannot stand in a
// literal and are joined in as chr calls.
TEST_F(SelectionFormulaEditTest, TextValuesAreWrittenAsLiteralsThatReadBackTheSame)
{
    const struct
    {
        const wchar_t* value;
        const wchar_t* literal;
    } cases[] = {
        {L"plain", L"\"plain\""},
        {L"two\r\nlines", L"\"two\"+chr(13)+chr(10)+\"lines\""},
        {L"say \"hi\"", L"'say \"hi\"'"},
        {L"it's \"so\"", L"\"it's \"\"so\"\"\""}, // both kinds of quote
    };
    for (const auto& [value, literal] : cases) {
        FieldValue text{.type = ValueType::string};
        text.bytes.setText(value);
        std::wstring written;
        writeConditionValue(written, {text}, 0, ValueType::string);
        EXPECT_EQ(written, literal);

        // The formula language reads the literal back as the value; joined pieces are not one literal.
        if (written.find(L"chr(") != std::wstring::npos)
            continue;
        // The literal goes through the formula compiler and back, which checks both the writing
        // and the reading.
        const auto [condition, back] = shown(L"{Orders.Customer} = " + written, customer);
        EXPECT_EQ(back, L"{Orders.Customer} = " + written) << "and writes it again";
        ASSERT_EQ(condition.test, ConditionOperator::equal) << testing::PrintToString(written);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(condition.values[0]->bytes.get())), value);
    }
    std::wstring empty;
    // A date without a value is still written as a complete call, with zeros.
    writeConditionValue(empty, {}, 0, ValueType::date);
    EXPECT_EQ(empty, L"Date (0, 0, 0)");
}

} // namespace
} // namespace zentyr::test
