/*
 * Builds legacy query files record by record in memory, writes them to a temporary folder and
 * checks what LegacyQueryReader makes of them. The records go in the order in which the reader
 * takes them: header, tables, query blocks, select blocks, then column list and parameters. The
 * tests start mostly from one shared set of tables and append their own blocks, so ids such as
 * field 103 or index 211 mean the same throughout. The fixture holds a single reader that the next
 * read replaces, and the model's objects must be looked at before that. Many checks compare
 * pointers, because groups, links and sorts have to refer to the reader's own tables, fields and
 * items.
 */
#include "database/connections/LegacyLogonHolder.h"
#include "database/legacy/LegacyQueryFile.h"
#include "tests/harness/QueryFileRecords.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace zentyr::test {
namespace {

// Groups and links name their table by this id, and the reader's table map uses it as the key.
constexpr std::uint16_t ordersId = 1;
constexpr std::uint16_t customersId = 2;

class LegacyQueryFile : public ::testing::Test
{
protected:
    /// Reads the records as a query file; `read` is what the reader answered.
    LegacyQueryReader& read(const TaggedRecords& records, bool expected = true, std::wstring_view name = L"sales.qry")
    {
        // Ends the earlier reader before the file of the same default name is written again.
        // References taken from an earlier call dangle from here on.
        m_reader.reset();
        const std::wstring path = m_folder.file(name);
        writeFileBytes(path, records.bytes());
        m_reader = std::make_unique<LegacyQueryReader>();
        EXPECT_OK(m_reader->open(path));
        // gtest's ASSERT macros need a function that returns void, so a wrong answer is only
        // recorded here and the caller still gets the reader.
        EXPECT_EQ(m_reader->read(), expected);
        return *m_reader;
    }

    /// The two tables that most files here hold: orders (a logon, fields 101-103, index 201 on 101) and customers (a
    /// logon that is ignored, no alias of its own, fields 111-112, index 211 on 111, one extra record).
    static QueryFileRecords tables(std::uint16_t minor = 1, std::uint16_t blocks = 1)
    {
        QueryFileRecords file;
        // `blocks` counts the blocks behind the first one: the default 1 suits a query block
        // followed by one select block. With this revision, minor 1 sets the reader's versionFlag
        // and minor 0 leaves it clear.
        file.header(1, minor, 0x42, blocks);
        file.text(0x501E, "note").text(0x501F, "").text(0x5029, "").text(0x502A, "");
        file.table(
            {.id = ordersId, .module = "PDSODBC.DLL", .alias = "O", .name = "Orders", .fields = 3, .indexes = 1});
        file.logon("ODBC - Sales", "Sales", "SalesDb", "ann");
        file.field(101, 4, 4, "Id").field(102, 4, 4, "Customer").field(103, 7, 8, "Amount", 11, "Order total");
        file.index(201, {101});
        // Without an alias the table takes its name for one, and its fields copy that: field 112
        // must end up with the aliasCopy "Customers".
        file.table({.id = customersId,
                    .module = "PDSSQL.DLL",
                    .name = "Customers",
                    .fields = 2,
                    .indexes = 1,
                    .extras = 1,
                    .word = 9});
        file.logon("Other", "Elsewhere", "", "bob");
        file.field(111, 4, 4, "Id").field(112, 11, 20, "Name");
        // The id is 0x2006F: field 111 (0x6F) with a 2 in the upper 16 bits. The reader must keep
        // the whole value in fieldIds, not cut it to 111.
        file.index(211, {0x20000 + 111});
        file.extra(77, 5, -3);
        // A table of a kind that the query does not use.
        file.record(0x5005, Bytes().zeros(8).word(1).word(0));
        for (const std::uint16_t tag : {0x500C, 0x5007, 0x5009, 0x500A, 0x500B, 0x5008, 0x5039, 0x5011, 0x500A, 0x500B})
            file.text(tag, "x");
        // Belongs to the unused table, so it has to be consumed with it. The table map must still
        // hold two entries afterwards.
        file.field(121, 4, 4, "Dropped");
        return file;
    }

    // Declared before the reader, so the reader is destroyed first and does not outlive the folder
    // that its file lies in.
    TempFolder m_folder;
    std::unique_ptr<LegacyQueryReader> m_reader;
};

TEST_F(LegacyQueryFile, ReadsTablesQueryBlocksAndSelectBlocksIntoTheModel)
{
    QueryFileRecords file = tables();
    // Announces two groups and one link; the third argument of group() is likewise the number of
    // items that follow it.
    file.queryBlock(2, 1);
    file.group(10, ordersId, 1).fieldItem(1, 101, "Id");
    file.group(11, customersId, 0);
    file.count(0x4026, 1).record(0x7777);
    file.link(5, ordersId, customersId, {102}, {211}, 3);
    file.count(0x4021, 1).record(0x7777).record(0x7778);

    // The counts must match the records below, which follow in this order: groups, links, sorts,
    // conditions, dropped expressions. Another sort, for example, needs `.sorts` raised as well,
    // or the reader would take it for something else.
    file.selectBlock({.groups = 2,
                      .links = 2,
                      .sorts = 3,
                      .conditions = 2,
                      .droppedExpressions = 1,
                      .option = 6,
                      .name = "Big orders"});
    file.group(20, ordersId, 5);
    file.fieldItem(3, 103, "Total", 1);
    file.expressionItem(1, "Twice", "Amount * 2");
    file.count(0x4028, 1).record(0x7777);
    // This item leaves no entry in the group but still takes a position. Counting from 0, Total is
    // 0, Twice 1, this one 2 and Thrice 3, which is why Thrice, whose key 1 is taken, is expected
    // under -3.
    file.record(0x5027, Bytes().zeros(4)).text(0x5029, "").text(0x501E, "").text(0x502A, "");
    file.expressionItem(1, "Thrice", "Amount * 3");
    file.expressionItem(9, "Half", "Amount / 2");
    // No table has the id 99, although field 112 itself exists in customers.
    file.group(21, 99, 2)
        .fieldItem(4, 112, "Name", 5, 1)
        .record(0x5040, Bytes().word(0).word(1).word(2).word(3))
        .text(0x5029, "");
    // The field id 0 stands for no field: only 102 may arrive in sourceFields.
    file.link(1, ordersId, customersId, {102, 0}, {211}, 5);
    // Key 1 is taken by the link at position 0, so this one at position 1 goes under -1. Its
    // source table exists, but since the destination 99 does not, sourceTable is expected to be
    // null too.
    file.link(1, customersId, 99, {111}, {}, 7);
    // The keys are written as 7, 2, 5 to show that the result is ordered by key and not by file
    // order. The item -3 is the key that Thrice got from its position, so sorts are resolved
    // against the final keys.
    for (const auto& [key, item, direction] : {std::tuple{7, 4, 1U}, {2, 3, 0U}, {5, -3, 2U}})
        file.sort(key, item, direction);
    // The keys 9 and 3 play no part in the result: this condition is expected at 0 and the next at
    // 1.
    file.condition(9, 3, 4, {"100", "{?Least}"});
    // Item key 1 exists twice, as the field item of table group 10 and as Twice in result group
    // 20. The table group must win.
    file.condition(3, 1, 0, {});
    file.expressionItem(1, "dropped", "x");
    file.record(0x5033).record(0x5035).record(0x5034);
    file.text(0x5041, "Total\nName");
    file.count(0x401E, 1).record(0x7777).record(0x7778);
    file.count(0x402A, 1).record(0x7777);
    // Further on, behind a record that the reader does not know.
    file.record(0x7779);
    // The first column claims length 9 but must be read as 2, while the second keeps its 40.
    file.columnList(2).column(2, 9, "Total").column(11, 40, "Name");
    const std::uint8_t hundredths[8] = {};
    // Five bytes, so that the terminating zero is part of the default. The reader hands the value
    // back as a wide string that is read up to its terminator.
    file.parameter(11, "Region", "Which region?", std::span(reinterpret_cast<const std::uint8_t*>("West"), 5));
    double amount = 12345;
    std::uint8_t amountBytes[8];
    // Copies the double's bytes unscaled; the check below copies them back the same way. 12345 is
    // exact in a double, so comparing for equality is sound.
    std::memcpy(amountBytes, &amount, 8);
    file.parameter(7, "Least", "At least", amountBytes, true);
    // The array only lends a valid address. The length 0 is what counts: it must give a parameter
    // without a default, not one whose default is zero.
    file.parameter(7, "Any", "", std::span(hundredths, 0));

    const LegacyQueryReader& reader = read(file);
    EXPECT_TRUE(reader.versionFlag);
    EXPECT_EQ(reader.queryName, L"Big orders");
    EXPECT_EQ(reader.selectOption, 6);
    EXPECT_FALSE(reader.dictionaryFlag);
    EXPECT_TRUE(reader.hasMarkerRecords);
    EXPECT_FALSE(reader.hasSqlText);
    EXPECT_EQ(reader.columnNames, L"Total\nName");

    // Tables: the first table's logon made the holder, with its module.
    ASSERT_EQ(reader.tables.size(), 2U);
    const LegacyQueryTable& orders = *reader.tables.at(ordersId);
    const LegacyQueryTable& customers = *reader.tables.at(customersId);
    EXPECT_EQ(orders.alias, L"O");
    EXPECT_EQ(orders.fourthText, L"Orders text");
    EXPECT_EQ(customers.alias, L"Customers");
    EXPECT_EQ(customers.tableWord, 9);
    ASSERT_NE(reader.logon, nullptr);
    EXPECT_EQ(reader.logon->getServerType(), L"ODBC - Sales");
    EXPECT_EQ(reader.logon->getServerName(), L"Sales");
    // The module comes from the record of the orders table, as the logon call names none. The
    // logon of customers must not have replaced any of these values.
    EXPECT_EQ(reader.logon->moduleName, L"PDSODBC.DLL");
    const LegacyQueryField& amountField = *orders.fields.at(103);
    EXPECT_EQ(amountField.valueType, 7U);
    EXPECT_EQ(amountField.length, 8);
    EXPECT_EQ(amountField.nativeType, 11);
    EXPECT_EQ(amountField.description, L"Order total");
    EXPECT_EQ(amountField.aliasCopy, L"O");
    // Copied into a vector because comparing a built-in array would compare addresses instead of
    // the words.
    EXPECT_EQ(std::vector<std::uint16_t>(std::begin(amountField.words), std::end(amountField.words)),
              (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(customers.fields.at(112)->aliasCopy, L"Customers");
    const LegacyQueryIndex& key = *customers.indexes.at(211);
    EXPECT_EQ(key.fieldIds, (std::vector<std::uint32_t>{0x20000 + 111}));
    EXPECT_EQ(key.words[4], 15);
    EXPECT_EQ(key.words[6], 17);
    ASSERT_EQ(customers.extras.size(), 1U);
    EXPECT_EQ(customers.extras[0].key, 77U);
    EXPECT_EQ(customers.extras[0].number, -3);

    // The query block's groups; its link is not kept.
    const LegacyQuery& query = *reader.query;
    ASSERT_EQ(query.tableGroups.size(), 2U);
    // Compares addresses: the group must point at the entry of the reader's table map, not at a
    // copy.
    EXPECT_EQ(query.tableGroups.at(11)->table, &customers);

    // The select block: expression items with key 1 after the first under minus their position.
    const LegacyTableGroup& results = *query.resultGroups.at(20);
    std::vector<std::int32_t> keys;
    for (const auto& [itemKey, item] : results.items)
        keys.push_back(itemKey);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{-3, 1, 3, 9}));
    EXPECT_EQ(results.items.at(1)->getText(), L"Amount * 2");
    EXPECT_EQ(results.items.at(-3)->getText(), L"Amount * 3");
    EXPECT_TRUE(results.items.at(-3)->isExpression());
    EXPECT_EQ(results.items.at(3)->field, &amountField);
    EXPECT_EQ(results.items.at(3)->summaryOperation, 1);
    EXPECT_EQ(results.items.at(3)->group, &results);
    // A group whose table the file lacks keeps its items without a table.
    const LegacyTableGroup& names = *query.resultGroups.at(21);
    EXPECT_EQ(names.table, nullptr);
    EXPECT_EQ(names.items.at(4)->summaryParameter, 1);

    // Links: the second with key 1 under minus its position; one to a table that the file lacks keeps no fields.
    ASSERT_EQ(query.links.size(), 2U);
    const LegacyLink& link = *query.links.at(1);
    EXPECT_EQ(link.joinType, 5);
    EXPECT_EQ(link.sourceFields, (std::vector<const LegacyQueryField*>{orders.fields.at(102)}));
    // The destination side is matched through an index, unlike the source side, which lists
    // fields.
    EXPECT_EQ(link.destinationIndexes, (std::vector<const LegacyQueryIndex*>{&key}));
    EXPECT_EQ(link.text, L"link");
    const LegacyLink& unknown = *query.links.at(-1);
    EXPECT_EQ(unknown.sourceTable, nullptr);
    EXPECT_TRUE(unknown.sourceFields.empty());

    // Sorts in key order, each with its item found in the table groups first, the result groups then.
    std::vector<std::int32_t> sortKeys;
    for (const auto& [sortKey, sort] : query.sorts)
        sortKeys.push_back(sortKey);
    EXPECT_EQ(sortKeys, (std::vector<std::int32_t>{2, 5, 7}));
    EXPECT_EQ(query.sorts.at(2)->item, results.items.at(3));
    EXPECT_EQ(query.sorts.at(7)->item, names.items.at(4));
    EXPECT_EQ(query.sorts.at(5)->direction, 2U);
    // Conditions by position, in file order; item key 1 is the table group's field item.
    ASSERT_EQ(query.conditions.size(), 2U);
    EXPECT_EQ(query.conditions.at(0)->conditionOperator, 4);
    EXPECT_EQ(query.conditions.at(0)->values, (std::vector<std::wstring>{L"100", L"{?Least}"}));
    EXPECT_EQ(query.conditions.at(1)->item, query.tableGroups.at(10)->items.at(1));

    // Column descriptors found further on, lengths capped by their type.
    EXPECT_EQ(reader.columnListWord, 7);
    ASSERT_EQ(reader.columns.size(), 2U);
    EXPECT_EQ(reader.columns[0].name, L"Total");
    EXPECT_EQ(reader.columns[0].length, 2);
    EXPECT_EQ(reader.columns[1].length, 40);

    // Parameters, found after the descriptors' search went back: a text, a currency's bytes, one without a default.
    ASSERT_EQ(reader.parameters.size(), 3U);
    const CommandParameter& region = reader.parameters[0].parameter;
    EXPECT_EQ(region.name, L"Region");
    EXPECT_EQ(region.prompt, L"Which region?");
    EXPECT_EQ(region.valueType, ValueType::string);
    EXPECT_EQ(std::wstring_view(static_cast<const wchar_t*>(region.defaultValue.get())), L"West");
    EXPECT_EQ(region.defaultText, L"West");
    const LegacyQueryParameter& least = reader.parameters[1];
    EXPECT_TRUE(least.hasCurrent);
    ASSERT_EQ(least.parameter.defaultValue.size(), 8U);
    double stored = 0;
    std::memcpy(&stored, least.parameter.defaultValue.get(), 8);
    EXPECT_EQ(stored, 12345);
    EXPECT_FALSE(reader.parameters[2].hasDefault);
    EXPECT_TRUE(reader.parameters[2].parameter.defaultValue.isNull());
}

TEST_F(LegacyQueryFile, AcceptsTheVersionsThatItKnows)
{
    // The highest accepted version here is 1.1 with revision 0x42; one revision more is refused.
    // Below that the revision does not matter, as 1.0 with 0xFF shows. The flag does not grow with
    // the version: it is set for 0.9 and 1.1 but clear for 1.0, so in these rows it follows a
    // minor that is not 0.
    const struct
    {
        std::uint16_t major;
        std::uint16_t minor;
        std::uint8_t revision;
        bool accepted;
        bool versionFlag;
    } cases[] = {{1, 1, 0x42, true, true}, {1, 1, 0x43, false, false}, {1, 2, 0, false, false},
                 {2, 0, 0, false, false},  {0, 9, 0x99, true, true},   {1, 0, 0xFF, true, false}};
    for (const auto& each : cases) {
        QueryFileRecords file;
        file.header(each.major, each.minor, each.revision, 0);
        // An empty query block without any tables is enough for a file to be accepted.
        file.queryBlock(0, 0);
        const LegacyQueryReader& reader = read(file, each.accepted);
        // A refused file has no flag worth comparing, so versionFlag in those rows is unused.
        if (each.accepted)
            EXPECT_EQ(reader.versionFlag, each.versionFlag) << each.major << '.' << each.minor;
    }
}

TEST_F(LegacyQueryFile, RefusesWhatItCannotRead)
{
    // Takes the file by value, so the caller's records stay as they were and can serve again. The
    // only item it adds has key 1.
    const auto withQuery = [](QueryFileRecords file) {
        file.queryBlock(1, 0).group(1, ordersId, 1).fieldItem(1, 101, "Id");
        return file;
    };
    const auto selecting = [&](std::initializer_list<std::int32_t> sortItems) {
        QueryFileRecords file = withQuery(tables());
        // The cast is needed because narrowing size_t inside braces does not compile.
        file.selectBlock({.sorts = static_cast<std::uint16_t>(sortItems.size())});
        for (const std::int32_t item : sortItems)
            file.sort(1, item, 0);
        return file;
    };
    QueryFileRecords rejected;
    // The word stands ahead of the header. The same layout with the word 0 is read successfully
    // below, so the value alone causes the refusal.
    rejected.record(0x5042, Bytes().word(1)).append(withQuery(tables()));
    QueryFileRecords unsupported = selecting({1});
    unsupported.record(0x402C);
    QueryFileRecords dictionaryCount = withQuery(tables());
    // The same count and record are accepted in the first test, where the select block is not of
    // the dictionary kind.
    dictionaryCount.selectBlock({.kind = "dictionary"}).count(0x402A, 1).record(0x7777);
    QueryFileRecords noQueryBlock = tables();
    QueryFileRecords unknownLinkField = withQuery(tables());
    // Both tables exist but neither has a field 555. That refuses the file, whereas a link to a
    // missing table is merely kept without fields.
    unknownLinkField.selectBlock({.links = 1}).link(1, ordersId, customersId, {555}, {211}, 3);
    QueryFileRecords tooManyLinkFields = withQuery(tables());
    tooManyLinkFields.selectBlock({.links = 1});
    // States 11 fields while the ids are zero. Zero ids are skipped elsewhere, so it has to be the
    // count that makes the reader refuse.
    tooManyLinkFields.record(0x502B,
                             Bytes().dword(1).dword(ordersId).dword(customersId).zeros(80).word(11).word(0).zeros(6));
    QueryFileRecords longParameter = selecting({1});
    longParameter.record(0x1042, Bytes().zeros(1031));
    QueryFileRecords tableWithoutField = tables();
    tableWithoutField.record(0x5006, Bytes().dword(3).zeros(4).word(1).word(0).word(0)).text(0x5009, "T");
    // Puts the query block directly behind the table's text, where the reader still expects the
    // announced field record.
    const QueryFileRecords missingField = withQuery(tableWithoutField);
    // Item 1 is found and 12 is not, so one unresolved sort is enough to refuse the whole file.
    QueryFileRecords unknownItem = selecting({1, 12});
    QueryFileRecords damagedColumns = selecting({1});
    // Announces two columns but has one. No other record stands before the list, unlike in the
    // first test, where it is searched for further on.
    damagedColumns.columnList(2).column(4, 4, "A").record(0x7777);

    const std::pair<const char*, const TaggedRecords*> cases[] = {
        {"a rejection word", &rejected},
        {"a construct that it does not support", &unsupported},
        {"skipped records of a dictionary", &dictionaryCount},
        {"no query block", &noQueryBlock},
        {"a sort of an item that is nowhere", &unknownItem},
        {"a link's field that is nowhere", &unknownLinkField},
        {"a link of more than ten fields", &tooManyLinkFields},
        {"a parameter record that is too long", &longParameter},
        {"a table without its field records", &missingField},
        {"a column list that is next and damaged", &damagedColumns},
    };
    for (const auto& [what, records] : cases) {
        // The check fails inside read(), at the same place for each case, so the trace is what
        // tells the cases apart.
        SCOPED_TRACE(what);
        read(*records, false);
    }
    // Looks at the reader of the last case, the damaged column list: the column read before the
    // damage must not remain. That case therefore has to stay last in the table.
    EXPECT_TRUE(m_reader->columns.empty());

    // The rejection word 0 reads as a file without it.
    QueryFileRecords accepted;
    accepted.record(0x5042, Bytes().word(0)).append(selecting({1}));
    read(accepted);

    LegacyQueryReader reader;
    // No such file is written, so the answer depends on the extension and not on contents. These
    // calls bypass the fixture's read(), which expects open() to succeed.
    EXPECT_EQ(reader.open(m_folder.file(L"sales.dct")), Status::notImplemented);
    // Reading after a failed open must answer false.
    EXPECT_FALSE(reader.read());
    EXPECT_NE(LegacyQueryReader().open(m_folder.file(L"missing.QRY")), Status::ok);
}

TEST_F(LegacyQueryFile, ReadsAnSqlTextTheLogonOfItsSelectBlockAndItsSecondQuery)
{
    // Four blocks after the first, of which three are there.
    QueryFileRecords file = tables(0, 4);
    // The first query stays empty, so the sort below can find its item only in the second query.
    file.queryBlock(0, 0);
    file.queryBlock(1, 0).group(30, customersId, 1).fieldItem(8, 112, "Gone");
    // A later query block replaces the second query; a sort names an item that only it holds.
    file.queryBlock(1, 0).group(30, ordersId, 1).fieldItem(8, 103, "Amount");
    // The kind has a further word and is in capitals, and must still set dictionaryFlag.
    file.selectBlock({.sorts = 1, .kind = "DICTIONARY VIEW"}).sort(1, 8, 1);
    file.text(0x5036, "SELECT * FROM Orders WHERE Region = {?Region}");
    file.logon("Oracle Server", "orcl", "", "scott");
    file.text(0x503A, "").text(0x503C, "").record(0x503D).record(0x503E).record(0x7777);
    file.text(0x5041, "A");

    const LegacyQueryReader& reader = read(file);
    EXPECT_FALSE(reader.versionFlag);
    EXPECT_TRUE(reader.dictionaryFlag);
    EXPECT_FALSE(reader.hasMarkerRecords);
    EXPECT_TRUE(reader.hasSqlText);
    EXPECT_EQ(reader.sqlText, L"SELECT * FROM Orders WHERE Region = {?Region}");
    ASSERT_NE(reader.secondQuery, nullptr);
    EXPECT_EQ(reader.query->sorts.at(1)->item, reader.secondQuery->tableGroups.at(30)->items.at(8));
    // Both versions of the second query use group 30 and item 8, so only the name shows which one
    // was kept: "Amount" and not "Gone".
    EXPECT_EQ(reader.query->sorts.at(1)->item->name, L"Amount");
    // The select block's logon took the place of the first table's, without a module.
    ASSERT_NE(reader.logon, nullptr);
    EXPECT_EQ(reader.logon->getServerType(), L"Oracle Server");
    EXPECT_EQ(reader.logon->moduleName, L"");
    // The records after the dictionary's skipped pair are read on.
    EXPECT_EQ(reader.columnNames, L"A");
    // The file ends without a column list or parameters, which is no error: the lists just stay
    // empty.
    EXPECT_TRUE(reader.columns.empty());
    EXPECT_TRUE(reader.parameters.empty());
}

TEST_F(LegacyQueryFile, ASelectBlockWithoutColumnNamesKeepsThoseOfAnEarlierOne)
{
    // Two select blocks after the query block: the first ends in its 5041 names, the second in a 5041 of its own
    // or in none. Each select block: 502D header (22 bytes, all counts 0), texts 5021, 5022, 503B; from minor 1 on a
    // 4021 count may follow, here absent.
    const auto twoSelects = [](bool secondNames) {
        QueryFileRecords file = tables(1, 2);
        file.queryBlock(1, 0).group(1, ordersId, 1).fieldItem(1, 101, "Id");
        file.selectBlock({.name = "First"}).text(0x5041, "Id\nAmount");
        file.selectBlock({.name = "Second"});
        if (secondNames)
            file.text(0x5041, "Name");
        return file;
    };
    EXPECT_EQ(read(twoSelects(false)).columnNames, L"Id\nAmount");
    // Checks the reader of the call above, so it must come before the next read. The name is from
    // the second block although the column names are from the first.
    EXPECT_EQ(m_reader->queryName, L"Second");
    // The later names replace the earlier ones and are not appended to them.
    EXPECT_EQ(read(twoSelects(true)).columnNames, L"Name");
}

} // namespace
} // namespace zentyr::test
