#include "database/DBDatabaseDefinition.h"
#include "database/definition/QueryFilePrompt.h"
#include "database/engine/QueryEngineHolder.h"
#include "database/legacy/LegacyDatabaseConversion.h"
#include "database/legacy/LegacyDatabaseModel.h"
#include "database/legacy/LegacyDatabaseSection.h"
#include "database/legacy/LegacyQueryConversion.h"
#include "database/query/FieldValueQuery.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "interfaces/QueryEngine.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSReportParameters.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/FileSystem.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/LegacyDatabaseRecords.h"
#include "tests/harness/QueryDefinitionFixture.h"
#include "tests/harness/QueryFileRecords.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/StatusChecks.h"
#include "support/streams/TLVFileKinds.h"
#include "support/system/Utf8.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace zentyr::test {
namespace {

class LegacyQueryConversion : public QueryDefinitionFixture
{
protected:
    LegacyQueryReader& read(const TaggedRecords& records)
    {
        m_reader.reset();
        const std::wstring path = m_folder.file(L"sales.qry");
        writeFileBytes(path, records.bytes());
        m_reader = std::make_unique<LegacyQueryReader>();
        EXPECT_OK(m_reader->open(path));
        EXPECT_TRUE(m_reader->read());
        return *m_reader;
    }

    /// Converts what was read into a new definition; `result` is the conversion's.
    ComPtr<IQEDefinitionObject> convert(HRESULT expected = S_OK, bool typedExpressions = true)
    {
        ComPtr<IQEDefinitionObject> definition;
        EXPECT_EQ(m_definitions->create(Kind::queryDefinition, definition.put()), S_OK);
        EXPECT_EQ(m_reader->convertToQueryDefinition(*m_definitions, *definition, typedExpressions, m_hasParameters),
                  expected);
        return definition;
    }

    /// Orders (alias O, fields 101 Id, 102 Customer, 103 Amount; index 201 on Id) and Customers (fields 111 Id, 112
    /// Name; index 211 on Id) of a SQLite file, the logon naming it as the first table's.
    static QueryFileRecords tables(const std::string& databasePath, std::uint16_t blocks = 1,
                                   std::uint32_t customerIdField = 111, std::uint32_t customerIndexKey = 111)
    {
        QueryFileRecords file;
        file.header(1, 0, 0, blocks);
        file.table({.id = 1, .module = "", .alias = "O", .name = "orders", .fields = 3, .indexes = 1});
        file.logon("sqlite", databasePath, "", "ann");
        file.field(101, 4, 4, "id").field(102, 4, 4, "customer").field(103, 7, 8, "amount", 0, "Order total");
        file.index(201, {101});
        file.table({.id = 2, .module = "", .name = "customers", .fields = 2, .indexes = 1});
        file.field(customerIdField, 4, 4, "id").field(112, 11, 30, "name");
        file.index(211, {customerIndexKey});
        return file;
    }

    /// The tables above, then a query block and a select block of two groups (names, and the count of orders), a
    /// link from the orders' customer to the customers' index, two sorts, a condition on a parameter and one without
    /// values.
    static QueryFileRecords structuredQuery(const std::string& databasePath, std::uint32_t customerIdField = 111,
                                            std::uint32_t customerIndexKey = 111)
    {
        QueryFileRecords file = tables(databasePath, 1, customerIdField, customerIndexKey);
        file.queryBlock(2, 0).group(10, 1, 1).fieldItem(5, 103, "Amount").group(11, 2, 0);
        file.selectBlock({.groups = 2, .links = 1, .sorts = 2, .conditions = 2, .option = 1});
        file.group(20, 2, 1).fieldItem(1, 112, "Name");
        file.group(21, 1, 1).fieldItem(2, 101, "Orders", 5);
        file.link(1, 1, 2, {102}, {211}, 4);
        file.sort(3, 1, 1).sort(1, 2, 2);
        file.condition(1, 5, 4, {"{?Least}"});
        // A condition without values is left out.
        file.condition(2, 1, 0, {});
        const double least = 16;
        std::uint8_t leastBytes[sizeof least];
        std::memcpy(leastBytes, &least, sizeof least);
        file.parameter(7, "Least", "At least", leastBytes);
        return file;
    }

    TempFolder m_folder;
    std::unique_ptr<LegacyQueryReader> m_reader;
    bool m_hasParameters = false;
};

const std::string salesSql = R"(
    CREATE TABLE customers(id INTEGER, name VARCHAR(30));
    CREATE TABLE orders(id INTEGER, customer INTEGER, amount NUMERIC(10,2));
    INSERT INTO customers VALUES (1, 'Brown'), (2, 'adams'), (3, 'Émile'), (4, 'O''Neil; --'), (5, 'Zorn');
    INSERT INTO orders VALUES (10, 1, 19.99), (11, 1, 0.10), (12, 2, 250), (13, 3, 0.20), (14, 9, NULL),
        (15, 4, 7.5), (16, 1, 0.16);
)";

// The saved text of the converted structured query, written out by hand from the file above and the conversion's
// rules: the tables in key order with their fourth texts, the link's join 4 as kind 2 with comparison 4 on its pair
// (the destination is the index's first key field), the count of Id as 6 beside the Name field (string length
// doubled), the sort's direction 1, the condition's operator 4 as 6 with its two values, the parameter linked to the
// condition's field, its default 16 hundredths as 0.16.
/// A text as the saved form writes it: a backslash doubled.
std::wstring escaped(std::wstring_view path)
{
    std::wstring text;
    for (const wchar_t character : path)
        text.append(character == L'\\' ? 2 : 1, character);
    return text;
}

std::wstring expectedStructured(std::wstring_view databasePath)
{
    return LR"(zentyr query definition 1
begin queryDefinition
property "Name" 0 11 text "Query"
set connection
begin connection
property "Database DLL" 0 11 text "ztdb_sqlite.dll"
property "Server Type" 0 11 text "sqlite"
property "Server Name" 0 11 text ")" +
           escaped(databasePath) + LR"("
property "Database Name" 0 11 text ""
set userId text "ann"
end
set options
begin options
set flag bool 1
end
set specification
begin specification
set recordSelection
begin selection
list conditions
begin condition
set testedItem
begin field
set name text "amount"
set valueType i4 7
set length i4 8
set description text "Order total"
set tableName text "O"
end
set flag bool 0
set comparison i4 6
list values
item text "{?Least}"
end list
end
end list
end
list resultFields
begin field
set name text "name"
set valueType i4 11
set length i4 60
set tableName text "customers"
end
begin summary
set summaryType i4 6
set summarizedField
begin field
set name text "id"
set valueType i4 4
set length i4 4
set tableName text "O"
end
end
end list
list sortFields
begin sortField
set descending i4 1
set sortedItem
begin field
set name text "name"
set valueType i4 11
set length i4 60
set tableName text "customers"
end
end
end list
list parameterFields
begin parameterField
set name text "Least"
set valueType i4 7
set flag bool 0
set description text "At least"
set secondFlag bool 0
set linkedField
begin field
set name text "amount"
set valueType i4 7
set length i4 8
set description text "Order total"
set tableName text "O"
end
list defaultValues
begin valueObject
set value r8 0.16
end
end list
end
end list
end
list tables
begin table
set name text "orders"
set alias text "O"
set furtherText text "orders text"
end
begin table
set name text "customers"
set alias text "customers"
set furtherText text "customers text"
end
end list
list links
begin link
set sourceTable text "O"
set destinationTable text "customers"
set joinKind i4 2
list fieldPairs
begin fieldPair
set source
begin field
set name text "customer"
set valueType i4 4
set length i4 4
set tableName text "O"
end
set destination
begin field
set name text "id"
set valueType i4 4
set length i4 4
set tableName text "customers"
end
set comparison i4 4
end
end list
end
end list
end
)";
}

TEST_F(LegacyQueryConversion, AStructuredQueryBecomesTheDefinitionWrittenOutAndRunsAsItsSqlDoes)
{
    const SqliteFixture database(salesSql);
    const std::string path = toUtf8(database.path());
    LegacyQueryReader& reader = read(structuredQuery(path));
    // The condition's field gets its table alias from the field's copy; the result field and the sort from the
    // field's own table text, else the group's table.
    const auto definition = convert();
    EXPECT_TRUE(m_hasParameters);
    EXPECT_TRUE(reader.parameters[0].parameter.isUsed);
    EXPECT_EQ(saved(definition.get()), expectedStructured(database.path()));

    // Run by the query driver, as a report's query connection would.
    ComPtr<IQEConnection> connection;
    ASSERT_EQ(m_engine->createConnection(connection.put()), S_OK);
    ASSERT_EQ(connection->setDriverName(QEDriver::query), S_OK);
    ASSERT_EQ(connection->setSavedData(definitionBytes(saved(definition.get()))), S_OK);
    ASSERT_EQ(connection->connect(), S_OK);
    ComPtr<IQETable> table;
    ASSERT_EQ(connection->findTable(L"Query", QETableKind::table, table.put()), S_OK);
    ComPtr<IQEQuery> query;
    ASSERT_EQ(m_engine->createQuery(query.put()), S_OK);
    for (std::size_t index = 0; index < table->fieldCount(); ++index)
        ASSERT_EQ(query->addResultField(table->fieldAt(index)), S_OK);
    ComPtr<IQERowset> rows;
    ASSERT_EQ(query->execute(rows.put()), S_OK);
    TextRows got;
    for (; !rows->atEnd(); rows->moveNext()) {
        Variant name;
        Variant count;
        ASSERT_EQ(rows->getValue(0, name), S_OK);
        ASSERT_EQ(rows->getValue(1, count), S_OK);
        ASSERT_EQ(count.changeType(VT_I4), S_OK);
        got.push_back(toUtf8(bstrView(name.bstrVal)) + "|" + std::to_string(count.lVal));
    }
    const TextRows expected = database.rows("SELECT c.name, COUNT(o.id) FROM orders o LEFT JOIN customers c"
                                            " ON o.customer = c.id WHERE o.amount > 0.16 GROUP BY c.name"
                                            " ORDER BY c.name DESC");
    EXPECT_EQ(expected.size(), 4U);
    EXPECT_EQ(got, expected);
}

// Field ids are 32 bits wide: a customers' Id of 65647 (0x1006F, whose low half is the 111 of the file above) is the
// index's key field as 111 is. An index slot whose high half holds something else, where no field bears the whole
// value, still names the field of its low half.
TEST_F(LegacyQueryConversion, AnIndexNamesItsKeyFieldByTheWholeIdElseByItsLowHalf)
{
    const SqliteFixture database(salesSql);
    read(structuredQuery(toUtf8(database.path()), 0x1006F, 0x1006F));
    EXPECT_EQ(saved(convert().get()), expectedStructured(database.path()));

    read(structuredQuery(toUtf8(database.path()), 111, 0x2006F));
    EXPECT_EQ(saved(convert().get()), expectedStructured(database.path()));
}

TEST_F(LegacyQueryConversion, AnSqlTextNeedsAParameterForEachMarkerAndTakesItsResultColumns)
{
    const SqliteFixture database(salesSql);
    const std::string path = toUtf8(database.path());
    const auto withText = [&](std::string_view sql, std::string_view names) {
        QueryFileRecords file = tables(path);
        file.queryBlock(0, 0);
        file.selectBlock({}).text(0x5036, sql).text(0x5041, names);
        file.columnList(3).column(4, 4, "first").column(11, 20, "second").column(7, 8, "third");
        file.parameter(11, "Region", "", {});
        return file;
    };
    const auto resultNames = [&](IQEDefinitionObject& definition) {
        const ComPtr<IQEDefinitionObject> specification = definitionPart(definition, Slot::specification);
        std::vector<std::wstring> names;
        IQEDefinitionList* fields = specification->list(ListSlot::resultFields);
        for (std::size_t index = 0; index < fields->count(); ++index) {
            Variant entry;
            EXPECT_EQ(fields->getAt(index, entry), S_OK);
            ComPtr<IQEDefinitionObject> field;
            variantObject(entry)->QueryInterface(__uuidof(IQEDefinitionObject), field.putVoid());
            Variant name;
            EXPECT_EQ(field->getValue(Slot::name, name), S_OK);
            Variant length;
            EXPECT_EQ(field->getValue(Slot::length, length), S_OK);
            names.push_back(std::wstring(bstrView(name.bstrVal)) + L':' + std::to_wstring(length.lVal));
        }
        return names;
    };
    const auto sqlOf = [](IQEDefinitionObject& definition) {
        Variant text;
        EXPECT_EQ(definition.getValue(Slot::sqlText, text), S_OK);
        return text.type() == VT_BSTR ? std::wstring(bstrView(text.bstrVal)) : L"(none)";
    };

    LegacyQueryReader& reader = read(withText("SELECT id, name, amount FROM orders WHERE region = {?Region}", "A\nB"));
    auto definition = convert();
    EXPECT_TRUE(reader.parameters[0].parameter.isUsed);
    EXPECT_EQ(sqlOf(*definition), L"SELECT id, name, amount FROM orders WHERE region = {?Region}");
    // Descriptor 0 is never a field; the names come from the lines, a string's length doubled.
    EXPECT_EQ(resultNames(*definition), (std::vector<std::wstring>{L"A:40", L"B:8"}));
    EXPECT_TRUE(m_hasParameters);

    read(withText("SELECT 1", "\nB"));
    EXPECT_EQ(resultNames(*convert()), (std::vector<std::wstring>{L"second:40", L"third:8"}));

    // A marker of a parameter that the file lacks: only the connection is converted.
    read(withText("SELECT * FROM orders WHERE region = {?Area}", ""));
    definition = convert();
    EXPECT_EQ(sqlOf(*definition), L"(none)");
    EXPECT_FALSE(m_hasParameters);
    EXPECT_TRUE(resultNames(*definition).empty());
}

TEST_F(LegacyQueryConversion, MapsTheCodesOfOlderFiles)
{
    for (const auto& [legacy, engine] : {std::pair{0, 0},
                                         {15, 15},
                                         {16, 255},
                                         {19, 255},
                                         {20, 20},
                                         {24, 24},
                                         {25, 255},
                                         {249, 255},
                                         {250, 25},
                                         {251, 255},
                                         {-1, 255}})
        EXPECT_EQ(mapLegacyValueType(legacy), engine) << legacy;
    const std::tuple<std::uint16_t, std::int32_t, std::int32_t> joins[] = {
        {3, 1, 4},  {4, 2, 4},   {5, 4, 4},   {6, 2, 4},  {7, 1, 64},
        {8, 1, 16}, {9, 1, 128}, {10, 1, 32}, {11, 1, 8}, {12, 1, 4}};
    for (const auto& [legacy, kind, comparison] : joins) {
        EXPECT_EQ(mapLegacyJoinType(legacy).joinKind, kind) << legacy;
        EXPECT_EQ(mapLegacyJoinType(legacy).comparison, comparison) << legacy;
    }
    EXPECT_EQ(mapLegacySummaryOperation(1, 0), 0);
    EXPECT_EQ(mapLegacySummaryOperation(3, 0), 4);
    EXPECT_EQ(mapLegacySummaryOperation(5, 0), 6);
    EXPECT_EQ(mapLegacySummaryOperation(5, 2), 9);
    EXPECT_EQ(mapLegacySummaryOperation(6, 0), std::nullopt);
    const std::int32_t operators[] = {0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 13, 14, 21, 22, 17, 18, 25};
    for (std::uint16_t legacy = 0; legacy < std::size(operators); ++legacy)
        EXPECT_EQ(mapLegacyConditionOperator(legacy), operators[legacy]) << legacy;
    EXPECT_EQ(mapLegacyConditionOperator(18), std::nullopt);
    EXPECT_TRUE(isNativeDateTimeType(L"pdssql.dll", 61));
    EXPECT_TRUE(isNativeDateTimeType(L"PDSSQL.DLL", 58));
    EXPECT_FALSE(isNativeDateTimeType(L"PDSSQL.DLL", 4));
    EXPECT_TRUE(isNativeDateTimeType(L"PDSSYB10.DLL", 13));
    EXPECT_FALSE(isNativeDateTimeType(L"PDSORA7.DLL", 11));
    EXPECT_EQ(legacyQueryDriverModule(L"Oracle Server", L""), L"ztdb_oracle.dll");
    EXPECT_EQ(legacyQueryDriverModule(L"sybase server", L""), L"ztdb_p2ssyb10.dll");
    EXPECT_EQ(legacyQueryDriverModule(L"", L""), L"");
    EXPECT_EQ(legacyQueryDriverModule(L"ODBC - Sales", L"PDSORA7.DLL"), L"ztdb_odbc.dll");
    // Modules that the mapping does not list keep one prefix and one extension, from the table or the server type.
    EXPECT_EQ(legacyQueryDriverModule(L"", L"PDBBTRV.DLL"), L"ztdb_p2BBTRV.dll");
    EXPECT_EQ(legacyQueryDriverModule(L"pdxbse.dll", L""), L"ztdb_p2xbse.dll");
    EXPECT_EQ(legacyQueryDriverModule(L"", L"pdbxbse"), L"ztdb_p2bxbse.dll");
}

TEST_F(LegacyQueryConversion, RefusesWhatItCannotConvertAsUnexpected)
{
    const SqliteFixture database(salesSql);
    const std::string path = toUtf8(database.path());
    const auto selecting = [&](std::uint16_t conditionOperator) {
        QueryFileRecords file = tables(path);
        file.queryBlock(0, 0);
        file.selectBlock({.groups = 1, .conditions = 1}).group(20, 1, 1).fieldItem(1, 103, "Amount");
        file.condition(1, 1, conditionOperator, {"5"});
        return file;
    };
    read(selecting(4));
    convert();
    read(selecting(18));
    convert(E_UNEXPECTED);

    // A result item whose field the file lacks, and a link to a table that it lacks.
    QueryFileRecords noField = tables(path);
    noField.queryBlock(0, 0).selectBlock({.groups = 1}).group(20, 1, 1).fieldItem(1, 999, "Gone");
    read(noField);
    convert(E_UNEXPECTED);
    QueryFileRecords noTable = tables(path);
    noTable.queryBlock(0, 0).selectBlock({.links = 1}).link(1, 1, 77, {102}, {211}, 3);
    read(noTable);
    convert(E_UNEXPECTED);
}

TEST_F(LegacyQueryConversion, AQueryFileWhoseContentNoQueryHasIsReportedAsDamaged)
{
    const SqliteFixture database(salesSql);
    QueryFileRecords file = tables(toUtf8(database.path()));
    file.queryBlock(0, 0).selectBlock({.groups = 1}).group(20, 1, 1).fieldItem(1, 999, "Gone");
    const std::wstring queryPath = m_folder.file(L"damaged.qry");
    writeFileBytes(queryPath, file.bytes());
    TestReport report;
    QEPropertyBagRef connection;
    EXPECT_EQ(report->getDatabaseDefinition()->openQueryFile(queryPath, L"", false, connection, true),
              FileError::invalidTlvRecord);
    std::wstring text;
    EXPECT_EQ(getErrorText(getCurrentError(), text), FileError::invalidTlvRecord);
    EXPECT_EQ(text, L"Invalid TLV record.");
}

TEST_F(LegacyQueryConversion, HandsParametersOnWithTheirValuesAndTheFieldThatTheyAreComparedWith)
{
    ComPtr<IQEDefinitionObject> specification;
    ASSERT_EQ(m_definitions->create(Kind::specification, specification.put()), S_OK);
    LegacyQueryField amount{.valueType = 7, .length = 8, .name = L"Amount", .aliasCopy = L"O"};
    LegacyQueryField region{.valueType = 11, .length = 10, .name = L"Region", .tableName = L"Customers"};
    LegacyTableGroup group;
    LegacyFieldItem onAmount;
    onAmount.field = &amount;
    onAmount.group = &group;
    LegacyFieldItem onRegion;
    onRegion.field = &region;
    LegacyCondition first{.item = &onRegion, .values = {L"x", L"{?Least}"}};
    LegacyCondition second{.item = &onAmount, .values = {L"{?Least}"}};
    const std::map<std::int32_t, LegacyCondition*> conditions = {{0, &first}, {1, &second}};

    std::vector<LegacyQueryParameter> parameters(3);
    parameters[0].parameter = {.valueType = ValueType::currency, .name = L"Least", .prompt = L"At least"};
    parameters[0].parameter.defaultValue.set(12345.0);
    parameters[0].hasDefault = true;
    parameters[1].parameter = {.name = L"Plain", .allowsNull = true};
    parameters[2].parameter = {.name = L"Later", .allowsNull = false};
    parameters[2].hasCurrent = true;
    ASSERT_EQ(addCommandParameters(*m_definitions, *specification, parameters, conditions), S_OK);
    EXPECT_TRUE(parameters[0].parameter.isUsed);
    EXPECT_FALSE(parameters[1].parameter.isUsed);

    IQEDefinitionList* fields = specification->list(ListSlot::parameterFields);
    ASSERT_EQ(fields->count(), 3U);
    const auto at = [&](IQEDefinitionList& list, std::size_t index) {
        Variant entry;
        EXPECT_EQ(list.getAt(index, entry), S_OK);
        ComPtr<IQEDefinitionObject> object;
        variantObject(entry)->QueryInterface(__uuidof(IQEDefinitionObject), object.putVoid());
        return object;
    };
    const auto value = [](IQEDefinitionObject& object, Slot slot) {
        Variant held;
        EXPECT_EQ(object.getValue(slot, held), S_OK);
        return held;
    };
    // The first condition in map order whose values hold the marker: the Region field, with its own table text.
    const auto least = at(*fields, 0);
    Variant linked = value(*least, Slot::linkedField);
    ComPtr<IQEDefinitionObject> linkedField;
    variantObject(linked)->QueryInterface(__uuidof(IQEDefinitionObject), linkedField.putVoid());
    EXPECT_EQ(bstrView(value(*linkedField, Slot::name).bstrVal), L"Region");
    EXPECT_EQ(bstrView(value(*linkedField, Slot::tableName).bstrVal), L"Customers");
    EXPECT_EQ(value(*linkedField, Slot::length).lVal, 20);
    const Variant defaultValue = value(*at(*least->list(ListSlot::defaultValues), 0), Slot::value);
    ASSERT_EQ(defaultValue.type(), VT_R8);
    EXPECT_EQ(defaultValue.dblVal, 123.45);
    EXPECT_EQ(least->list(ListSlot::currentValues)->count(), 0U);

    const auto plain = at(*fields, 1);
    EXPECT_TRUE(value(*plain, Slot::linkedField).isEmpty());
    EXPECT_EQ(plain->list(ListSlot::defaultValues)->count(), 0U);
    EXPECT_EQ(value(*plain, Slot::secondFlag).boolVal, VARIANT_TRUE);
    const auto later = at(*fields, 2);
    EXPECT_EQ(value(*later, Slot::secondFlag).boolVal, VARIANT_FALSE);
    ASSERT_EQ(later->list(ListSlot::currentValues)->count(), 1U);
    EXPECT_TRUE(value(*at(*later->list(ListSlot::currentValues), 0), Slot::value).isEmpty());

    // Without conditions, as for a command: no linked field.
    ComPtr<IQEDefinitionObject> command;
    ASSERT_EQ(m_definitions->create(Kind::specification, command.put()), S_OK);
    CommandParameterList list;
    list.push_back(std::make_unique<CommandParameter>(CommandParameter{.name = L"Least"}));
    ASSERT_EQ(addCommandParameters(*m_definitions, *command, list), S_OK);
    EXPECT_TRUE(value(*at(*command->list(ListSlot::parameterFields), 0), Slot::linkedField).isEmpty());
}

/// The database section of an older report that read its data from the file at the path, with the file's copy when
/// given (in pieces of 100 bytes, so that the copy spans several records).
TaggedRecords sectionReading(const std::wstring& path, std::optional<std::vector<std::uint8_t>> copy = {})
{
    return legacyDatabase::ReferredSection{.path = toUtf8(path), .copy = std::move(copy), .pieceSize = 100}.records();
}

/// The first field of each row of the query table.
TextRows firstColumn(IQueryEngine& engine, IQETable& table)
{
    ComPtr<IQEQuery> query;
    EXPECT_EQ(engine.createQuery(query.put()), S_OK);
    EXPECT_GE(table.fieldCount(), 1U);
    EXPECT_EQ(query->addResultField(table.fieldAt(0)), S_OK);
    ComPtr<IQERowset> rows;
    EXPECT_EQ(query->execute(rows.put()), S_OK);
    TextRows got;
    for (; rows && !rows->atEnd(); rows->moveNext()) {
        Variant name;
        EXPECT_EQ(rows->getValue(0, name), S_OK);
        got.push_back(toUtf8(bstrView(name.bstrVal)));
    }
    return got;
}

TEST_F(LegacyQueryConversion, AnOlderReportOfAQueryFileReadsItsQueryAsTheTableOfAQueryConnection)
{
    const SqliteFixture database(salesSql);
    QueryFileRecords file = tables(toUtf8(database.path()));
    file.queryBlock(0, 0);
    file.selectBlock({}).text(0x5036, "SELECT name, id FROM customers WHERE id < 4 ORDER BY id DESC");
    const std::wstring queryPath = m_folder.file(L"names.qry");
    writeFileBytes(queryPath, file.bytes());

    TestReport report;
    DBDatabaseDefinition definition{report.definition()};
    const TaggedRecords section = sectionReading(queryPath);
    const TLVRecordBuffer buffer(section.bytes());
    MemoryTLVFile records(buffer);
    ASSERT_OK(convertLegacyDatabase(definition, records));
    ASSERT_EQ(definition.getTableCount(), 1U);
    IQETable& table = *definition.getTables()[0].get();
    EXPECT_STREQ(table.alias(), L"Query");
    EXPECT_STREQ(table.connection()->driverName(), QEDriver::query);
    IQEProperty* from = table.connection()->properties()->find(L"Zentyr SQL Query");
    ASSERT_NE(from, nullptr);
    Variant named;
    ASSERT_EQ(from->getValue(named), S_OK);
    EXPECT_EQ(bstrView(named.bstrVal), queryPath);

    ASSERT_EQ(table.fieldCount(), 2U);
    const TextRows expected = database.rows("SELECT name FROM customers WHERE id < 4 ORDER BY id DESC");
    EXPECT_EQ(expected.size(), 3U);
    EXPECT_EQ(firstColumn(*m_engine, table), expected);
}

// The parameter of an older report's query is one of the report's: it reads with its default until the report is
// given a value, and then with that value, as SQL with the same value gives.
TEST_F(LegacyQueryConversion, AnOlderReportsQueryParameterIsTheReportsAndItsValueReachesTheQuery)
{
    const SqliteFixture database(salesSql);
    QueryFileRecords file = tables(toUtf8(database.path()));
    file.queryBlock(0, 0);
    file.selectBlock({}).text(0x5036, "SELECT id FROM customers WHERE id >= {?Least}");
    const double least = 200; // 2 in hundredths
    std::uint8_t leastBytes[sizeof least];
    std::memcpy(leastBytes, &least, sizeof least);
    file.parameter(6, "Least", "At least", leastBytes, true);
    const std::wstring queryPath = m_folder.file(L"least.qry");
    writeFileBytes(queryPath, file.bytes());

    TestReport report;
    report.definition().setFieldDatabase(nullptr); // the report's own database, not the test's list of columns
    DBDatabaseDefinition& definition = *report->getDatabaseDefinition();
    const TaggedRecords section = sectionReading(queryPath);
    const TLVRecordBuffer buffer(section.bytes());
    MemoryTLVFile records(buffer);
    ASSERT_OK(convertLegacyDatabase(definition, records));
    ASSERT_OK(definition.refreshParametersAfterLoad()); // as the report's opening ends
    const RDFieldDefinition& id = report.column(L"Query.id");
    RDPromptingVarFieldDefinition* parameter = nullptr;
    for (auto* each : report.fields().fields<RDPromptingVarFieldDefinition>())
        parameter = each->getCreationName() == L"Least" ? each : parameter;
    ASSERT_TRUE(parameter);
    EXPECT_EQ(parameter->getPrompt(), L"At least");
    EXPECT_FALSE(parameter->allowsNull()) << "the query file's parameters take no null";

    const auto ids = [&] {
        FieldValueQuery query(definition);
        TextRows got;
        EXPECT_OK(query.addField(id));
        EXPECT_OK(query.open());
        for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
            got.push_back(
                std::to_string(std::lround(valueToNumber(id.getValueType(), query.getValue(0)) / numberScale)));
        std::ranges::sort(got);
        return got;
    };
    EXPECT_EQ(ids(), database.rows("SELECT id FROM customers WHERE id >= 2 ORDER BY id"));
    auto current = std::make_unique<DSReportParameters>(report.document.get());
    const double four = 400;
    current->replaceSet(DSDataSourceParameters(report.document.get())).valuesOf(*parameter).setDiscreteValue(&four);
    report.document->getReportParametersRegistry().findOrCreate(std::move(current));
    const TextRows fromFour = database.rows("SELECT id FROM customers WHERE id >= 4 ORDER BY id");
    EXPECT_EQ(fromFour.size(), 2U);
    EXPECT_EQ(ids(), fromFour);
}

// Which file an older report reads, and from where: the file at its path when it is there, else the section's copy,
// packed piece by piece, expanded into a temporary file that goes with the section's model. A file named neither as
// a query file nor as a dictionary is a query file when it, or the copy that stands for it, holds a select block.
TEST_F(LegacyQueryConversion, AnOlderReportsFileIsAQueryFileByItsNameOrItsSelectBlockAndAMissingOneIsReadFromItsCopy)
{
    const SqliteFixture database(salesSql);
    QueryFileRecords selecting = tables(toUtf8(database.path()));
    selecting.queryBlock(0, 0);
    selecting.selectBlock({}).text(0x5036, "SELECT name FROM customers");
    const std::vector<std::uint8_t> query = selecting.bytes();
    ASSERT_GT(query.size(), 300U) << "the copy spans several records";
    const std::vector<std::uint8_t> plain = tables(toUtf8(database.path())).queryBlock(0, 0).bytes();
    struct Case
    {
        const wchar_t* name;
        const std::vector<std::uint8_t>* onDisk;
        const std::vector<std::uint8_t>* copy;
        bool isQueryFile;
        bool copied;
    };
    const Case cases[] = {
        {L"a.qry", &query, &query, true, false},  {L"b.qry", nullptr, &query, true, true},
        {L"c.QRY", nullptr, &plain, true, true},  {L"d.dct", nullptr, &query, false, false},
        {L"e.DC5", &query, &query, false, false}, {L"f.Civ", nullptr, &query, false, false},
        {L"g.dat", &query, &plain, true, false},  {L"h.dat", &plain, &query, false, false},
        {L"i.dat", nullptr, &query, true, true},  {L"j", nullptr, &plain, false, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(toUtf8(each.name));
        const std::wstring path = m_folder.file(each.name);
        if (each.onDisk)
            writeFileBytes(path, *each.onDisk);
        const TaggedRecords section = sectionReading(path, *each.copy);
        const TLVRecordBuffer buffer(section.bytes());
        MemoryTLVFile records(buffer);
        std::wstring extracted;
        {
            LegacyDatabaseModel model;
            ASSERT_OK(readLegacyDatabaseSection(records, model));
            EXPECT_EQ(model.path, path);
            EXPECT_EQ(model.isQueryFile, each.isQueryFile);
            extracted = model.extractedPath();
            ASSERT_EQ(!extracted.empty(), each.copied);
            if (each.copied) {
                EXPECT_NE(extracted.find(L".tmp"), std::wstring::npos) << "a name that the query file's reader takes";
                EXPECT_EQ(readFileBytes(extracted), *each.copy);
            }
            EXPECT_FALSE(model.fileSection.empty());
        }
        if (each.copied)
            EXPECT_FALSE(fileExists(extracted)) << "the copy goes with the model";
    }
}

// A query file that is missing is asked for: a query file that the user points to and that is there stands in for
// it; a cancel, or no user, brings in the section's copy; a choice of anything else leaves the path as it was, and no
// copy. A report of the file that the user found reads that file's query.
TEST_F(LegacyQueryConversion, AMissingQueryFileIsAskedForAndTheCopyStandsInOnlyWhenTheUserCancels)
{
    const SqliteFixture database(salesSql);
    QueryFileRecords saved = tables(toUtf8(database.path()));
    saved.queryBlock(0, 0);
    saved.selectBlock({}).text(0x5036, "SELECT name FROM customers WHERE id < 3 ORDER BY name");
    QueryFileRecords moved = tables(toUtf8(database.path()));
    moved.queryBlock(0, 0);
    moved.selectBlock({}).text(0x5036, "SELECT name FROM customers WHERE id >= 3 ORDER BY name");
    const std::wstring missing = m_folder.file(L"gone.qry");
    const std::wstring found = m_folder.file(L"Found.QRY");
    const std::wstring other = m_folder.file(L"found.txt");
    writeFileBytes(found, moved.bytes());
    writeFileBytes(other, moved.bytes());
    const TaggedRecords section = sectionReading(missing, saved.bytes());
    struct Case
    {
        const char* name;
        std::optional<std::wstring> picked; ///< none: the user cancels
        std::wstring path;
        bool copied;
    };
    const Case cases[] = {
        {"located", found, found, false},
        {"cancelled", std::nullopt, missing, true},
        {"another kind of file", other, missing, false},
        {"a query file that is not there either", m_folder.file(L"also.qry"), missing, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ScriptedUser user;
        std::wstring asked;
        user.willAnswer<LocateQueryFilePrompt>([&](LocateQueryFilePrompt& prompt) {
            asked = prompt.path;
            if (!each.picked)
                return Status::userCancelled;
            prompt.path = *each.picked;
            prompt.cancelled = false;
            return Status::ok;
        });
        const TLVRecordBuffer buffer(section.bytes());
        MemoryTLVFile records(buffer);
        LegacyDatabaseModel model;
        ASSERT_OK(readLegacyDatabaseSection(records, model));
        EXPECT_EQ(user.prompts, std::vector<std::string>{"missing query file"});
        EXPECT_EQ(asked, missing);
        EXPECT_TRUE(model.isQueryFile);
        EXPECT_EQ(model.path, each.path);
        ASSERT_EQ(!model.extractedPath().empty(), each.copied);
        if (each.copied)
            EXPECT_EQ(readFileBytes(model.extractedPath()), saved.bytes());
    }

    // Nobody is asked for a file that is there.
    {
        ScriptedUser user;
        const TaggedRecords present = sectionReading(found, saved.bytes());
        const TLVRecordBuffer buffer(present.bytes());
        MemoryTLVFile records(buffer);
        LegacyDatabaseModel model;
        ASSERT_OK(readLegacyDatabaseSection(records, model));
        EXPECT_TRUE(user.prompts.empty());
    }

    ScriptedUser user;
    user.willAnswer<LocateQueryFilePrompt>([&](LocateQueryFilePrompt& prompt) {
        prompt.path = found;
        prompt.cancelled = false;
        return Status::ok;
    });
    TestReport report;
    DBDatabaseDefinition definition{report.definition()};
    const TLVRecordBuffer buffer(section.bytes());
    MemoryTLVFile records(buffer);
    ASSERT_OK(convertLegacyDatabase(definition, records));
    ASSERT_EQ(definition.getTableCount(), 1U);
    IQETable& table = *definition.getTables()[0].get();
    EXPECT_EQ(QEPropertyBagRef(table.connection()).getStringProperty(L"Zentyr SQL Query"), found);
    const TextRows expected = database.rows("SELECT name FROM customers WHERE id >= 3 ORDER BY name");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(firstColumn(*m_engine, table), expected);
}

TEST_F(LegacyQueryConversion, AMissingFileWithoutASoundCopyOrAFileThatDoesNotOpenFailsTheSection)
{
    const std::wstring folder = m_folder.file(L"folder.dat");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::vector<std::wstring> before = temporaryFolderContents();
    TaggedRecords damaged;
    damaged.add(0x2000, Bytes().word(1).dword(1).byte('T'));
    damaged.add(0x201D, Bytes().zeros(164).fixedText(toUtf8(m_folder.file(L"gone.qry")), 260).zeros(260));
    damaged.add(0x2038, Bytes().byte(7).byte(9).byte(0));
    const struct
    {
        TaggedRecords section;
        Status expected;
    } cases[] = {
        {sectionReading(m_folder.file(L"gone.qry")), FileError::endOfFile},
        {sectionReading(m_folder.file(L"gone.dat")), FileError::endOfFile},
        // A copy that does not expand: status 14598, which has no text.
        {damaged, static_cast<Status>(14598)},
        {sectionReading(folder, std::vector<std::uint8_t>{1, 2, 3}), FileError::accessDenied},
    };
    for (const auto& [section, expected] : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(expected)));
        const TLVRecordBuffer buffer(section.bytes());
        MemoryTLVFile records(buffer);
        LegacyDatabaseModel model;
        EXPECT_EQ(readLegacyDatabaseSection(records, model), expected);
        if (expected == static_cast<Status>(14598)) {
            std::wstring text = L"before";
            EXPECT_EQ(getErrorText(getCurrentError(), text), expected);
            EXPECT_EQ(text, L"");
        }
        clearCurrentError();
    }
    EXPECT_EQ(temporaryFolderContents(), before) << "a copy that was begun is removed";
}

// An older report whose query file is gone opens its query from the copy that it holds, as the file would give it,
// and leaves no copy behind; so does one whose file bears another name, being a query file by its select block.
TEST_F(LegacyQueryConversion, AnOlderReportWhoseQueryFileIsMissingRunsTheQueryOfTheCopyThatItHolds)
{
    const SqliteFixture database(salesSql);
    QueryFileRecords file = tables(toUtf8(database.path()));
    file.queryBlock(0, 0);
    file.selectBlock({}).text(0x5036, "SELECT name, id FROM customers WHERE id > 1 ORDER BY name");
    const TextRows expected = database.rows("SELECT name FROM customers WHERE id > 1 ORDER BY name");
    EXPECT_EQ(expected.size(), 4U);
    for (const wchar_t* name : {L"names.qry", L"names.sql"}) {
        SCOPED_TRACE(toUtf8(name));
        const std::wstring queryPath = m_folder.file(name);
        const std::vector<std::wstring> before = temporaryFolderContents();
        TestReport report;
        DBDatabaseDefinition definition{report.definition()};
        const TaggedRecords section = sectionReading(queryPath, file.bytes());
        const TLVRecordBuffer buffer(section.bytes());
        MemoryTLVFile records(buffer);
        ASSERT_OK(convertLegacyDatabase(definition, records));
        EXPECT_EQ(temporaryFolderContents(), before);
        ASSERT_EQ(definition.getTableCount(), 1U);
        IQETable& table = *definition.getTables()[0].get();
        EXPECT_STREQ(table.connection()->driverName(), QEDriver::query);
        EXPECT_EQ(QEPropertyBagRef(table.connection()).getStringProperty(L"Zentyr SQL Query"), queryPath);
        EXPECT_EQ(firstColumn(*m_engine, table), expected);
    }
}

TEST_F(LegacyQueryConversion, AnOlderReportOfAMissingQueryFileOrOfADictionaryGetsNoTables)
{
    for (const wchar_t* name : {L"missing.qry", L"sales.dct"}) {
        SCOPED_TRACE(toUtf8(name));
        TestReport report;
        DBDatabaseDefinition definition{report.definition()};
        const TaggedRecords section = sectionReading(m_folder.file(name));
        const TLVRecordBuffer buffer(section.bytes());
        MemoryTLVFile records(buffer);
        EXPECT_NE(convertLegacyDatabase(definition, records), Status::ok);
        EXPECT_EQ(definition.getTableCount(), 0U);
    }
}

TEST_F(LegacyQueryConversion, AQueryConnectionOfASavedQueryGetsARootConnectionWithTheQuerysLogon)
{
    const SqliteFixture database(salesSql);
    ComPtr<IQEDefinitionObject> definition;
    ASSERT_EQ(m_definitions->create(Kind::queryDefinition, definition.put()), S_OK);
    const ComPtr<IQEDefinitionObject> source = definitionPart(*definition, Slot::connection);
    ASSERT_TRUE(source);
    const auto put = [&](IQEProperties& properties, std::wstring_view name, std::wstring_view value) {
        addEngineProperty(*m_engine, properties, name, Variant(value));
    };
    put(*source->properties(), L"Database DLL", QEDriver::sqlite);
    put(*source->properties(), L"server name", L"other case");
    put(*source->properties(), L"QE_LogonProperties", L"");
    put(*source->properties()->find(L"QE_LogonProperties")->children(), L"Server Name", database.path());

    ComPtr<IQEConnection> made;
    ASSERT_EQ(m_engine->createConnection(made.put()), S_OK);
    ASSERT_EQ(made->setDriverName(L"ZTDB_QUERY.DLL"), S_OK);
    ASSERT_EQ(made->setSavedData(definitionBytes(saved(definition.get()))), S_OK);
    const QEPropertyBagRef query(made);

    TestReport report;
    DBDatabaseDefinition owner{report.definition()};
    QEPropertyBagRef root;
    ASSERT_OK(owner.buildRootConnection(query, root));
    ASSERT_TRUE(root);
    EXPECT_EQ(root.getDatabaseDll(), QEDriver::sqlite);
    EXPECT_EQ(root.getStringProperty(L"Database DLL"), QEDriver::sqlite);
    EXPECT_EQ(root.getStringProperty(QEPropertyName::serverName), database.path());
    EXPECT_EQ(root.getStringProperty(L"server name"), L"other case");
    EXPECT_EQ(root.get()->properties()->find(L"QE_LogonProperties"), nullptr);
    IQEProperty* back = root.get()->properties()->find(L"RootConnection");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->options() & QEPropertyOption::hidden, QEPropertyOption::hidden);
    // It reaches the query's database.
    EXPECT_EQ(root.get()->connect(), S_OK);

    // No root for another driver, nor for a query connection made from a file, even one of an empty path.
    QEPropertyBagRef none;
    ASSERT_OK(owner.buildRootConnection(QEPropertyBagRef(root.get()), none));
    EXPECT_FALSE(none);
    ASSERT_OK(query.setStringProperty(L"Zentyr SQL Query", L""));
    ASSERT_OK(owner.buildRootConnection(query, none));
    EXPECT_FALSE(none);
    ASSERT_EQ(owner.copyLogonProperties(nullptr, none), Status::notSupported);
}

TEST_F(LegacyQueryConversion, AQueryConnectionReadsItsFileAgainWhereItIsFoundAndElseAsksWhereItWent)
{
    const SqliteFixture database(salesSql);
    const auto fileOf = [&](std::string_view sql) {
        QueryFileRecords file = tables(toUtf8(database.path()));
        file.queryBlock(0, 0);
        file.selectBlock({}).text(0x5036, sql);
        return file;
    };
    const std::wstring queryPath = m_folder.file(L"names.qry");
    writeFileBytes(queryPath, fileOf("SELECT name FROM customers").bytes());
    TestReport report;
    DBDatabaseDefinition definition{report.definition()};
    QEPropertyBagRef connection;
    ASSERT_OK(definition.openQueryFile(queryPath, L"", false, connection, true));
    const auto savedSql = [&] {
        Variant bytes;
        EXPECT_EQ(connection.get()->getSavedData(bytes), S_OK);
        const SafeArrayData<std::uint8_t> data(bytes.parray);
        const std::wstring text(reinterpret_cast<const wchar_t*>(data.span().data()), data.span().size() / 2 - 1);
        const std::size_t at = text.find(L"set sqlText text \"");
        return at == std::wstring::npos ? std::wstring() : text.substr(at + 18, text.find(L'"', at + 18) - at - 18);
    };
    const auto usesSaved = [&] {
        Variant value;
        EXPECT_OK(connection.getProperty(L"Use Saved Properties", value));
        return value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
    };
    EXPECT_EQ(savedSql(), L"SELECT name FROM customers");
    EXPECT_FALSE(usesSaved());

    // The file changed: read again, its path stored unchanged.
    writeFileBytes(queryPath, fileOf("SELECT id FROM customers").bytes());
    ASSERT_OK(definition.refreshQueryConnections());
    EXPECT_EQ(savedSql(), L"SELECT id FROM customers");
    EXPECT_EQ(connection.getStringProperty(L"Zentyr SQL Query"), queryPath);
    EXPECT_FALSE(usesSaved());

    // The file is gone: the user is asked where it went, and one who does not answer goes on with the saved query.
    ScriptedUser user;
    DeleteFileW(queryPath.c_str());
    ASSERT_OK(definition.refreshQueryConnections());
    EXPECT_EQ(user.prompts, std::vector<std::string>{"query file"});
    EXPECT_EQ(savedSql(), L"SELECT id FROM customers");
    EXPECT_TRUE(usesSaved());
    EXPECT_EQ(connection.getStringProperty(L"Zentyr SQL Query"), queryPath);

    // A file that the user locates is read, and its path is stored; asked again, the user keeps the saved query.
    const std::wstring movedPath = m_folder.file(L"moved.QRY");
    writeFileBytes(movedPath, fileOf("SELECT name, id FROM customers").bytes());
    std::wstring asked;
    user.willAnswer<QueryFilePrompt>([&](QueryFilePrompt& prompt) {
        asked = prompt.path;
        EXPECT_TRUE(prompt.useCachedQuery);
        prompt.path = movedPath;
        prompt.useCachedQuery = false;
        return Status::ok;
    });
    ASSERT_OK(definition.refreshQueryConnections());
    EXPECT_EQ(asked, queryPath);
    EXPECT_EQ(savedSql(), L"SELECT name, id FROM customers");
    EXPECT_FALSE(usesSaved());
    EXPECT_EQ(connection.getStringProperty(L"Zentyr SQL Query"), movedPath);
    DeleteFileW(movedPath.c_str());
    user.willAnswer<QueryFilePrompt>([&](QueryFilePrompt& prompt) {
        prompt.path.clear();
        return Status::ok;
    });
    ASSERT_OK(definition.refreshQueryConnections());
    EXPECT_EQ(savedSql(), L"SELECT name, id FROM customers");
    EXPECT_TRUE(usesSaved());
    EXPECT_EQ(connection.getStringProperty(L"Zentyr SQL Query"), movedPath);
    EXPECT_EQ(user.prompts.size(), 3U);

    // Back again, but the connection says to use its saved query: nothing is read, and nobody is asked.
    writeFileBytes(movedPath, fileOf("SELECT 1").bytes());
    ASSERT_OK(definition.refreshQueryConnections());
    EXPECT_EQ(savedSql(), L"SELECT name, id FROM customers");
    EXPECT_EQ(user.prompts.size(), 3U);
}

// Opened with the remap flag, a query file's expressions that no column describes keep the type that the engine finds,
// and a query that hands parameters on brings the report's parameter fields in line at once (a stored procedure's
// parameter that no table of the report has goes); without it such an expression gets the value type 25, and the
// report's fields wait for the end of its opening.
TEST_F(LegacyQueryConversion, AQueryFileOpenedToRemapTypesItsExpressionsAndBringsTheReportsParametersInLine)
{
    const SqliteFixture database(salesSql);
    QueryFileRecords file = tables(toUtf8(database.path()));
    file.queryBlock(1, 0).group(10, 2, 1).fieldItem(5, 111, "Id");
    file.selectBlock({.groups = 1, .conditions = 1});
    file.group(20, 2, 2).fieldItem(1, 112, "Name").expressionItem(2, "Twice", "id * 2");
    file.condition(1, 5, 4, {"{?Least}"});
    const double least = 200;
    std::uint8_t leastBytes[sizeof least];
    std::memcpy(leastBytes, &least, sizeof least);
    file.parameter(6, "Least", "At least", leastBytes, true);
    const std::wstring queryPath = m_folder.file(L"least.qry");
    writeFileBytes(queryPath, file.bytes());

    for (const bool remap : {false, true}) {
        SCOPED_TRACE(remap ? "remapped" : "as it stands");
        TestReport report;
        report.definition().setFieldDatabase(nullptr);
        DBDatabaseDefinition& definition = *report->getDatabaseDefinition();
        report.fields().adoptField(std::make_unique<RDPromptingVarFieldDefinition>(
            &report.fields(), DatabaseParameter{.name = L"Gone", .prompt = L"No procedure has me"}));
        QEPropertyBagRef connection;
        ASSERT_OK(definition.openQueryFile(queryPath, L"", remap, connection, true));
        Variant bytes;
        ASSERT_EQ(connection.get()->getSavedData(bytes), S_OK);
        const SafeArrayData<std::uint8_t> data(bytes.parray);
        const std::wstring saved(reinterpret_cast<const wchar_t*>(data.span().data()), data.span().size() / 2 - 1);
        EXPECT_EQ(saved.find(L"set valueType i4 25\n") != std::wstring::npos, !remap) << toUtf8(saved);
        bool keepsGone = false;
        for (const auto* each : report.fields().fields<RDPromptingVarFieldDefinition>())
            keepsGone = keepsGone || each->getCreationName() == L"Gone";
        EXPECT_EQ(keepsGone, !remap);
    }
}

} // namespace
} // namespace zentyr::test
