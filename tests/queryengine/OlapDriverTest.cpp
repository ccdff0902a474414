// The OLAP driver: a cube of the OLAP engine as one table whose fields are its level fields, each level's short one
// and then its long one, judged against the sales cube's file.
#include "support/strings/LogonText.h"
#include "tests/olap/SalesCube.h"
#include "tests/queryengine/EngineTest.h"

namespace zentyr::test {
namespace {

class OlapDriverTest : public EngineTest
{
protected:
    SalesCube sales{SalesDatabase::sqlite};

    /// A connection of the OLAP driver (by its module's name, or by the kind that older reports name it by) to the
    /// cube of that connection text.
    ComPtr<IQEConnection> cube(std::wstring_view text, std::wstring_view driver = QEDriver::olap)
    {
        std::wstring properties;
        appendConnectionItem(properties, QEPropertyName::connectionString, text);
        return describe(driver, properties);
    }

    static std::vector<std::wstring> tablesOf(IQEConnection& connection)
    {
        ComPtr<IQETableList> tables;
        EXPECT_DONE(connection.listTables(tables.put()));
        std::vector<std::wstring> names;
        for (std::size_t index = 0; tables && index < tables->count(); ++index)
            names.emplace_back(tables->qualifiedNameAt(index));
        return names;
    }

    /// "name|description|type" for each field of the table.
    std::vector<std::wstring> fieldsOf(IQEConnection& connection, std::wstring_view table)
    {
        IQETable* found = add(connection, table);
        std::vector<std::wstring> fields;
        for (std::size_t index = 0; index < found->fieldCount(); ++index) {
            IQEField* field = found->fieldAt(index);
            fields.push_back(std::wstring(field->name()) + L'|' + field->description() + L'|' +
                             std::to_wstring(static_cast<int>(field->valueType())));
        }
        return fields;
    }
};

TEST_F(OlapDriverTest, ListsTheCubeAsATableOfItsLevelFieldsByEitherFormOfItsName)
{
    // The report's form names the cube after a "#"; the engine's own names it by CUBE, which the "#" gives way to.
    for (const std::wstring& text : {sales.connectionText(L"#Sales"), sales.connectionText(L";CUBE=\"Sales\""),
                                     sales.connectionText(L";CUBE=\"Sales\"#Stock")}) {
        const auto connection = cube(text);
        ASSERT_DONE(connection->connect());
        EXPECT_THAT(tablesOf(*connection), ElementsAre(L"Sales"));
        // From the cube file: Customer has the levels Region and Customer, Time has Year, Quarter and Month, and its
        // measures are the one level of the engine's dimension Measures.
        EXPECT_THAT(fieldsOf(*connection, L"Sales"),
                    ElementsAre(L"Customer, Level 0|Region|11", L"Customer, Level 0 (long)|Region|11",
                                L"Customer, Level 1|Customer|11", L"Customer, Level 1 (long)|Customer|11",
                                L"Time, Level 0|Year|11", L"Time, Level 0 (long)|Year|11", L"Time, Level 1|Quarter|11",
                                L"Time, Level 1 (long)|Quarter|11", L"Time, Level 2|Month|11",
                                L"Time, Level 2 (long)|Month|11", L"Measures, Level 0|Measures|11",
                                L"Measures, Level 0 (long)|Measures|11"));
    }
}

TEST_F(OlapDriverTest, AnOlderReportsConnectionOfTheKindOlapOpensTheCubeFromTheTextAsTheReportKeepsIt)
{
    // Older reports name the driver by its kind and keep the cube's text scrambled, as they hand it over.
    for (const wchar_t* driver : {L"olap", L"OLAP", QEDriver::olap}) {
        const auto connection = cube(encodeLogonText(sales.connectionText(L"#Sales")), driver);
        ASSERT_DONE(connection->connect()) << testing::PrintToString(driver);
        EXPECT_EQ(std::wstring_view(connection->driverName()), QEDriver::olap);
        EXPECT_THAT(tablesOf(*connection), ElementsAre(L"Sales"));
        EXPECT_EQ(std::wstring_view(connection->serverName()), L"Sales") << "the connection is known by its cube";
    }
    // A plain text that happens to begin with the mark is taken as it stands, and names no cube.
    EXPECT_EQ(cube(L"z: not a cube#Sales")->connect(), QEResult::dataNotAccessible);
}

TEST_F(OlapDriverTest, ACubeThatCannotBeOpenedOrIsNotNamedFailsTheConnection)
{
    const struct
    {
        std::wstring text;
        HRESULT result;
        std::string message;
    } cases[] = {
        {sales.connectionText(), QEResult::dataNotAccessible, "does not name a cube"},
        {L"not a cube#Sales", QEResult::dataNotAccessible, "does not name a cube"},
        {sales.connectionText(L"#Stock"), QEResult::connectionFailed, "Stock"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(cube(each.text)->connect(), each.result) << testing::PrintToString(each.text);
        EXPECT_THAT(lastError(), HasSubstr(each.message));
    }
}

TEST_F(OlapDriverTest, TheCubeAnswersNoStatements)
{
    const auto connection = cube(sales.connectionText(L"#Sales"));
    ASSERT_DONE(connection->connect());
    IQETable* table = add(*connection, L"Sales");
    ComPtr<IQEQuery> query;
    ASSERT_DONE(m_engine->createQuery(query.put()));
    ASSERT_DONE(query->addResultField(table->fieldAt(0)));
    EXPECT_TRUE(FAILED(failureOf(query)));
    EXPECT_THAT(lastError(), HasSubstr("answers no statements"));
}

} // namespace
} // namespace zentyr::test
