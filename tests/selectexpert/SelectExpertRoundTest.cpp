// A random round of the Select Expert from a printed seed: each step chooses a field, an operator and values, made
// through the expert's controls and written the same by a script's record selection formula. The records of both
// reports are those that SQL's WHERE selects, each step is one "Edit Formula" that undoes to the formula before and
// redoes to the expert's. ZENTYR_SELECT_EXPERT_SEED runs a round again; ZENTYR_SELECT_EXPERT_ROUNDS makes it longer.
#include "automation/report/CMReport.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "records/selection/FieldCondition.h"
#include "support/commands/CommandHistory.h"
#include "support/system/Utf8.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/selectexpert/SelectExpertSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"
#include "tests/ui/DialogDriver.h"
#include "ui/select-expert/SelectExpertFolder.h"
#include "ui/select-expert/SelectExpertIds.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <cstdio>
#include <string>
#include <cstdlib>
#include <map>
#include <random>

namespace zentyr::ui {
namespace {

using test::chooseOperator;
using test::DialogDriver;
using test::typeValue;

// Keeps two reports on the same SQLite table in step, one changed through the dialog and the other
// through automation, with a SQL query as the judge of both. drawStep makes one condition in three
// spellings: values to type, script text and SQL text. The test enters the first, joins the other
// two with the conditions already in force, and compares the ids printed by each report with those
// from the query. Conditions build up from round to round, so every round depends on the state the
// one before it left behind.
constexpr wchar_t seedVariable[] = L"ZENTYR_SELECT_EXPERT_SEED";
constexpr wchar_t roundsVariable[] = L"ZENTYR_SELECT_EXPERT_ROUNDS";
constexpr int defaultRounds = 10;

// 80 rows with regions 0 to 4 and amounts from 0 to 12.25 in quarters. Row 7, for example, has
// region 7 % 5 = 2, amount 259 % 50 / 4 = 2.25 and customer Dee, as 7 % 4 = 3. drawStep draws from
// the same values, so that equality and lists can match rows.
const std::string ordersSql = "CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC, customer TEXT);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) "
                              "INSERT INTO orders SELECT i, i % 5, (i * 37) % 50 / 4.0, "
                              "CASE i % 4 WHEN 0 THEN 'Ann' WHEN 1 THEN 'Bo' WHEN 2 THEN 'Cy' ELSE 'Dee' END FROM n;";

// The fallback counts only when the variable is unset; a set text that is no number reads as seed
// 0.
unsigned seedOf(std::mt19937::result_type fallback)
{
    const wchar_t* set = _wgetenv(seedVariable);
    return set ? static_cast<unsigned>(std::wcstoul(set, nullptr, 10)) : fallback;
}

int roundsOf()
{
    // At least one round is run: 0, a negative number or a text that is no number all give 1.
    const wchar_t* set = _wgetenv(roundsVariable);
    return set ? std::max(1, static_cast<int>(std::wcstol(set, nullptr, 10))) : defaultRounds;
}

/// One condition as the user types it, as a script writes it and as SQL says it.
struct Step
{
    std::wstring column;
    ConditionOperator test = ConditionOperator::equal;
    // One value for a comparison, two for a range, three for a list; enterStep tells the cases
    // apart by this count alone. A range keeps the order in which it was drawn.
    std::vector<std::wstring> typed;
    std::wstring script;
    std::string sql;
};

std::string narrow(const std::wstring& text)
{
    return toUtf8(text);
}

/// A literal of the column in the script's formula, and in SQL.
std::wstring scriptLiteral(bool text, const std::wstring& value)
{
    return text ? L"\"" + value + L"\"" : value;
}

// The value is put in unescaped, so a text must hold no quotation mark; the four customer names
// hold none. Numbers stay bare so that SQL compares them as numbers.
std::string sqlLiteral(bool text, const std::wstring& value)
{
    return text ? "'" + narrow(value) + "'" : narrow(value);
}

// Draws the column, then the operator, then the values, all by remainders of the generator's raw
// output. A seed repeats a round only while the number and order of these draws stay the same.
Step drawStep(std::mt19937& random)
{
    using enum ConditionOperator;
    static const std::wstring columns[] = {L"region", L"amount", L"customer"};
    static const ConditionOperator tests[] = {equal,          notEqual, less,       greater, lessOrEqual,
                                              greaterOrEqual, between,  notBetween, oneOf,   notOneOf};
    Step step;
    step.column = columns[random() % std::size(columns)];
    step.test = tests[random() % std::size(tests)];
    const bool text = step.column == L"customer";
    const auto value = [&]() -> std::wstring {
        if (text) {
            static const wchar_t* names[] = {L"Ann", L"Bo", L"Cy", L"Dee"};
            return names[random() % std::size(names)];
        }
        if (step.column == L"region")
            return std::to_wstring(random() % 5);
        wchar_t amount[16];
        // Two decimals write a quarter exactly: a draw of 37 gives 9.25, which is also the amount
        // of row 1.
        std::swprintf(amount, std::size(amount), L"%.2f", static_cast<double>(random() % 50) / 4.0);
        return amount;
    };
    const std::wstring field = L"{orders." + step.column + L"}";
    const std::string column = narrow(step.column);
    // Draws one value and fills all three spellings from it; the operators bring their own spaces.
    const auto comparison = [&](const wchar_t* script, const char* sql) {
        step.typed = {value()};
        step.script = field + script + scriptLiteral(text, step.typed[0]);
        step.sql = column + sql + sqlLiteral(text, step.typed[0]);
    };
    switch (step.test) {
    case equal: comparison(L" = ", " = "); break;
    case notEqual: comparison(L" <> ", " <> "); break;
    case less: comparison(L" < ", " < "); break;
    case greater: comparison(L" > ", " > "); break;
    case lessOrEqual: comparison(L" <= ", " <= "); break;
    case greaterOrEqual: comparison(L" >= ", " >= "); break;
    case between:
    case notBetween: {
        // The elements of a braced list are evaluated from left to right, so a seed always gives
        // the same first and second bound.
        step.typed = {value(), value()};
        const bool negated = step.test == notBetween;
        step.script = (negated ? L"not (" : L"") + field + L" in " + scriptLiteral(text, step.typed[0]) + L" to " +
                      scriptLiteral(text, step.typed[1]) + (negated ? L")" : L"");
        // Bounds given the wrong way round change places, as the report reads them.
        std::wstring low = step.typed[0], high = step.typed[1];
        // Numbers are compared as numbers because their texts sort differently: 10.00 comes before
        // 9.25 as text, and a swap on that ground would make BETWEEN select nothing. Only the SQL
        // bounds are swapped; the typed values and the script keep the drawn order.
        if (text ? high < low : std::stod(high) < std::stod(low))
            std::swap(low, high);
        step.sql = (negated ? "NOT (" : "(") + column + " BETWEEN " + sqlLiteral(text, low) + " AND " +
                   sqlLiteral(text, high) + ")";
        break;
    }
    // Covers oneOf and notOneOf, the two operators left. The three values are drawn independently
    // and may repeat, which changes nothing in what either list selects.
    default: {
        step.typed = {value(), value(), value()};
        const bool negated = step.test == notOneOf;
        std::wstring list;
        std::string sqlList;
        for (const std::wstring& each : step.typed) {
            list += (list.empty() ? L"" : L", ") + scriptLiteral(text, each);
            sqlList += (sqlList.empty() ? "" : ", ") + sqlLiteral(text, each);
        }
        step.script = (negated ? L"not (" : L"") + field + L" in [" + list + L"]" + (negated ? L")" : L"");
        step.sql = column + (negated ? " NOT IN (" : " IN (") + sqlList + ")";
        break;
    }
    }
    return step;
}

/// Types the step's values as the user does: one value, a range's two, or a list's, each added to it.
void enterStep(HWND dialog, const Step& step)
{
    chooseOperator(dialog, step.test);
    if (step.typed.size() == 2) {
        typeValue(dialog, selectExpertFirstValue, step.typed[0]);
        typeValue(dialog, selectExpertSecondValue, step.typed[1]);
    } else if (step.typed.size() == 1) {
        typeValue(dialog, selectExpertFirstValue, step.typed[0]);
    } else {
        // The dialog may open on a field that already has a list condition, whose values would
        // otherwise be mixed with the new ones.
        SendDlgItemMessageW(dialog, selectExpertValueList, LB_RESETCONTENT, 0, 0);
        for (const std::wstring& each : step.typed) {
            typeValue(dialog, selectExpertFirstValue, each);
            test::press(dialog, selectExpertAdd);
        }
    }
    DialogDriver::click(dialog, IDOK);
}

struct SelectExpertRound : testing::Test
{
    // The members are built before this body runs and destroyed after the destructor's, so the
    // folder is installed only while both reports exist.
    SelectExpertRound() { installSelectExpertFolder(true); }
    ~SelectExpertRound() override { installSelectExpertFolder(false); }

    // The condition must not be empty, since it follows WHERE directly. The ids come sorted
    // because the callers compare whole sequences, not sets.
    std::vector<double> sqlIds(const std::string& where) const
    {
        return data.numbers("SELECT id FROM orders WHERE " + where + " ORDER BY id");
    }

    test::InstalledProxies proxies;
    // Declared before the reports that read from it, so it is destroyed after them.
    const test::SqliteFixture data{ordersSql};
    test::TestReport expert;
    test::TestReport scripted;
    ScriptedUser user;
};

TEST_F(SelectExpertRound, ConditionsMadeInTheExpertSelectWhatAScriptsFormulaAndSqlSelect)
{
    const unsigned seed = seedOf(std::random_device{}());
    std::printf("select expert seed %u\n", seed);
    SCOPED_TRACE("select expert seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Both reports print the id, the one column by which their records are compared.
    for (test::TestReport* report : {&expert, &scripted}) {
        test::addSqliteTable(report->definition(), data, L"orders");
        report->placeField(report->detail(), report->column(L"orders.id"));
    }
    std::map<std::wstring, RDFieldObject*> objects;
    // Only the expert's report needs these objects: the dialog takes its field from the object in
    // the request.
    for (const wchar_t* column : {L"region", L"amount", L"customer"})
        objects[column] = &expert.placeField(expert.detail(), expert.column(std::wstring(L"orders.") + column));
    CMReport& automation = CMReport::attachTo(*scripted.document);
    // The reference is held for the whole test, and its text is read again after each dialog, undo
    // and redo.
    RDFormulaFieldDefinition& selection = *expert->getRecordSelection();

    // The conditions in force, by column, in the order in which the fields first got one.
    std::vector<Step> current;
    const int rounds = roundsOf();
    std::size_t steps = 0;
    for (int round = 0; round < rounds; ++round) {
        const Step step = drawStep(random);
        SCOPED_TRACE("step " + std::to_string(round) + ": " + narrow(step.script));
        const std::wstring before = selection.getText();
        DialogDriver driver;
        // The step is captured by reference, which holds because the dialog has closed before this
        // round ends.
        driver.then([&](HWND dialog) { enterStep(dialog, step); });
        DesignerDialogRequest request(*expert.document, nullptr);
        request.object = objects[step.column];
        driver.startOnNextDialog();
        ASSERT_OK(openDesignerDialog(DialogId::selectExpert, request));
        ASSERT_EQ(driver.stepsRun(), 1u);
        // A message to the user would mean that the dialog objected to an entry.
        ASSERT_TRUE(user.messages.empty()) << narrow(user.messages.front().text);

        // A column has one condition at most, so a new one replaces the old and goes to the end:
        // region, amount and region again leave amount, region. The order does not affect the
        // records, as the conditions are all joined by "and".
        const auto same = std::ranges::find(current, step.column, &Step::column);
        if (same != current.end())
            current.erase(same);
        current.push_back(step);
        std::wstring script;
        std::string where;
        for (const Step& each : current) {
            script += (script.empty() ? L"" : L" and ") + each.script;
            where += (where.empty() ? "" : " AND ") + each.sql;
        }
        // The whole formula is written afresh each round, whereas the expert changes one field's
        // condition in the formula it finds.
        ASSERT_EQ(automation.put_RecordSelectionFormula(Bstr(script).get()), S_OK);
        const std::vector<double> wanted = sqlIds(where);
        // Each report is checked against SQL rather than against the other, so an error that both
        // share still shows.
        EXPECT_EQ(test::printedNumbers(*expert.document, L"orders.id"), wanted) << narrow(selection.getText());
        EXPECT_EQ(test::printedNumbers(*scripted.document, L"orders.id"), wanted) << where;

        // A condition chosen as it stood changes nothing, and makes no step.
        const std::wstring after = selection.getText();
        const std::size_t stepsNow = expert.document->history().getUndoNames().size();
        EXPECT_EQ(stepsNow, steps + (after != before ? 1 : 0));
        steps = stepsNow;
        // Without a new step, an undo here would take back an earlier round's change.
        if (after == before)
            continue;
        ASSERT_OK(expert.document->history().undo());
        EXPECT_EQ(selection.getText(), before);
        // The redo also restores the state for the next round, which builds on this formula and on
        // the number of steps just counted.
        ASSERT_OK(expert.document->history().redo());
        EXPECT_EQ(selection.getText(), after);
    }
}

} // namespace
} // namespace zentyr::ui
