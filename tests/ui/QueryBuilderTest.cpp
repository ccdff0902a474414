// The query builder that the registry names for a connection's provider, in the place of Add Command To Report: its
// window, driven by control id, shows where the connection leads (without its password) and gives the command that
// the report then reads as SQL does; its cancel adds nothing and tells nothing; a name that the registry gives in
// another form finds it or falls back to the dialog; it edits a command of the report; its function's arguments come
// the last first.
#include "database/DBDatabaseDefinition.h"
#include "database/commands/NewCommands.h"
#include "database/commands/QueryBuilderCall.h"
#include "framework/ClassRegistration.h"
#include "tests/database/ColumnNumbers.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/QueryBuilderNaming.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

using Naming = test::QueryBuilderNaming;

std::wstring caption(HWND window)
{
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

struct QueryBuilder : testing::Test
{
    QueryBuilder()
    {
        report->setFieldDatabase(nullptr);
        EXPECT_OK(QEPropertyBagRef::create(Naming::connectionTextOf(data.path()) + L";Password=hush", connection));
    }

    Naming naming;
    test::SqliteFixture data{"CREATE TABLE orders(id INTEGER, amount NUMERIC);"
                             "INSERT INTO orders VALUES (1, 10), (2, 20), (3, 30), (4, 40);"};
    QEPropertyBagRef connection;
    ScriptedUser user;
    test::TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
};

TEST_F(QueryBuilder, ItsWindowGivesTheCommandThatTheReportReadsAsSqlDoes)
{
    DialogDriver driver;
    std::wstring shownProvider, shownConnection;
    bool okWhileEmpty = true;
    driver.then([&](HWND dialog) {
        shownProvider = DialogDriver::text(dialog, Naming::providerText);
        shownConnection = DialogDriver::text(dialog, Naming::connectionText);
        okWhileEmpty = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        DialogDriver::setText(dialog, Naming::sqlEdit, L"SELECT id, amount FROM orders WHERE amount > 15");
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    ASSERT_OK(addUsersCommandToReport(database, connection, nullptr));
    EXPECT_EQ(driver.stepsRun(), 1U);
    EXPECT_TRUE(user.prompts.empty()) << "Add Command To Report is not asked";
    EXPECT_EQ(shownProvider, Naming::provider);
    EXPECT_NE(shownConnection.find(data.path()), std::wstring::npos) << shownConnection;
    EXPECT_EQ(shownConnection.find(L"hush"), std::wstring::npos) << "the password stays in the engine";
    EXPECT_FALSE(okWhileEmpty);

    ASSERT_TRUE(database.findTableByAlias(L"Command"));
    EXPECT_EQ(test::columnNumbers(database, report.fields(), L"Command.amount"),
              data.numbers("SELECT amount FROM orders WHERE amount > 15 ORDER BY id"));
    EXPECT_TRUE(user.messages.empty());

    // The builder's command is named "Command" too; joining the report names it apart.
    DialogDriver again;
    again.then([](HWND dialog) {
        DialogDriver::setText(dialog, Naming::sqlEdit, L"SELECT id FROM orders WHERE amount < 25");
        DialogDriver::click(dialog, IDOK);
    });
    again.startOnNextDialog();
    ASSERT_OK(addUsersCommandToReport(database, connection, nullptr));
    ASSERT_TRUE(database.findTableByAlias(L"Command_1"));
    EXPECT_EQ(test::columnNumbers(database, report.fields(), L"Command_1.id"),
              data.numbers("SELECT id FROM orders WHERE amount < 25 ORDER BY id"));
    EXPECT_EQ(test::columnNumbers(database, report.fields(), L"Command.amount"),
              data.numbers("SELECT amount FROM orders WHERE amount > 15 ORDER BY id"));
}

TEST_F(QueryBuilder, ItsCancelAddsNothingAndTellsNothing)
{
    DialogDriver driver;
    driver.then([](HWND dialog) {
        DialogDriver::setText(dialog, Naming::sqlEdit, L"SELECT id FROM orders");
        DialogDriver::click(dialog, IDCANCEL);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(addUsersCommandToReport(database, connection, nullptr), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 1U);
    EXPECT_EQ(database.getTableCount(), 0U);
    EXPECT_TRUE(user.prompts.empty());
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(QueryBuilder, TheRegistrysNamesFindItOrLeaveTheDialog)
{
    const struct
    {
        std::wstring builder, function;
        bool found;
    } cases[] = {
        {formatGuidString(Naming::builderClass), Naming::builderFunction, true},
        {Naming::builderName, L"buildcommand", false},
        {L"ZentyrQueryBuilder.NoSuchBuilder", Naming::builderFunction, false},
        {Naming::builderName, L"", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.builder.c_str() << L" " << each.function.c_str());
        naming.name(each.builder, each.function);
        user.prompts.clear();
        std::wstring shown;
        DialogDriver driver;
        driver.then([&](HWND dialog) {
            shown = caption(dialog);
            DialogDriver::click(dialog, IDCANCEL);
        });
        driver.startOnNextDialog();
        EXPECT_EQ(addUsersCommandToReport(database, connection, nullptr), Status::userCancelled);
        EXPECT_EQ(shown, each.found ? L"Query Builder" : L"");
        EXPECT_EQ(user.prompts.size(), each.found ? 0U : 1U) << "Add Command To Report is asked instead";
    }
}

TEST_F(QueryBuilder, ItEditsACommandFromItsTextAndOneThatCannotBeMadeLeavesTheCommand)
{
    constexpr wchar_t first[] = L"SELECT id, amount FROM orders WHERE amount > 15";
    DialogDriver adding;
    adding.then([&](HWND dialog) {
        DialogDriver::setText(dialog, Naming::sqlEdit, first);
        DialogDriver::click(dialog, IDOK);
    });
    adding.startOnNextDialog();
    ASSERT_OK(addUsersCommandToReport(database, connection, nullptr));

    std::wstring shown;
    DialogDriver editing;
    editing.then([&](HWND dialog) {
        shown = DialogDriver::text(dialog, Naming::sqlEdit);
        DialogDriver::setText(dialog, Naming::sqlEdit, L"SELECT id, amount FROM orders WHERE amount < 35");
        DialogDriver::click(dialog, IDOK);
    });
    editing.startOnNextDialog();
    ASSERT_OK(database.editCommandTable(database.findTableByAlias(L"Command"), nullptr, false, false));
    EXPECT_EQ(editing.stepsRun(), 1U);
    EXPECT_EQ(shown, first);
    EXPECT_EQ(test::columnNumbers(database, report.fields(), L"Command.amount"),
              data.numbers("SELECT amount FROM orders WHERE amount < 35 ORDER BY id"));

    naming.name(L"ZentyrQueryBuilder.NoSuchBuilder", Naming::builderFunction);
    DialogDriver none;
    none.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    none.startOnNextDialog();
    EXPECT_EQ(database.editCommandTable(database.findTableByAlias(L"Command"), nullptr, false, false), Status::ok);
    EXPECT_EQ(none.stepsRun(), 0U);
    EXPECT_TRUE(user.prompts.empty()) << "Add Command To Report is not asked either";
    EXPECT_EQ(test::columnNumbers(database, report.fields(), L"Command.amount"),
              data.numbers("SELECT amount FROM orders WHERE amount < 35 ORDER BY id"));
}

TEST_F(QueryBuilder, ItsFunctionIsGivenTheTextAndTheConnectionTheLastFirst)
{
    QueryBuilderCall call;
    ASSERT_TRUE(prepareQueryBuilder(connection, L"SELECT 1", call));
    ASSERT_EQ(call.arguments.cArgs, 2U);
    ASSERT_EQ(call.values[0].vt, VT_BSTR);
    EXPECT_EQ(std::wstring(call.values[0].bstrVal), L"SELECT 1");
    ASSERT_EQ(call.values[1].vt, VT_DISPATCH);
    ComPtr<IUnknown> access;
    EXPECT_EQ(call.values[1].pdispVal->QueryInterface(adoConnectionInterface, reinterpret_cast<void**>(access.put())),
              S_OK);

    // A connection of another driver has no data-access connection to give a builder.
    QEPropertyBagRef file;
    ASSERT_OK(QEPropertyBagRef::create(L"Data File=\"" + data.path() + L"\"", file));
    EXPECT_FALSE(prepareQueryBuilder(file, L"", call));
    EXPECT_EQ(call.arguments.cArgs, 0U);
    EXPECT_FALSE(call.builder);
}

} // namespace
} // namespace zentyr::ui
