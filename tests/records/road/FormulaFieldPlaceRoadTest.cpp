// A formula keeps, for each field that its code reads, where the records hold that field's value. The place is the
// field's only while the records are laid out as they were: after the report comes to read other fields, the same
// compiled formula reads the values where the new records hold them.
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"

namespace zentyr::test {
namespace {

// Nulls among the amounts, and a text column before them, so that reading the text as well moves the amounts' place.
const std::string ordersSql = "CREATE TABLE orders(id INTEGER, note TEXT, region INTEGER, amount NUMERIC);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                              "INSERT INTO orders SELECT i, 'note ' || (i % 7), i % 5, "
                              "CASE WHEN i % 9 = 0 THEN NULL ELSE (i * 37) % 50 END FROM n;";

const wchar_t* const formulaText = L"If IsNull ({orders.amount}) Then -2 Else {orders.amount} * 10 + {orders.region}";

const char* const formulaSql =
    "SELECT CASE WHEN amount IS NULL THEN -2 ELSE amount * 10 + region END FROM orders ORDER BY id";

TEST(FormulaFieldPlaceRoad, AFormulaReadsItsFieldsWhereTheRecordsOfEachLayoutHoldThem)
{
    const SqliteFixture data(ordersSql);
    const std::vector<double> expected = data.numbers(formulaSql);
    ASSERT_EQ(expected.size(), 120u);
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    report.placeField(report.detail(), report.column(L"orders.id"));
    RDFormulaFieldDefinition& formula = report.addFormula(L"Mixed", formulaText);
    report.placeField(report.detail(), formula);
    // So that the formula is computed while the records are read, and kept with them.
    report->setFormulaText(*report->getRecordSelection(), L"{@Mixed} > -100", FormulaSyntax::zentyrScript);
    EXPECT_EQ(printedNumbers(*report.document, formula), expected);
    // The records now hold the notes too, before the amounts, and then the amounts themselves as a field of the report.
    report.placeField(report.detail(), report.column(L"orders.note"));
    EXPECT_EQ(printedNumbers(*report.document, formula), expected);
    report.placeField(report.detail(), report.column(L"orders.amount"));
    EXPECT_EQ(printedNumbers(*report.document, formula), expected);
    EXPECT_EQ(printedNumbers(*report.document, formula), expected);
}

} // namespace
} // namespace zentyr::test
