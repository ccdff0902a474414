/*
 * Exercises moving a report's tables to other files, connections and servers, and verifying a
 * report against a database whose structure has changed. The shared fixture has two SQLite files,
 * the report's source and a target, whose different rows tell which of them a column was read
 * from. A derived fixture for verification adds a scripted user; its tests typically alter the
 * source after the report has read its structure, then compare findings, messages, prompts and
 * fields. Stored procedures are tested apart, on PostgreSQL.
 */
#include "database/DatabaseMessages.h"
#include "database/location/FieldMappingEvent.h"
#include "database/location/QETableLocation.h"
#include "database/query/FieldValueQuery.h"
#include "model/DatabaseVerification.h"
#include "model/ModelMessages.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "parameters/DSReportParameters.h"
#include "support/errors/ErrorMessages.h"
#include "support/options/OptionSection.h"
#include "tests/database/LogOffWhenDone.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ReportColumns.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::HasSubstr;
using Numbers = std::vector<double>;

// Opens a connection of its own to the fixture's file and returns the table found there, which
// belongs to no report yet. The connection is left open, as the table is of use only with it. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value, so a failure
// yields an empty or unusable table rather than ending the test.
QEObjectRef findTableIn(const SqliteFixture& data, std::wstring_view name)
{
    QEPropertyBagRef connection;
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, data.path());
    EXPECT_OK(QEPropertyBagRef::create(text, connection));
    EXPECT_OK(connection.openConnection());
    QEObjectRef table;
    EXPECT_OK(connection.findTable(name, table));
    return table;
}

/// The server's function twice(n), added to the report as a stored procedure with n = 21.
void addTwiceProcedure(DBDatabaseDefinition& database, const PostgresFixture& server)
{
    QEObjectRef procedure;
    const GivenParameterValue n{.name = L"n", .values = {{Variant(21)}}};
    // A failed ASSERT leaves only this helper, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE. The last argument is a pointer and a length: one parameter value,
    // n.
    ASSERT_OK(database.addTableWithLogon(QEDriver::odbc, server.connectionText(),
                                         {.kind = QETableKind::storedProcedure, .location = L"twice"}, procedure, false,
                                         {&n, 1}));
}

// Ends with a semicolon so that a test can append further statements to it.
constexpr const char* twiceSql =
    "CREATE FUNCTION twice(n INTEGER) RETURNS TABLE(m INTEGER) AS 'SELECT n * 2' LANGUAGE SQL;";

// The order of the members matters. They are destroyed from the last to the first: the report goes
// before the connections are logged off, and these before the SQLite files are removed. The tables
// need both the files and the report, and the field needs its table.
class Location : public testing::Test
{
protected:
    SqliteFixture here{"CREATE TABLE orders(id INTEGER, amount NUMERIC); INSERT INTO orders VALUES (1, 10), (2, 20);"
                       "CREATE TABLE items(id INTEGER); INSERT INTO items VALUES (7)"};
    // It has orders but no items, so a move of all tables can succeed for one and not for the
    // other. The semicolon and the quote in the file name make every connection text for it depend
    // on correct quoting.
    SqliteFixture there{"CREATE TABLE orders(id INTEGER, amount NUMERIC); INSERT INTO orders VALUES (3, 30)",
                        L"a;b'c.db"};
    const LogOffWhenDone logOff;
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEObjectRef orders = addSqliteTable(report.definition(), here, L"orders");
    QEObjectRef items = addSqliteTable(report.definition(), here, L"items");
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    // Makes orders a table with a field in use, which the test of canShowSQLQuery relies on.
    const FieldUse usesAmount{&amount};
};

TEST_F(Location, ATableMovesToAnotherFileAndKeepsItsAliasAndFields)
{
    // Read before the move as well, so that the later {30} shows a change of source and not just
    // the first read.
    ASSERT_EQ(readColumn(database, amount), Numbers({10, 20}));
    ASSERT_OK(report->setTableLocation(0, there.path(), L"", L""));
    ASSERT_EQ(database.getTableCount(), 2u);
    EXPECT_EQ(database.getTables()[0].getName(), L"orders");
    EXPECT_EQ(database.getTables()[0].getPropertyBag().getServerName(), there.path());
    EXPECT_EQ(readColumn(database, amount), Numbers({30}));
    // The second table must still be the same object, not an equal one that was added anew.
    EXPECT_EQ(database.getTables()[1], items);

    TableLocation location;
    ASSERT_OK(report->getTableLocation(0, location));
    EXPECT_EQ(location.name, L"orders");
    EXPECT_EQ(location.location, there.path());
}

// The replacement is found while its file exists and is then pointed at a file that does not, so
// the failure comes only when replaceTable tries to open it. By then the old table, its link and
// its data could already have been given up; the checks show that none of them was.
TEST_F(Location, AReplacementThatCannotBeAddedLeavesTheTable)
{
    const QEObjectRef moved = findTableIn(there, L"orders");
    TempFolder elsewhere;
    // Logged off first: the connection is open on the old file, and the new path has to be what
    // the next opening uses.
    ASSERT_OK(moved.getPropertyBag().logOff(false));
    ASSERT_OK(moved.getPropertyBag().setStringProperty(QEPropertyName::dataFile, elsewhere.file(L"gone.db")));

    // The link gives the failed replacement something more to lose than the table: its first end
    // must still be the old object.
    ASSERT_OK(database.createLink(*orders->findField(L"id"), *items->findField(L"id")));
    EXPECT_EQ(database.replaceTable(orders, moved, {.opensFirst = true}), DatabaseError::dataNotAccessible);
    ASSERT_EQ(database.getTableCount(), 2u);
    EXPECT_EQ(database.getTables()[0], orders);
    EXPECT_EQ(readColumn(database, amount), Numbers({10, 20}));
    ASSERT_EQ(database.getLinks().size(), 1u);
    EXPECT_EQ(database.getLinks()[0].getFirstTable(), orders);
}

TEST_F(Location, AnUnknownAliasOrAMissingQueryFileChangesNothing)
{
    // Two ways to fail before anything is replaced: an alias that no table has, and a query
    // driver's file that is not there. Each gives its own error, and the table stays the same
    // object.
    EXPECT_EQ(database.setTableLocation(L"nothing", L"", L"", L""), DatabaseError::tableNotFound);
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, there.path() + L".qry");
    EXPECT_EQ(database.setTableLocation(L"orders", L"", text, L"ztdb_query.dll"), FileError::fileNotFound);
    EXPECT_EQ(database.getTables()[0], orders);
}

TEST_F(Location, MovingEveryTableMovesThoseThatTheTargetHas)
{
    QEPropertyBagRef target = findTableIn(there, L"orders").getPropertyBag();
    // No alias is given, so the call is for every table. That the target lacks items is no error:
    // the call succeeds and items stays where it was.
    ASSERT_OK(database.setTableLocationOnConnection(L"", L"", target));
    EXPECT_TRUE(database.getTables()[0].getPropertyBag().isSameObject(target));
    EXPECT_EQ(database.getTables()[1], items);
    EXPECT_EQ(readColumn(database, amount), Numbers({30}));
}

TEST_F(Location, TheHiddenTableIsReplacedOutsideTheList)
{
    // Taken off the list first, so that the table is known to the database only as its hidden
    // table.
    ASSERT_OK(database.removeTable(L"items"));
    ASSERT_OK(items.setName(L"ZentyrHiddenTable"));
    database.setHiddenTable(items);
    const QEObjectRef moved = findTableIn(there, L"orders");
    ASSERT_OK(database.replaceTable(items, moved, {}));
    // The replacement was found under the name orders but answers to the hidden table's alias: it
    // takes over the alias of the table it replaces, without entering the list.
    EXPECT_EQ(database.findTableByAlias(L"ZentyrHiddenTable"), moved);
    EXPECT_EQ(std::ranges::count(database.getTables(), moved), 0);
}

TEST_F(Location, ReplacingAConnectionMovesWhatTheOtherDatabaseHas)
{
    const QEPropertyBagRef from = orders.getPropertyBag();
    const QEPropertyBagRef to = findTableIn(there, L"orders").getPropertyBag();
    ConnectionMove moved;
    ASSERT_OK(database.replaceConnection(from, to, false, false, moved));
    // Orders is in the target and items is not, hence some tables moved but not all. Both flags
    // are needed to tell this from a move of everything or of nothing.
    EXPECT_TRUE(moved.anyMoved);
    EXPECT_FALSE(moved.allMoved);
    EXPECT_TRUE(database.getTables()[0].getPropertyBag().isSameObject(to));
    EXPECT_EQ(database.getTables()[1], items);

    // Moved as they are, tables need not be in the other database.
    ASSERT_OK(database.replaceConnectionEverywhere(from, to, false, true, moved));
    // Items was the one table left on the old connection. It now moves although the target has no
    // such table, so nothing here shows that it could be read.
    EXPECT_TRUE(moved.allMoved);
    EXPECT_TRUE(database.getTables()[1].getPropertyBag().isSameObject(to));
    EXPECT_EQ(database.getTables()[1].getName(), L"items");
}

TEST_F(Location, AMovedTableTakesTheOldConnectionsPropertiesOnlyWhereAsked)
{
    // The same property gets 5 here and 9 in the target, so the value found after a merge tells
    // which side won.
    ASSERT_OK(orders.getPropertyBag().setStringProperty(L"Busy Timeout", L"5"));
    // Builds a new connection for each case because a merge writes into the one it is given; a
    // reused one would carry over what an earlier case had merged.
    const auto target = [] {
        QEPropertyBagRef connection;
        EXPECT_OK(QEPropertyBagRef::create(L"PreQEServerName=elsewhere;Busy Timeout=9;", connection));
        EXPECT_OK(connection.setDatabaseDll(QEDriver::sqlite));
        return connection;
    };
    const QEPropertyBagRef plain = target();
    ASSERT_OK(database.mergeConnectionProperties(L"orders", plain));
    // With the option unset the call succeeds but merges nothing, so the target still has no data
    // file.
    EXPECT_EQ(plain.getStringProperty(QEPropertyName::dataFile), L"");

    // The mixed case shows that the option's value is compared without regard to case.
    OptionSection(L"DatabaseOptions").writeText(L"MergeConnectionProperties", L"yES");
    const QEPropertyBagRef merged = target();
    ASSERT_OK(database.mergeConnectionProperties(L"orders", merged));
    // The data file was missing in the target and comes from the old connection, while the
    // target's own timeout of 9 and its server name are kept.
    EXPECT_EQ(merged.getStringProperty(QEPropertyName::dataFile), here.path());
    EXPECT_EQ(merged.getStringProperty(L"Busy Timeout"), L"9");
    EXPECT_EQ(merged.getStringProperty(QEPropertyName::serverName), L"elsewhere");

    // The option stays on from here, so what stops the merge in the next two cases is the target
    // itself: first another driver, then the lack of a server name.
    const QEPropertyBagRef otherDriver = target();
    ASSERT_OK(otherDriver.setDatabaseDll(QEDriver::odbc));
    ASSERT_OK(database.mergeConnectionProperties(L"orders", otherDriver));
    EXPECT_EQ(otherDriver.getStringProperty(QEPropertyName::dataFile), L"");

    QEPropertyBagRef unnamed;
    ASSERT_OK(QEPropertyBagRef::create(L"Busy Timeout=9;", unnamed));
    ASSERT_OK(unnamed.setDatabaseDll(QEDriver::sqlite));
    ASSERT_OK(database.mergeConnectionProperties(L"orders", unnamed));
    EXPECT_EQ(unnamed.getStringProperty(QEPropertyName::dataFile), L"");
    EXPECT_EQ(database.mergeConnectionProperties(L"nothing", unnamed), DatabaseError::tableNotFound);
}

TEST_F(Location, TheSqlQueryCanBeShownOnlyForTablesWhoseFieldsAreUsed)
{
    EXPECT_TRUE(database.canShowSQLQuery());
    EXPECT_TRUE(DBDatabaseDefinition::canEnableLogOffServer());
    // A second report without any field in use: the answer is no while it has no table, and still
    // no once it has one.
    TestReport unused;
    EXPECT_FALSE(unused->getDatabaseDefinition()->canShowSQLQuery());
    addSqliteTable(unused.definition(), here, L"orders");
    EXPECT_FALSE(unused->getDatabaseDefinition()->canShowSQLQuery());
}

TEST(StoredProcedures, AreFoundWithoutTheirNumber)
{
    REQUIRE_POSTGRES();
    PostgresFixture server("CREATE FUNCTION twice(n INTEGER) RETURNS TABLE(m INTEGER) AS 'SELECT n * 2' LANGUAGE SQL");
    QEPropertyBagRef connection;
    ASSERT_OK(QEPropertyBagRef::create(server.connectionText(), connection));
    ASSERT_OK(connection.setDatabaseDll(QEDriver::odbc));
    ASSERT_OK(connection.openConnection());
    QEObjectRef procedure;
    ASSERT_OK(connection.findTable(L"twice", procedure));
    ASSERT_TRUE(procedure.isStoredProcedure());
    // Gives the procedure a number after a semicolon, which the server's own name for it lacks.
    // The search has to leave the number out, yet the table it returns keeps the full name.
    ASSERT_EQ(procedure->setOverriddenName(L"twice;1"), S_OK);

    TestReport report;
    QEObjectRef found;
    ASSERT_OK(report->getDatabaseDefinition()->findCorrespondingTable(procedure, connection, found));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found.isStoredProcedure());
    EXPECT_STREQ(found->overriddenName(), L"twice;1");

    ASSERT_EQ(procedure->setOverriddenName(L"none;1"), S_OK);
    // Not finding the procedure is no error: the status is ok and the result is empty. The
    // variable still holds the procedure from the first search, so the call must also clear it.
    ASSERT_OK(report->getDatabaseDefinition()->findCorrespondingTable(procedure, connection, found));
    EXPECT_FALSE(found);
}

TEST(StoredProcedures, MoveToAStoredProcedureOfTheirNameThoughATableBearsItToo)
{
    REQUIRE_POSTGRES();
    PostgresFixture here(twiceSql);
    // The target has a function and a table of one name, so a search by name alone could return
    // the table. Checking the kind after the move shows which was taken.
    PostgresFixture there(std::string(twiceSql) + "CREATE TABLE twice(m INTEGER); INSERT INTO twice VALUES (999)");
    TestReport report;
    report->setFieldDatabase(nullptr);
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    ASSERT_NO_FATAL_FAILURE(addTwiceProcedure(database, here));

    ASSERT_OK(database.setTableLocation(L"twice", L"twice", there.connectionText(), QEDriver::odbc));
    const QEObjectRef moved = database.findTableByAlias(L"twice");
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved.isStoredProcedure());
    // Both servers have the function, so the database name is what proves that the move took
    // place.
    EXPECT_EQ(moved.getPropertyBag().getStringProperty(QEPropertyName::databaseName), there.database());
}

TEST(StoredProcedures, ThatChangedAreBroughtInLineWhenTheirReportIsOpened)
{
    REQUIRE_POSTGRES();
    PostgresFixture server(twiceSql);
    TempFolder folder;
    const std::wstring path = folder.file(L"twice.rpt");
    TestReport report;
    report->setFieldDatabase(nullptr);
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    ASSERT_NO_FATAL_FAILURE(addTwiceProcedure(database, server));
    // The saved copy must use the column m, so that the end of the test can show that the field
    // outlives the change of its procedure.
    report.placeField(report.detail(), report.column(L"twice.m"));
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));

    // The function is dropped first because PostgreSQL does not let CREATE OR REPLACE change the
    // columns a function returns.
    server.execute("DROP FUNCTION twice; CREATE FUNCTION twice(n INTEGER) RETURNS TABLE(m INTEGER, k INTEGER) AS "
                   "'SELECT n * 2, n * 3' LANGUAGE SQL");
    // The first report still holds its connection open, and the reopened one is given it: it can tell at once.
    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    const QEObjectRef table = reopened->getDatabaseDefinition()->findTableByAlias(L"twice");
    ASSERT_TRUE(table);
    ASSERT_TRUE(table.getPropertyBag().isConnected(true));
    // The file was saved with m alone; m and k make two, so opening the report has read the
    // procedure's structure anew.
    EXPECT_EQ(table->fieldCount(), 2u);
    EXPECT_TRUE(table->findField(L"k"));
    RDDatabaseFieldDefinition* m = nullptr;
    EXPECT_OK(reopened->getFieldManager()->findDatabaseField(L"twice.m", m));
}

// As a member of the derived class, the user is there only after the tables have been added and is
// gone before the report is. Tests that must run without any user stay on Location.
class Verifying : public Location
{
protected:
    // Verifies with prompts and messages allowed, so what the user was shown can be checked. With
    // appliesChanges false, changes are looked for but not applied.
    Status verify(VerifyConnectionsResult& result, bool appliesChanges = true)
    {
        return database.verifyConnections({.appliesChanges = appliesChanges}, result);
    }

    ScriptedUser user;
};

TEST_F(Verifying, AnUnchangedDatabaseIsUpToDate)
{
    VerifyConnectionsResult result;
    ASSERT_OK(verify(result));
    EXPECT_EQ(result.findings, 0u);
    EXPECT_FALSE(result.updated);
    // Even without findings the user is told the outcome, in a single message.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"The database is up to date.");
}

TEST_F(Verifying, ADroppedColumnIsToldAndItsFieldLeavesTheReport)
{
    // Automatic mapping settles the missing column without the dialog, so the messages are all
    // that the user sees.
    database.setFieldMappingType(FieldMappingType::automatic);
    here.execute("ALTER TABLE orders DROP COLUMN amount");
    VerifyConnectionsResult result;
    ASSERT_OK(verify(result));
    EXPECT_EQ(result.findings, VerifyFinding::fieldsAddedOrRemoved);
    EXPECT_TRUE(result.updated);
    EXPECT_FALSE(report.fields().findDatabaseFieldByName(L"orders.amount"));
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_THAT(user.messages[0].text, HasSubstr(L"\"orders\" has changed"));
    EXPECT_EQ(user.messages[1].text, L"The database is now up to date.");
}

TEST_F(Verifying, ReportingOnlyOrRefreshingWithoutTheOptionChangesNothing)
{
    here.execute("ALTER TABLE orders DROP COLUMN amount");
    VerifyConnectionsResult result;
    // With this option off, a verification in refresh mode looks at nothing: it reports no
    // findings although the column is already gone.
    report->options().verifyOnFirstRefresh = false;
    ASSERT_OK(database.verifyConnections({.quiet = true, .refreshMode = true}, result));
    EXPECT_EQ(result.findings, 0u);

    // The same change is found now, but only reported: the field stays in the report and nothing
    // counts as updated.
    ASSERT_OK(database.verifyConnections({.quiet = true, .reportOnly = true}, result));
    EXPECT_EQ(result.findings, VerifyFinding::fieldsAddedOrRemoved);
    EXPECT_FALSE(result.updated);
    EXPECT_TRUE(report.fields().findDatabaseFieldByName(L"orders.amount"));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(user.prompts.empty());
}

TEST_F(Verifying, ARefusedLogonIsNotAskedForAgainBySubreportsOnItsConnection)
{
    // Three reports are verified together: the main one and sameData read one file, otherData
    // another. Only the logon for the shared file can fail, so one prompt proves that the refusal
    // was remembered.
    RDReportDefinition& sameData = *report.document->addSubreportDocument()->getReportDefinition();
    RDReportDefinition& otherData = *report.document->addSubreportDocument()->getReportDefinition();
    ASSERT_OK(sameData.initialise());
    ASSERT_OK(otherData.initialise());
    const QEObjectRef same = addSqliteTable(sameData, here, L"orders");
    addSqliteTable(otherData, there, L"orders");

    // The file is gone for the report and for the subreport that reads it.
    TempFolder elsewhere;
    for (const QEObjectRef& table : {orders, same}) {
        ASSERT_OK(table.getPropertyBag().logOff(false));
        ASSERT_OK(table.getPropertyBag().setStringProperty(QEPropertyName::dataFile, elsewhere.file(L"gone.db")));
    }
    const auto parameters =
        std::make_unique<RDReportParametersEntry>(std::make_unique<DSReportParameters>(report.document.get()));
    bool cancelled = false;
    // A cancelled logon is not returned as an error: the status is ok and the flag alone tells of
    // it.
    ASSERT_OK(report->verifyDatabase({.quiet = true, .reportParameters = parameters.get()}, &cancelled));
    EXPECT_TRUE(cancelled);
    // The report's logon sheet was cancelled; the other subreport was verified without one.
    EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
    EXPECT_TRUE(otherData.getDatabaseDefinition()->getFirstConnection().isConnected());
}

TEST_F(Verifying, TheUserMapsARenamedColumn)
{
    here.execute("ALTER TABLE orders RENAME COLUMN amount TO total");
    // The answer is queued before verifying, as the dialog is shown from within that call.
    user.willAnswer<MapFieldsPrompt>([](MapFieldsPrompt& dialog) {
        EXPECT_EQ(dialog.reportFields.at(0).name, L"amount");
        const auto total = std::ranges::find(dialog.databaseFields, L"total", &MapFieldsPrompt::Field::name);
        // A choice is the position of a database field in the dialog's list, so it is computed
        // from the place where total was found.
        dialog.choices.at(0) = total - dialog.databaseFields.begin();
        return Status::ok;
    });
    VerifyConnectionsResult result;
    ASSERT_OK(verify(result));
    EXPECT_EQ(user.prompts, std::vector<std::string>{"map fields"});
    // It is still the fixture's field object, renamed to match its new column, and so whatever
    // uses it goes on reading the same rows.
    EXPECT_EQ(amount.getName(), L"orders.total");
    EXPECT_EQ(readColumn(database, amount), Numbers({10, 20}));
}

TEST_F(Location, WhereNoMapFieldsDialogIsInstalledMappingIsDeclined)
{
    // No user interface is installed: the absent user declines the dialog, as it declines a message box.
    here.execute("ALTER TABLE orders RENAME COLUMN amount TO total");
    VerifyConnectionsResult result;
    // Here declining ends the verification with userCancelled, and the field keeps its old name
    // although changes were to be applied.
    EXPECT_EQ(database.verifyConnections({.appliesChanges = true}, result), Status::userCancelled);
    EXPECT_EQ(amount.getName(), L"orders.amount");
}

TEST_F(Verifying, TheHostMapsFieldsThroughTheFieldMappingEvent)
{
    struct Host final : DocumentObserver
    {
        bool onFieldMapping(FieldMappingEvent& event) override
        {
            // Copied before the host writes its answers, so that the test can look at what the
            // event offered after the call has ended.
            seen = event;
            // Turns off the default mapping, so that the indexes set below are the ones used.
            event.useDefault = false;
            for (std::size_t i = 0; i < event.reportFields.size(); ++i)
                event.mappingToFieldIndex[i] = event.reportFields[i].name == L"id" ? 0 : target;
            return true;
        }
        std::ptrdiff_t target = 0;
        FieldMappingEvent seen;
    } host;
    report.document->addObserver(host);
    // Puts id in use beside amount, so that the event carries two report fields. Without it there
    // would be only one to map.
    const FieldUse usesId(&report.column(L"orders.id"));
    database.setFieldMappingType(FieldMappingType::byEvent);
    here.execute("ALTER TABLE orders RENAME COLUMN amount TO total");

    host.target = 1; // "total"
    VerifyConnectionsResult result;
    ASSERT_OK(verify(result));
    EXPECT_EQ(host.seen.reportFields.size(), 2u);
    EXPECT_EQ(host.seen.databaseFields.at(1).name, L"total");
    EXPECT_EQ(amount.getName(), L"orders.total");

    // The columns are now id at 0 and sum at 1, so a target of 2 names no column. Such a field
    // counts as unmapped and is removed, while id, mapped to 0, stays.
    here.execute("ALTER TABLE orders RENAME COLUMN total TO sum");
    host.target = 2; // past the last
    ASSERT_OK(verify(result));
    EXPECT_FALSE(report.fields().findDatabaseFieldByName(L"orders.total"));
    EXPECT_TRUE(report.fields().findDatabaseFieldByName(L"orders.id"));
    // The host is a local variable and the report belongs to the fixture, which outlives it; the
    // document must not keep a reference to it.
    report.document->removeObserver(host);
}

TEST_F(Verifying, AGoneTableIsRemovedOnlyWhenTheUserAgrees)
{
    here.execute("DROP TABLE items");
    VerifyConnectionsResult result;
    // No button has been scripted, so the user does not agree: the missing table is among the
    // findings but stays in the list.
    ASSERT_OK(verify(result));
    EXPECT_EQ(result.findings, VerifyFinding::tableFailed);
    EXPECT_EQ(database.getTableCount(), 2u);
    EXPECT_EQ(user.messages.at(0).caption, L"Remove Table");

    user.willPress(IDYES);
    // Agreeing is not enough where changes may not be applied: the missing table then comes back
    // as an error. The third run has both the consent and the permission, and one table of two is
    // left.
    EXPECT_EQ(verify(result, false), DatabaseError::tableNotFound);
    user.willPress(IDYES);
    ASSERT_OK(verify(result));
    EXPECT_EQ(database.getTableCount(), 1u);
    EXPECT_TRUE(result.updated);
}

TEST_F(Verifying, AMissingFileIsAnOpeningFailure)
{
    ASSERT_OK(orders.getPropertyBag().logOff(false));
    TempFolder elsewhere;
    ASSERT_OK(orders.getPropertyBag().setStringProperty(QEPropertyName::dataFile, elsewhere.file(L"gone.db")));
    VerifyConnectionsResult result;
    // Without prompts the failure cannot turn into a logon sheet that the user cancels, so the
    // opening error itself is returned, along with its finding.
    EXPECT_EQ(database.verifyConnections({.mayPrompt = false}, result), DatabaseError::dataNotAccessible);
    EXPECT_EQ(result.findings, VerifyFinding::openingFailed);
}

TEST_F(Verifying, AReopenedReportIsVerifiedAndItsStructureChangeEnds)
{
    const std::wstring path = here.path() + L".rpt";
    report.placeField(report.detail(), amount);
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    // Altered after saving, so the copy on disk describes a table without the note column and has
    // something to be brought in line with.
    here.execute("ALTER TABLE orders ADD COLUMN note TEXT");

    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    RDReportDefinition& definition = *reopened->getReportDefinition();
    // No parameters to ask for.
    const auto parameters =
        std::make_unique<RDReportParametersEntry>(std::make_unique<DSReportParameters>(reopened.get()));
    // Cleared so that the flag checked next can only come from the verification.
    reopened->setModified(false);
    ASSERT_OK(definition.verifyDatabase({.quiet = true, .reportParameters = parameters.get()}));
    EXPECT_TRUE(reopened->isModified());
    EXPECT_TRUE(definition.getFieldManager()->findDatabaseFieldByName(L"orders.amount"));

    // A verification that fails still ends its structure change, so that later changes mark the document.
    ASSERT_OK(reopened->getDatabaseDefinition()->getTables()[0].getPropertyBag().logOff(false));
    here.execute("DROP TABLE orders");
    user.willPress(IDNO);
    reopened->setModified(false);
    // The outcome does not matter here, only what the verification leaves behind: the setModified
    // that follows must still reach the document.
    ignoreStatus(definition.verifyDatabase({.quiet = true, .mayLogOn = false, .reportParameters = parameters.get()}));
    definition.setModified();
    EXPECT_TRUE(reopened->isModified());
}

} // namespace
} // namespace zentyr::test
