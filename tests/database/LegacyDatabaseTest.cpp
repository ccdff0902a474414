#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/legacy/LegacyDatabaseConversion.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/options/DatabaseOptions.h"
#include "support/streams/TLVFileKinds.h"
#include "support/system/Utf8.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using namespace legacyDatabase;

constexpr std::uint32_t textType = 11;
constexpr std::uint32_t numberType = 6;

/// The user's database options as a test leaves them.
class LegacyDatabase : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DatabaseOptions& options = getDatabaseOptions();
        options.dontChangeJoinType = m_dontChangeJoinType;
        options.overrideConvertDatabaseNullsToDefault = m_databaseNulls;
        options.overrideConvertOtherNullsToDefault = m_otherNulls;
    }

    Status convert(const TaggedRecords& block) { return convert(block, database); }

    static Status convert(const TaggedRecords& block, DBDatabaseDefinition& into)
    {
        const TLVRecordBuffer buffer(block.bytes());
        MemoryTLVFile file(buffer);
        return convertLegacyDatabase(into, file);
    }

    /// An ODBC connection 1 and a table 10 "Orders" (Id, Customer, Amount) and 11 "Customers" (Id, Name), each with
    /// an index 0 on its first field.
    static TaggedRecords salesBlock(std::string_view module = "pdsodbc.dll")
    {
        TaggedRecords block;
        connection(block, 1, module, "ODBC - Sales", "Sales", "", "ann");
        block.add(0x2020, Table{.number = 10,
                                .connection = 1,
                                .module = std::string(module),
                                .alias = "Orders",
                                .location = "dbo.Orders"}
                              .record());
        block.add(0x2022, field(numberType, 4, "Id")).add(0x2022, field(textType, 20, "Customer"));
        block.add(0x2022, field(numberType, 8, "Amount")).add(0x2023, index(0, {0}, "ById"));
        block.add(0x2020, Table{.number = 11,
                                .connection = 1,
                                .module = std::string(module),
                                .alias = "Customers",
                                .location = "dbo.Customers"}
                              .record());
        block.add(0x2022, field(numberType, 4, "Id")).add(0x2022, field(textType, 20, "Name"));
        block.add(0x2023, index(0, {0}, "ById"));
        return block;
    }

    /// "from.field>to.field join comparison" of each link, in order.
    std::vector<std::string> linkTexts() const
    {
        std::vector<std::string> texts;
        for (const QELinkRef& link : database.getLinks()) {
            texts.push_back(toUtf8(link.getFirstTable().getName()) + "." + toUtf8(link.getFirstField()->name()) + ">" +
                            toUtf8(link.getSecondTable().getName()) + "." + toUtf8(link.getSecondField()->name()) +
                            " " + std::to_string(static_cast<int>(link.getJoinKind())) + " " +
                            std::to_string(static_cast<int>(link.getComparison())));
        }
        return texts;
    }

    TestReport report;
    DBDatabaseDefinition database{report.definition()};

private:
    bool m_dontChangeJoinType = getDatabaseOptions().dontChangeJoinType;
    std::int32_t m_databaseNulls = getDatabaseOptions().overrideConvertDatabaseNullsToDefault;
    std::int32_t m_otherNulls = getDatabaseOptions().overrideConvertOtherNullsToDefault;
};

TEST_F(LegacyDatabase, AnEmptyBlockStillGivesItsOptionsVersionAndQueryTexts)
{
    TaggedRecords block;
    block.add(0x2000, version(4, 1, 'C'));
    // useIndex 0, date-time 1, nulls 1, A, case-insensitive 1, B, C, asynchronous 1, distinct 1, D, verify
    block.add(0x2001, options({0, 1, 1, 3, 1, 4, 5, 1, 1, 0, 0}));
    block.add(0x2002, queryGroup(1, "FROM a", "FROM b")).add(0x2002, queryGroup(0, "WHERE x", ""));
    block.add(0x2002, queryGroup(1, "", "ORDER BY y"));
    ASSERT_OK(convert(block));

    EXPECT_EQ(database.getTableCount(), 0u);
    EXPECT_EQ(database.getSourceVersion().major, 4);
    EXPECT_EQ(database.getSourceVersion().minor, 1);
    EXPECT_EQ(database.getSourceVersion().letter, 'C');
    EXPECT_TRUE(database.isConverted());
    const RDReportOptions& options = report.definition().options();
    EXPECT_FALSE(options.useIndexForSpeed);
    EXPECT_EQ(options.convertDateTimeType, DateTimeConversion::toDate);
    EXPECT_TRUE(options.convertNullFieldToDefault);
    EXPECT_FALSE(options.caseSensitiveSQLData);
    EXPECT_TRUE(options.performQueriesAsynchronously);
    EXPECT_TRUE(options.selectDistinctRecords);
    EXPECT_FALSE(options.verifyOnFirstRefresh);
    EXPECT_EQ(options.optionsWord7, 3);
    EXPECT_EQ(options.optionsWord9, 4);
    EXPECT_EQ(options.optionsWord16, 5);
    EXPECT_FALSE(options.selectDistinctDataForBrowsing);

    const auto& clauses = database.queryOptions().clauses;
    EXPECT_TRUE(clauses[QueryOptions::from].isEdited);
    EXPECT_EQ(clauses[QueryOptions::from].generatedText, L"FROM a");
    EXPECT_EQ(clauses[QueryOptions::from].editedText, L"FROM b");
    EXPECT_FALSE(clauses[QueryOptions::where].isEdited);
    EXPECT_EQ(clauses[QueryOptions::where].generatedText, L"WHERE x");
    EXPECT_EQ(clauses[QueryOptions::orderBy].editedText, L"ORDER BY y");
}

TEST_F(LegacyDatabase, ABlockWithoutAVersionIsFiveNought)
{
    ASSERT_OK(convert(TaggedRecords()));
    EXPECT_EQ(database.getSourceVersion().major, 5);
    EXPECT_EQ(database.getSourceVersion().minor, 0);
    EXPECT_EQ(database.getSourceVersion().letter, 0);
}

TEST_F(LegacyDatabase, TheUsersOptionsOverrideHowNullsConvert)
{
    // {override, what the report had, what it has after}
    const std::tuple<std::int32_t, bool, bool> otherNulls[] = {
        {1, false, true}, {-1, true, false}, {0, true, true}, {0, false, false}, {2, true, true}};
    for (const auto& [override, before, after] : otherNulls) {
        getDatabaseOptions().overrideConvertOtherNullsToDefault = override;
        report.definition().options().convertOtherNullsToDefault = before;
        ASSERT_OK(convert(TaggedRecords()));
        EXPECT_EQ(report.definition().options().convertOtherNullsToDefault, after) << override;
    }

    // The third stored option, database nulls, is forced by the other override as it is read.
    const std::tuple<std::int32_t, std::uint16_t, bool> databaseNulls[] = {{1, 0, true}, {-1, 1, false}, {0, 1, true}};
    for (const auto& [override, stored, after] : databaseNulls) {
        getDatabaseOptions().overrideConvertDatabaseNullsToDefault = override;
        TaggedRecords block;
        block.add(0x2001, options({1, 2, stored, 0, 0, 0, 0, 0, 0, 0, 0}));
        ASSERT_OK(convert(block));
        EXPECT_EQ(report.definition().options().convertNullFieldToDefault, after) << override;
    }
}

TEST_F(LegacyDatabase, ConnectionsGetTheirLogonAsPropertiesAndNoPassword)
{
    ASSERT_OK(convert(salesBlock()));
    ASSERT_EQ(database.getTableCount(), 2u);
    IQEConnection* connection = database.getTables()[0]->connection();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection, database.getTables()[1]->connection());
    EXPECT_STREQ(connection->driverName(), L"ztdb_odbc.dll");

    IQEProperties& properties = *connection->properties();
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < properties.count(); ++i)
        names.emplace_back(properties.at(i)->name());
    EXPECT_EQ(names,
              (std::vector<std::wstring>{L"PreQEServerType", L"PreQEServerName", L"UserId", L"UseDSNProperties"}));
    Variant server;
    ASSERT_HRESULT_SUCCEEDED(properties.find(L"PreQEServerName")->getValue(server));
    EXPECT_EQ(std::wstring(server.bstrVal), L"Sales");
    EXPECT_STREQ(properties.find(L"PreQEServerName")->localizedName(), L"Server Name");
    Variant useDsn;
    ASSERT_HRESULT_SUCCEEDED(properties.find(L"UseDSNProperties")->getValue(useDsn));
    EXPECT_EQ(useDsn.vt, VT_BOOL);
    EXPECT_EQ(useDsn.boolVal, VARIANT_TRUE);
}

TEST_F(LegacyDatabase, OnlyOdbcConnectionsUseTheirDataSourcesProperties)
{
    TaggedRecords block;
    connection(block, 3, "pdsora7.dll", "Oracle Server", "Ora");
    block.add(0x2020, Table{.number = 1, .connection = 3, .alias = "T", .location = "T"}.record());
    ASSERT_OK(convert(block));
    IQEProperties& properties = *database.getTables()[0]->connection()->properties();
    EXPECT_EQ(properties.count(), 2u);
    EXPECT_FALSE(properties.find(L"UseDSNProperties"));
    EXPECT_STREQ(database.getTables()[0]->connection()->driverName(), L"oracle");
}

TEST_F(LegacyDatabase, RdoTablesOfDataObjectConnectionsReadThroughOdbc)
{
    for (const auto& [tableName, driver] : {std::pair{"rdo", L"ztdb_odbc.dll"}, {"ado", L"ztdb_ado.dll"}}) {
        DBDatabaseDefinition converted{report.definition()};
        TaggedRecords block;
        connection(block, 0, "pdsoledb.dll", "Active Data (ADO)", "Provider=x");
        block.add(0x2020, Table{.alias = "T", .location = "T", .tableName = tableName}.record());
        ASSERT_OK(convert(block, converted));
        ASSERT_EQ(converted.getTableCount(), 1u);
        EXPECT_STREQ(converted.getTables()[0]->connection()->driverName(), driver) << tableName;
    }
}

TEST_F(LegacyDatabase, TablesTakeTheirNamesFromTheirLocations)
{
    // {location, server type, name}
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> names[] = {
        {L"dbo.Orders", L"", L"Orders"},
        {L"sales.dbo.Orders", L"", L"Orders"},
        {L"orders.csv", L"", L"orders.csv"},
        {L"c:\\data\\orders.DBF", L"", L"c:\\data\\orders.DBF"},
        {L"Inbox.Mail", L"Outlook", L"Inbox.Mail"},
        {L"Inbox.Mail", L"Outlook 2", L"Mail"},
        {L"`my.table`", L"", L"my.table"},
        {L"Orders.", L"", L""},
        {L"Orders", L"", L"Orders"},
        {L"", L"", L""},
    };
    for (const auto& [location, type, name] : names)
        EXPECT_EQ(legacyTableName(location, type), name) << toUtf8(location);

    // {location, driver, engine location}
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> locations[] = {
        {L"Proc(dbo.Totals;1)", L"ztdb_odbc.dll", L"dbo.Totals;1"},
        {L"\"Order Lines\"", L"odbc", L"Order Lines"},
        {L"'Order Lines", L"odbc", L"Order Lines"},
        {L"\"[Cube]\"", L"ZTDB_OLAP.DLL", L"\"[Cube]\""},
        {L"dbo.Orders", L"odbc", L"dbo.Orders"},
        {L"Proc(", L"odbc", L""},
    };
    for (const auto& [location, driver, engine] : locations)
        EXPECT_EQ(legacyEngineLocation(location, driver), engine) << toUtf8(location);
}

TEST_F(LegacyDatabase, TablesAndTheirFieldsBecomeTheEnginesInKeyOrder)
{
    ASSERT_OK(convert(salesBlock()));
    ASSERT_EQ(database.getTableCount(), 2u);
    const QEObjectRef& orders = database.getTables()[0];
    EXPECT_EQ(orders.getName(), L"Orders");
    EXPECT_EQ(orders->kind(), QETableKind::table);
    EXPECT_STREQ(orders->qualifiedName(), L"dbo.Orders");
    ASSERT_EQ(orders->fieldCount(), 3u);
    EXPECT_STREQ(orders->fieldAt(1)->name(), L"Customer");
    EXPECT_EQ(orders->fieldAt(1)->valueType(), QEValueType::string);
    EXPECT_EQ(orders->fieldAt(1)->length(), 20);
    EXPECT_EQ(orders->fieldAt(2)->valueType(), QEValueType::number);
    EXPECT_EQ(database.getTables()[1].getName(), L"Customers");
}

TEST_F(LegacyDatabase, QueryTextsMakeCommandsOrTables)
{
    // {kind code, query text, kind, command text, engine name}
    const std::tuple<std::uint16_t, const char*, QETableKind, const wchar_t*, const wchar_t*> cases[] = {
        {0, "(C)SELECT * FROM t", QETableKind::command, L"SELECT * FROM t", nullptr},
        {0, "Select a From t", QETableKind::command, L"Select a From t", nullptr},
        {0, "(O)dbo.Elsewhere", QETableKind::table, nullptr, L"dbo.Elsewhere"},
        {2, nullptr, QETableKind::storedProcedure, nullptr, L"dbo.Totals"},
        {0, nullptr, QETableKind::table, nullptr, L"dbo.Totals"},
    };
    for (const auto& [kindCode, query, kind, command, name] : cases) {
        DBDatabaseDefinition converted{report.definition()};
        TaggedRecords block;
        connection(block, 0, "pdsodbc.dll", "ODBC - Sales", "Sales");
        block.add(0x2020, Table{.kindCode = kindCode, .alias = "T", .location = "Proc(dbo.Totals)"}.record());
        if (query)
            block.add(0x2021, Bytes().text(query));
        ASSERT_OK(convert(block, converted));
        ASSERT_EQ(converted.getTableCount(), 1u);
        const QEObjectRef& table = converted.getTables()[0];
        EXPECT_EQ(table->kind(), kind) << (query ? query : "");
        if (command)
            EXPECT_STREQ(table->commandText(), command);
        if (name)
            EXPECT_STREQ(table->qualifiedName(), name);
    }
}

TEST_F(LegacyDatabase, ATableWithoutAConnectionGetsOneOfItsFile)
{
    TaggedRecords block;
    block.add(0x2020, Table{.number = 0,
                            .connection = -1,
                            .module = "pdbxbse.dll",
                            .alias = "Orders",
                            .directory = "c:\\data\\",
                            .location = "orders.dbf"}
                          .record());
    block.add(0x2022, field(numberType, 8, "Amount"));
    ASSERT_OK(convert(block));
    ASSERT_EQ(database.getTableCount(), 1u);
    const QEObjectRef& table = database.getTables()[0];
    EXPECT_STREQ(table->name(), L"orders");
    IQEProperty* server = table->connection()->properties()->find(L"PreQEServerName");
    ASSERT_TRUE(server);
    Variant value;
    ASSERT_HRESULT_SUCCEEDED(server->getValue(value));
    EXPECT_EQ(std::wstring(value.bstrVal), L"c:\\data\\orders.dbf");
}

TEST_F(LegacyDatabase, TablesThatNameOneServerInAnyCaseOrSpacingShareItsConnection)
{
    TaggedRecords block;
    const auto table = [&](std::uint32_t number, const char* alias, const char* server) {
        block.add(0x2020, Table{.number = number,
                                .connection = -1,
                                .module = "pdsodbc.dll",
                                .alias = alias,
                                .location = alias,
                                .server = server}
                              .record());
        block.add(0x2022, field(numberType, 8, "Amount"));
    };
    table(1, "Orders", "Sales");
    table(2, "Customers", " SALES ");
    table(3, "Regions", "Sa les");
    ASSERT_OK(convert(block));
    ASSERT_EQ(database.getTableCount(), 3u);
    const auto& tables = database.getTables();
    EXPECT_EQ(tables[0]->connection(), tables[1]->connection());
    EXPECT_NE(tables[0]->connection(), tables[2]->connection());
}

TEST_F(LegacyDatabase, OnlyTheLastTablesFailureFailsTheConversion)
{
    // An alias that the engine refuses fails its table.
    const auto block = [](const char* first, const char* second) {
        TaggedRecords records;
        connection(records, 0, "pdsodbc.dll", "ODBC - Sales", "Sales");
        records.add(0x2020, Table{.number = 1, .alias = first, .location = "A"}.record());
        records.add(0x2020, Table{.number = 2, .alias = second, .location = "B"}.record());
        return records;
    };
    ASSERT_OK(convert(block("bad.alias", "Good")));
    ASSERT_EQ(database.getTableCount(), 1u);
    EXPECT_EQ(database.getTables()[0].getName(), L"Good");

    DBDatabaseDefinition other{report.definition()};
    const TaggedRecords failing = block("Good", "bad.alias");
    EXPECT_EQ(convert(failing, other), Status::notSupported);
    EXPECT_EQ(other.getTableCount(), 1u);
}

TEST_F(LegacyDatabase, JoinCodesGiveJoinsAndComparisons)
{
    getDatabaseOptions().dontChangeJoinType = true;
    // {join code, join, comparison}
    const std::tuple<std::uint16_t, QEJoin, QELinkComparison> codes[] = {
        {3, QEJoin::inner, QELinkComparison::equal},          {4, QEJoin::leftOuter, QELinkComparison::equal},
        {5, QEJoin::rightOuter, QELinkComparison::equal},     {6, QEJoin::leftOuter, QELinkComparison::equal},
        {7, QEJoin::inner, QELinkComparison::greater},        {8, QEJoin::inner, QELinkComparison::less},
        {9, QEJoin::inner, QELinkComparison::greaterOrEqual}, {10, QEJoin::inner, QELinkComparison::lessOrEqual},
        {11, QEJoin::inner, QELinkComparison::notEqual},      {99, QEJoin::inner, QELinkComparison::equal},
    };
    for (const auto& [code, join, comparison] : codes) {
        DBDatabaseDefinition converted{report.definition()};
        TaggedRecords block = salesBlock("pdsxyz.dll");
        block.add(0x2030, link(code, 0, 0, "Orders", "Customers", {"Customer"}));
        ASSERT_OK(convert(block, converted));
        ASSERT_EQ(converted.getLinks().size(), 1u) << code;
        EXPECT_EQ(converted.getLinks()[0].getJoinKind(), join) << code;
        EXPECT_EQ(converted.getLinks()[0].getComparison(), comparison) << code;
    }
}

TEST_F(LegacyDatabase, JoinsThatTheEngineCannotRunAsStoredBecomeLeftOuter)
{
    // {old module of the connection, whether the tables have one server, join}
    const std::tuple<const char*, bool, QEJoin> cases[] = {
        {"pdsodbc.dll", true, QEJoin::inner},
        {"pdsodbc.dll", false, QEJoin::leftOuter},
        {"pdsxyz.dll", true, QEJoin::leftOuter},
    };
    for (const auto& [module, oneServer, join] : cases) {
        DBDatabaseDefinition converted{report.definition()};
        TaggedRecords block = salesBlock(module);
        if (!oneServer) {
            connection(block, 2, module, "ODBC - Other", "Other");
            block.add(0x2020,
                      Table{.number = 12, .connection = 2, .module = module, .alias = "Regions", .location = "Regions"}
                          .record());
            block.add(0x2022, field(textType, 20, "Name")).add(0x2023, index(0, {0}, "ByName"));
        }
        block.add(0x2030, link(3, 0, 0, "Orders", oneServer ? "Customers" : "Regions", {"Customer"}));
        ASSERT_OK(convert(block, converted));
        ASSERT_EQ(converted.getLinks().size(), 1u);
        EXPECT_EQ(converted.getLinks()[0].getJoinKind(), join) << module << oneServer;
    }
}

TEST_F(LegacyDatabase, LinksFindTheirToFieldsThroughTheIndex)
{
    TaggedRecords block = salesBlock();
    // Index 1 of Customers has two keys, Name then Id; index 2 one key, Name.
    block.add(0x2023, index(1, {1, 0}, "ByNameAndId")).add(0x2023, index(2, {1}, "ByName"));
    block.add(0x2030, link(3, 0, 0, "Orders", "Customers", {"Customer", "Id"}, {1}));
    block.add(0x2030, link(3, 0, 2, "Orders", "Customers", {"Customer", "Id"}));
    block.add(0x2030, link(3, 0, 0, "Orders", "Nowhere", {"Id"}));
    block.add(0x2030, link(3, 0, 0, "Orders", "Customers", {}));
    block.add(0x2030, link(3, 0, 0, "Orders", "Customers", {"Missing"}));
    clearCurrentError();
    ASSERT_OK(convert(block));
    EXPECT_EQ(linkTexts(),
              (std::vector<std::string>{"Orders.Customer>Customers.Name 1 4", "Orders.Id>Customers.Id 1 4",
                                        "Orders.Customer>Customers.Name 1 4", "Orders.Id>Customers.Name 1 4"}));
    // The field that the last link names is missing: its error stays the current one, naming the field.
    EXPECT_EQ(getCurrentErrorCode(), DatabaseError::fieldNotFound);
    std::wstring text;
    EXPECT_EQ(getErrorText(getCurrentError(), text), DatabaseError::fieldNotFound);
    EXPECT_EQ(text, L"The field 'Missing' could not be found.");
    clearCurrentError();
}

TEST_F(LegacyDatabase, ADirectAccessTableLinkedTwiceLooksUpAsItsLastLinkSays)
{
    TaggedRecords block;
    connection(block, 0, "pdbxbse.dll", "pdbxbse.dll", "c:\\data");
    for (const auto& [number, alias] : {std::pair{1u, "Orders"}, {2u, "Customers"}, {3u, "Regions"}}) {
        block.add(0x2020, Table{.number = number, .connection = 0, .alias = alias, .location = alias}.record());
        block.add(0x2022, field(textType, 20, "Key")).add(0x2023, index(0, {0}, "ByKey"));
    }
    block.add(0x2030, link(3, 0, 0, "Orders", "Customers", {"Key"}));
    block.add(0x2030, link(3, 2, 0, "Orders", "Regions", {"Key"}));
    ASSERT_OK(convert(block));
    EXPECT_EQ(linkTexts(),
              (std::vector<std::string>{"Orders.Key>Customers.Key 256 4", "Orders.Key>Regions.Key 256 4"}));
}

TEST_F(LegacyDatabase, DamagedBlocksFailAsInvalidRecords)
{
    const std::pair<const char*, TaggedRecords> cases[] = {
        {"short table", TaggedRecords().add(0x2020, Bytes().dword(1))},
        {"field without table", TaggedRecords().add(0x2022, field(textType, 2, "A"))},
        {"logon without connection", TaggedRecords().add(0x2019, Bytes().text("ODBC"))},
        {"short options", TaggedRecords().add(0x2001, Bytes().word(1))},
        {"index keys beyond the record",
         TaggedRecords().add(0x2020, Table{}.record()).add(0x2023, Bytes().word(0).dword(0).zeros(8).word(500))},
    };
    for (const auto& [what, block] : cases) {
        DBDatabaseDefinition converted{report.definition()};
        EXPECT_EQ(convert(block, converted), FileError::invalidTlvRecord) << what;
    }
}

TEST_F(LegacyDatabase, AReportOfAQueryFileOrDictionaryWaitsForTheirReaders)
{
    TaggedRecords block = salesBlock();
    block.add(0x2003, Bytes().text("c:\\data\\sales.qry").text("c:\\temp\\sales.tmp"));
    EXPECT_EQ(convert(block), Status::notImplemented);
    EXPECT_EQ(database.getTableCount(), 0u);
}

} // namespace
} // namespace zentyr::test
