// The report's FieldMapping event: a connected host matches the fields of a changed table itself.

#include "automation/report/CMReport.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/automation/MappingHost.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

TEST(ReportEvents, AConnectedHostMapsTheFieldsOfAChangedTable)
{
    const InstalledProxies proxies;
    SqliteFixture data("CREATE TABLE Orders(Id INTEGER, Amount NUMERIC); INSERT INTO Orders VALUES (1, 10)");
    TestReport report;
    report->setFieldDatabase(nullptr);
    addSqliteTable(report.definition(), data, L"Orders");
    // The placed field ties the report to the column by its old name, so the rename below leaves
    // it without a match.
    report.placeField(report.detail(), report.column(L"Orders.Amount"));
    CMReport& automation = CMReport::attachTo(*report.document);
    ASSERT_EQ(automation.put_FieldMappingType(ztEventFieldMapping), S_OK);

    // The host lives on the stack, so the report must have given back its references before the
    // test ends.
    MappingHost host;
    const auto container = queryInterface<IConnectionPointContainer>(static_cast<IReport*>(&automation));
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_IReportEvent, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(&host), &cookie), S_OK);

    // The rename comes after the report has read the table, so Verify meets a name that is gone,
    // Amount, and one that is new, Total.
    data.execute("ALTER TABLE Orders RENAME COLUMN Amount TO Total");
    ScriptedUser user;
    ComPtr<IDatabase> database;
    ASSERT_EQ(automation.get_Database(database.put()), S_OK);
    EXPECT_EQ(database->Verify(), S_OK);
    // The report's names need only include Amount, while the database's must be exactly these two
    // in this order.
    EXPECT_THAT(host.reportNames, testing::Contains(L"Amount"));
    EXPECT_THAT(host.databaseNames, testing::ElementsAre(L"Id", L"Total"));
    EXPECT_TRUE(report.fields().findDatabaseFieldByName(L"Orders.Total")) << "the host's choice was taken";
    EXPECT_EQ(report.detail().objects().size(), 1U) << "the field object stays";

    // The count is checked after Unadvise, when neither the connection point nor the report may
    // still hold the host.
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(host.references(), 0U);
}

} // namespace
} // namespace zentyr::test
