/*
 * Recognition of selection formulas as filters on single fields is tested here from both ends. A
 * formula text becomes the report's record selection, recognizeSelectionFormula turns it into a
 * tree of conditions and says whether the tree is the whole formula, and simplify shortens the
 * tree. Fixed cases compare that tree with a short written form made by describe. The random test
 * instead judges numbers with accepts and holds the verdict against the formula evaluated for the
 * same number. An empty filter lets everything through.
 */
#include "records/selection/DSSelectionFilter.h"
#include "records/selection/FormulaCodeRecognizer.h"
#include "records/selection/ValueRanges.h"
#include "support/strings/Strings.h"
#include "tests/formula/TestFormulaHost.h"
#include "tests/harness/TestReport.h"

#include <random>

namespace zentyr {
namespace {

using Kind = DSFilterNode::Kind;

// A missing bound, the open end of a range, prints as "-", so it cannot be mistaken for a bound
// whose text is empty.
std::wstring describe(const FieldBound& bound)
{
    FLValue value;
    if (!bound)
        return L"-";
    value.setFieldValue(bound->type, bound->bytes.get());
    return value.displayText() + (bound->inclusive ? L"" : L"!");
}

/// "and(Amount 7 5! 10, Customer 26)": each condition's field, operator code and bounds; "!" marks an excluded one.
std::wstring describe(const DSFilterNode& node)
{
    if (node.isCondition()) {
        std::wstring text =
            node.condition.field->getStoredName() + L' ' + std::to_wstring(static_cast<int>(node.condition.test));
        for (const FieldBound& bound : node.condition.values)
            text += L' ' + describe(bound);
        return text;
    }
    // What is neither condition nor junction is a constant. Only the false one has a text of its
    // own; a "?" in a result means that a constant which selects everything was left in the tree.
    if (!node.isJunction())
        return node.kind == Kind::alwaysFalse ? L"false" : L"?";
    std::wstring text;
    for (const DSFilterNode& child : node.children)
        text += (text.empty() ? L"" : L", ") + describe(child);
    return (node.kind == Kind::allOf ? L"and(" : L"or(") + text + L')';
}

/// Judges numbers only, and by the plainest means.
bool accepts(const DSFilterNode& node, double number)
{
    const auto acceptsNumber = [&](const DSFilterNode& child) { return accepts(child, number); };
    if (node.isJunction())
        return node.kind == Kind::allOf ? std::ranges::all_of(node.children, acceptsNumber)
                                        : std::ranges::any_of(node.children, acceptsNumber);
    // A constant node accepts each number unless it is the false one.
    if (!node.isCondition())
        return node.kind != Kind::alwaysFalse;

    // The condition is copied because toRangeForm rewrites it in place, and the node belongs to
    // the filter under test.
    FieldCondition condition = node.condition;
    EXPECT_TRUE(condition.toRangeForm());
    // valueToNumber gives numbers in hundredths, so a bound of 10 comes out as 1000 and is divided
    // to compare with the plain number.
    const auto valueOf = [](const FieldBound& bound) { return valueToNumber(bound->type, bound->bytes.get()) / 100; };
    // The bounds are read as pairs of low and high, where a missing one leaves its end open. A
    // negative condition accepts what lies in none of its ranges: for "Qty 12 1 1 3 3" the number
    // 2 is in neither 1 to 1 nor 3 to 3, so any_of is false, equals isPositive, and 2 is accepted.
    return condition.isPositive() == std::ranges::any_of(pairUp(condition.values), [&](const ValueRange& range) {
               const auto& [low, high] = range;
               return (!low || valueOf(low) < number || (low->inclusive && valueOf(low) == number)) &&
                      (!high || number < valueOf(high) || (high->inclusive && valueOf(high) == number));
           });
}

class Selection : public testing::Test
{
protected:
    Selection()
    {
        // The narrow uint8 column makes bounds such as 2.5 and 300 matter, since no value of the
        // field can equal them.
        report.database.columns.push_back({L"Orders", L"Qty", ValueType::uint8, 1});
        report.database.columns.push_back({L"Orders", L"Time", ValueType::time, 4});
        report.database.columns.push_back({L"Orders", L"Paid", ValueType::boolean, 2});
    }

    bool recognize(const std::wstring& text, DSSelectionFilter& filter)
    {
        RDFormulaFieldDefinition& selection = *report->getRecordSelection();
        report->setFormulaText(selection, text, FormulaSyntax::zentyrScript);
        // A text that does not compile would make the recognizer's answer meaningless, so it fails
        // here under its own name.
        EXPECT_TRUE(selection.isCompiled()) << text;
        const bool isExact = recognizeSelectionFormula(&selection, {}, filter);
        filter.simplify();
        return isExact;
    }

    /// A "~" in front says that the filter is not the whole formula.
    std::wstring filterOf(const std::wstring& text)
    {
        DSSelectionFilter filter;
        const bool isExact = recognize(text, filter);
        return (isExact ? L"" : L"~") + (filter.isEmpty() ? L"" : describe(*filter.root()));
    }

    test::TestReport report;
};

// An "and" may drop a part that no filter can express, because the rest still rejects only what
// the formula rejects; the result is then marked "~". An "or" cannot: either side may accept a
// record, so one unknown side empties the whole filter.
TEST_F(Selection, FindsTheTestsOfSingleFields)
{
    report.addFormula(L"Big", L"{Orders.Amount} > 100");
    // Some bounds are moved to what the field can hold: above 2.5 becomes from 3 inclusive for the
    // whole-numbered Qty. A test of the first letter for 'S' gives the wider "at least S", which
    // is why it carries the "~".
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L""},
        {L"true", L""},
        {L"false", L"false"},
        {L"10 < {Orders.Amount}", L"Amount 4 10!"},
        {L"{Orders.Amount} > 5 and {Orders.Amount} <= 10", L"Amount 7 5! 10"},
        {L"{Orders.Amount} < 3 or {Orders.Amount} > 7", L"Amount 8 3 7"},
        {L"{Orders.Amount} in 1 to 10 and not ({Orders.Amount} in 3 to 4)", L"Amount 11 1 3! 4! 10"},
        {L"not ({Orders.Qty} in [3, 1])", L"Qty 12 1 1 3 3"},
        {L"{Orders.Qty} > 2.5", L"Qty 6 3"},
        {L"{Orders.Qty} < 300", L"~"},
        {L"not ({Orders.Qty} in [1, 300])", L"~"},
        {L"{Orders.Customer} <> 'Smith'", L"Customer 8 \"Smith\" \"Smith\""},
        {L"{Orders.Customer} like 'A*' or {Orders.Customer} like 'B*'", L"Customer 19 \"A*\" \"A*\" \"B*\" \"B*\""},
        {L"{Orders.Customer}[1] = 'S'", L"~Customer 6 \"S\""},
        {L"{Orders.Customer}[1] < 'Sm'", L"~"},
        {L"not {Orders.Paid} and not IsNull({Orders.Date})", L"and(Paid 7 false false, Date 27)"},
        {L"{@Big} and ({Orders.Paid} or {Orders.Qty} = 1)", L"and(Amount 4 100!, or(Paid 7 true true, Qty 7 1 1))"},
        {L"{Orders.Paid} and ToText({Orders.Qty}) = '5'", L"~Paid 7 true true"},
        {L"{Orders.Paid} or ToText({Orders.Qty}) = '5'", L"~"},
        {L"local numbervar i; for i := 1 to {Orders.Qty} do (i); {Orders.Paid}", L"~"},
    };
    for (const auto& [formula, expected] : cases)
        EXPECT_EQ(filterOf(formula), expected) << formula;
}

TEST_F(Selection, ATimeStandsForItsWholeSecond)
{
    // The result is the operator's code followed by the bounds in seconds, an excluded bound being
    // negated.
    const auto secondsOf = [&](const wchar_t* text) {
        DSSelectionFilter filter;
        EXPECT_TRUE(recognize(text, filter));
        std::vector<int> result{static_cast<int>(filter.root()->condition.test)};
        for (const FieldBound& bound : filter.root()->condition.values)
            result.push_back(valueAs<std::int32_t>(bound->bytes.get()) * (bound->inclusive ? 1 : -1));
        return result;
    };
    // Ten o'clock is 10 * 3600 = 36000, and equality covers everything from there up to but not
    // including 36001.
    EXPECT_EQ(secondsOf(L"{Orders.Time} = Time(10, 0, 0)"), (std::vector{7, 36000, -36001}));
    EXPECT_EQ(secondsOf(L"{Orders.Time} > Time(10, 0, 0)"), (std::vector{6, 36001}));
    // 23:59:59 is second 86399, the last of the day, so there is no following second to serve as
    // an upper bound.
    EXPECT_EQ(secondsOf(L"{Orders.Time} = Time(23, 59, 59)"), (std::vector{6, 86399}));
    EXPECT_EQ(filterOf(L"{Orders.Time} > Time(23, 59, 59)"), L"~");
}

TEST_F(Selection, ATextLongerThanItsFieldIsNotCut)
{
    // Cutting the bound would move it: a value made of fewer letters m is less than all 60 of
    // them, yet not less than a bound cut to its own length.
    const std::wstring text(60, L'm');
    EXPECT_EQ(filterOf(L"{Orders.Customer} < '" + text + L"'"), L"Customer 3 \"" + text + L"\"!");
}

TEST_F(Selection, LeavesOutWhatTheServerCannotTake)
{
    DSSelectionFilter filter;
    recognize(L"{Orders.Qty} = 1 and ({Orders.Paid} or {Orders.Amount} > 1) and IsNull({Orders.Date})", filter);
    // With the default abilities nothing has to go, and the call returns false; true below reports
    // that conditions were dropped.
    EXPECT_FALSE(filter.adaptToQueryEngine({}));
    filter.addCondition({&report.column(L"Orders.Paid"), ConditionOperator::isFalse});
    EXPECT_TRUE(filter.adaptToQueryEngine({.orSelections = false, .nullTests = false}));
    // The "or", the null test and the added isFalse condition are gone, and the junction around
    // the one remaining test has gone with them.
    EXPECT_EQ(describe(*filter.root()), L"Qty 7 1 1");
}

std::wstring randomTest(std::mt19937& random, int depth)
{
    const auto pick = [&](std::initializer_list<const wchar_t*> texts) -> std::wstring {
        return texts.begin()[random() % texts.size()];
    };
    const auto number = [&] { return pick({L"-1", L"0", L"1", L"2", L"2.5", L"3", L"4", L"4.5", L"5", L"300"}); };
    // At depth 0 only the five plain tests can be chosen, which ends the recursion. Above it, one
    // choice in nine is a "not" and three in nine join two smaller tests.
    switch (random() % (depth > 0 ? 9 : 5)) {
    case 0: return L"X " + pick({L"=", L"<>", L"<", L"<=", L">", L">="}) + L' ' + number();
    case 1: return number() + L' ' + pick({L"=", L"<", L">="}) + L" X";
    case 2:
        return L"X " + pick({L"in", L"<", L">"}) + L" (" + number() + pick({L" to ", L" _to ", L" to_ "}) + number() +
               L')';
    case 3: return L"X in [" + number() + L", " + number() + pick({L"]", L" to 5]"});
    case 4: return pick({L"X mod 2 = 0", L"X in upTo 2", L"X in upFrom_ 3"});
    case 5: return L"not (" + randomTest(random, depth - 1) + L')';
    default:
        return L'(' + randomTest(random, depth - 1) + pick({L") and (", L") or ("}) + randomTest(random, depth - 1) +
               L')';
    }
}

TEST_F(Selection, NeverRejectsAValueThatTheFormulaAcceptsAndIsExactWhenItSaysSo)
{
    test::TestFormulaHost evaluator;
    // The seed is fixed, so each run tries the same 600 patterns and a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 600; ++round) {
        const std::wstring pattern = randomTest(random, 3);
        std::wstring text = pattern;
        replaceAll(text, L"X", round % 2 ? L"{Orders.Qty}" : L"{Orders.Amount}");
        DSSelectionFilter filter;
        const bool isExact = recognize(text, filter);

        for (int number = 0; number <= 6; ++number) {
            // The evaluator sees the same pattern with X as a local variable, so its answer does
            // not depend on any field or filter.
            const test::FormulaOutcome outcome =
                evaluator.run(L"local numbervar X := " + std::to_wstring(number) + L"; " + pattern);
            ASSERT_EQ(outcome.status, Status::ok) << pattern;
            const bool isSelected = filter.isEmpty() || accepts(*filter.root(), number);
            // An exact filter must agree with the formula on each number. An inexact one may
            // select too much, but may not reject a number for which the formula is true.
            ASSERT_TRUE(isExact ? isSelected == outcome.value.flag() : isSelected || !outcome.value.flag())
                << text << " at " << number;
        }
    }
}

} // namespace
} // namespace zentyr
