// Connections of the query driver in the database definition: their root connections, what is merged into them, and
// the logon that adding the tables of such a connection asks for.
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/commands/RepositoryCommand.h"
#include "database/connections/LogonPrompt.h"
#include "database/query/FieldValueQuery.h"
#include "database/engine/QueryEngineHolder.h"
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "interfaces/QueryEngine.h"
#include "support/com/RepositoryPublicationPrompt.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/errors/ErrorChain.h"
#include "support/system/Profile.h"
#include "support/errors/ErrorMessages.h"
#include "support/system/Utf8.h"
#include "support/options/OptionSection.h"
#include "tests/database/LogOffWhenDone.h"
#include "tests/harness/OtherProcess.h"
#include "tests/harness/QueryDefinitionFixture.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/QueryFileRecords.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentyr::test {
namespace {

class QueryConnection : public QueryDefinitionFixture
{
protected:
    /// A connection of the query driver over a saved query of this SQL whose logon names the driver and, among the
    /// logon properties proper, the server; further logon properties beside them.
    QEPropertyBagRef savedQuery(std::wstring_view sql, std::wstring_view driver, std::wstring_view server,
                                std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> more = {})
    {
        ComPtr<IQEDefinitionObject> definition;
        EXPECT_EQ(m_definitions->create(Kind::queryDefinition, definition.put()), S_OK);
        EXPECT_EQ(definition->setValue(Slot::sqlText, Variant(sql)), S_OK);
        IQEProperties& logon = *definitionPart(*definition, Slot::connection)->properties();
        addEngineProperty(*m_engine, logon, L"Database DLL", Variant(driver));
        addEngineProperty(*m_engine, logon, L"QE_LogonProperties", Variant(L""));
        addEngineProperty(*m_engine, *logon.find(L"QE_LogonProperties")->children(), L"Server Name", Variant(server));
        for (const auto& [name, value] : more)
            addEngineProperty(*m_engine, logon, name, Variant(value));
        QEPropertyBagRef connection;
        EXPECT_OK(QEPropertyBagRef::create({}, connection));
        EXPECT_OK(connection.setDatabaseDll(QEDriver::query));
        EXPECT_OK(connection.storeQueryDefinition(*definition));
        return connection;
    }

    /// The logon that the connection's saved query keeps: "name=value" in order.
    std::vector<std::wstring> savedLogon(const QEPropertyBagRef& connection) const
    {
        ComPtr<IQEDefinitionObject> definition;
        EXPECT_OK(connection.loadQueryDefinition(definition));
        std::vector<std::wstring> entries;
        if (!definition)
            return entries;
        IQEProperties& logon = *definitionPart(*definition, Slot::connection)->properties();
        for (std::size_t index = 0; IQEProperty* property = logon.at(index); ++index) {
            Variant value;
            EXPECT_EQ(property->getValue(value), S_OK);
            std::wstring entry(property->name());
            if (value.type() == VT_BSTR)
                entry.append(L"=").append(bstrView(value.bstrVal));
            entries.push_back(entry);
        }
        return entries;
    }

    /// Publishes the table to a repository file of `folder`, the user answering the publication dialog.
    Status publish(const QEObjectRef& table, const TempFolder& folder, ScriptedUser& user,
                   std::function<Status(RepositoryPublicationPrompt&)> answer)
    {
        EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"queries.repository")));
        user.willAnswer<RepositoryPublicationPrompt>(std::move(answer));
        const Status published = database.addTableToRepository(table);
        EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
        releaseRepositorySession();
        return published;
    }

    static void forceMerging(std::wstring_view value)
    {
        OptionSection(L"DatabaseOptions").writeText(L"MergeConnectionProperties", std::wstring(value));
    }

    const SqliteFixture here{"CREATE TABLE customers(id INTEGER, name TEXT); INSERT INTO customers VALUES (1, 'Ann');"};
    const SqliteFixture there{"CREATE TABLE customers(id INTEGER, name TEXT); INSERT INTO customers VALUES (2, 'Bo');"};
    const LogOffWhenDone logOff;
    TestReport report;
    DBDatabaseDefinition& database = *report.definition().getDatabaseDefinition();
};

TEST_F(QueryConnection, ARootConnectionComesFromTheDefinitionThatTheConnectionHoldsElseFromItsSavedOne)
{
    const QEPropertyBagRef saved = savedQuery(L"SELECT name FROM customers", QEDriver::sqlite, here.path());
    QEPropertyBagRef root;
    ASSERT_OK(database.getRootConnection(saved, root));
    ASSERT_TRUE(root);
    EXPECT_EQ(root.getStringProperty(QEPropertyName::serverName), here.path());

    // A definition held as an object comes first.
    const QEPropertyBagRef other = savedQuery(L"SELECT 1", QEDriver::odbc, there.path());
    ComPtr<IQEDefinitionObject> held;
    ASSERT_OK(other.loadQueryDefinition(held));
    ASSERT_OK(saved.setProperty(L"Query Definition", Variant(static_cast<IUnknown*>(held.get()))));
    ASSERT_OK(database.getRootConnection(saved, root));
    EXPECT_EQ(root.getDatabaseDll(), QEDriver::odbc);
    EXPECT_EQ(root.getStringProperty(QEPropertyName::serverName), there.path());

    QEPropertyBagRef none;
    EXPECT_EQ(database.getRootConnection(root, none), Status::notSupported);
    clearCurrentError();
    EXPECT_FALSE(none);

    // An object there that is no definition gives no root, not the saved definition's.
    ASSERT_OK(saved.setProperty(L"Query Definition", Variant(static_cast<IUnknown*>(other.get()))));
    EXPECT_EQ(database.getRootConnection(saved, none), Status::notSupported);
    clearCurrentError();
    EXPECT_FALSE(none);
}

// A query connection that a table moves to takes the old connection's properties into its saved query's logon, its
// own (its root's) winning, without a password, the back reference or a secret; where the merge is not forced, only
// the connections of the query and ADO drivers give theirs, and never to a connection of another driver.
TEST_F(QueryConnection, AQueryConnectionTakesTheMergedPropertiesIntoItsDefinitionWithoutSecrets)
{
    const QEObjectRef customers = addSqliteTable(report.definition(), here, L"customers");
    const QEPropertyBagRef source = customers.getPropertyBag();
    ASSERT_OK(source.setStringProperty(L"Busy Timeout", L"5"));
    ASSERT_OK(source.setStringProperty(L"Cache Size", L"200"));
    ASSERT_OK(source.setStringProperty(L"PASSWORD", L"plain"));
    ASSERT_OK(source.setStringProperty(L"Token", L"s3cret", QEPropertyOption::secret));
    const auto target = [&] {
        return savedQuery(L"SELECT name FROM customers", QEDriver::sqlite, there.path(), {{L"Busy Timeout", L"9"}});
    };
    const std::vector<std::wstring> untouched = savedLogon(target());

    const QEPropertyBagRef plain = target();
    ASSERT_OK(database.mergeConnectionProperties(L"customers", plain));
    EXPECT_EQ(savedLogon(plain), untouched) << "a database connection gives its properties only where asked";

    forceMerging(L"yes");
    const QEPropertyBagRef merged = target();
    ASSERT_OK(database.mergeConnectionProperties(L"customers", merged));
    const std::vector<std::wstring> logon = savedLogon(merged);
    const auto has = [&](std::wstring_view entry) { return std::ranges::find(logon, entry) != logon.end(); };
    EXPECT_TRUE(has(std::wstring(QEPropertyName::dataFile) + L"=" + here.path()));
    EXPECT_TRUE(has(L"Cache Size=200"));
    EXPECT_TRUE(has(L"Busy Timeout=9"));
    EXPECT_TRUE(has(std::wstring(QEPropertyName::serverName) + L"=" + there.path()));
    EXPECT_TRUE(has(std::wstring(L"Database DLL=") + QEDriver::sqlite));
    for (const std::wstring& entry : logon) {
        EXPECT_EQ(entry.find(L"PASSWORD"), std::wstring::npos);
        EXPECT_EQ(entry.find(L"Token"), std::wstring::npos);
        EXPECT_EQ(entry.find(L"RootConnection"), std::wstring::npos);
        EXPECT_EQ(entry.find(L"QE_LogonProperties"), std::wstring::npos);
    }
    EXPECT_EQ(std::ranges::count(logon, L"Busy Timeout=9"), 1);
    // Its root is built from the merged logon and reaches the target's database.
    QEPropertyBagRef root;
    ASSERT_OK(database.getRootConnection(merged, root));
    EXPECT_EQ(root.getStringProperty(L"Cache Size"), L"200");
    EXPECT_EQ(merged.get()->connect(), S_OK);

    // A root of another driver takes nothing, and neither does a target that names no server.
    const QEPropertyBagRef otherDriver =
        savedQuery(L"SELECT name FROM customers", QEDriver::odbc, there.path(), {{L"Busy Timeout", L"9"}});
    const std::vector<std::wstring> ofOther = savedLogon(otherDriver);
    ASSERT_OK(database.mergeConnectionProperties(L"customers", otherDriver));
    EXPECT_EQ(savedLogon(otherDriver), ofOther);
    const QEPropertyBagRef serverless = savedQuery(L"SELECT name FROM customers", QEDriver::sqlite, L"");
    const std::vector<std::wstring> ofServerless = savedLogon(serverless);
    ASSERT_OK(database.mergeConnectionProperties(L"customers", serverless));
    EXPECT_EQ(savedLogon(serverless), ofServerless);
}

// A query connection gives its root's properties, unasked, to a connection of its root's driver; the target's own win.
TEST_F(QueryConnection, AQueryConnectionGivesItsRootsPropertiesToAConnectionOfTheRootsDriver)
{
    const QEPropertyBagRef query = savedQuery(L"SELECT name FROM customers", QEDriver::sqlite, here.path(),
                                              {{L"Busy Timeout", L"5"}, {L"Cache Size", L"200"}});
    ASSERT_OK(database.addConnectionTables(query));
    ASSERT_EQ(database.getTableCount(), 1U);
    const std::wstring alias = database.getTables()[0]->alias();
    const auto target = [&](std::wstring_view driver) {
        QEPropertyBagRef connection;
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::serverName, there.path());
        appendConnectionItem(text, L"Busy Timeout", L"9");
        EXPECT_OK(QEPropertyBagRef::create(text, connection));
        EXPECT_OK(connection.setDatabaseDll(driver));
        return connection;
    };

    const QEPropertyBagRef merged = target(QEDriver::sqlite);
    ASSERT_OK(database.mergeConnectionProperties(alias, merged));
    EXPECT_EQ(merged.getStringProperty(L"Cache Size"), L"200");
    EXPECT_EQ(merged.getStringProperty(L"Busy Timeout"), L"9");
    EXPECT_EQ(merged.getStringProperty(QEPropertyName::serverName), there.path());

    const QEPropertyBagRef otherDriver = target(QEDriver::odbc);
    ASSERT_OK(database.mergeConnectionProperties(alias, otherDriver));
    EXPECT_EQ(otherDriver.getStringProperty(L"Cache Size"), L"");
}

// The command of a query connection's table is its query definition's SQL text, whatever SQL its table runs.
TEST_F(QueryConnection, TheCommandTextOfAQueryTableIsItsDefinitionsSqlText)
{
    const QEPropertyBagRef query =
        savedQuery(L"SELECT name FROM customers WHERE id < 5", QEDriver::sqlite, here.path());
    ASSERT_OK(database.addConnectionTables(query));
    ASSERT_EQ(database.getTableCount(), 1U);
    std::wstring text;
    ComPtr<IQEDefinitionObject> definition;
    ASSERT_OK(database.getCommandText(database.getTables()[0], text, &definition));
    EXPECT_EQ(text, L"SELECT name FROM customers WHERE id < 5");
    ASSERT_TRUE(definition);
    Variant sql;
    ASSERT_EQ(definition->getValue(Slot::sqlText, sql), S_OK);
    EXPECT_EQ(bstrView(sql.bstrVal), text);

    const QEObjectRef plain = addSqliteTable(report.definition(), there, L"customers");
    EXPECT_EQ(database.getCommandText(plain, text), DatabaseError::invalidArgument);
    clearCurrentError();
}

// A query connection's table goes to the repository as its query's SQL, with the connection that the query was built
// on as its source.
TEST_F(QueryConnection, ATableOfAQueryBecomesARepositoryCommandOverTheQuerysConnection)
{
    const QEPropertyBagRef query = savedQuery(L"SELECT name FROM customers", QEDriver::sqlite, here.path());
    ASSERT_OK(database.addConnectionTables(query));
    ASSERT_EQ(database.getTableCount(), 1U);
    RepositoryCommandDraft draft;
    ASSERT_OK(database.makeRepositoryCommand(database.getTables()[0], draft));
    Bstr text;
    ASSERT_EQ(draft.command->get_CommandText(text.put()), S_OK);
    EXPECT_EQ(text.str(), L"SELECT name FROM customers");
    ComPtr<IUnknown> source;
    ASSERT_EQ(draft.command->get_Source(source.put()), S_OK);
    const ComPtr<IQEDefinitionObject> connection = source.as<IQEDefinitionObject>();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->kind(), Kind::connection);
    Variant driver;
    ASSERT_EQ(connection->properties()->find(L"Database DLL")->getValue(driver), S_OK);
    EXPECT_EQ(bstrView(driver.bstrVal), QEDriver::sqlite);
    // The query connection is handed the command as its query.
    Variant handed;
    ASSERT_OK(query.getProperty(L"Query Definition", handed));
    ASSERT_TRUE(variantObject(handed));
    EXPECT_EQ(ComPtr<IUnknown>(variantObject(handed)).as<IRepositoryCommand>().get(), draft.command.get());

    // A query that can no longer be read is not published.
    ASSERT_EQ(query.get()->setSavedData(Variant(L"no query")), S_OK);
    EXPECT_EQ(database.makeRepositoryCommand(database.getTables()[0], draft), Status::notSupported);
    EXPECT_FALSE(draft.command);
    clearCurrentError();
}

// A query connection's table published to the repository: the table that takes its place reads the query's SQL over
// the connection that the query was built on, as the repository's command keeps them, and the report reads the
// same columns through it.
TEST_F(QueryConnection, APublishedQueryTableReadsItsSqlOverTheQuerysOwnConnection)
{
    const QEPropertyBagRef query = savedQuery(L"SELECT id, name FROM customers", QEDriver::sqlite, here.path());
    ASSERT_OK(database.addConnectionTables(query));
    ASSERT_EQ(database.getTableCount(), 1U);
    const QEObjectRef old = database.getTables()[0];
    const std::wstring alias = old.getName();
    TempFolder folder;
    ScriptedUser user;
    ASSERT_OK(publish(old, folder, user, [](RepositoryPublicationPrompt& prompt) {
        prompt.name = L"Customers";
        return Status::ok;
    }));

    ASSERT_EQ(database.getTableCount(), 1U);
    const QEObjectRef table = database.getTables()[0];
    EXPECT_NE(table, old);
    EXPECT_EQ(table.getName(), alias);
    EXPECT_EQ(table.getPropertyBag().getStringProperty(L"Repository Object Name"), L"Customers");
    std::wstring text;
    ASSERT_OK(database.getCommandText(table, text));
    EXPECT_EQ(text, L"SELECT id, name FROM customers");
    // Its columns are the query's, read over the query's database. Its "Query Definition" holds the repository's
    // command, which is no query definition, so it has no root connection to give.
    QEPropertyBagRef root;
    EXPECT_EQ(database.getRootConnection(table.getPropertyBag(), root), Status::notSupported);
    EXPECT_FALSE(root);
    for (const wchar_t* name : {L".id", L".name"}) {
        DatabaseColumn column;
        EXPECT_OK(database.findColumn(alias + name, column));
    }
}

// A publication that the user cancels leaves a query's table as it was: its connection holds no command of the
// repository in place of its query, gives its root connection, reads the query's rows, and saves and reopens reading
// them still.
TEST_F(QueryConnection, ACancelledPublicationLeavesTheQueryConnectionAsItWas)
{
    report->setFieldDatabase(nullptr); // the report's fields are those of its tables
    const QEPropertyBagRef query = savedQuery(L"SELECT id, name FROM customers", QEDriver::sqlite, here.path());
    ASSERT_OK(database.addConnectionTables(query));
    ASSERT_EQ(database.getTableCount(), 1U);
    const QEObjectRef table = database.getTables()[0];
    const std::wstring alias = table.getName();
    TempFolder folder;
    ScriptedUser user;
    ASSERT_OK(publish(table, folder, user, [](RepositoryPublicationPrompt&) { return Status::userCancelled; }));
    ASSERT_EQ(database.getTables(), std::vector<QEObjectRef>{table});

    Variant held;
    if (succeeded(query.getProperty(L"Query Definition", held)))
        EXPECT_FALSE(variantObject(held)) << "the connection still holds the repository's command";
    clearCurrentError();
    QEPropertyBagRef root;
    ASSERT_OK(database.getRootConnection(query, root));
    EXPECT_EQ(root.getStringProperty(QEPropertyName::serverName), here.path());

    const auto names = [&](DBDatabaseDefinition& of, const RDFieldDefinition& field) {
        FieldValueQuery rows(of);
        TextRows read;
        EXPECT_OK(rows.addField(field));
        EXPECT_OK(rows.open());
        for (bool hasRow; succeeded(rows.next(hasRow)) && hasRow;)
            read.push_back(toUtf8(static_cast<const wchar_t*>(rows.getValue(0))));
        return read;
    };
    const TextRows expected = here.rows("SELECT name FROM customers");
    EXPECT_EQ(names(database, report.column(alias + L".name")), expected);
    report.placeField(report.detail(), report.column(alias + L".name"));
    const std::wstring path = folder.file(L"query.rpt");
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    RDDatabaseFieldDefinition* name = nullptr;
    ASSERT_OK(reopened->getFieldManager()->findDatabaseField(alias + L".name", name));
    EXPECT_EQ(names(*reopened->getDatabaseDefinition(), *name), expected);
}

// Two hosts on one repository file: a query's table that one publishes, the other reads back from the file alone and
// reads its rows over the connection that the query was built on; no password or secret of that connection reaches
// the file.
constexpr wchar_t sharedRepositoryVariable[] = L"ZENTYR_TEST_QUERY_REPOSITORY";
constexpr wchar_t sharedDataVariable[] = L"ZENTYR_TEST_QUERY_DATA";
constexpr DWORD publisherTimeLimitMs = 120'000;
constexpr wchar_t secretValue[] = L"s3cret";

TEST_F(QueryConnection, DISABLED_PublishAQueryForTheOtherHost)
{
    const std::wstring repository = environmentText(sharedRepositoryVariable);
    ASSERT_FALSE(repository.empty());
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, repository));
    const QEPropertyBagRef query =
        savedQuery(L"SELECT id, name FROM customers ORDER BY id", QEDriver::sqlite, environmentText(sharedDataVariable),
                   {{L"Busy Timeout", L"5"}, {L"Password", secretValue}, {L"Token", secretValue}});
    ASSERT_OK(database.addConnectionTables(query));
    ASSERT_EQ(database.getTableCount(), 1U);
    ScriptedUser user;
    user.willAnswer<RepositoryPublicationPrompt>([](RepositoryPublicationPrompt& prompt) {
        prompt.name = L"Customers";
        return Status::ok;
    });
    const Status published = database.addTableToRepository(database.getTables()[0]);
    EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
    releaseRepositorySession();
    ASSERT_OK(published);
}

TEST_F(QueryConnection, AQueryThatAnotherHostPublishedReadsItsRowsFromTheRepositoryFileAlone)
{
    TempFolder folder;
    const std::wstring repository = folder.file(L"shared.repository");
    SetEnvironmentVariableW(sharedRepositoryVariable, repository.c_str());
    SetEnvironmentVariableW(sharedDataVariable, here.path().c_str());
    ASSERT_EQ(runTestProcess(L"QueryConnection.DISABLED_PublishAQueryForTheOtherHost", publisherTimeLimitMs), 0u)
        << "the other host could not publish";

    // The content that the repository keeps, read into a command of this host.
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, repository));
    Bstr content;
    ComPtr<IRepositoryCommand> command;
    {
        ComPtr<IRepositorySession> session;
        ASSERT_EQ(getRepositorySession(session.put()), S_OK);
        Bstr top;
        ASSERT_EQ(session->GetTopFolderId(top.put()), S_OK);
        ComPtr<IRepositoryCriteria> criteria;
        ASSERT_EQ(session->CreateCriteria(criteria.put()), S_OK);
        ASSERT_EQ(criteria->SetText(Bstr(repositoryKindCriterion).get(), Bstr(repositoryCommandKind).get()), S_OK);
        ComPtr<IRepositoryItems> items;
        ASSERT_EQ(session->ListChildren(top.get(), criteria.get(), items.put()), S_OK);
        LONG count = 0;
        ASSERT_EQ(items->get_Count(&count), S_OK);
        ASSERT_EQ(count, 1);
        ComPtr<IRepositoryItem> item;
        ASSERT_EQ(items->get_Item(0, item.put()), S_OK);
        ComPtr<IUnknown> object;
        ASSERT_EQ(item->get_Object(object.put()), S_OK);
        ASSERT_EQ(object.as<IRepositoryObject>()->get_Content(content.put()), S_OK);
        ASSERT_EQ(command.createInstance(RepositoryClass::command, CLSCTX_INPROC_SERVER), S_OK);
        ASSERT_EQ(command.as<IRepositoryObject>()->put_Content(content.get()), S_OK);
    }
    EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
    releaseRepositorySession();
    EXPECT_EQ(content.view().find(secretValue), std::wstring_view::npos) << toUtf8(content.view());
    EXPECT_NE(content.view().find(L"\"Busy Timeout\" \"5\""), std::wstring_view::npos) << toUtf8(content.view());

    // A query connection that holds the command reads the rows of the first host's query.
    QEPropertyBagRef connection;
    ASSERT_OK(QEPropertyBagRef::create({}, connection));
    ASSERT_OK(connection.setDatabaseDll(QEDriver::query));
    ASSERT_OK(connection.setProperty(L"Query Definition", Variant(static_cast<IUnknown*>(command.get()))));
    ASSERT_OK(connection.openConnection({.definition = &database}));
    ComPtr<IQETableList> list;
    ComPtr<IQETable> table;
    ASSERT_EQ(connection.get()->listTables(list.put()), S_OK);
    ASSERT_EQ(list->getTable(0, table.put()), S_OK);
    ComPtr<IQEQuery> query;
    ASSERT_EQ(m_engine->createQuery(query.put()), S_OK);
    ASSERT_EQ(table->fieldCount(), 2U);
    for (std::size_t index = 0; index < table->fieldCount(); ++index)
        ASSERT_EQ(query->addResultField(table->fieldAt(index)), S_OK);
    ComPtr<IQERowset> rows;
    ASSERT_EQ(query->execute(rows.put()), S_OK);
    std::vector<std::wstring> got;
    for (; !rows->atEnd(); rows->moveNext()) {
        Variant id;
        Variant name;
        ASSERT_EQ(rows->getValue(0, id), S_OK);
        ASSERT_EQ(rows->getValue(1, name), S_OK);
        ASSERT_EQ(id.changeType(VT_BSTR), S_OK);
        got.push_back(std::wstring(bstrView(id.bstrVal)) + L"|" + std::wstring(bstrView(name.bstrVal)));
    }
    EXPECT_EQ(got, std::vector<std::wstring>{L"1|Ann"});
}

// The records that the report read through the repository's table are not kept once the table is its own: the next
// print reads what the database holds now.
TEST_F(QueryConnection, ATableDisconnectedFromTheRepositoryDropsTheRecordsReadThroughIt)
{
    SqliteFixture data{"CREATE TABLE customers(id INTEGER, name TEXT); INSERT INTO customers VALUES (1, 'Ann'), "
                       "(2, 'Bo');"};
    report->setFieldDatabase(nullptr); // the report's fields are those of its tables
    ASSERT_OK(
        database.addConnectionTables(savedQuery(L"SELECT id, name FROM customers", QEDriver::sqlite, data.path())));
    const QEObjectRef old = database.getTables()[0];
    ASSERT_OK(old.getPropertyBag().setStringProperty(L"Repository URI", L"qxruid:///{7}"));
    report.placeField(report.detail(), report.column(old.getName() + L".id"));
    DataSourceManager& manager = report.document->savedData().manager();
    const auto printedCount = [&] {
        DSDataSourceBase* dataSource = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        return dataSource->getSavedRecordCount();
    };
    ASSERT_EQ(printedCount(), data.numbers("SELECT COUNT(*) FROM customers").at(0));
    data.execute("INSERT INTO customers VALUES (3, 'Cy')");

    ASSERT_OK(database.disconnectFromRepository(old));
    EXPECT_EQ(printedCount(), data.numbers("SELECT COUNT(*) FROM customers").at(0));
}

// A command of a query holds the query's connection itself, which may have a password and secrets: the content that
// the repository keeps names the user, the driver and the server, and none of them.
TEST_F(QueryConnection, TheContentOfAQuerysCommandKeepsItsConnectionWithoutPasswordOrSecrets)
{
    ComPtr<IQEDefinitionObject> definition;
    ASSERT_EQ(m_definitions->create(Kind::queryDefinition, definition.put()), S_OK);
    IQEDefinitionObject& source = *definitionPart(*definition, Slot::connection);
    ASSERT_EQ(source.setValue(Slot::userId, Variant(L"ann")), S_OK);
    ASSERT_EQ(source.setValue(Slot::password, Variant(secretValue)), S_OK);
    IQEProperties& logon = *source.properties();
    addEngineProperty(*m_engine, logon, L"Database DLL", Variant(QEDriver::odbc));
    addEngineProperty(*m_engine, logon, L"QE_LogonProperties", Variant(L""));
    IQEProperties& inner = *logon.find(L"QE_LogonProperties")->children();
    addEngineProperty(*m_engine, inner, L"Server Name", Variant(L"sales"));
    addEngineProperty(*m_engine, inner, L"Password", Variant(secretValue));
    addEngineProperty(*m_engine, inner, L"PWD", Variant(secretValue));
    addEngineProperty(*m_engine, logon, L"Key", Variant(secretValue));
    logon.find(L"Key")->setOptions(QEPropertyOption::secret);

    ComPtr<IRepositoryCommand> command;
    ASSERT_EQ(command.createInstance(RepositoryClass::command, CLSCTX_INPROC_SERVER), S_OK);
    ASSERT_EQ(command->put_Source(&source), S_OK);
    Bstr content;
    ASSERT_EQ(command.as<IRepositoryObject>()->get_Content(content.put()), S_OK);
    const std::string text = toUtf8(content.view());
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    for (const char* entry :
         {"driver \"ztdb_odbc.dll\"", "property \"Server Name\" \"sales\"", "property \"UserId\" \"ann\""})
        EXPECT_NE(text.find(entry), std::string::npos) << entry << " in " << text;
    EXPECT_EQ(text.find("QE_LogonProperties"), std::string::npos) << text;
}

// A table of the repository made the report's own: a new query connection with the old one's visible properties but
// its place in the repository, and with its query, takes its place; the report reads the same rows through it.
TEST_F(QueryConnection, ATableDisconnectedFromTheRepositoryKeepsItsQueryAndAllButItsPlaceThere)
{
    const QEPropertyBagRef query = savedQuery(L"SELECT id, name FROM customers", QEDriver::sqlite, here.path());
    ASSERT_OK(database.addConnectionTables(query));
    ASSERT_EQ(database.getTableCount(), 1U);
    const QEObjectRef old = database.getTables()[0];
    const std::wstring alias = old.getName();
    const QEPropertyBagRef stored = old.getPropertyBag();
    ASSERT_OK(stored.setStringProperty(L"Repository URI", L"qxruid:///{7}"));
    ASSERT_OK(stored.setStringProperty(L"Author", L"Ann"));
    ASSERT_OK(stored.setStringProperty(L"Kept Aside", L"x", QEPropertyOption::hidden));
    report.document->setModified(false);

    ASSERT_OK(database.disconnectFromRepository(old));
    ASSERT_EQ(database.getTableCount(), 1U);
    const QEObjectRef table = database.getTables()[0];
    EXPECT_NE(table, old);
    EXPECT_EQ(table.getName(), alias);
    const QEPropertyBagRef connection = table.getPropertyBag();
    EXPECT_NE(connection, stored);
    EXPECT_EQ(connection.getDatabaseDll(), QEDriver::query);
    EXPECT_EQ(connection.getStringProperty(L"Repository URI"), L"");
    EXPECT_EQ(connection.getStringProperty(L"Author"), L"Ann");
    EXPECT_EQ(connection.getStringProperty(L"Kept Aside"), L"");
    std::wstring text;
    ASSERT_OK(database.getCommandText(table, text));
    EXPECT_EQ(text, L"SELECT id, name FROM customers");
    EXPECT_TRUE(report.document->isModified());
    // Its columns are the query's.
    for (const wchar_t* name : {L".id", L".name"}) {
        DatabaseColumn column;
        EXPECT_OK(database.findColumn(alias + name, column));
    }
    DatabaseColumn none;
    EXPECT_NE(database.findColumn(alias + L".other", none), Status::ok);
    clearCurrentError();

    EXPECT_EQ(database.disconnectFromRepository(QEObjectRef()), Status::notSupported);
    clearCurrentError();
}

// A table moved to a connection text of the query driver that names a query file reads the file's query in its
// place, under its own alias; a query file that is gone is "File not found." and changes nothing.
TEST_F(QueryConnection, ATableMovedToAQueryFilesConnectionReadsTheFilesQuery)
{
    const QEObjectRef customers = addSqliteTable(report.definition(), here, L"customers");
    QueryFileRecords file;
    file.header(1, 0, 0, 1);
    file.table({.id = 1, .module = "", .name = "customers"});
    file.logon("sqlite", toUtf8(there.path()), "", "");
    file.queryBlock(0, 0);
    file.selectBlock({}).text(0x5036, "SELECT id, name FROM customers");
    const std::wstring queryPath = here.folder().file(L"moved.qry");
    writeFileBytes(queryPath, file.bytes());
    const auto textFor = [](const std::wstring& path) {
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::dataFile, path);
        return text;
    };

    EXPECT_EQ(
        database.setTableLocation(L"customers", L"Query", textFor(here.folder().file(L"gone.qry")), QEDriver::query),
        FileError::fileNotFound);
    clearCurrentError();
    EXPECT_EQ(database.getTables()[0], customers);

    ASSERT_OK(database.setTableLocation(L"customers", L"Query", textFor(queryPath), QEDriver::query));
    ASSERT_EQ(database.getTableCount(), 1U);
    const QEObjectRef moved = database.getTables()[0];
    EXPECT_EQ(moved.getName(), L"customers");
    EXPECT_EQ(moved.getPropertyBag().getDatabaseDll(), QEDriver::query);
    EXPECT_EQ(moved.getPropertyBag().getStringProperty(L"Zentyr SQL Query"), queryPath);
    FieldValueQuery query(database);
    ASSERT_OK(query.addField(report.column(L"customers.name")));
    ASSERT_OK(query.open());
    TextRows names;
    for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
        names.push_back(toUtf8(static_cast<const wchar_t*>(query.getValue(0))));
    EXPECT_EQ(names, there.rows("SELECT name FROM customers"));
}

// A query connection over a server that wants a password, which no saved query keeps: the logon sheet is shown for its
// root, which the user gives the password, and logging off with its secrets empties the root's too.
TEST_F(QueryConnection, TheLogonSheetOfAQueryConnectionIsItsRootsAndLoggingOffEmptiesTheRootsSecrets)
{
    REQUIRE_POSTGRES();
    PostgresFixture server("CREATE TABLE t(n INTEGER); INSERT INTO t VALUES (7), (8)");
    ScriptedUser user;
    const QEPropertyBagRef query =
        savedQuery(L"SELECT n FROM t ORDER BY n", QEDriver::odbc, PostgresFixture::dataSource(),
                   {{L"Database Name", server.database()}, {QEPropertyName::userId, PostgresFixture::user()}});
    const std::vector<QEPropertyBagRef> roots = query.getSubConnections();
    ASSERT_EQ(roots.size(), 1U);
    const QEPropertyBagRef root = roots[0];
    EXPECT_TRUE(QEPropertyBagRef(query.findConnectionNeedingLogon(false)).isSameObject(root));

    std::vector<std::wstring> shown;
    user.willAnswer<LogonPrompt>([&](LogonPrompt& sheet) {
        for (const LogonPrompt::Item& item : sheet.items)
            shown.push_back(item.name + L"=" + item.value);
        sheet.setValue(QEPropertyName::password, PostgresFixture::password());
        return Status::ok;
    });
    ASSERT_OK(query.openConnection({.promptMode = LogonPromptMode::whenNeeded}));
    EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
    const std::wstring serverItem = std::wstring(QEPropertyName::serverName) + L"=" + PostgresFixture::dataSource();
    EXPECT_NE(std::ranges::find(shown, serverItem), shown.end());
    EXPECT_TRUE(query.isConnected());
    EXPECT_TRUE(root.isConnected());
    EXPECT_EQ(query.findConnectionNeedingLogon(false), nullptr);
    ComPtr<IQETable> table;
    ASSERT_EQ(query.get()->findTable(QEDefined::queryName, QETableKind::command, table.put()), S_OK);
    EXPECT_EQ(table->fieldCount(), 1U);

    ASSERT_OK(root.setStringProperty(QEPropertyName::password, PostgresFixture::password(), QEPropertyOption::secret));
    ASSERT_OK(query.logOff(true));
    Variant value;
    EXPECT_NE(root.get()->properties()->find(QEPropertyName::password)->getValue(value), E_ACCESSDENIED)
        << "a secret that holds a value is refused";
}

// The tables of a query or dictionary connection are added once it is logged on: the sheet comes for as long as the
// engine says that the data cannot be reached, telling the user why only from the second time on.
TEST_F(QueryConnection, AddingAConnectionsTablesShowsTheLogonSheetUntilTheDataIsReachedAndTellsWhyFromTheSecondTime)
{
    ScriptedUser user;
    const auto missing = [&] {
        std::wstring text;
        appendConnectionItem(text, QEPropertyName::dataFile, here.folder().file(L"missing.db"));
        QEPropertyBagRef connection;
        EXPECT_OK(QEPropertyBagRef::create(text, connection));
        EXPECT_OK(connection.setDatabaseDll(QEDriver::sqlite));
        return connection;
    };
    EXPECT_EQ(database.addConnectionTables(missing()), Status::userCancelled);
    EXPECT_EQ(user.prompts, std::vector<std::string>{"logon properties"});
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(database.getTableCount(), 0U);
    clearCurrentError();

    user.prompts.clear();
    const auto answer = [&](std::wstring path) {
        user.willAnswer<LogonPrompt>([path](LogonPrompt& sheet) {
            sheet.setValue(QEPropertyName::dataFile, path);
            return Status::ok;
        });
    };
    answer(here.folder().file(L"other.db"));
    answer(here.path());
    ASSERT_OK(database.addConnectionTables(missing()));
    EXPECT_EQ(user.prompts.size(), 2U);
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_NE(user.messages[0].text.find(L"other.db"), std::wstring::npos) << toUtf8(user.messages[0].text);
    ASSERT_EQ(database.getTableCount(), 1U);
    EXPECT_STREQ(database.getTables()[0]->alias(), L"customers");
}

} // namespace
} // namespace zentyr::test
