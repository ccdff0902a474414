/*
 * Exercises logging on, logging off and the sharing of open connections, on SQLite files and on a
 * PostgreSQL server through ODBC. A test builds a property bag from a connection text, opens it
 * under a prompt mode and checks the status, the prompts and messages that ScriptedUser recorded,
 * and the state of the connection. Answers for the logon sheet are queued before the call that
 * shows it and are used up in that order. Two tests search bytes on disk, a saved report and a
 * trace file, for the password. The ReportConnections tests share a fixture whose three tables
 * come from one SQLite file.
 */
#include "database/DatabaseMessages.h"
#include "database/connections/LogonPrompt.h"
#include "database/connections/LogonSettings.h"
#include "database/engine/EngineErrors.h"
#include "support/tracing/CSTraceLog.h"
#include "tests/database/LogOffWhenDone.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

#include <fstream>

namespace zentyr::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Failures here are recorded without ending the test, so the bag comes back even if a step failed.
// The driver's name is not checked by this step: the tests set ztdb_nosuch.dll without an error,
// and it fails on opening.
QEPropertyBagRef makeConnection(std::wstring_view driver, std::wstring_view text)
{
    QEPropertyBagRef connection;
    EXPECT_OK(QEPropertyBagRef::create(text, connection));
    EXPECT_OK(connection.setDatabaseDll(driver));
    return connection;
}

// Appends to an empty text, so the data file is the one item of the result.
std::wstring dataFileText(std::wstring_view path)
{
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, path);
    return text;
}

/// What a saved report holds of a server's logon: everything but the password.
std::wstring withoutPassword(const PostgresFixture& server)
{
    // A caller may append a further item straight to the result, as the wrong password test does
    // with Password=.
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::serverName, PostgresFixture::dataSource());
    appendConnectionItem(text, QEPropertyName::databaseName, server.database());
    appendConnectionItem(text, QEPropertyName::userId, PostgresFixture::user());
    return text;
}

/// An answer of the logon sheet that gives a password, and checks that the sheet showed none.
std::function<Status(LogonPrompt&)> answerPassword(std::wstring password)
{
    // The password is captured by value because the answer runs later, when the parameter of
    // answerPassword is gone.
    return [password](LogonPrompt& sheet) {
        for (const LogonPrompt::Item& item : sheet.items)
            EXPECT_THAT(item.value, Not(HasSubstr(PostgresFixture::password()))) << toUtf8(item.name);
        // Set after the check above: when the answer is the right password, the sheet holds it
        // from here on and the check would fail.
        sheet.setValue(QEPropertyName::password, password);
        return Status::ok;
    };
}

TEST(Connections, WithoutPromptsEachFailureHasItsOwnStatus)
{
    ScriptedUser user;
    TempFolder folder;
    // The cases fail at different stages: the first has a driver but no file, the second has no
    // driver to load.
    const std::pair<QEPropertyBagRef, Status> cases[] = {
        {makeConnection(QEDriver::sqlite, dataFileText(folder.file(L"missing.db"))), DatabaseError::dataNotAccessible},
        {makeConnection(L"ztdb_nosuch.dll", dataFileText(folder.file(L"a.db"))), DatabaseError::loadingInformation},
    };
    // Two cases in two modes make four attempts. The one that reaches the sheet is missing.db with
    // whenNeeded, which is why a single prompt is expected after the loop.
    for (const auto& [connection, expected] : cases) {
        for (const LogonPromptMode mode : {LogonPromptMode::never, LogonPromptMode::whenNeeded}) {
            // A missing driver cannot be installed here, so prompting ends with the same status.
            const Status status = connection.openConnection({.promptMode = mode});
            if (mode == LogonPromptMode::never || expected == DatabaseError::loadingInformation)
                EXPECT_EQ(status, expected);
            else
                EXPECT_EQ(status, Status::userCancelled); // the sheet came, and the script cancels it
        }
    }
    EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});

    // Where no sheet can be shown, the failure that called for it is told.
    user.willAnswer<LogonPrompt>([](LogonPrompt&) { return Status::notImplemented; });
    // The sheet's own status, notImplemented, must not come out here, as it would hide the reason
    // for which the sheet was wanted.
    EXPECT_EQ(cases[0].first.openConnection({.promptMode = LogonPromptMode::whenNeeded}),
              DatabaseError::dataNotAccessible);
    // One prompt from the loop and one from this attempt: a sheet that could not be shown is still
    // recorded as asked for.
    EXPECT_EQ(user.prompts.size(), 2u);
}

TEST(Connections, WhereNoLogonSheetIsInstalledTheLogonIsDeclined)
{
    // No user interface is installed: the absent user declines the sheet, as it declines a message box.
    TempFolder folder;
    const QEPropertyBagRef connection = makeConnection(QEDriver::sqlite, dataFileText(folder.file(L"missing.db")));
    EXPECT_EQ(connection.openConnection({.promptMode = LogonPromptMode::whenNeeded}), Status::userCancelled);
    // The declined attempt above leaves the connection as it was, so a second attempt without
    // prompts reports the plain failure.
    EXPECT_EQ(connection.openConnection({.promptMode = LogonPromptMode::never}), DatabaseError::dataNotAccessible);
}

TEST(Connections, AnOpenConnectionIsNotOpenedAgainUnlessForced)
{
    ScriptedUser user;
    SqliteFixture data("CREATE TABLE t(n INTEGER)");
    // Declared after data and so destroyed before it: the logoff comes while the database file is
    // still there.
    const LogOffWhenDone logOff; // a host's open connection stays open until it is logged off
    const QEPropertyBagRef connection = makeConnection(QEDriver::sqlite, dataFileText(data.path()));
    ASSERT_OK(connection.openConnection());
    // With atOnce a closed connection would go to the sheet. This one is open, so the call
    // succeeds without a prompt, which the empty list shows.
    EXPECT_OK(connection.openConnection({.promptMode = LogonPromptMode::atOnce}));
    EXPECT_TRUE(user.prompts.empty());

    // Forced, it goes to the logon at once, where a connection that is open needs no sheet.
    EXPECT_OK(connection.openConnection({.promptMode = LogonPromptMode::atOnce, .force = true}));
    EXPECT_TRUE(user.prompts.empty());
}

TEST(Connections, LoggingOffEmptiesSecretsButThoseKeptAtLogOff)
{
    SqliteFixture data("CREATE TABLE t(n INTEGER)");
    const QEPropertyBagRef connection = makeConnection(QEDriver::sqlite, dataFileText(data.path()));
    ASSERT_OK(connection.openConnection());
    // The options of the two secrets differ by keptAtLogOff alone, which is what decides whether
    // the value outlives the logoff.
    ASSERT_OK(connection.setStringProperty(QEPropertyName::password, L"p;w", QEPropertyOption::secret));
    ASSERT_OK(connection.setStringProperty(L"Kept Password", L"k",
                                           QEPropertyOption::secret | QEPropertyOption::keptAtLogOff));
    ASSERT_OK(connection.logOff(true));
    EXPECT_TRUE(connection.isDisconnected());
    // A secret's value is refused while it holds one.
    const auto isEmpty = [&](const wchar_t* name) {
        // Emptiness is read from the status, not from the value: E_ACCESSDENIED means that a
        // secret is still there. The result of find is used directly, so the name must be one that
        // the bag still has after the logoff.
        Variant value;
        return connection.get()->properties()->find(name)->getValue(value) != E_ACCESSDENIED;
    };
    EXPECT_TRUE(isEmpty(QEPropertyName::password));
    EXPECT_FALSE(isEmpty(L"Kept Password"));
}

TEST(Connections, AWrongPasswordShowsWhyAndTheSheetComesBack)
{
    REQUIRE_POSTGRES();
    PostgresFixture server("CREATE TABLE t(n INTEGER)");
    ScriptedUser user;
    // The quotes keep the semicolon and the UID part inside the password, whose value is
    // wrong;UID=postgres. Were the text split at that semicolon, the tail would count as an item
    // of its own and could change the user.
    const QEPropertyBagRef connection =
        makeConnection(QEDriver::odbc, withoutPassword(server) + L"Password=\"wrong;UID=postgres\";");

    // No answer is queued yet, so a sheet at this point would be cancelled by the script and give
    // userCancelled instead of the logon's own failure.
    EXPECT_EQ(connection.openConnection(), FieldError::logonFailed);

    user.willAnswer<LogonPrompt>(answerPassword(L"still'wrong;"));
    user.willAnswer<LogonPrompt>(answerPassword(PostgresFixture::password()));
    bool prompted = false;
    ASSERT_OK(connection.openConnection({.promptMode = LogonPromptMode::whenNeeded}, &prompted));
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(connection.isConnected());
    // Two sheets but one message: still'wrong; is refused and explained, then the second answer
    // logs on.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages[0].text, HasSubstr(L"Logon failed."));
    // The message says that the logon failed without repeating what was typed, and the
    // connection's name must not give away the password that worked.
    EXPECT_THAT(user.messages[0].text, Not(HasSubstr(L"still'wrong")));
    EXPECT_THAT(connection.getConnectionName(), Not(HasSubstr(PostgresFixture::password())));
}

TEST(Connections, CancellingTheSheetIsACancel)
{
    REQUIRE_POSTGRES();
    PostgresFixture server;
    ScriptedUser user;
    const QEPropertyBagRef connection = makeConnection(QEDriver::odbc, withoutPassword(server));
    // Starts as true so that the check below proves that the call wrote false. A cancelled sheet
    // does not count as prompted.
    bool prompted = true;
    EXPECT_EQ(connection.openConnection({.promptMode = LogonPromptMode::atOnce}, &prompted), Status::userCancelled);
    EXPECT_FALSE(prompted);
    EXPECT_FALSE(connection.isConnected());
}

TEST(Connections, FinishingWithoutAPasswordShowsWhyAndThenCancellingIsACancel)
{
    REQUIRE_POSTGRES();
    PostgresFixture server;
    ScriptedUser user;
    const QEPropertyBagRef connection = makeConnection(QEDriver::odbc, withoutPassword(server));
    // The sheet is confirmed with nothing filled in, so the logon is tried without a password and
    // fails. The sheet then comes back, finds no further answer and is cancelled.
    user.willAnswer<LogonPrompt>([](LogonPrompt&) { return Status::ok; });
    EXPECT_EQ(connection.openConnection({.promptMode = LogonPromptMode::whenNeeded}), Status::userCancelled);
    std::wstring text;
    // The cancel has replaced the earlier logon failure as the current error. The call returns the
    // status of that error as well as its text.
    EXPECT_EQ(getErrorText(getCurrentError(), text), Status::userCancelled);
    EXPECT_EQ(text, L"User cancelled.");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages[0].text, HasSubstr(L"Logon failed."));
}

TEST(Connections, ASavedReportHoldsNoPasswordAndBorrowsTheOpenLogon)
{
    REQUIRE_POSTGRES();
    PostgresFixture server("CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (7)");
    TempFolder folder;
    const std::wstring path = folder.file(L"report.rpt");
    // Stays open past the life of the first report, so that the reopened one has a logon to
    // borrow.
    const QEPropertyBagRef host = makeConnection(QEDriver::odbc, server.connectionText());
    ASSERT_OK(host.openConnection());
    {
        // The report's own connection, which it closes when it goes.
        TestReport report;
        report->setFieldDatabase(nullptr);
        const QEPropertyBagRef own = makeConnection(QEDriver::odbc, server.connectionText());
        ASSERT_OK(own.openConnection());
        QEObjectRef table;
        ASSERT_OK(own.findTable(L"t", table));
        ASSERT_OK(report->getDatabaseDefinition()->addTable(table));
        report.placeField(report.detail(), report.column(L"t.n"));
        ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    }
    std::string bytes;
    {
        // Binary mode keeps the bytes as they are on disk, and the block closes the file before
        // the report is opened again.
        std::ifstream file(path.c_str(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    const std::wstring password = PostgresFixture::password();
    // The password as wide characters lie in memory. The length is given in bytes, since plain
    // letters leave zero bytes between them and a string made from the pointer alone would end at
    // the first.
    const std::string wide(reinterpret_cast<const char*>(password.data()), password.size() * sizeof(wchar_t));
    // In an empty file the searches below would find nothing and pass without proving anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(toUtf8(password)), std::string::npos);
    EXPECT_EQ(bytes.find(wide), std::string::npos);

    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    // The first report has closed its own connection by now, and the host's must have survived
    // that. As the file holds no password, the open state of the reopened report comes from this
    // logon.
    EXPECT_TRUE(host.isConnected());
    EXPECT_FALSE(reopened->getDatabaseDefinition()->isFirstConnectionClosed());
}

TEST(Connections, ARepositoryQueryUsesItsSavedPropertiesUnlessTheyAreUpdated)
{
    TestReport report;
    // Compares with VARIANT_FALSE because a true VARIANT_BOOL is -1, not 1. A value of another
    // type counts as false.
    const auto useSaved = [](const QEPropertyBagRef& connection) {
        Variant value;
        EXPECT_OK(connection.getProperty(L"Use Saved Properties", value));
        return value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
    };
    // Without the query definition that the repository holds, it cannot connect.
    const QEPropertyBagRef connection = makeConnection(L"ztdb_query.dll", L"Repository URI=\"q;1\";");
    EXPECT_EQ(connection.openConnection({.definition = report->getDatabaseDefinition()}), DatabaseError::engineError);
    EXPECT_TRUE(useSaved(connection));
    // Both attempts fail, yet each leaves its mark on the property: it reads true after the one
    // with a definition and false after the one without.
    EXPECT_EQ(connection.openConnection(), DatabaseError::engineError);
    EXPECT_FALSE(useSaved(connection));

    QEPropertyBagRef match;
    EXPECT_EQ(connection.findMatchingConnection(match, false), DatabaseError::noMatchingConnection);
    EXPECT_FALSE(match);
}

TEST(Connections, TheTraceOfALogonHoldsNoPassword)
{
    REQUIRE_POSTGRES();
    PostgresFixture server("CREATE TABLE t(n INTEGER)");
    ScriptedUser user;
    TempFolder folder;
    CSTraceLog& log = moduleTraceLog();
    // The settings are changed on the module's log, not on a copy, so they are kept here and put
    // back after the block.
    const TraceSettings before = log.settings();
    // Named before the file destination is added, so that tracing to a file begins in the test's
    // own folder.
    log.setLogFileName(folder.path(), true);
    log.addDestinations(TraceDestination::file);
    {
        TestReport report;
        report->setFieldDatabase(nullptr);
        const QEPropertyBagRef connection = makeConnection(QEDriver::odbc, server.connectionText());
        ASSERT_OK(connection.openConnection());
        QEObjectRef table;
        ASSERT_OK(connection.findTable(L"t", table));
        ASSERT_OK(report->getDatabaseDefinition()->addTable(table));
        // Logging off empties the password, so openConnections below has to ask for it: the first
        // answer is refused, the second logs on.
        ASSERT_OK(connection.logOff(true));
        user.willAnswer<LogonPrompt>(answerPassword(L"wrong;\"x"));
        user.willAnswer<LogonPrompt>(answerPassword(PostgresFixture::password()));
        ASSERT_OK(report->getDatabaseDefinition()->openConnections({.suppressPrompt = false}));
        VerifyConnectionsResult result;
        ASSERT_OK(report->getDatabaseDefinition()->verifyConnections({.quiet = true}, result));
    }
    log.setSettings(before);

    const std::vector<std::uint8_t> bytes = readFileBytes(log.logFileName());
    const std::string text(bytes.begin(), bytes.end());
    const std::wstring password = PostgresFixture::password();
    const std::string wide(reinterpret_cast<const char*>(password.data()), password.size() * sizeof(wchar_t));
    // Proves that the trace was written and read back. Without it, an empty file would pass the
    // searches for secrets.
    EXPECT_NE(text.find("Number of tables in report"), std::string::npos);
    // Of the refused password wrong;"x, the part before the quote is searched for, so a trace that
    // writes the quote in another form is still caught.
    for (const std::string& secret : {toUtf8(password), wide, std::string("wrong;")})
        EXPECT_EQ(text.find(secret), std::string::npos);
}

// The order of the members matters, as each is initialised from those above it: the tables need
// data and report, and connection comes from table a. They are destroyed in reverse, so logOff
// goes after the report and before the file.
class ReportConnections : public testing::Test
{
protected:
    SqliteFixture data{"CREATE TABLE a(n INTEGER); CREATE TABLE b(n INTEGER); CREATE TABLE c(n INTEGER)"};
    const LogOffWhenDone logOff;
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEObjectRef a = addSqliteTable(report.definition(), data, L"a");
    QEObjectRef b = addSqliteTable(report.definition(), data, L"b");
    QEObjectRef c = addSqliteTable(report.definition(), data, L"c");
    // Refers to the connection that the report itself uses: logging it off here closes it for
    // database too.
    QEPropertyBagRef connection = a.getPropertyBag();
};

TEST_F(ReportConnections, ALoadedReportUsesTheLogonThatTheHostMade)
{
    // Three tables of the same file share one connection.
    ASSERT_EQ(database.collectConnections().size(), 1u);
    ASSERT_OK(connection.logOff(false));
    EXPECT_TRUE(database.isFirstConnectionClosed());

    const QEPropertyBagRef host = makeConnection(QEDriver::sqlite, dataFileText(data.path()));
    ASSERT_OK(host.openConnection());
    // The host's logon has the same data file, so registering finds it and connection becomes
    // connected without being opened itself.
    ASSERT_OK(database.registerConnections(true));
    EXPECT_TRUE(connection.isConnected());
    EXPECT_FALSE(database.isFirstConnectionClosed());
}

TEST_F(ReportConnections, ClosingKeepsAConnectionThatAReaderUses)
{
    {
        // Marks the report's connections as in use until the end of this block.
        const ConnectionUseGuard reading(database.collectConnections());
        // With true, connections in use are passed over. With false, as below, they are closed
        // although the guard still holds them.
        ASSERT_OK(database.closeConnections(true));
        EXPECT_TRUE(connection.isConnected());
        ASSERT_OK(database.closeConnections(false));
        EXPECT_TRUE(connection.isDisconnected());
    }
    // The forced close above left the connection closed, so it is opened again to show that
    // closing with true does work once no reader is left.
    ASSERT_OK(database.openConnections());
    ASSERT_OK(database.closeConnections(true));
    EXPECT_TRUE(connection.isDisconnected());
}

TEST_F(ReportConnections, OpeningPromptsOnlyWhenTheCallerAllows)
{
    ScriptedUser user;
    TempFolder elsewhere;
    const std::wstring missing = elsewhere.file(L"gone.db");
    // Logged off first, because an open connection would not look at the changed path.
    ASSERT_OK(connection.logOff(false));
    ASSERT_OK(connection.setStringProperty(QEPropertyName::dataFile, missing));

    // By default the prompt is suppressed and the failure itself comes back.
    EXPECT_EQ(database.openConnections(), DatabaseError::dataNotAccessible);
    EXPECT_TRUE(user.prompts.empty());

    // The user points the sheet at the file's place.
    user.willAnswer<LogonPrompt>([&](LogonPrompt& sheet) {
        EXPECT_EQ(sheet.find(QEPropertyName::dataFile)->value, missing);
        sheet.setValue(QEPropertyName::dataFile, data.path());
        sheet.path = data.path();
        return Status::ok;
    });
    bool changed = false;
    ASSERT_OK(database.openConnections({.suppressPrompt = false}, &changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(connection.isConnected());
    // The folder is expected with its closing separator, hence the + 1: for C:\tmp\a.db the last
    // separator is at index 6 and the first 7 characters, C:\tmp\, remain.
    EXPECT_EQ(getLastBrowseFolder(), data.path().substr(0, data.path().find_last_of(L"\\/") + 1));
}

} // namespace
} // namespace zentyr::test
