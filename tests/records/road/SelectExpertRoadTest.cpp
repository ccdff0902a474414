// The select expert changes one field's tests of a record selection, and the next print selects the records that SQL
// gives for the new formula: in both syntaxes, with the other tests kept as written.
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/selection/SelectionFormulaEdit.h"
#include "records/source/DSDataSource.h"
#include "support/strings/Strings.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"

namespace zentyr::test {
namespace {

// Runs a report over a small SQLite table, rewrites its record selection field by field, and
// compares the printed order ids with those SQL gives for the same condition. The fixture owns the
// table, the report and the three columns under test. Its rewrite method reads a field's
// condition, replaces it and hands the new text to the report, after which printedIds prints and
// selectedIds asks SQL. The rewrites of one test build on each other, because the selection
// formula lives in the shared report.
const std::string ordersSql = "CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC, customer TEXT);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                              "INSERT INTO orders SELECT i, i % 4, (i * 37) % 50 / 4.0, "
                              "CASE i % 3 WHEN 0 THEN 'Ann' WHEN 1 THEN 'Bo \"B\"' ELSE 'Cy' END FROM n;";

std::vector<double> printedIds(RDReportDocument& document)
{
    return printedNumbers(document, L"orders.id");
}

// Numbers are held in hundredths, so 7.5 goes in as 750 and is written in a formula as 7.50. The
// bound is inclusive, which gives >= rather than > and keeps both ends of a range.
FieldValue numberValue(double number)
{
    FieldValue value{.type = ValueType::number, .inclusive = true};
    const double hundredths = number * 100;
    value.bytes.assign(ValueType::number, &hundredths);
    return value;
}

FieldValue textValue(const wchar_t* text)
{
    FieldValue value{.type = ValueType::string, .inclusive = true};
    value.bytes.setText(text);
    return value;
}

class SelectExpertRoad : public testing::Test
{
protected:
    // The body runs after all members are initialised, so the table is already in the report when
    // the id column is placed. The printed ids then tell which records were selected.
    SelectExpertRoad() { report.placeField(report.detail(), report.column(L"orders.id")); }

    RDFormulaFieldDefinition& selection() { return *report->getRecordSelection(); }

    /// Shows the field, as the expert does before the user changes it, and then writes the new condition. The host
    /// makes the new text a change of the report, as its command would.
    void rewrite(RDFieldDefinition& field, ConditionOperator test, std::vector<FieldBound> values)
    {
        // Text and syntax are kept because replaceFieldCondition writes straight into the formula,
        // and both are needed to put it back below.
        const std::wstring oldText = selection().getText();
        const FormulaSyntax oldSyntax = selection().getSyntax();
        SelectionFormulaEdit edit{.formula = &selection()};
        FieldCondition condition;
        bool single = false;
        ASSERT_TRUE(showFieldCondition(edit, field, condition, single));
        // Only the test and its values are overwritten; whatever else showFieldCondition filled in
        // goes on to replaceFieldCondition, with the same edit.
        condition.test = test;
        condition.values = std::move(values);
        ASSERT_TRUE(replaceFieldCondition(edit, condition)) << toUtf8(selection().getText());
        std::wstring newText = selection().getText();
        const FormulaSyntax newSyntax = selection().getSyntax();
        // The old text goes back first, so that setFormulaText sees a step from the old formula to
        // the new one and not a text that the formula already holds.
        selection().setText(oldText, oldSyntax);
        report->setFormulaText(selection(), std::move(newText), newSyntax);
    }

    // The condition follows WHERE unchanged, so "1" selects all 120 orders. Sorting by id matches
    // the order in which the rows were inserted.
    std::vector<double> selectedIds(const std::string& condition) const
    {
        return data.numbers("SELECT id FROM orders WHERE " + condition + " ORDER BY id");
    }

    const SqliteFixture data{ordersSql};
    TestReport report;
    // The comma expression adds the table during member initialisation and then yields true. It
    // must stay between report and the column references, since those look up columns of this
    // table.
    const bool hasTable = (addSqliteTable(report.definition(), data, L"orders"), true);
    RDFieldDefinition& amount = report.column(L"orders.amount");
    RDFieldDefinition& region = report.column(L"orders.region");
    RDFieldDefinition& customer = report.column(L"orders.customer");
};

TEST_F(SelectExpertRoad, AFormulaOfStatementsKeepsItsSyntaxAndSelectsByTheNewCondition)
{
    report->setFormulaText(selection(), L"' the north\r\nFormula = {orders.region} = 1 Or {orders.region} = 2\r\n",
                           FormulaSyntax::dedudOvovoz);
    ASSERT_EQ(printedIds(*report.document), selectedIds("region IN (1, 2)"));

    // The steps are cumulative. The first puts the Or in parentheses before joining with and; the
    // third removes the region test from the front and appends its replacement at the end.
    const struct
    {
        RDFieldDefinition& field;
        ConditionOperator test;
        std::vector<FieldBound> values;
        const wchar_t* text;
        const char* sql;
    } steps[] = {
        {amount,
         ConditionOperator::between,
         {numberValue(3), numberValue(9)},
         L"Formula = ({orders.region} = 1 Or {orders.region} = 2) and _\r\n{orders.amount} in 3.00 to 9.00",
         "region IN (1, 2) AND amount BETWEEN 3 AND 9"},
        // A double quote in a text value: the statement syntax reads a single quote as a comment.
        {customer,
         ConditionOperator::notOneOf,
         {textValue(L"Ann"), textValue(L"Bo \"B\"")},
         L"Formula = ({orders.region} = 1 Or {orders.region} = 2) and _\r\n{orders.amount} in 3.00 to 9.00 and _\r\n"
         L"not ({orders.customer} in Array (\"Ann\", \"Bo \"\"B\"\"\"))",
         "region IN (1, 2) AND amount BETWEEN 3 AND 9 AND customer = 'Cy'"},
        {region,
         ConditionOperator::oneOf,
         {numberValue(1), numberValue(3)},
         L"Formula = {orders.amount} in 3.00 to 9.00 and _\r\n"
         L"not ({orders.customer} in Array (\"Ann\", \"Bo \"\"B\"\"\")) and _\r\n{orders.region} in Array (1.00, 3.00)",
         "region IN (1, 3) AND amount BETWEEN 3 AND 9 AND customer = 'Cy'"},
    };
    for (const auto& [field, test, values, text, sql] : steps) {
        SCOPED_TRACE(sql);
        // A fatal assertion inside rewrite only returns from rewrite, so the loop has to check for
        // it to stop there.
        ASSERT_NO_FATAL_FAILURE(rewrite(field, test, values));
        EXPECT_EQ(selection().getText(), text);
        EXPECT_EQ(selection().getSyntax(), FormulaSyntax::dedudOvovoz);
        EXPECT_EQ(printedIds(*report.document), selectedIds(sql));
    }
    // A condition of any value removes the field's test. After the third field nothing remains,
    // not even the assignment to Formula.
    for (RDFieldDefinition* field : {&amount, &customer, &region})
        rewrite(*field, ConditionOperator::anyValue, {});
    EXPECT_EQ(selection().getText(), L"") << "no test is left";
    EXPECT_EQ(printedIds(*report.document), selectedIds("1"));
}

TEST_F(SelectExpertRoad, AnEmptySelectionTakesTheFirstCondition)
{
    // In this syntax the formula is a bare expression, so the condition is written without an
    // assignment in front.
    report->setFormulaText(selection(), L"", FormulaSyntax::zentyrScript);
    rewrite(amount, ConditionOperator::greaterOrEqual, {numberValue(7.5)});
    EXPECT_EQ(selection().getText(), L"{orders.amount} >= 7.50");
    EXPECT_EQ(printedIds(*report.document), selectedIds("amount >= 7.5"));
}

TEST_F(SelectExpertRoad, AFormulaOfOtherStatementsIsNotTakenApart)
{
    const std::wstring text = L"Dim limit As Number\r\nlimit = 5\r\nFormula = {orders.amount} > limit";
    report->setFormulaText(selection(), text, FormulaSyntax::dedudOvovoz);
    SelectionFormulaEdit edit{.formula = &selection()};
    FieldCondition condition;
    bool single = false;
    // The comparison is with a variable that another statement sets, so the formula cannot be
    // split into tests of fields. The call reports notSupported and must leave the text as it was.
    EXPECT_FALSE(showFieldCondition(edit, amount, condition, single));
    EXPECT_EQ(getCurrentErrorCode(), Status::notSupported);
    // The expected error is cleared so that it does not linger as the current one while the report
    // prints.
    clearCurrentError();
    EXPECT_EQ(selection().getText(), text);
    EXPECT_EQ(printedIds(*report.document), selectedIds("amount > 5"));
}

} // namespace
} // namespace zentyr::test
