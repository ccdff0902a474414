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
#include "support/com/RepositorySessionHolder.h"
#include "support/errors/ErrorChain.h"
#include "support/system/Profile.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <map>

namespace zentyr::test {
namespace {

class RepositoryCommands : public testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, L""));
        releaseRepositorySession();
    }

    /// The value that the user gives the command's parameter each time that it is asked for.
    void SetUp() override
    {
        for (int asked = 0; asked < 3; ++asked) {
            user.willAnswer<ParameterValuesPrompt>([](ParameterValuesPrompt& prompt) {
                for (auto& value : prompt.values)
                    value->setDiscreteValue(L"North");
                return Status::ok;
            });
        }
    }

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
            properties[name.str()] = value.type() == VT_BSTR ? std::wstring(bstrView(value.bstrVal)) : L"?";
        }
        return properties;
    }

    TempFolder folder;
    SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, region VARCHAR(20));
        INSERT INTO orders VALUES (1, 'North'), (2, 'South'))"};
    ScriptedUser user;
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEObjectRef orders = addSqliteTable(report.definition(), data, L"orders");
    /// A double quote, two lines, a line that ends as Windows ends it, and a parameter.
    static constexpr wchar_t byRegion[] = L"SELECT \"id\" FROM orders\nWHERE region = {?Region}\r\nAND 1 = 1";
};

TEST_F(RepositoryCommands, HoldTheTextAsItStandsTheConnectionWithoutSecretsAndTheParameters)
{
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    ASSERT_OK(command.getPropertyBag().setStringProperty(L"Password", L"s3cret"));
    ASSERT_OK(command.getPropertyBag().setStringProperty(L"Cache Size", L"20"));

    RepositoryCommandDraft draft;
    ASSERT_OK(database.makeRepositoryCommand(command, draft));
    ASSERT_TRUE(draft.command);
    EXPECT_EQ(text(*draft.command, &IRepositoryCommand::get_CommandText), byRegion);
    EXPECT_EQ(draft.description, L"SELECT _id_ FROM orders\r\nWHERE region = {?Region}\r\nAND 1 = 1");

    std::wstring databaseDll;
    const std::map<std::wstring, std::wstring> properties = described(*draft.command, databaseDll);
    EXPECT_EQ(databaseDll, QEDriver::sqlite);
    EXPECT_EQ(properties.at(QEPropertyName::dataFile), data.path());
    EXPECT_EQ(properties.at(L"Cache Size"), L"20");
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
    EXPECT_EQ(defaultValue.type(), VT_EMPTY);
    ASSERT_EQ(draft.parameters.size(), 1u);
    EXPECT_EQ(draft.parameters[0]->name, L"Region");

    // A text without a marker gives the command no parameters.
    QEObjectRef plain;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"All", L"SELECT id FROM orders", plain));
    ASSERT_OK(database.makeRepositoryCommand(plain, draft));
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
    const std::vector<QEObjectRef> before = database.getTables();
    report.document->setModified(false);

    // Without the setting there is no repository.
    EXPECT_EQ(database.addTableToRepository(command), ForeignError::accessDenied);
    clearCurrentError();

    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"shared.repository")));
    EXPECT_OK(database.addTableToRepository(command));
    EXPECT_EQ(database.getTables(), before);
    EXPECT_FALSE(report.document->isModified());

    EXPECT_EQ(database.addTableToRepository(QEObjectRef()), Status::notSupported);
    clearCurrentError();
}

} // namespace
} // namespace zentyr::test
