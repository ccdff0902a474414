/*
 * Logs on to databases through a ServerLogon record and off again, with a SQLite data file and
 * with a PostgreSQL server behind an ODBC data source, then reaches a report's tables by position.
 * logOnServer writes back into the record it gets, so the tests keep a copy of what was given and
 * log off with that. An open logon outlives the call that made it: each successful logon here is
 * closed by one logoff, or later connections could borrow it.
 */
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/definition/ServerLogon.h"
#include "database/engine/QEPropertyBagRef.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

// A display name with a data source behind it, such as "ODBC - Sales", gives the ODBC module too.
// A name that has no module, the empty one included, gives an empty string.
TEST(ServerLogon, KnowsTheEngineDriversByAnyOfTheirNames)
{
    // Older drivers and server types come to the engine's module that stands in for them, where it has one.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"ZTDB_ODBC.DLL", QEDriver::odbc},
        {L"sqlite", QEDriver::sqlite},
        {L"ODBC", QEDriver::odbc},
        {L"OLE DB (ADO)", QEDriver::ado},
        {L"p2ssql.dll", QEDriver::odbc},
        {L"PDSODBC.DLL", QEDriver::odbc},
        {L"pdsmon.dll", QEDriver::ado},
        {L"ODBC - Sales", QEDriver::odbc},
        {L"Active Data (ADO)", QEDriver::ado},
        {L"Microsoft SQL Server", QEDriver::odbc},
        {L"pdsora7.dll", L""},
        {L"pdbxbse.dll", L""},
        {L"nothing.dll", L""},
        {L"", L""},
    };
    for (const auto& [name, module] : cases)
        EXPECT_EQ(findCurrentDriver(name), module) << toMultiByte(name);

    // The driver lookup decides this: pdsora7.dll has an empty module in the table above, so the
    // logon ends with notSupported.
    ServerLogon unknown{.driver = L"pdsora7.dll", .serverName = L"Sales"};
    EXPECT_EQ(logOnServer(unknown), Status::notSupported) << "the engine has no driver for that database";
    EXPECT_EQ(logOnServerWithPrivateInfo(L"nothing.dll", 7), Status::notSupported);
}

TEST(ServerLogon, LogsOnToADataFileAndOffAgain)
{
    const SqliteFixture data("CREATE TABLE orders(id INTEGER)");
    ServerLogon logon{.driver = L"ZTDB_SQLITE.DLL", .serverName = data.path()};
    // The logon writes the connection text into its record. This copy lacks that text, and the
    // logoff must still find the connection from what was given.
    const ServerLogon given = logon;
    ASSERT_EQ(logOnServer(logon), Status::ok);
    EXPECT_NE(logon.connectionText.find(L"data.db"), std::wstring::npos) << toUtf8(logon.connectionText);
    EXPECT_EQ(logOffServer(given), Status::ok);
    EXPECT_EQ(logOffServer(given), DatabaseError::noMatchingConnection);

    // SQLite by default creates a database file that is missing, so a wrong path has to be refused
    // and must not open as an empty database.
    ServerLogon missing{.driver = L"sqlite", .serverName = data.path() + L".gone"};
    EXPECT_NE(logOnServer(missing), Status::ok);
}

TEST(ServerLogon, LogsOnAndOffWithoutHandingBackThePassword)
{
    REQUIRE_POSTGRES();
    const PostgresFixture server("CREATE TABLE orders(id INTEGER)");
    std::wstring connectionText;
    // The database is named only in the connection text and databaseName stays empty, so the name
    // checked after the logon comes from the connection.
    appendConnectionItem(connectionText, QEPropertyName::databaseName, server.database());
    ServerLogon logon{.driver = L"ODBC",
                      .serverName = PostgresFixture::dataSource(),
                      .userId = PostgresFixture::user(),
                      .password = PostgresFixture::password(),
                      .connectionText = connectionText};
    const ServerLogon given = logon;
    ASSERT_EQ(logOnServer(logon), Status::ok);
    EXPECT_EQ(logon.databaseName, server.database()); // filled from the connection
    EXPECT_EQ(logon.connectionText.find(PostgresFixture::password()), std::wstring::npos)
        << toUtf8(logon.connectionText);

    // The user is part of what a logoff is matched by. A logoff for another user leaves the logon
    // open, as the successful logoff after it shows.
    ServerLogon wrong = given;
    wrong.userId = L"somebody else";
    EXPECT_EQ(logOffServer(wrong), DatabaseError::noMatchingConnection);
    EXPECT_EQ(logOffServer(given), Status::ok);
    EXPECT_EQ(logOffServer(given), DatabaseError::noMatchingConnection);

    ServerLogon badPassword = given;
    badPassword.password = L"x';DROP DATABASE postgres;--";
    EXPECT_NE(logOnServer(badPassword), Status::ok);

    // A host that names the older driver module reaches the same server.
    ServerLogon older = given;
    // This time the logoff gets the record that the logon has filled in, so a logoff matches with
    // either form of the record.
    older.driver = L"pdsodbc.dll";
    ASSERT_EQ(logOnServer(older), Status::ok);
    EXPECT_EQ(logOffServer(older), Status::ok);
}

TEST(ServerLogon, TheDatabaseNamedBesideADataSourceLendsItsLogonOnlyUntilTheLogoff)
{
    REQUIRE_POSTGRES();
    const PostgresFixture server("CREATE TABLE orders(id INTEGER)");
    const ServerLogon given{.driver = QEDriver::odbc,
                            .serverName = PostgresFixture::dataSource(),
                            .databaseName = server.database(),
                            .userId = PostgresFixture::user(),
                            .password = PostgresFixture::password()};
    // What a saved report keeps of the logon: everything but the password.
    std::wstring saved;
    appendConnectionItem(saved, QEPropertyName::serverName, given.serverName);
    appendConnectionItem(saved, QEPropertyName::databaseName, given.databaseName);
    appendConnectionItem(saved, QEPropertyName::userId, given.userId);
    // Each call builds a new connection from the saved text, so its result turns on whether a
    // logon is open at that moment: refused before the logon, opened during it, refused after the
    // logoff.
    const auto openWithoutPassword = [&] {
        QEPropertyBagRef connection;
        EXPECT_OK(QEPropertyBagRef::create(saved, connection));
        EXPECT_OK(connection.setDatabaseDll(QEDriver::odbc));
        return connection.openConnection();
    };
    EXPECT_NE(openWithoutPassword(), Status::ok) << "nothing is logged on yet";
    ServerLogon logon = given;
    ASSERT_EQ(logOnServer(logon), Status::ok) << errorChainText();
    EXPECT_EQ(logon.databaseName, server.database());
    EXPECT_EQ(openWithoutPassword(), Status::ok) << "the open logon is lent";
    ASSERT_EQ(logOffServer(given), Status::ok);
    EXPECT_NE(openWithoutPassword(), Status::ok) << "the logon is forgotten at the logoff";
}

TEST(ServerLogon, TablesAreReachedByTheirPositions)
{
    SqliteFixture data("CREATE TABLE orders(id INTEGER); CREATE TABLE customers(id INTEGER)");
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    addSqliteTable(report.definition(), data, L"orders");
    addSqliteTable(report.definition(), data, L"customers");

    std::wstring driver;
    LogonInfo logon;
    ASSERT_EQ(database.getTableLogonInfo(1, driver, logon), Status::ok);
    EXPECT_EQ(driver, QEDriver::sqlite);
    EXPECT_EQ(database.testTableConnection(0), Status::ok);
    // Positions start at 0, so the two tables are 0 and 1, and 2 is the first past the end. The
    // failed call must also empty the driver, which still holds the SQLite name from the call
    // before and could be taken for an answer.
    EXPECT_EQ(database.getTableLogonInfo(2, driver, logon), Status::notSupported);
    EXPECT_EQ(database.testTableConnection(3), DatabaseError::tableNotFound);
    EXPECT_EQ(driver, L"");

    EXPECT_EQ(database.convertDatabaseDriver(L"no such driver"), Status::notSupported);
    ASSERT_EQ(database.convertDatabaseDriver(L"ODBC"), Status::ok);
    for (const QEPropertyBagRef& connection : database.collectConnections())
        EXPECT_EQ(connection.getDatabaseDll(), QEDriver::odbc);
}

} // namespace
} // namespace zentyr::test
