/*
 * Builds tables on a small SQLite file through the report's database definition and judges each
 * step by the rows that then come back. Tables come from a connection text with a location, from a
 * command's text or from a query builder's object, and one gives way to a host's recordset. The
 * prompts are answered by a scripted user, whose answers must be queued before the call that asks.
 * The last test uses two files of its own and watches which connections a refresh of repository
 * objects opens.
 */
#include "document/DocumentMessages.h"
#include "database/DatabaseMessages.h"
#include "database/commands/AddCommandPrompt.h"
#include "database/commands/CommandTables.h"
#include "database/location/QETableLocation.h"
#include "database/query/FieldValueQuery.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "tests/database/LogOffWhenDone.h"
#include "tests/harness/HostRecordset.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

// Each test starts with a fresh file, user and report. The helper that reads a field opens a new
// query at each call, so it shows the tables as they stand after the step before it.
class TablesByLocation : public testing::Test
{
protected:
    /// The report's columns are those of its tables.
    void SetUp() override { report->setFieldDatabase(nullptr); }

    /// The first field's values, as texts.
    std::vector<std::wstring> read(const RDFieldDefinition& field)
    {
        FieldValueQuery query(database);
        std::vector<std::wstring> values;
        EXPECT_EQ(query.addField(field), Status::ok);
        EXPECT_EQ(query.open(), Status::ok);
        for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;) {
            // A null pointer stands for SQL's NULL and must be told apart before the value is read
            // by its type. Numbers are held scaled, hence the division by numberScale.
            const void* value = query.getValue(0);
            values.push_back(!value ? L"NULL"
                             : field.getValueType() == ValueType::string
                                 ? static_cast<const wchar_t*>(value)
                                 : std::to_wstring(valueToNumber(field.getValueType(), value) / numberScale));
        }
        return values;
    }

    std::wstring connectionText() const
    {
        // Only the file is named here; the driver is a separate argument of addTableWithLogon.
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::dataFile, data.path());
        return text;
    }

    // The tests' filters rest on these ids: id >= 2 leaves Di and Ed, id <> 2 leaves Cy and Ed, id
    // = 3 leaves Ed.
    SqliteFixture data{R"(
        CREATE TABLE people(id INTEGER, nick VARCHAR(10));
        INSERT INTO people VALUES (1, 'Cy'), (2, 'Di'), (3, 'Ed'))"};
    // Members are destroyed in reverse order, so the report goes before the user, this object and
    // the file, which is last.
    const LogOffWhenDone logOff;
    ScriptedUser user;
    TestReport report;
    // Bound to the report's own definition, so it must be declared after the report.
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
};

TEST_F(TablesByLocation, AreFoundOrMadeOnANewConnection)
{
    QEObjectRef table;
    // The location finds the table in the file, while the name is what the report calls it: its
    // column is Friends.nick, not people.nick.
    const QETableLocation people{.kind = QETableKind::table, .name = L"Friends", .location = L"people"};
    ASSERT_EQ(database.addTableWithLogon(L"SQLite", connectionText(), people, table, false), Status::ok);
    EXPECT_EQ(read(report.column(L"Friends.nick")), (std::vector<std::wstring>{L"Cy", L"Di", L"Ed"}));

    // A location that names no table and a missing location fail with different codes.
    const QETableLocation missing{.kind = QETableKind::table, .location = L"nobody"};
    EXPECT_EQ(database.addTableWithLogon(L"SQLite", connectionText(), missing, table, false),
              DatabaseError::tableNotFound);
    EXPECT_EQ(database.addTableWithLogon(L"SQLite", connectionText(), {.kind = QETableKind::table}, table, false),
              Status::notSupported);

    // The command's parameter has no value yet, so setting it up prompts. The answer 2 makes the
    // condition id >= 2, which leaves Di and Ed.
    user.willAnswer<ParameterValuesPrompt>([](ParameterValuesPrompt& prompt) {
        prompt.values[0]->setDiscreteValue(L"2");
        return Status::ok;
    });
    const QETableLocation command{.kind = QETableKind::command,
                                  .location = L"Later",
                                  .commandText = L"SELECT nick FROM people WHERE id >= {?Least}"};
    ASSERT_EQ(database.addTableWithLogon(L"ztdb_sqlite.dll", connectionText(), command, table, false), Status::ok);
    EXPECT_EQ(read(report.column(L"Later.nick")), (std::vector<std::wstring>{L"Di", L"Ed"}));
    EXPECT_EQ(user.prompts.size(), 1u); // asked once, as the command was set up
}

TEST_F(TablesByLocation, GiveWayToTheHostsRecordset)
{
    QEObjectRef table;
    const QETableLocation people{.kind = QETableKind::table, .location = L"people"};
    ASSERT_EQ(database.addTableWithLogon(L"sqlite", connectionText(), people, table, false), Status::ok);
    RDFieldDefinition& nick = report.column(L"people.nick");
    report.placeField(report.detail(), nick);

    const Variant recordset = makeRecordset();
    // Each refused call differs from the accepted one in a single argument: the second, the
    // recordset itself, or the table's index, where 1 is past the only table.
    EXPECT_EQ(database.attachDataObject(0, 2, recordset), DatabaseError::invalidArgument);
    EXPECT_EQ(database.attachDataObject(0, 3, Variant(L"a text")), DatabaseError::invalidArgument);
    EXPECT_EQ(database.attachDataObject(1, 3, recordset), Status::notSupported);
    ASSERT_EQ(database.attachDataObject(0, 3, recordset), Status::ok);
    EXPECT_EQ(database.getTableCount(), 1u);
    EXPECT_FALSE(database.getTables()[0]->needsConnection());
    // The field reference was taken before the exchange, so this also shows that the same field
    // now reads the recordset.
    EXPECT_EQ(read(nick), (std::vector<std::wstring>{L"Ada", L"Bo"}));
}

TEST_F(TablesByLocation, CommandsAreEditedUntilTheyWork)
{
    QEObjectRef table;
    QETableLocation command{.kind = QETableKind::command, .commandText = L"SELECT id, nick FROM people"};
    // A command needs a location too, as its name in the report comes from it.
    EXPECT_EQ(database.addTableWithLogon(L"sqlite", connectionText(), command, table, false), Status::notSupported);
    command.location = L"Command";
    ASSERT_EQ(database.addTableWithLogon(L"sqlite", connectionText(), command, table, false), Status::ok);
    const QEObjectRef added = database.getTables()[0];
    const std::wstring alias = added.getName();
    EXPECT_EQ(alias, L"Command");

    std::vector<std::wstring> shown;
    const auto answer = [&](const wchar_t* text) {
        // The prompt's text is noted before it is overwritten. The new text is captured by value
        // because the answer runs after this lambda has returned.
        user.willAnswer<AddCommandPrompt>([&shown, text](AddCommandPrompt& prompt) {
            shown.push_back(prompt.commandText);
            prompt.commandText = text;
            return Status::ok;
        });
    };
    answer(L"SELECT id, nick FROM nowhere");
    answer(L"SELECT id, nick FROM people WHERE id <> 2");
    // One call prompts twice: the first answer fails on the table nowhere, so the prompt returns
    // holding that failed text, and the second answer is accepted.
    ASSERT_EQ(database.editCommandTable(added, nullptr, false, false), Status::ok);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"SELECT id, nick FROM people", L"SELECT id, nick FROM nowhere"}));
    ASSERT_EQ(user.messages.size(), 1u); // the failure of the first text was shown once, with its cause
    EXPECT_NE(user.messages[0].text.find(L"nowhere"), std::wstring::npos);
    EXPECT_EQ(read(report.column(alias + L".nick")), (std::vector<std::wstring>{L"Cy", L"Ed"}));

    // A review changes nothing, and a cancel is the user's.
    answer(L"DELETE FROM people");
    // One answer is queued for these two calls. The rows read afterwards show that its DELETE
    // neither ran nor replaced the command.
    EXPECT_EQ(database.editCommandTable(database.getTables()[0], nullptr, true, false), Status::ok);
    EXPECT_EQ(database.editCommandTable(database.getTables()[0], nullptr, false, false), Status::userCancelled);
    EXPECT_EQ(read(report.column(alias + L".nick")), (std::vector<std::wstring>{L"Cy", L"Ed"}));
    EXPECT_EQ(database.editCommandTable({}, nullptr, false, false), Status::notSupported);
}

TEST_F(TablesByLocation, AQueryBuilderGivesTheCommandsText)
{
    QEObjectRef table;
    const QETableLocation people{.kind = QETableKind::table, .location = L"people"};
    ASSERT_EQ(database.addTableWithLogon(L"sqlite", connectionText(), people, table, false), Status::ok);
    const QEPropertyBagRef connection = table.getPropertyBag();

    int calls = 0;
    const Variant builder = HostObject::make({{L"Build", [&](int) {
                                                   return ++calls == 1
                                                              ? Variant() // not yet
                                                              : Variant(L"SELECT nick FROM people WHERE id = 3");
                                               }}});
    DISPPARAMS none{};
    QEObjectRef made;
    // Starts as true so that the false checked below must have been written by the call.
    bool done = true;
    // An empty result from Build is no error: the call succeeds with no table made, and the host
    // may ask again.
    ASSERT_EQ(runQueryBuilder(database, connection, *builder.pdispVal, 0, none, made, done), Status::ok);
    EXPECT_FALSE(done);
    EXPECT_FALSE(made);
    ASSERT_EQ(runQueryBuilder(database, connection, *builder.pdispVal, 0, none, made, done), Status::ok);
    ASSERT_TRUE(done);
    EXPECT_EQ(made.getName(), L"Command");
    // The builder's run only makes the table object; the report has its columns once it is added.
    ASSERT_EQ(database.addTable(made), Status::ok);
    EXPECT_EQ(read(report.column(L"Command.nick")), (std::vector<std::wstring>{L"Ed"}));
    EXPECT_EQ(runQueryBuilder(database, connection, *builder.pdispVal, 7, none, made, done), Status::notSupported);
}

TEST(RepositoryTables, AreRefreshedUntilOneSaysThatItWasNot)
{
    const SqliteFixture first("CREATE TABLE a(id INTEGER)", L"first.db");
    const SqliteFixture second("CREATE TABLE b(id INTEGER)", L"second.db");
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    const QEPropertyBagRef one = addSqliteTable(report.definition(), first, L"a").getPropertyBag();
    const QEPropertyBagRef two = addSqliteTable(report.definition(), second, L"b").getPropertyBag();
    for (const QEPropertyBagRef& connection : {one, two})
        ASSERT_EQ(connection.setStringProperty(L"Repository URI", L"repository:sales"), Status::ok);
    const auto refresh = [&](long refreshed) {
        // Both are closed first, so a connection found open afterwards was opened by the refresh.
        one.get()->disconnect();
        two.get()->disconnect();
        Variant value;
        value.vt = VT_I4;
        value.lVal = refreshed;
        EXPECT_EQ(one.setProperty(L"Refreshed From Repository", value), Status::ok);
        database.refreshRepositoryObjects(true);
        EXPECT_FALSE(database.updatesRepositoryObjects());
        return std::pair(one.isConnected(), two.isConnected());
    };
    EXPECT_EQ(refresh(0), std::pair(true, false)); // the walk ends at the first
    // With 1 on the first connection the walk goes on and opens the second as well.
    EXPECT_EQ(refresh(1), std::pair(true, true));

    // The document's switch: off refreshes nothing; on refreshes and then refuses.
    one.get()->disconnect();
    two.get()->disconnect();
    EXPECT_EQ(report.document->setRepositoryConnection(false), Status::ok);
    EXPECT_FALSE(one.isConnected() || two.isConnected());
    // The first connection still holds the 1 set above, so the walk reaches both before the
    // refusal is returned.
    EXPECT_EQ(report.document->setRepositoryConnection(true), DocumentError::oleObjectInRepository);
    EXPECT_TRUE(one.isConnected() && two.isConnected());
    EXPECT_FALSE(database.updatesRepositoryObjects());
}

} // namespace
} // namespace zentyr::test
