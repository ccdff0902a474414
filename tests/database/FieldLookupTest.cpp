/*
 * Checks that a field name with an unknown table part is found by its field part when the setting
 * is on and the definition has a single table.
 */
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

TEST(FieldLookup, OlderReportsFindTheirFieldsInTheirOnlyTable)
{
    SqliteFixture data("CREATE TABLE orders(id INTEGER); CREATE TABLE lines(id INTEGER)");
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    addSqliteTable(report.definition(), data, L"orders");

    IQEField* field = nullptr;
    EXPECT_EQ(database.findField(L"Orders_old.id", field), FieldError::columnNotFound);
    database.setSingleTableFieldLookup(true);
    ASSERT_EQ(database.findField(L"Orders_old.id", field), Status::ok);
    EXPECT_EQ(std::wstring(field->longName()), L"orders.id");
    EXPECT_EQ(database.findField(L"Orders_old.nothing", field), FieldError::columnNotFound);

    // A second table makes the name ambiguous, so the lookup that just worked fails although the
    // setting is still on.
    addSqliteTable(report.definition(), data, L"lines");
    EXPECT_EQ(database.findField(L"Orders_old.id", field), FieldError::columnNotFound);
}

} // namespace
} // namespace zentyr::test
