// A table of the report made into a command object of the repository: the object of the repository's registered
// class holds the table's text as it stands, the description of its connection without secrets and its parameters;
// the publication goes through the repository's session and, cancelled, changes nothing.
#include "database/DBDatabaseDefinition.h"
#include "database/commands/CommandTables.h"
#include "database/commands/RepositoryCommand.h"
#include "database/engine/QEObjectRef.h"
#include "database/engine/QEPropertyBagRef.h"
#include "framework/Bstr.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "support/com/ComMessages.h"
#include "support/com/RepositoryPublicationPrompt.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/errors/ErrorChain.h"
#include "support/system/Profile.h"
#include "tests/harness/OtherProcess.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zentyr::test {
namespace {

// Makes commands of the report's tables, publishes them to a repository and reads them back to
// compare text, connection, parameters and names. SetUp queues answers with the scripted user, and
// those answers call whatever `publish` holds at that moment, so a test sets `publish` before it
// calls addTableToRepository. The repository is found through a user profile entry, which
// useRepository or the test itself must write before the static helpers ask for a session. Those
// helpers look at the repository through its own interfaces, independently of the report's tables.
// TearDown empties the entry and lets the session go, so that the next test starts without a
// repository.
class RepositoryCommands : public testing::Test
{
protected:
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the session is released while the
        // temporary folder with the repository file still exists. Emptying the entry matters to
        // the test that expects accessDenied without a setting.
        EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
        releaseRepositorySession();
    }

    /// The user gives the command's parameter the same value each time that it is asked for, and answers the
    /// publication dialog with `publish`.
    void SetUp() override
    {
        // Queues answers for up to eight prompts of a test, whichever of the two kinds they turn
        // out to be.
        for (int asked = 0; asked < 8; ++asked) {
            // Captures the fixture rather than a copy of `publish`, so a test may replace the
            // function after SetUp, and again between two publications.
            user.willAnswer<UserPrompt>([this](UserPrompt& prompt) {
                if (auto* publication = dynamic_cast<RepositoryPublicationPrompt*>(&prompt))
                    return publish(*publication);
                // The cast to a reference throws std::bad_cast for a prompt of a third kind, so an
                // unexpected question fails the test instead of being answered wrongly.
                for (auto& value : dynamic_cast<ParameterValuesPrompt&>(prompt).values)
                    value->setDiscreteValue(L"North");
                return Status::ok;
            });
        }
    }

    // Cancelling is the default: a test that leaves this alone takes the path on which the user
    // declines to publish.
    std::function<Status(RepositoryPublicationPrompt&)> publish = [](RepositoryPublicationPrompt&) {
        return Status::userCancelled;
    };

    // Takes the getter as a member pointer, so one helper checks the HRESULT and reads the command
    // text, the author or the description.
    static std::wstring text(IRepositoryCommand& command, HRESULT (STDMETHODCALLTYPE IRepositoryCommand::*get)(BSTR*))
    {
        Bstr value;
        EXPECT_EQ((command.*get)(value.put()), S_OK);
        return value.str();
    }

    /// The connection description's properties by name, and its driver module.
    static std::map<std::wstring, std::wstring> described(IRepositoryCommand& command, std::wstring& databaseDll)
    {
        ComPtr<IUnknown> source;
        EXPECT_EQ(command.get_Source(source.put()), S_OK);
        // Asks the source for the connection interface. Without it the map comes back empty, and a
        // caller's `at` then throws, which also fails the test.
        const ComPtr<IRepositoryConnectionInfo> info = source.as<IRepositoryConnectionInfo>();
        std::map<std::wstring, std::wstring> properties;
        if (!info) {
            ADD_FAILURE() << "The source is no connection description.";
            return properties;
        }
        Bstr dll;
        EXPECT_EQ(info->get_DatabaseDll(dll.put()), S_OK);
        databaseDll = dll.str();
        LONG count = 0;
        EXPECT_EQ(info->get_PropertyCount(&count), S_OK);
        for (LONG index = 0; index < count; ++index) {
            Bstr name;
            Variant value;
            EXPECT_EQ(info->GetProperty(index, name.put(), &value), S_OK);
            // A value that is not a string is kept as "?", so its name still appears in the map
            // and `bstrVal` is read only when the variant really holds a BSTR.
            properties[name.str()] = value.type() == VT_BSTR ? std::wstring(bstrView(value.bstrVal)) : L"?";
        }
        return properties;
    }

    void useRepository()
    {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"shared.repository")));
    }

    // Asks the holder anew at each call, so no test keeps a session of its own beyond the
    // statement that uses it.
    static ComPtr<IRepositorySession> session()
    {
        ComPtr<IRepositorySession> held;
        EXPECT_EQ(getRepositorySession(held.put()), S_OK);
        return held;
    }

    static std::wstring topFolder()
    {
        Bstr id;
        EXPECT_EQ(session()->GetTopFolderId(id.put()), S_OK);
        return id.str();
    }

    // Creates the folder directly under the top folder and gives its id, which a publication
    // prompt takes as `folderId`.
    static std::wstring makeFolder(std::wstring_view label)
    {
        Bstr id;
        EXPECT_EQ(session()->CreateFolder(Bstr(topFolder()).get(), Bstr(label).get(), id.put()), S_OK);
        return id.str();
    }

    static ComPtr<IRepositoryItems> commandItems(const std::wstring& folderId)
    {
        ComPtr<IRepositoryCriteria> criteria;
        EXPECT_EQ(session()->CreateCriteria(criteria.put()), S_OK);
        // Restricts the listing to commands, so a folder made by makeFolder inside the listed one
        // is not counted.
        EXPECT_EQ(criteria->SetText(Bstr(repositoryKindCriterion).get(), Bstr(repositoryCommandKind).get()), S_OK);
        ComPtr<IRepositoryItems> items;
        EXPECT_EQ(session()->ListChildren(Bstr(folderId).get(), criteria.get(), items.put()), S_OK);
        return items;
    }

    static LONG commandsIn(const std::wstring& folderId)
    {
        // Starts at -1, a count that no test expects, so a call that leaves it unset cannot pass
        // for an empty folder.
        LONG count = -1;
        EXPECT_EQ(commandItems(folderId)->get_Count(&count), S_OK);
        return count;
    }

    // A wrong count is recorded as a failure but does not stop the helper, so callers check the
    // returned item before they use it. Items are counted from 0.
    static ComPtr<IRepositoryItem> onlyCommandIn(const std::wstring& folderId)
    {
        EXPECT_EQ(commandsIn(folderId), 1);
        ComPtr<IRepositoryItem> item;
        EXPECT_EQ(commandItems(folderId)->get_Item(0, item.put()), S_OK);
        return item;
    }

    /// A new command of the repository's class that reads what the item keeps.
    static ComPtr<IRepositoryCommand> readBack(IRepositoryItem& item)
    {
        ComPtr<IUnknown> object;
        EXPECT_EQ(item.get_Object(object.put()), S_OK);
        Bstr content;
        // Carries over nothing but the content string: the new object is filled from it through
        // put_Content. A property that the content does not hold would therefore be missing in the
        // comparisons, even if the stored object itself still knew it.
        EXPECT_EQ(object.as<IRepositoryObject>()->get_Content(content.put()), S_OK);
        ComPtr<IRepositoryCommand> command;
        EXPECT_EQ(command.createInstance(RepositoryClass::command, CLSCTX_INPROC_SERVER), S_OK);
        EXPECT_EQ(command.as<IRepositoryObject>()->put_Content(content.get()), S_OK);
        return command;
    }

    TempFolder folder;
    SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, region VARCHAR(20));
        INSERT INTO orders VALUES (1, 'North'), (2, 'South'))"};
    ScriptedUser user;
    TestReport report;
    // Members are initialised in the order of their declaration: this reference needs `report`,
    // and `orders` below needs both `report` and `data`. Moving them apart can use a member before
    // it exists.
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEObjectRef orders = addSqliteTable(report.definition(), data, L"orders");
    /// A double quote, two lines, a line that ends as Windows ends it, and a parameter.
    static constexpr wchar_t byRegion[] = L"SELECT \"id\" FROM orders\nWHERE region = {?Region}\r\nAND 1 = 1";
};

// Works on the draft that makeRepositoryCommand fills and publishes nothing, so it needs neither
// useRepository nor a `publish` of its own.
TEST_F(RepositoryCommands, HoldTheTextAsItStandsTheConnectionWithoutSecretsAndTheParameters)
{
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    // Sets one secret and, next, one harmless property. Finding the cache size in the description
    // shows that the password is left out selectively, not because added properties are lost.
    ASSERT_OK(command.getPropertyBag().setStringProperty(L"Password", L"s3cret"));
    ASSERT_OK(command.getPropertyBag().setStringProperty(L"Cache Size", L"20"));

    RepositoryCommandDraft draft;
    ASSERT_OK(database.makeRepositoryCommand(command, draft));
    ASSERT_TRUE(draft.command);
    EXPECT_EQ(text(*draft.command, &IRepositoryCommand::get_CommandText), byRegion);
    // The description differs from the text: double quotes become underscores, so "id" turns into
    // _id_, and the lone \n becomes \r\n. The line that already ends in \r\n is not given a second
    // \r.
    EXPECT_EQ(draft.description, L"SELECT _id_ FROM orders\r\nWHERE region = {?Region}\r\nAND 1 = 1");

    std::wstring databaseDll;
    const std::map<std::wstring, std::wstring> properties = described(*draft.command, databaseDll);
    EXPECT_EQ(databaseDll, QEDriver::sqlite);
    EXPECT_EQ(properties.at(QEPropertyName::dataFile), data.path());
    EXPECT_EQ(properties.at(L"Cache Size"), L"20");
    // Checks names and values separately, so the secret would also be noticed under another
    // property name.
    for (const auto& [name, value] : properties) {
        EXPECT_NE(value, L"s3cret") << std::string(name.begin(), name.end());
        EXPECT_FALSE(equalsNoCase(name, L"Password"));
    }

    // One parameter, a string that takes the null value.
    ComPtr<IRepositoryCommandParameters> parameters;
    ASSERT_EQ(draft.command->get_Parameters(parameters.put()), S_OK);
    LONG count = 0;
    ASSERT_EQ(parameters->get_Count(&count), S_OK);
    ASSERT_EQ(count, 1);
    Bstr name;
    Bstr prompt;
    LONG type = 0;
    Variant defaultValue;
    VARIANT_BOOL allowsNull = VARIANT_FALSE;
    ASSERT_EQ(parameters->GetItem(0, name.put(), &type, prompt.put(), &defaultValue, &allowsNull), S_OK);
    EXPECT_EQ(name.str(), L"Region");
    EXPECT_EQ(type, static_cast<LONG>(QEValueType::string));
    // VT_EMPTY means that the parameter carries no default value, although the user has been
    // scripted to answer "North".
    EXPECT_EQ(defaultValue.type(), VT_EMPTY);
    ASSERT_EQ(draft.parameters.size(), 1u);
    EXPECT_EQ(draft.parameters[0]->name, L"Region");

    // A text without a marker gives the command no parameters.
    QEObjectRef plain;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"All", L"SELECT id FROM orders", plain));
    // Reuses the filled draft on purpose: its parameters must go from one to none, so the call has
    // to replace what an earlier one left there.
    ASSERT_OK(database.makeRepositoryCommand(plain, draft));
    // Lets go of the first command's collection before the pointer receives that of the second.
    parameters = nullptr;
    ASSERT_EQ(draft.command->get_Parameters(parameters.put()), S_OK);
    ASSERT_EQ(parameters->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(draft.parameters.empty());
}

TEST_F(RepositoryCommands, ArePublishedThroughTheSessionAndACancelChangesNothing)
{
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    ASSERT_OK(database.addTable(command));
    // Copies the list of references, so that the later comparison finds a replaced table as well
    // as an added or removed one.
    const std::vector<QEObjectRef> before = database.getTables();
    // Gives the flag a known start after the table was added; otherwise the check after the cancel
    // could not tell who set it.
    report.document->setModified(false);

    // Without the setting there is no repository.
    EXPECT_EQ(database.addTableToRepository(command), ForeignError::accessDenied);
    // Clears the error that the expected refusal left behind, so the next call starts without it.
    clearCurrentError();

    useRepository();
    // The prompt answers userCancelled, yet the call reports success: to the caller a cancel is no
    // error, and only the unchanged tables, flag and folder show that nothing was published.
    EXPECT_OK(database.addTableToRepository(command));
    EXPECT_EQ(database.getTables(), before);
    EXPECT_FALSE(report.document->isModified());
    EXPECT_EQ(commandsIn(topFolder()), 0);

    // An empty reference is refused with notSupported even though a repository is now set.
    EXPECT_EQ(database.addTableToRepository(QEObjectRef()), Status::notSupported);
    clearCurrentError();
}

// The publication stores the command where the user chose, and a table of a new query connection that refers to it
// takes the table's place under its alias: it reads the command's rows, and its connection says where the command
// lives, under which name, and who wrote it. The repository keeps the text, the connection and the parameters.
TEST_F(RepositoryCommands, APublishedTableReadsTheStoredCommandThroughAQueryConnectionThatNamesIt)
{
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    ASSERT_OK(database.addTable(command));
    // Read before publishing, because the publication puts another table object in this one's
    // place and the name has to be compared with it.
    const std::wstring alias = command.getName();
    useRepository();
    const std::wstring sales = makeFolder(L"Sales");

    std::wstring offered;
    publish = ([&](RepositoryPublicationPrompt& prompt) {
        // Keeps the offered description before the lines below overwrite it with the user's own.
        offered = prompt.description;
        EXPECT_EQ(prompt.kind, repositoryCommandKind);
        EXPECT_TRUE(prompt.name.empty());
        prompt.folderId = sales;
        prompt.name = L"Orders of a region";
        prompt.author = L"Ann";
        prompt.description = L"The orders of one region";
        return Status::ok;
    });
    ASSERT_OK(database.addTableToRepository(command));
    EXPECT_EQ(offered, L"SELECT _id_ FROM orders\r\nWHERE region = {?Region}\r\nAND 1 = 1");

    // The orders and the command's table in its place.
    ASSERT_EQ(database.getTableCount(), 2U);
    // Index 0 is the orders table that the fixture added, and the command was added after it as
    // index 1. The new table must stand at the same index, not at the end.
    const QEObjectRef table = database.getTables()[1];
    EXPECT_NE(table, command);
    EXPECT_EQ(table.getName(), alias);
    const QEPropertyBagRef connection = table.getPropertyBag();
    EXPECT_EQ(connection.getDatabaseDll(), QEDriver::query);
    const ComPtr<IRepositoryItem> stored = onlyCommandIn(sales);
    ASSERT_TRUE(stored);
    Bstr id;
    ASSERT_EQ(stored->get_Id(id.put()), S_OK);
    EXPECT_EQ(connection.getStringProperty(L"Repository URI"), L"qxruid:///" + id.str());
    EXPECT_EQ(connection.getStringProperty(L"Repository Object Name"), L"Orders of a region");
    EXPECT_EQ(connection.getStringProperty(L"Author"), L"Ann");
    EXPECT_EQ(connection.getStringProperty(L"Description"), L"The orders of one region");
    std::wstring commandText;
    ASSERT_OK(database.getCommandText(table, commandText));
    // The table gives back the exact text with its quotes and mixed line ends, not the rewritten
    // form that was offered as description.
    EXPECT_EQ(commandText, byRegion);
    DatabaseColumn column;
    // Finding the column under the old alias shows that a name such as alias.id still resolves
    // after the replacement.
    EXPECT_OK(database.findColumn(alias + L".id", column));
    EXPECT_EQ(table.getParameters(true).size(), 1U);

    // What the repository keeps reads back as the command that was published.
    const ComPtr<IRepositoryCommand> kept = readBack(*stored);
    // From here on the checks use the stored content alone, without the report's table or its
    // connection.
    ASSERT_TRUE(kept);
    EXPECT_EQ(text(*kept, &IRepositoryCommand::get_CommandText), byRegion);
    EXPECT_EQ(text(*kept, &IRepositoryCommand::get_Author), L"Ann");
    EXPECT_EQ(text(*kept, &IRepositoryCommand::get_Description), L"The orders of one region");
    std::wstring databaseDll;
    const std::map<std::wstring, std::wstring> properties = described(*kept, databaseDll);
    EXPECT_EQ(databaseDll, QEDriver::sqlite);
    EXPECT_EQ(properties.at(QEPropertyName::dataFile), data.path());
    ComPtr<IRepositoryCommandParameters> parameters;
    ASSERT_EQ(kept->get_Parameters(parameters.put()), S_OK);
    LONG count = 0;
    ASSERT_EQ(parameters->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1);
}

// Picking a command that the repository holds replaces it: the same object, a new version and the new name.
TEST_F(RepositoryCommands, PublishingOverAStoredCommandReplacesIt)
{
    QEObjectRef first;
    // Neither this text nor the others in the test has a parameter marker.
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"First", L"SELECT id FROM orders", first));
    ASSERT_OK(database.addTable(first));
    QEObjectRef second;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"Second", L"SELECT region FROM orders", second));
    ASSERT_OK(database.addTable(second));
    useRepository();

    // Leaves `folderId` as the prompt offers it, and the command then turns up in the top folder.
    publish = ([](RepositoryPublicationPrompt& prompt) {
        prompt.name = L"Orders";
        return Status::ok;
    });
    ASSERT_OK(database.addTableToRepository(first));
    const ComPtr<IRepositoryItem> stored = onlyCommandIn(topFolder());
    ASSERT_TRUE(stored);
    Bstr id;
    ASSERT_EQ(stored->get_Id(id.put()), S_OK);

    publish = ([&](RepositoryPublicationPrompt& prompt) {
        // Giving the id of a stored item is what makes this a replacement; the name may change at
        // the same time.
        prompt.replacedId = id.str();
        prompt.name = L"Regions";
        return Status::ok;
    });
    ASSERT_OK(database.addTableToRepository(second));
    EXPECT_EQ(commandsIn(topFolder()), 1);
    ComPtr<IRepositoryItem> replaced;
    LONG version = 0;
    // Reads by the id from the first publication, so it would fail if the replacement had made a
    // new object. Version 2 follows from the two publications under that id.
    ASSERT_EQ(session()->ReadObject(id.get(), replaced.put(), &version), S_OK);
    EXPECT_EQ(version, 2);
    Bstr name;
    ASSERT_EQ(replaced->get_Name(name.put()), S_OK);
    EXPECT_EQ(name.str(), L"Regions");
    EXPECT_EQ(text(*readBack(*replaced), &IRepositoryCommand::get_CommandText), L"SELECT region FROM orders");
    // The orders are at index 0, the first command at 1 and the second at 2. The second table must
    // refer to the item that the first publication created.
    EXPECT_EQ(database.getTables()[2].getPropertyBag().getStringProperty(L"Repository URI"), L"qxruid:///" + id.str());

    // A folder that the repository does not hold is refused, and the table stays as it was.
    const QEObjectRef firstNow = database.getTables()[1];
    QEObjectRef third;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"Third", L"SELECT 3", third));
    ASSERT_OK(database.addTable(third));
    publish = ([](RepositoryPublicationPrompt& prompt) {
        prompt.folderId = L"{no such folder}";
        prompt.name = L"Third";
        return Status::ok;
    });
    EXPECT_EQ(database.addTableToRepository(third), ForeignError::repositoryItem);
    clearCurrentError();
    EXPECT_EQ(database.getTables()[1], firstNow);
    // The original reference is still in its place at index 3, so a failed publication does not
    // leave a half-made query table behind.
    EXPECT_EQ(database.getTables()[3], third);
    EXPECT_EQ(commandsIn(topFolder()), 1);
}

// Two hosts on one repository file: what one publishes, the other finds in the folder and reads as the command.
constexpr wchar_t sharedFileVariable[] = L"ZENTYR_TEST_PUBLISHED_REPOSITORY";
// Two minutes, in milliseconds, for the whole run of the other process.
constexpr DWORD publisherTimeLimitMs = 120'000;

// The DISABLED_ prefix keeps googletest from running this in an ordinary run. The test below
// starts it by name in a process of its own and passes the repository's path in an environment
// variable; without that variable it fails at once.
TEST_F(RepositoryCommands, DISABLED_PublishForTheOtherHost)
{
    const std::wstring path = environmentText(sharedFileVariable);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, path));
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    ASSERT_OK(database.addTable(command));
    publish = [](RepositoryPublicationPrompt& prompt) {
        prompt.name = L"From the other host";
        return Status::ok;
    };
    ASSERT_OK(database.addTableToRepository(command));
}

TEST_F(RepositoryCommands, WhatAnotherHostPublishesIsSeenHere)
{
    useRepository();
    // Looks into the folder before the other process starts, so the later listing must show a
    // change that was made outside this process.
    EXPECT_EQ(commandsIn(topFolder()), 0);
    const std::wstring path = folder.file(L"shared.repository");
    // Has to be set before the process is started, since the publisher reads the path from its
    // environment. It is the same file that useRepository entered.
    SetEnvironmentVariableW(sharedFileVariable, path.c_str());
    // An exit code of 0 means that the publisher's own checks passed; its failures therefore show
    // up here and not as a missing item further down.
    ASSERT_EQ(runTestProcess(L"RepositoryCommands.DISABLED_PublishForTheOtherHost", publisherTimeLimitMs), 0u)
        << "the other host could not publish";

    const ComPtr<IRepositoryItem> stored = onlyCommandIn(topFolder());
    ASSERT_TRUE(stored);
    Bstr name;
    ASSERT_EQ(stored->get_Name(name.put()), S_OK);
    EXPECT_EQ(name.str(), L"From the other host");
    EXPECT_EQ(text(*readBack(*stored), &IRepositoryCommand::get_CommandText), byRegion);
}

} // namespace
} // namespace zentyr::test
