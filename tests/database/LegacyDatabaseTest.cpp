/*
 * Builds the tagged records of an old report's database section in memory, converts them into a
 * database definition and checks the tables, connections, links, options and texts that come out.
 * Many tests describe a section as data, which convert turns into bytes, puts in a memory file and
 * hands to convertLegacyDatabase; a few stop at the model or start from one filled by hand. The
 * two suites at the end check descriptor texts and stored values without a file. The user's
 * database options are shared by the whole process, so a test that changes them has to put them
 * back.
 */
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/legacy/LegacyDatabaseConversion.h"
#include "database/legacy/LegacyDatabaseModel.h"
#include "database/legacy/LegacyDatabaseSection.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/options/DatabaseOptions.h"
#include "support/streams/TLVFileKinds.h"
#include "support/system/SettingsKey.h"
#include "support/system/Utf8.h"
#include "tests/harness/LegacyDatabaseRecords.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using namespace legacyDatabase;

/// The user's database options as a test leaves them.
class LegacyDatabase : public ::testing::Test
{
protected:
    // A failed ASSERT just leaves the test body, so these three options are put back even then.
    // Other user options that a test changes, such as useIndexesForSpeed, are not covered here;
    // the test has to restore them itself before its first check.
    void TearDown() override
    {
        DatabaseOptions& options = getDatabaseOptions();
        options.dontChangeJoinType = m_dontChangeJoinType;
        options.overrideConvertDatabaseNullsToDefault = m_databaseNulls;
        options.overrideConvertOtherNullsToDefault = m_otherNulls;
    }

    // The overloads all end in the one that takes records and a definition. Those without a
    // definition fill the fixture's own; a test that converts several times can hand in a fresh
    // one each time, so that nothing from an earlier conversion is counted.
    Status convert(const Section& section) { return convert(section.records(), database); }
    Status convert(const TaggedRecords& records) { return convert(records, database); }
    static Status convert(const Section& section, DBDatabaseDefinition& into)
    {
        return convert(section.records(), into);
    }

    static Status convert(const TaggedRecords& records, DBDatabaseDefinition& into)
    {
        // The buffer is declared before the file made from it, so it is also destroyed after it.
        const TLVRecordBuffer buffer(records.bytes());
        MemoryTLVFile file(buffer);
        return convertLegacyDatabase(into, file);
    }

    // The key 0 of the index is a position in fields, so a caller has to give at least one field
    // for the index to have something to point to. The alias "Orders" gives the location
    // "dbo.Orders", from which the conversion has to split the schema off again.
    static Table salesTable(std::string_view module, std::string alias, std::vector<Field> fields)
    {
        return {.module = std::string(module),
                .location = "dbo." + alias,
                .alias = alias,
                .logon = Logon{"ODBC - Sales", "Sales", "", "ann"},
                .fields = std::move(fields),
                .indexes = {{.keys = {0}, .name = "ById"}}};
    }

    /// Two tables of one ODBC connection, "Orders" (Id, Customer, Amount) and "Customers" (Id, Name), each with an
    /// index 0 on its first field.
    static Section salesSection(std::string_view module = "pdsodbc.dll")
    {
        Section section;
        // Both tables carry the same logon, which is what makes them share one connection. A test
        // that needs a second server adds a table and gives it another logon.
        section.tables = {salesTable(module, "Orders",
                                     {{"Id", numberType, 4}, {"Customer", textType, 20}, {"Amount", numberType, 8}}),
                          salesTable(module, "Customers", {{"Id", numberType, 4}, {"Name", textType, 20}})};
        return section;
    }

    /// "from.field>to.field join comparison" of each link, in order.
    std::vector<std::string> linkTexts() const
    {
        std::vector<std::string> texts;
        for (const QELinkRef& link : database.getLinks()) {
            // Join and comparison are written as the numbers of their enums, so changing those
            // numbers changes the expected texts. The 1 in "1 4" is the inner join that the same
            // sales tables get by name in the test of joins that the engine cannot run as stored.
            texts.push_back(toUtf8(link.getFirstTable().getName()) + "." + toUtf8(link.getFirstField()->name()) + ">" +
                            toUtf8(link.getSecondTable().getName()) + "." + toUtf8(link.getSecondField()->name()) +
                            " " + std::to_string(static_cast<int>(link.getJoinKind())) + " " +
                            std::to_string(static_cast<int>(link.getComparison())));
        }
        return texts;
    }

    TestReport report;
    // Built on the fixture's report, so report has to be declared above it. The options of a
    // converted section land in that report, which is why the tests look for them there and not in
    // the definition.
    DBDatabaseDefinition database{report.definition()};

private:
    // These initialisers run while the fixture is built, before the test body, and so catch the
    // user's own values for TearDown.
    bool m_dontChangeJoinType = getDatabaseOptions().dontChangeJoinType;
    std::int32_t m_databaseNulls = getDatabaseOptions().overrideConvertDatabaseNullsToDefault;
    std::int32_t m_otherNulls = getDatabaseOptions().overrideConvertOtherNullsToDefault;
};

TEST_F(LegacyDatabase, AnEmptySectionStillGivesItsOptionsVersionAndQueryTexts)
{
    Section section;
    // Two words and a byte: 4, 1 and 'C' come back as the major number, the minor number and the
    // letter.
    section.versionStamp = Bytes().word(4).word(1).byte('C');
    // useIndex 0, date-time 1, nulls 1, A, case-sensitive 1, B, C, asynchronous 1, distinct 1, D, verify
    section.optionsRecord = options({0, 1, 1, 3, 1, 4, 5, 1, 1, 0, 0});
    section.wordA = 1;
    // The texts come in pairs, first the generated one and then the edited one. FROM has both and
    // counts as edited; WHERE has an empty second text and so stays unedited.
    section.texts = {"FROM a", "FROM b", "WHERE x", ""};
    // The generated text is empty here and the edited one is not, which is enough to mark ORDER BY
    // as edited.
    section.trailingTexts = {"", "ORDER BY y"};
    ASSERT_OK(convert(section));

    EXPECT_EQ(database.getTableCount(), 0u);
    EXPECT_EQ(database.getSourceVersion().major, 4);
    EXPECT_EQ(database.getSourceVersion().minor, 1);
    EXPECT_EQ(database.getSourceVersion().letter, 'C');
    EXPECT_TRUE(database.isConverted());
    const RDReportOptions& options = report.definition().options();
    EXPECT_FALSE(options.useIndexForSpeed);
    EXPECT_EQ(options.convertDateTimeType, DateTimeConversion::toDate);
    EXPECT_TRUE(options.convertNullFieldToDefault);
    EXPECT_TRUE(options.caseSensitiveSQLData);
    EXPECT_TRUE(options.performQueriesAsynchronously);
    EXPECT_TRUE(options.selectDistinctRecords);
    EXPECT_FALSE(options.verifyOnFirstRefresh);
    // The words called A, B and C above, stored as 3, 4 and 5, come through as plain numbers.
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
    EXPECT_TRUE(clauses[QueryOptions::orderBy].isEdited) << "the trailing texts were read";
    EXPECT_EQ(clauses[QueryOptions::orderBy].editedText, L"ORDER BY y");
}

TEST_F(LegacyDatabase, WithoutAnOptionsRecordTheUsersDefaultsHold)
{
    DatabaseOptions& user = getDatabaseOptions();
    const auto kept = std::tuple(user.useIndexesForSpeed, user.convertDateTimeOption, user.doAsyncQuery);
    user.useIndexesForSpeed = false;
    user.convertDateTimeOption = 1;
    user.doAsyncQuery = true;
    // The status is kept and checked after the options are back in place. An ASSERT right here
    // would leave the test on failure with the changed options still set, and TearDown does not
    // restore these three.
    const Status converted = convert(Section());
    std::tie(user.useIndexesForSpeed, user.convertDateTimeOption, user.doAsyncQuery) = kept;
    ASSERT_OK(converted);
    const RDReportOptions& options = report.definition().options();
    EXPECT_FALSE(options.useIndexForSpeed);
    EXPECT_EQ(options.convertDateTimeType, DateTimeConversion::toDate);
    EXPECT_TRUE(options.performQueriesAsynchronously);
    EXPECT_TRUE(options.verifyOnFirstRefresh) << "the eleventh option starts as 1";
}

TEST_F(LegacyDatabase, WithoutAnOptionsRecordTheReportComparesCaseAsTheUsersSettingSays)
{
    DatabaseOptions& user = getDatabaseOptions();
    const bool kept = user.caseSensitiveSqlData;
    for (const bool sensitive : {false, true}) {
        // Each pass has a report of its own, so the second cannot succeed on a value that the
        // first left behind.
        TestReport fresh;
        DBDatabaseDefinition freshDatabase{fresh.definition()};
        user.caseSensitiveSqlData = sensitive;
        const Status converted = convert(Section(), freshDatabase);
        // Restored before the ASSERT, which would otherwise leave the test with the changed
        // setting.
        user.caseSensitiveSqlData = kept;
        ASSERT_OK(converted);
        EXPECT_EQ(fresh.definition().options().caseSensitiveSQLData, sensitive);
    }
}

/// A shorter options record only gives the words that every edition holds; the rest keep their defaults.
TEST_F(LegacyDatabase, AShortOptionsRecordGivesOnlyItsNamedWords)
{
    Section section;
    // Eleven zeros, so that each word that is read shows as false and differs from a default of
    // true.
    Bytes shortRecord = options({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    shortRecord.resize(100); // ends before the distinct records and browsing words at 108 and 110
    section.optionsRecord = shortRecord;
    ASSERT_OK(convert(section));
    const RDReportOptions& options = report.definition().options();
    EXPECT_FALSE(options.useIndexForSpeed);
    // This option starts as 1 when there is no record, so false shows that its word was read from
    // the part that was kept.
    EXPECT_FALSE(options.verifyOnFirstRefresh);
    // The word at 110 is cut off, so the user's own browsing setting holds and not the zero that
    // stood there.
    EXPECT_EQ(options.selectDistinctDataForBrowsing, getDatabaseOptions().browseDistinct);
}

TEST_F(LegacyDatabase, ASectionWithoutAVersionStampIsFiveNought)
{
    ASSERT_OK(convert(Section()));
    EXPECT_EQ(database.getSourceVersion().major, 5);
    EXPECT_EQ(database.getSourceVersion().minor, 0);
    EXPECT_EQ(database.getSourceVersion().letter, 0);
}

TEST_F(LegacyDatabase, TheUsersOptionsOverrideHowNullsConvert)
{
    // {override, what the report had, what it has after}
    const std::tuple<std::int32_t, bool, bool> otherNulls[] = {
        {1, false, true}, {-1, true, false}, {0, true, true}, {0, false, false}, {2, true, true}};
    // An override of 1 forces true and -1 forces false; with 0 or 2 the report keeps what it had.
    for (const auto& [override, before, after] : otherNulls) {
        getDatabaseOptions().overrideConvertOtherNullsToDefault = override;
        // The section has no options record, so the value set here is what the override finds.
        // Both the option and this value have to be in place before the conversion runs.
        report.definition().options().convertOtherNullsToDefault = before;
        ASSERT_OK(convert(Section()));
        EXPECT_EQ(report.definition().options().convertOtherNullsToDefault, after) << override;
    }

    // The third stored option, database nulls, is forced by the other override as it is read.
    const std::tuple<std::int32_t, std::uint16_t, bool> databaseNulls[] = {{1, 0, true}, {-1, 1, false}, {0, 1, true}};
    // The stored word is the opposite of the result in the first two cases: a stored 0 becomes
    // true under 1, and a stored 1 becomes false under -1. In the third the stored 1 stands.
    for (const auto& [override, stored, after] : databaseNulls) {
        getDatabaseOptions().overrideConvertDatabaseNullsToDefault = override;
        Section section;
        section.optionsRecord = options({1, 2, stored, 0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_OK(convert(section));
        EXPECT_EQ(report.definition().options().convertNullFieldToDefault, after) << override;
    }
}

TEST_F(LegacyDatabase, ConnectionsGetTheirLogonAsPropertiesAndNoPassword)
{
    ASSERT_OK(convert(salesSection()));
    ASSERT_EQ(database.getTableCount(), 2u);
    IQEConnection* connection = database.getTables()[0]->connection();
    ASSERT_TRUE(connection);
    // The pointers are compared, so this asks for one shared connection object and not for two
    // that look alike.
    EXPECT_EQ(connection, database.getTables()[1]->connection());
    EXPECT_STREQ(connection->driverName(), L"ztdb_odbc.dll");

    IQEProperties& properties = *connection->properties();
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < properties.count(); ++i)
        names.emplace_back(properties.at(i)->name());
    // The list is compared whole and in order, so a password property would fail the test. The
    // empty third part of the logon gives no property, and "ann" arrives as UserId.
    EXPECT_EQ(names,
              (std::vector<std::wstring>{L"PreQEServerType", L"PreQEServerName", L"UserId", L"UseDSNProperties"}));
    Variant server;
    ASSERT_HRESULT_SUCCEEDED(properties.find(L"PreQEServerName")->getValue(server));
    EXPECT_EQ(std::wstring(server.bstrVal), L"Sales");
    EXPECT_STREQ(properties.find(L"PreQEServerName")->localizedName(), L"Server Name");
    Variant useDsn;
    ASSERT_HRESULT_SUCCEEDED(properties.find(L"UseDSNProperties")->getValue(useDsn));
    EXPECT_EQ(useDsn.vt, VT_BOOL);
    // VARIANT_TRUE is -1, so a comparison with 1 would fail on a true value.
    EXPECT_EQ(useDsn.boolVal, VARIANT_TRUE);
}

TEST_F(LegacyDatabase, OnlyOdbcConnectionsUseTheirDataSourcesProperties)
{
    Section section;
    section.tables = {{.module = "pdsora7.dll", .location = "T", .alias = "T", .logon = Logon{"Oracle Server", "Ora"}}};
    ASSERT_OK(convert(section));
    IQEProperties& properties = *database.getTables()[0]->connection()->properties();
    // The logon gives two parts, a server type and a server, and each makes one property. A third
    // would mean that something was added for the data source.
    EXPECT_EQ(properties.count(), 2u);
    EXPECT_FALSE(properties.find(L"UseDSNProperties"));
    EXPECT_STREQ(database.getTables()[0]->connection()->driverName(), L"oracle");
}

TEST_F(LegacyDatabase, RdoTablesOfDataObjectConnectionsReadThroughOdbc)
{
    // Module and logon are the same in both passes, so the table's name alone decides between the
    // two drivers.
    for (const auto& [tableName, driver] : {std::pair{"rdo", L"ztdb_odbc.dll"}, {"ado", L"ztdb_ado.dll"}}) {
        // A fresh definition for each pass keeps the table count at 1 and puts the table under
        // test at position 0.
        DBDatabaseDefinition converted{report.definition()};
        Section section;
        section.tables = {{.module = "pdsoledb.dll",
                           .location = "T",
                           .alias = "T",
                           .logon = Logon{"Active Data (ADO)", "Provider=x"},
                           .name = tableName}};
        ASSERT_OK(convert(section, converted));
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
    // Normally the name is what follows the last dot, so "Orders." leaves an empty one. The csv
    // and DBF files, the back-quoted name and the location of server type "Outlook" keep their
    // dots. "Outlook 2" does not count as "Outlook", so there "Inbox.Mail" is cut down to "Mail".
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
    // "Proc(" and its closing bracket are taken off, and "Proc(" with nothing after it gives an
    // empty text. An opening quote goes even when the closing one is missing. The cube's location
    // keeps its quotes, with the driver named in capitals.
    for (const auto& [location, driver, engine] : locations)
        EXPECT_EQ(legacyEngineLocation(location, driver), engine) << toUtf8(location);
}

// The engine is given a table's name apart from its location: a name's own dots, as a file's or a back-quoted name's,
// make no schema, and what stands before the name is the schema.
TEST_F(LegacyDatabase, TablesKeepTheDotsOfTheirNamesApartFromTheirSchemas)
{
    // Locations and server types are 8-bit because they go into the records; the two names are
    // wide because they are compared with what the engine gives back.
    struct Case
    {
        const char* location;
        const char* serverType;
        const wchar_t* name;
        const wchar_t* qualifiedName;
    };
    const Case cases[] = {
        {"dbo.Orders", "ODBC - Sales", L"Orders", L"dbo.Orders"},
        {"sales.dbo.Orders", "ODBC - Sales", L"Orders", L"dbo.Orders"},
        {"orders.csv", "ODBC - Sales", L"orders.csv", L"orders.csv"},
        {"`my.table`", "ODBC - Sales", L"my.table", L"my.table"},
        {"Inbox.Mail", "Outlook", L"Inbox.Mail", L"Inbox.Mail"},
        {"\"Order Lines\"", "ODBC - Sales", L"Order Lines", L"Order Lines"},
    };
    // Of "sales.dbo.Orders" just "dbo" stays as the schema, and "sales" is not in the qualified
    // name. Where the name and the qualified name are equal, as for "orders.csv", the table has no
    // schema. If the name were passed on inside one dotted text, "my.table" would come back as a
    // table of a schema "my".
    for (const Case& test : cases) {
        SCOPED_TRACE(test.location);
        DBDatabaseDefinition into{report.definition()};
        Section section;
        section.tables = {{.module = "pdsodbc.dll",
                           .location = test.location,
                           .alias = "T",
                           .logon = Logon{test.serverType, "Sales"},
                           .fields = {{"Id", numberType, 4}}}};
        ASSERT_OK(convert(section, into));
        ASSERT_EQ(into.getTableCount(), 1u);
        const QEObjectRef& table = into.getTables()[0];
        EXPECT_STREQ(table->name(), test.name);
        EXPECT_STREQ(table->qualifiedName(), test.qualifiedName);
    }
}

TEST_F(LegacyDatabase, TablesAndTheirFieldsBecomeTheEnginesInKeyOrder)
{
    ASSERT_OK(convert(salesSection()));
    ASSERT_EQ(database.getTableCount(), 2u);
    const QEObjectRef& orders = database.getTables()[0];
    EXPECT_EQ(orders.getName(), L"Orders");
    EXPECT_EQ(orders->kind(), QETableKind::table);
    EXPECT_STREQ(orders->qualifiedName(), L"dbo.Orders");
    // The count is asserted first because the checks below take the fields at positions 1 and 2,
    // which must exist.
    ASSERT_EQ(orders->fieldCount(), 3u);
    EXPECT_STREQ(orders->fieldAt(1)->name(), L"Customer");
    EXPECT_EQ(orders->fieldAt(1)->valueType(), QEValueType::string);
    EXPECT_EQ(orders->fieldAt(1)->length(), 20) << "twice the 8-bit length";
    EXPECT_EQ(orders->fieldAt(2)->valueType(), QEValueType::number);
    EXPECT_EQ(database.getTables()[1].getName(), L"Customers");
}

/// The fields come last first; a text field of type 255 is a text of twice its stored length and a NUL.
TEST_F(LegacyDatabase, FieldRecordsAreReadLastFirstAndOldTextsWiden)
{
    TaggedRecords records;
    records.add(0x2000, Bytes().word(0).dword(1).byte('A'));
    records.add(0x2003, Bytes().word(1));
    records.add(0x2006, Bytes().text("pdsodbc.dll")).add(0x2004, Bytes().text("")).add(0x2005, Bytes().text("T"));
    records.add(0x2011, Bytes().text("T")).add(0x2012, Bytes().word(0));
    records.add(0x2007, Bytes().word(2));
    // Written first, yet it becomes the last field. Its type 255 and length 9 come out as type 11
    // and (9 + 1) * 2 = 20, that is nine characters and a NUL at two bytes each.
    records.add(0x2008, Bytes().text("Second")).add(0x2009, Bytes().word(255).word(9).zeros(14));
    records.add(0x2008, Bytes().text("First")).add(0x2009, Bytes().word(6).word(8).zeros(14));
    records.add(0x200A, Bytes().word(0)).add(0x2052, Bytes().text(""));
    LegacyDatabaseModel model;
    const TLVRecordBuffer buffer(records.bytes());
    MemoryTLVFile file(buffer);
    // Just the reading step runs here, because the value types, lengths and words checked below
    // belong to the model.
    ASSERT_OK(readLegacyDatabaseSection(file, model));
    ASSERT_EQ(model.tables.size(), 1u);
    const LegacyTable& table = *model.tables.at(0);
    ASSERT_EQ(table.fields.size(), 2u);
    EXPECT_EQ(table.fields[0].name, L"First");
    EXPECT_EQ(table.fields[1].name, L"Second");
    EXPECT_EQ(table.fields[1].valueType, 11u);
    EXPECT_EQ(table.fields[1].length, 20);
    EXPECT_EQ(table.tableWord, 1) << "a table record of letter A holds only the second word";
    EXPECT_TRUE(model.links.empty());
}

/// The parameters of a stored procedure, in each form of their record. The oldest form (10 bytes) takes its value type
/// from its SQL type and marks the section, from which on a parameter's one value becomes its default value; a
/// default of the null mark makes the default null in the oldest form, and in the next (16 bytes) when the record
/// says so. Parameters whose options are not the plain ones bring values of their own. The forms before the whole
/// one ask the data source whether its driver prompts itself; the whole one says so.
TEST_F(LegacyDatabase, AStoredProceduresParametersKeepTheirFormsDefaultsAndValues)
{
    // The older record forms look up the driver of the data source, so a source must exist under
    // the name that the table's logon gives as its server, "PromptingSource".
    const SettingsKey source = SettingsKey::create(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\PromptingSource");
    const std::wstring driver = L"C:\\drivers\\PSQODB32.DLL";
    // The size of a REG_SZ value is given in bytes and includes the closing NUL. The path has 23
    // characters, so with two bytes for each this passes (23 + 1) * 2 = 48.
    ASSERT_EQ(RegSetValueExW(source.get(), L"Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(driver.c_str()),
                             static_cast<DWORD>((driver.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const auto text = [](std::string_view value) { return Bytes().text(value); };
    const Bytes nullMark = text("ZTWNULL");
    const PhysDbParam::Options plain = PhysDbParam::defaultOptions;
    // These differ from the plain options, which is what makes @Region and @Span bring a list of
    // values. @Since has the whole form too but keeps the plain options.
    const PhysDbParam::Options own = {0, 1, 0, 0, 0, 1, 0, 1};
    // Each parameter stands for one case, and their order matters: the first 10-byte record
    // changes how the parameters from there on are read. An entry without a recordSize has the
    // whole form; 10, 16 and 20 are the older ones.
    const std::vector<Parameter> parameters = {
        {.name = "@Since",
         .sqlType = 9,
         .word1 = 7,
         .word2 = 3,
         .valueType = 9,
         .hasDefault = 1,
         .ownPrompt = 1,
         .defaultValue = Bytes().word(2024).word(2).word(29)},
        {.name = "@Count", .recordSize = 10, .sqlType = 5, .word1 = 1, .defaultValue = Bytes().word(12)},
        {.name = "@Gone", .recordSize = 10, .sqlType = 12, .defaultValue = nullMark},
        {.name = "@Maybe", .recordSize = 16, .sqlType = 4, .defaultIsNull = 1, .defaultValue = text("ztwnull")},
        {.name = "@Kept", .recordSize = 16, .sqlType = 12, .valueType = 11, .defaultValue = nullMark},
        {.name = "@From",
         .recordSize = 20,
         .sqlType = 9,
         .valueType = 9,
         .hasDefault = 1,
         .defaultValue = Bytes().word(2000).word(1).word(1)},
        {.name = "@Region",
         .sqlType = 12,
         .valueType = 11,
         .options = own,
         .defaultValue = text("x"),
         .values = std::vector<ParameterValue>{{.first = text("North")}}},
        {.name = "@Span",
         .options = own,
         .defaultValue = Bytes().dword(0),
         .values =
             std::vector<ParameterValue>{
                 {.rangeKind = 1, .rangeFlags = 3, .first = Bytes().dword(1), .last = Bytes().dword(9)},
                 {.first = Bytes().dword(5)}}},
        {.name = "@Cut", .recordSize = 10, .sqlType = 12, .defaultValue = text("abcd"), .defaultLength = 2},
        {.name = "@Long", .recordSize = 10, .sqlType = 12, .defaultValue = text("xy"), .defaultLength = 40},
    };
    Section section;
    section.tables = {{.location = "Proc(Sales)",
                       .alias = "Sales",
                       .kindWord = 2,
                       .logon = Logon{"ODBC - Sales", "PromptingSource"},
                       .fields = {{"Total", numberType, 8}},
                       .indexes = {{.keys = {0}, .name = "ByTotal"}},
                       .parameters = parameters}};

    LegacyDatabaseModel model;
    const TLVRecordBuffer buffer(section.records().bytes());
    MemoryTLVFile file(buffer);
    ASSERT_OK(readLegacyDatabaseSection(file, model));
    ASSERT_EQ(model.tables.size(), 1u);
    const LegacyTable& table = *model.tables.at(0);
    // Set by the 10-byte records. From that point on a parameter's single value is taken as its
    // default value.
    EXPECT_EQ(model.header.oldParameterRecords, 1);
    EXPECT_EQ(table.indexes.size(), 1u) << "the records after the parameters are read";

    // {sqlType, name, the two words, value type, default is null, null default, options, default value, prompts}
    const std::vector<LegacyTableExtra> expected = {
        {9, L"@Since", 7, 3, 9, 0, 0, plain, std::nullopt, 1},
        {5, L"@Count", 1, 0, 6, 0, 0, plain, 1200.0, 1},
        {12, L"@Gone", 0, 0, 11, 1, 1, plain, std::nullopt, 1},
        {4, L"@Maybe", 0, 0, 6, 1, 1, plain, std::nullopt, 1},
        {12, L"@Kept", 0, 0, 11, 0, 0, plain, L"ZTWNULL", 1},
        {9, L"@From", 0, 0, 9, 0, 0, plain, LegacyDate{2451544}, 1},
        {12, L"@Region", 0, 0, 11, 0, 0, own, L"North", 0},
        {4, L"@Span", 0, 0, 6, 0, 0, own, std::nullopt, 0},
        {12, L"@Cut", 0, 0, 11, 0, 0, plain, L"ab", 1},
        {12, L"@Long", 0, 0, 11, 0, 0, plain, L"xy", 1},
    };
    ASSERT_EQ(table.extras.size(), expected.size());
    // @Since stands before the first 10-byte record, so its date gives no default value, while
    // @From comes later and gets day 2451544. @Count turns 12 into 1200 hundredths. @Region takes
    // its value "North" and not its default "x"; @Span has two values, so neither becomes the
    // default. @Cut keeps 2 of its 4 characters, and @Long stops at the end of "xy" although its
    // length says 40. @Kept has the null mark as its text, because its record does not say that
    // the default is null.
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(table.extras[index], expected[index]) << index;

    // A record of another length ends the tables there; what was read stays.
    Section damaged = section;
    // The second parameter gets a size that none of the forms has. Reading still succeeds, but it
    // stops there: @Since is kept, while the later parameters and the index, whose records follow
    // them, are missing.
    damaged.tables[0].parameters[1].recordSize = 12;
    LegacyDatabaseModel partial;
    const TLVRecordBuffer damagedBuffer(damaged.records().bytes());
    MemoryTLVFile damagedFile(damagedBuffer);
    ASSERT_OK(readLegacyDatabaseSection(damagedFile, partial));
    ASSERT_EQ(partial.tables.size(), 1u);
    EXPECT_EQ(partial.tables.at(0)->extras, std::vector<LegacyTableExtra>{expected[0]});
    EXPECT_TRUE(partial.tables.at(0)->indexes.empty());
}

/// Query texts come only from older query files, which fill the model themselves.
TEST_F(LegacyDatabase, QueryTextsMakeCommandsOrTables)
{
    // {kind word, query text, kind, command text, engine name}
    const std::tuple<std::uint16_t, const wchar_t*, QETableKind, const wchar_t*, const wchar_t*> cases[] = {
        {1, L"(C)SELECT * FROM t", QETableKind::command, L"SELECT * FROM t", nullptr},
        {1, L"Select a From t", QETableKind::command, L"Select a From t", nullptr},
        {1, L"(O)dbo.Elsewhere", QETableKind::table, nullptr, L"dbo.Elsewhere"},
        {2, nullptr, QETableKind::storedProcedure, nullptr, L"dbo.Totals"},
        {1, nullptr, QETableKind::table, nullptr, L"dbo.Totals"},
    };
    // "(C)" is taken off and makes a command, a text that begins with Select is a command as it
    // stands, and "(O)" gives a table whose name replaces the one from the location. Without a
    // query text the kind word decides: 2 makes a stored procedure and 1 a table, both named by
    // what stands inside "Proc(...)".
    for (const auto& [kindWord, query, kind, command, name] : cases) {
        DBDatabaseDefinition converted{report.definition()};
        LegacyDatabaseModel model;
        // The first connection added gets the key 0, which the table below names as its
        // connection. The assertion stops the test if the two no longer agree.
        ASSERT_EQ(addLegacyConnection(model.connections, L"ODBC - Sales", L"Sales", L"", L"", nullptr, L"pdsodbc.dll"),
                  0);
        auto table = std::make_unique<LegacyTable>();
        table->connectionKey = 0;
        table->moduleName = L"pdsodbc.dll";
        table->alias = L"T";
        table->location = L"Proc(dbo.Totals)";
        table->tableWord = kindWord;
        if (query)
            table->queryText = query;
        model.tables[0] = std::move(table);
        ASSERT_OK(convertLegacyDatabaseModel(converted, model));
        ASSERT_EQ(converted.getTableCount(), 1u);
        const QEObjectRef& made = converted.getTables()[0];
        EXPECT_EQ(made->kind(), kind) << (query ? toUtf8(query) : "");
        // A null pointer in the table of cases means that this text is not checked for the case.
        if (command)
            EXPECT_STREQ(made->commandText(), command);
        if (name)
            EXPECT_STREQ(made->qualifiedName(), name);
    }
}

TEST_F(LegacyDatabase, ATableWithoutAConnectionGetsOneOfItsFile)
{
    Section section;
    // There is no logon, so the directory and the location are what is left to say where the data
    // lies.
    section.tables = {{.module = "pdbxbse.dll",
                       .directory = "c:\\data\\",
                       .location = "orders.dbf",
                       .alias = "Orders",
                       .fields = {{"Amount", numberType, 8}}}};
    ASSERT_OK(convert(section));
    ASSERT_EQ(database.getTableCount(), 1u);
    const QEObjectRef& table = database.getTables()[0];
    // The table's name loses the ending of its file, but the connection's server below keeps it:
    // "c:\data\" and "orders.dbf" are joined to the full path.
    EXPECT_STREQ(table->name(), L"orders");
    IQEProperty* server = table->connection()->properties()->find(L"PreQEServerName");
    ASSERT_TRUE(server);
    Variant value;
    ASSERT_HRESULT_SUCCEEDED(server->getValue(value));
    EXPECT_EQ(std::wstring(value.bstrVal), L"c:\\data\\orders.dbf");
}

TEST_F(LegacyDatabase, TablesThatNameOneServerInAnyCaseOrSpacingShareItsConnection)
{
    Section section;
    // The three tables differ in the spelling of their server. "Sales" and " SALES " are taken as
    // one, since letter case and outer spaces do not count; the space inside "Sa les" does count
    // and gives a connection of its own.
    for (const auto& [alias, server] : {std::pair{"Orders", "Sales"}, {"Customers", " SALES "}, {"Regions", "Sa les"}})
        section.tables.push_back({.location = alias,
                                  .alias = alias,
                                  .texts = std::pair{std::string(server), std::string()},
                                  .fields = {{"Amount", numberType, 8}}});
    ASSERT_OK(convert(section));
    ASSERT_EQ(database.getTableCount(), 3u);
    const auto& tables = database.getTables();
    EXPECT_EQ(tables[0]->connection(), tables[1]->connection());
    EXPECT_NE(tables[0]->connection(), tables[2]->connection());
}

/// The Btrieve tables of one dictionary (in any letter case) share a connection that lists their files.
TEST_F(LegacyDatabase, BtrieveTablesOfOneDictionaryShareOneConnection)
{
    Section section;
    // The tables come as b, a, c and a2, where a2 reads the file "a" again and writes the
    // dictionary in capitals. Their first connection lists "a;b;", so the list does not follow the
    // order of the tables and does not repeat a file.
    for (const auto& [alias, dictionary] :
         {std::pair{"b", "c:\\one.ddf"}, {"a", "c:\\one.ddf"}, {"c", "c:\\two.ddf"}, {"a2", "C:\\ONE.DDF"}})
        section.tables.push_back({.module = "PDBBTRV.DLL",
                                  .location = alias == std::string("a2") ? "a" : alias,
                                  .alias = alias,
                                  .dictionary = std::string(dictionary),
                                  .name = alias,
                                  .fields = {{"Key", numberType, 4}}});
    section.tables.push_back(
        {.module = "PDBBTRV.DLL", .location = "d", .alias = "d", .fields = {{"Key", numberType, 4}}});
    ASSERT_OK(convert(section));
    ASSERT_EQ(database.getTableCount(), 5u);
    const auto& tables = database.getTables();
    EXPECT_EQ(tables[0]->connection(), tables[1]->connection());
    EXPECT_NE(tables[0]->connection(), tables[2]->connection());
    EXPECT_NE(tables[0]->connection(), tables[4]->connection()) << "a table without a dictionary keeps its own";
    // The failure of a property is reported with EXPECT because GoogleTest's ASSERT macros return
    // without a value and so cannot stand in a function that returns one.
    const auto serverOf = [](const QEObjectRef& table) {
        Variant value;
        EXPECT_HRESULT_SUCCEEDED(table->connection()->properties()->find(L"PreQEDatabaseName")->getValue(value));
        return std::wstring(value.bstrVal);
    };
    // The dictionary names the server, and the files make the database.
    EXPECT_EQ(serverOf(tables[0]), L"a;b;");
    EXPECT_EQ(serverOf(tables[2]), L"c;");
    EXPECT_STREQ(tables[1]->name(), L"a");
}

TEST_F(LegacyDatabase, OnlyTheLastTablesFailureFailsTheConversion)
{
    // An alias that the engine refuses fails its table.
    const auto section = [](const char* first, const char* second) {
        Section made;
        for (const char* alias : {first, second})
            made.tables.push_back({.location = alias, .alias = alias, .logon = Logon{"ODBC - Sales", "Sales"}});
        return made;
    };
    // The first table fails and the second succeeds. The conversion goes on after the failure,
    // reports success and leaves "Good" as the one table.
    ASSERT_OK(convert(section("bad.alias", "Good")));
    ASSERT_EQ(database.getTableCount(), 1u);
    EXPECT_EQ(database.getTables()[0].getName(), L"Good");

    DBDatabaseDefinition other{report.definition()};
    // The same two tables in the other order. Now the failure comes last and becomes the status,
    // yet the table converted before it stays in the definition, so a failed conversion does not
    // mean an empty one.
    EXPECT_EQ(convert(section("Good", "bad.alias"), other), Status::notSupported);
    EXPECT_EQ(other.getTableCount(), 1u);
}

TEST_F(LegacyDatabase, JoinCodesGiveJoinsAndComparisons)
{
    // The tables use "pdsxyz.dll", for which an inner join would otherwise be changed to a left
    // outer one. With the option set, the joins checked are those that the codes themselves give.
    getDatabaseOptions().dontChangeJoinType = true;
    // {join code, join, comparison}
    const std::tuple<std::uint16_t, QEJoin, QELinkComparison> codes[] = {
        {3, QEJoin::inner, QELinkComparison::equal},          {4, QEJoin::leftOuter, QELinkComparison::equal},
        {5, QEJoin::rightOuter, QELinkComparison::equal},     {6, QEJoin::leftOuter, QELinkComparison::equal},
        {7, QEJoin::inner, QELinkComparison::greater},        {8, QEJoin::inner, QELinkComparison::less},
        {9, QEJoin::inner, QELinkComparison::greaterOrEqual}, {10, QEJoin::inner, QELinkComparison::lessOrEqual},
        {11, QEJoin::inner, QELinkComparison::notEqual},      {99, QEJoin::inner, QELinkComparison::equal},
    };
    // Two codes can give one result: 4 and 6 are both left outer with equality. Codes 7 to 11
    // change the comparison and leave the join inner, and the unknown 99 is treated like 3, a
    // plain inner join.
    for (const auto& [code, join, comparison] : codes) {
        DBDatabaseDefinition converted{report.definition()};
        Section section = salesSection("pdsxyz.dll");
        section.links = {{.from = "Orders", .to = "Customers", .fromFields = {"Customer"}, .join = code}};
        ASSERT_OK(convert(section, converted));
        ASSERT_EQ(converted.getLinks().size(), 1u) << code;
        EXPECT_EQ(converted.getLinks()[0].getJoinKind(), join) << code;
        EXPECT_EQ(converted.getLinks()[0].getComparison(), comparison) << code;
    }
}

/// Before letter "J" a link has no join of its own, and before "O" the join is its third word.
TEST_F(LegacyDatabase, TheLinkRecordsEditionsGiveTheirJoin)
{
    getDatabaseOptions().dontChangeJoinType = true;
    // {letter, join that the link gives}
    for (const auto& [letter, join] : {std::pair{'I', QEJoin::inner},
                                       {'J', QEJoin::leftOuter},
                                       {'N', QEJoin::leftOuter},
                                       {'O', QEJoin::leftOuter}}) {
        DBDatabaseDefinition converted{report.definition()};
        Section section = salesSection();
        section.letter = letter;
        // The code 4 is a left outer join by the test above, and the expected comparison of
        // letters rests on it: with 'I' the stored code has no effect and the link is inner, with
        // 'J', 'N' and 'O' it is found and used.
        section.links = {{.from = "Orders", .to = "Customers", .fromFields = {"Customer"}, .join = 4}};
        ASSERT_OK(convert(section, converted));
        ASSERT_EQ(converted.getLinks().size(), 1u) << letter;
        EXPECT_EQ(converted.getLinks()[0].getJoinKind(), join) << letter;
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
    // Unlike the two tests before it, this one does not set dontChangeJoinType, so the conversion
    // may change the joins. Each of the last two cases differs from the first in one thing, the
    // server of the second table or the module.
    for (const auto& [module, oneServer, join] : cases) {
        DBDatabaseDefinition converted{report.definition()};
        Section section = salesSection(module);
        if (!oneServer) {
            // Another logon puts this table on a connection of its own, so the link to it runs
            // between two servers.
            Table regions = salesTable(module, "Regions", {{"Name", textType, 20}});
            regions.logon = Logon{"ODBC - Other", "Other"};
            section.tables.push_back(regions);
        }
        section.links = {{.from = "Orders", .to = oneServer ? "Customers" : "Regions", .fromFields = {"Customer"}}};
        ASSERT_OK(convert(section, converted));
        ASSERT_EQ(converted.getLinks().size(), 1u);
        EXPECT_EQ(converted.getLinks()[0].getJoinKind(), join) << module << oneServer;
    }
}

TEST_F(LegacyDatabase, LinksFindTheirToFieldsThroughTheIndex)
{
    Section section = salesSection();
    // Index 1 of Customers has two keys, Name then Id; index 2 one key, Name.
    section.tables[1].indexes.push_back({.keys = {1, 0}, .name = "ByNameAndId"});
    section.tables[1].indexes.push_back({.keys = {1}, .name = "ByName"});
    // The first link names index 1, whose keys Name and Id pair off with Customer and Id. The
    // second uses index 2, which has one key, so its second field is paired with Name again. The
    // third link names an unknown table, the fourth has no fields and the fifth names a missing
    // field; none of these gives a link, and the conversion still succeeds.
    section.links = {
        {.from = "Orders", .to = "Customers", .fromFields = {"Customer", "Id"}, .indexNumbers = {1}},
        {.from = "Orders", .to = "Customers", .fromFields = {"Customer", "Id"}, .indexInUse = 2},
        {.from = "Orders", .to = "Nowhere", .fromFields = {"Id"}},
        {.from = "Orders", .to = "Customers", .fromFields = {}},
        {.from = "Orders", .to = "Customers", .fromFields = {"Missing"}},
    };
    // An error left by an earlier test would otherwise be there for the checks of the current
    // error below.
    clearCurrentError();
    ASSERT_OK(convert(section));
    EXPECT_EQ(linkTexts(),
              (std::vector<std::string>{"Orders.Customer>Customers.Name 1 4", "Orders.Id>Customers.Id 1 4",
                                        "Orders.Customer>Customers.Name 1 4", "Orders.Id>Customers.Name 1 4"}));
    // The field that the last link names is missing: its error stays the current one, naming the field.
    EXPECT_EQ(getCurrentErrorCode(), DatabaseError::fieldNotFound);
    std::wstring text;
    EXPECT_EQ(getErrorText(getCurrentError(), text), DatabaseError::fieldNotFound);
    EXPECT_EQ(text, L"The field 'Missing' could not be found.");
    // Cleared again so that the next test does not find this error as its own.
    clearCurrentError();
}

TEST_F(LegacyDatabase, ADirectAccessTableLinkedTwiceLooksUpAsItsLastLinkSays)
{
    Section section;
    for (const char* alias : {"Orders", "Customers", "Regions"})
        section.tables.push_back({.module = "pdbxbse.dll",
                                  .location = alias,
                                  .alias = alias,
                                  .logon = Logon{"pdbxbse.dll", "c:\\data"},
                                  .fields = {{"Key", textType, 20}},
                                  .indexes = {{.keys = {0}, .name = "ByKey"}}});
    // Just the second link gives a lookupKind, yet both links come out with the same join number,
    // 256. The setting belongs to the Orders table that both start from, so the later link decides
    // for the earlier one as well.
    section.links = {{.from = "Orders", .to = "Customers", .fromFields = {"Key"}},
                     {.from = "Orders", .to = "Regions", .fromFields = {"Key"}, .lookupKind = 2}};
    ASSERT_OK(convert(section));
    EXPECT_EQ(linkTexts(),
              (std::vector<std::string>{"Orders.Key>Customers.Key 256 4", "Orders.Key>Regions.Key 256 4"}));
}

// Each table hands its indexes on in their order: the name (empty for the default one), the number of keys and the
// record's words 4 to 6. A link from a table of a direct-access driver gives its destination the index that it names
// as the one in use, when that index has a name of its own; other links give none.
TEST_F(LegacyDatabase, TablesHandTheirIndexesOnAndDirectAccessLinksNameTheIndexInUse)
{
    // {old module of both tables, the link's index in use, the destination's index in use}
    const std::tuple<const char*, std::uint16_t, const wchar_t*> cases[] = {
        {"pdbxbse.dll", 1, L"ByNameAndId"},
        {"pdbxbse.dll", 2, L"ByUpper"},
        {"pdbxbse.dll", 0, L""},
        {"pdbxbse.dll", 9, L""},
        {"pdsodbc.dll", 1, L""},
    };
    // Index 0 of Customers has no name, 1 is "ByNameAndId" and 2 is "ByUpper". So 0 gives an empty
    // text for want of a name, 9 because there is no such index, and the ODBC table gives none
    // even for 1.
    for (const auto& [module, inUse, expected] : cases) {
        Section section;
        for (const char* alias : {"Orders", "Customers"})
            section.tables.push_back({.module = module,
                                      .location = alias,
                                      .alias = alias,
                                      .logon = Logon{module, "c:\\data"},
                                      .fields = {{"Key", textType, 20}, {"Name", textType, 20}},
                                      .indexes = {{.keys = {0}}}});
        section.tables[1].indexes.push_back({.keys = {1, 0}, .name = "ByNameAndId", .words = {4, 5, 6}});
        // An index over an expression has no keys and is handed on with a key count of 0. The word
        // 0xFFFF must come through unchanged and not as -1.
        section.tables[1].indexes.push_back(
            {.keys = {}, .name = "ByUpper", .expression = "UPPER(Name)", .words = {2, 0, 0xFFFF}});
        section.links = {{.from = "Orders", .to = "Customers", .fromFields = {"Key"}, .indexInUse = inUse}};
        DBDatabaseDefinition converted{report.definition()};
        ASSERT_OK(convert(section, converted));
        ASSERT_EQ(converted.getTableCount(), 2u);
        IQETable& orders = *converted.getTables()[0].get();
        IQETable& customers = *converted.getTables()[1].get();
        ASSERT_EQ(orders.indexCount(), 1u) << module << inUse;
        EXPECT_EQ(orders.indexAt(0), (QEIndex{L"", 1, {1, 1, 1}}));
        ASSERT_EQ(customers.indexCount(), 3u);
        EXPECT_EQ(customers.indexAt(0), (QEIndex{L"", 1, {1, 1, 1}}));
        EXPECT_EQ(customers.indexAt(1), (QEIndex{L"ByNameAndId", 2, {4, 5, 6}}));
        EXPECT_EQ(customers.indexAt(2), (QEIndex{L"ByUpper", 0, {2, 0, 0xFFFF}}));
        EXPECT_STREQ(customers.indexInUse(), expected) << module << inUse;
        // The index in use is set on the table that the link leads to; the one it starts from gets
        // none.
        EXPECT_STREQ(orders.indexInUse(), L"");
    }
}

// The links go to the definition in the order in which they join the tables: each from a table that the links before
// it have reached.
TEST_F(LegacyDatabase, LinksAreOrderedSoThatEachStartsFromAJoinedTable)
{
    Section section = salesSection();
    section.tables.push_back(salesTable("pdsodbc.dll", "Regions", {{"Name", textType, 20}}));
    // The link out of Customers is stored first, when no link has reached Customers yet. Starting
    // from Orders, the two links of Orders reach Customers and Regions, and the stored first link
    // ends up last. The to fields come from index 0 of each table: Id for Customers and Name for
    // Regions.
    section.links = {{.from = "Customers", .to = "Regions", .fromFields = {"Name"}},
                     {.from = "Orders", .to = "Customers", .fromFields = {"Customer"}},
                     {.from = "Orders", .to = "Regions", .fromFields = {"Customer"}}};
    ASSERT_OK(convert(section));
    EXPECT_EQ(linkTexts(),
              (std::vector<std::string>{"Orders.Customer>Customers.Id 1 4", "Orders.Customer>Regions.Name 1 4",
                                        "Customers.Name>Regions.Name 1 4"}));
}

TEST_F(LegacyDatabase, ServerPropertiesAndConnectionTextsFindTheirTablesByAlias)
{
    // Two tables of one logon; the second's connection text asks to be matched by its text, so it gets a
    // connection of its own; a third takes the first text again through its key.
    Section section = salesSection();
    section.tables.push_back(salesTable("pdsodbc.dll", "Regions", {{"Name", textType, 20}}));
    // The keys tie texts to tables: Regions has no text of its own but gives key 7, under which
    // Orders has brought "DSN=Sales". That is why the first and the third table end on one
    // connection.
    section.connectTexts = {{.key = 7, .alias = "Orders", .text = "DSN=Sales"},
                            {.key = 8, .alias = "Customers", .text = "DSN=Other", .matchByText = 1},
                            {.key = 7, .alias = "Regions"}};
    ASSERT_OK(convert(section));
    ASSERT_EQ(database.getTableCount(), 3u);
    const auto& tables = database.getTables();
    EXPECT_EQ(tables[0]->connection(), tables[2]->connection());
    EXPECT_NE(tables[0]->connection(), tables[1]->connection());
    // The connection text goes on after this part. The semicolon in the comparison makes sure that
    // the name ends there, so "DSN=Sales2" would not pass.
    EXPECT_TRUE(std::wstring(tables[0]->connection()->connectionText()).starts_with(L"DSN=Sales;"));
    EXPECT_TRUE(std::wstring(tables[1]->connection()->connectionText()).starts_with(L"DSN=Other;"));

    // A text whose key is the table's own connection's leaves the text that the connection holds already, whatever
    // it says.
    Section own = salesSection();
    // The two tables share the connection with key 0, and Customers names that very key. Its text
    // "DSN=Other" is therefore not used, even with matchByText set, and the text that came through
    // Orders remains.
    own.connectTexts = {{.key = 5, .alias = "Orders", .text = "DSN=Sales"},
                        {.key = 0, .alias = "Customers", .text = "DSN=Other", .matchByText = 1}};
    DBDatabaseDefinition kept{report.definition()};
    ASSERT_OK(convert(own, kept));
    ASSERT_EQ(kept.getTableCount(), 2u);
    EXPECT_EQ(kept.getTables()[0]->connection(), kept.getTables()[1]->connection());
    EXPECT_TRUE(std::wstring(kept.getTables()[1]->connection()->connectionText()).starts_with(L"DSN=Sales;"));

    // A server property must name a table.
    Section named = salesSection();
    named.serverProperties = {{.alias = "Orders", .data = "kept"}};
    DBDatabaseDefinition other{report.definition()};
    EXPECT_OK(convert(named, other));
    // The property for "Orders" converted without trouble a moment ago and is still in the
    // section, so the failure has to come from the one added for "Nowhere".
    named.serverProperties.push_back({.alias = "Nowhere", .data = "x"});
    DBDatabaseDefinition failing{report.definition()};
    EXPECT_EQ(convert(named, failing), Status::notSupported);
}

TEST_F(LegacyDatabase, UnknownRecordsBetweenTheExpectedOnesArePassedOver)
{
    // The known good bytes serve as the source, so the padded section differs from a convertible
    // one by nothing but the extra records.
    const std::vector<std::uint8_t> plain = salesSection().records().bytes();
    // The same section with a record of an unknown tag after each record.
    TaggedRecords padded;
    std::size_t at = 0;
    // Each record is a tag of two bytes, a length of two bytes, both low byte first, and then its
    // data. A record with one word of data is 4 + 2 = 6 bytes long, so the next one starts 6 bytes
    // further on. The loop ends when fewer than four bytes are left for a head.
    while (at + 4 <= plain.size()) {
        const std::size_t length = plain[at + 2] | (plain[at + 3] << 8);
        padded.addRaw(static_cast<std::uint16_t>(plain[at] | (plain[at + 1] << 8)), length,
                      std::span(plain).subspan(at + 4, length));
        // One more record follows after each copied one, so there is a stranger at every point
        // where the reader looks for the next record that it expects.
        padded.add(0x2999, Bytes().word(7));
        at += 4 + length;
    }
    ASSERT_OK(convert(padded));
    EXPECT_EQ(database.getTableCount(), 2u);
}

// A converted table keeps the second table text, the location as the report wrote it, and the ANSI description of
// itself, its fields and its index with its terminating zero, as the section's records give them.
TEST_F(LegacyDatabase, ATableKeepsItsSecondTextLocationAndDescription)
{
    Section section;
    // The last value of Id, 4, is the driver's type code and comes back as the seventh part of its
    // description. Customer gives none and has 0 in that place.
    section.tables = {{.module = "pdsodbc.dll",
                       .location = "dbo.Orders",
                       .alias = "Orders",
                       .logon = Logon{"ODBC - Sales", "Sales"},
                       .name = "Orders",
                       .fields = {{"Id", numberType, 4, "", 4}, {"Customer", textType, 20}},
                       .indexes = {{.keys = {0}, .name = "ById"}},
                       .secondText = "second"}};
    ASSERT_OK(convert(section));
    ASSERT_EQ(database.getTableCount(), 1u);
    IQETable& table = *database.getTables()[0].get();
    EXPECT_STREQ(table.legacySecondText(), L"second");
    EXPECT_STREQ(table.legacyLocation(), L"dbo.Orders");
    // The table: its kind and second word, its name, two fields; each field: name, type, length, an empty part, words
    // 3 and 4 of its record, the driver's type code, words 6 to 8 and four zeros; four zeros. The indexes: one, of
    // index word 0, one key (field 0), no expression, word 0, words 4, 2 and 3 of its record, its own name, no file,
    // words 5 and 6; 257 zeros.
    std::string expected = "1;Orders;0;2;"
                           "Id;6;4;;0;1;4;0;0;0;0;0;0;0;"
                           "Customer;11;20;;0;1;0;0;0;0;0;0;0;0;"
                           "0;0;0;0;"
                           "1;"
                           "0;1;0;;0;1;0;1;ById;;1;1;";
    for (int part = 0; part < 257; ++part)
        expected += "0;";
    const std::span<const std::uint8_t> bytes = table.legacyDescription();
    // The extra byte is the closing zero. The size is asserted because the next check leaves out
    // the last byte and would step before the start of an empty description.
    ASSERT_EQ(bytes.size(), expected.size() + 1);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), expected);
    EXPECT_EQ(bytes.back(), 0);

    // Without a second text none is handed on.
    section.tables[0].secondText.clear();
    // A definition of its own, so that position 0 is the table without the text and not the
    // earlier one.
    DBDatabaseDefinition other{report.definition()};
    ASSERT_OK(convert(section, other));
    EXPECT_STREQ(other.getTables()[0]->legacySecondText(), L"");
}

// The descriptor texts of an older table, written out part by part as the engine is handed them: the table's words,
// name and field count, each field's parts and four zeros; the index count, each index's parts (its keys or else its
// expression, its own name and file only where its words say so) and 257 zeros.
TEST(LegacyDescriptors, AreTheTablesAndIndexesPartsInOrder)
{
    LegacyTable table;
    table.tableWord = 0;
    table.tableWord2 = 0;
    table.name = L"ORDERS";
    std::wstring text;
    ASSERT_OK(describeLegacyTable(&table, text));
    // The parts are the table's first word, its name, its second word and a field count of 0,
    // followed by the four zeros that close the table even when it has no fields.
    EXPECT_EQ(text, L"0;ORDERS;0;0;0;0;0;0;");
    // The same text object is used for each call. As the whole of it is compared afterwards, this
    // also holds the functions to replacing what it contained and not adding to it.
    ASSERT_OK(describeLegacyIndexes(&table, text));
    std::wstring zeros;
    for (int part = 0; part < 257; ++part)
        zeros += L"0;";
    EXPECT_EQ(text, L"0;" + zeros) << "a count of none and the closing zeros";

    table.tableWord = 2;
    table.tableWord2 = 7;
    table.name = L"Orders";
    // The description given here does not appear in the result: the fourth part of a field stays
    // empty.
    table.fields = {{.name = L"Id",
                     .valueType = 6,
                     .length = 8,
                     .fieldWord3 = 3,
                     .fieldWord4 = 1,
                     .nativeType = 4,
                     .fieldWord6 = 5,
                     .fieldWord7 = 6,
                     .fieldWord8 = 9,
                     .description = L"not described"},
                    {.name = L"Name", .valueType = 0x1000B, .length = 40}};
    // The value type 0x1000B is written as 11, which is its low 16 bits. Field word 4 is written
    // as 1 for the second field, where it is not set, so that is its default.
    ASSERT_OK(describeLegacyTable(&table, text));
    EXPECT_EQ(text, L"2;Orders;7;2;"
                    L"Id;6;8;;3;1;4;5;6;9;0;0;0;0;"
                    L"Name;11;40;;0;1;0;0;0;0;0;0;0;0;"
                    L"0;0;0;0;");

    // The keys are written as their count and then the ids, "2;0;2;". As there are keys, the
    // expression is left empty, and as the index still has its default name, "ById" is left out
    // too.
    table.indexes[0] = {.indexWord0 = 1, .keyFieldIds = {0, 2}, .expression = L"unused", .name = L"ById"};
    // This index has no keys, so the expression is written after a key count of 0. Both default
    // marks are cleared, which lets the name and the file through. The gap between the numbers 0
    // and 4 does not show: the text begins with the count, 2, and the numbers themselves are not
    // written.
    table.indexes[4] = {.expression = L"Name + Id",
                        .expressionWord = 1,
                        .indexWord4 = 0,
                        .hasDefaultName = 0,
                        .hasDefaultFile = 0,
                        .name = L"ByName",
                        .file = L"orders.ix",
                        .indexWord5 = 8,
                        .indexWord6 = 9};
    ASSERT_OK(describeLegacyIndexes(&table, text));
    EXPECT_EQ(text, L"2;"
                    L"1;2;0;2;;0;1;1;1;;;1;1;"
                    L"0;0;Name + Id;1;0;0;0;ByName;orders.ix;8;9;" +
                        zeros);

    // A missing table is answered with a status and not read, so callers can pass on a null
    // pointer.
    EXPECT_EQ(describeLegacyTable(nullptr, text), Status::notSupported);
    EXPECT_EQ(describeLegacyIndexes(nullptr, text), Status::notSupported);
}

// The stored values of older parameters by SQL type: numbers in hundredths, texts to their zero, dates as Julian day
// numbers (1 January 2000 is day 2451544), times as seconds of the day; none for another type or too few bytes.
TEST(LegacyValues, AreNumbersInHundredthsTextsDatesAndTimes)
{
    const auto bytesOf = [](auto... values) {
        // Appends the bytes of each value as they lie in memory, in the order of the arguments.
        // The type of the argument decides how many bytes it gives, which is why the cases spell
        // it out: std::int16_t{12} gives 0C 00, while a plain 12 would give four bytes.
        std::vector<std::uint8_t> bytes;
        (..., [&](auto value) {
            const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
            bytes.insert(bytes.end(), first, first + sizeof value);
        }(values));
        return bytes;
    };
    // No closing zero is added. Cases that need a zero inside the text pass a string_view with its
    // length, because one made from the literal alone would end at the first zero.
    const auto text = [](std::string_view value) { return std::vector<std::uint8_t>(value.begin(), value.end()); };
    const struct
    {
        // The type decides how the same bytes are read: the word 12 is a number under type 5, and
        // the three words 2000, 1 and 1 are a date under type 9.
        std::int16_t sqlType;
        std::vector<std::uint8_t> bytes;
        std::optional<LegacyValue> expected;
    } cases[] = {
        {5, bytesOf(std::int16_t{12}), 1200.0},
        {3, text("12.5"), 1250.0},
        {2, text(std::string_view("7\0junk", 6)), 700.0},
        {-7, bytesOf(std::uint8_t{1}), 100.0},
        {-6, bytesOf(std::uint8_t{200}), 20000.0},
        {4, bytesOf(std::int32_t{-3}), -300.0},
        {6, bytesOf(2.25), 225.0},
        {8, bytesOf(-0.5), -50.0},
        {7, bytesOf(0.75F), 75.0},
        {1, text(std::string_view("Ann\0xx", 6)), std::wstring(L"Ann")},
        {12, text("Bob"), std::wstring(L"Bob")},
        {-1, text(""), std::wstring()},
        {-5, text("123456789012"), std::wstring(L"123456789012")},
        {9, bytesOf(std::uint16_t{2000}, std::uint16_t{1}, std::uint16_t{1}), LegacyDate{2451544}},
        {10, bytesOf(std::uint16_t{13}, std::uint16_t{5}, std::uint16_t{9}), LegacyTime{13 * 3600 + 5 * 60 + 9}},
        {11,
         bytesOf(std::uint16_t{2000}, std::uint16_t{1}, std::uint16_t{2}, std::uint16_t{0}, std::uint16_t{0},
                 std::uint16_t{1}),
         LegacyTimestamp{2451545, 1}},
        {99, bytesOf(std::int32_t{1}), std::nullopt},
        {5, bytesOf(std::uint8_t{1}), std::nullopt},
        {11, bytesOf(std::uint16_t{2000}, std::uint16_t{1}), std::nullopt},
        {3, text("twelve"), std::nullopt},
    };
    // A short 12 becomes 1200 and the text "12.5" becomes 1250. "7" followed by a zero and junk
    // gives 700, since the text ends at the zero. The time 13:05:09 is 46800 + 300 + 9 = 47109
    // seconds. An empty text is a value, the empty string, but one byte for a short, two words for
    // a timestamp or the word "twelve" as a number give no value at all.
    for (const auto& each : cases)
        EXPECT_EQ(convertLegacyValue(each.bytes, each.sqlType), each.expected) << "SQL type " << each.sqlType;

    const auto marker = [](std::string_view value) { return std::vector<std::uint8_t>(value.begin(), value.end()); };
    // The marker is the seven letters in any case and one closing zero, eight bytes in all. The
    // length is passed so that the zero is part of the bytes.
    EXPECT_TRUE(isLegacyNullMarker(marker(std::string_view("ZTWNULL\0", 8))));
    EXPECT_TRUE(isLegacyNullMarker(marker(std::string_view("ztwNull\0", 8))));
    // The near misses each break one rule: the zero is missing, there is one zero too many, a
    // letter is different, or another character stands in the place of the zero. A text like these
    // is a real value and must not turn into null.
    EXPECT_FALSE(isLegacyNullMarker(marker("ZTWNull")));
    EXPECT_FALSE(isLegacyNullMarker(marker(std::string_view("ZTWNull\0\0", 9))));
    EXPECT_FALSE(isLegacyNullMarker(marker(std::string_view("ZTWNulx\0", 8))));
    EXPECT_FALSE(isLegacyNullMarker(marker("ZTWNullZ")));
}

} // namespace
} // namespace zentyr::test
