/*
 * Runs the database layer of a report against small SQLite files, from the request for fields to
 * the rows in a record block, and through saving and reopening. A request is built into a query,
 * the query is executed into a rowset reader, the fields are bound to offsets in a block, and the
 * reader then fills that block row by row. Most tests share a fixture with two linked tables,
 * orders and customers, and compare plain numbers; the tests of the reader alone use a table of
 * notes. Numbers travel through the layer multiplied by numberScale, so they are divided by it
 * before they are compared. The rest covers aliases, links, logon data and what a reopened report
 * must still know.
 */
#include "database/Aliases.h"
#include "database/DatabaseMessages.h"
#include "database/query/FieldValueQuery.h"
#include "database/query/LinkOrder.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "records/selection/DSSelectionFilter.h"
#include "support/files/Storage.h"
#include "support/strings/Strings.h"
#include "tests/database/LogOffWhenDone.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

using Numbers = std::vector<double>;

// Orders linked to customers, with helpers that turn a request into the list of numbers it reads.
// Order 13 belongs to a customer 9 who does not exist, so it shows in each result whether the
// customers were joined.
class Database : public testing::Test
{
protected:
    void SetUp() override
    {
        // Done here and not in a constructor, because a fatal assertion returns from its function
        // and a constructor does not allow that.
        ASSERT_OK(database.createLink(*orders->findField(L"customer"), *customers->findField(L"id")));
    }

    /// The first result field, which is numeric.
    Numbers run(const QueryRequest& request)
    {
        DBQueryInfo query(database);
        DSRowsetReader reader(database);
        Numbers numbers;
        EXPECT_OK(buildDatabaseQuery(request, query));
        // Both exits give an empty list. A test that expects a failure therefore looks at
        // `executed`, which keeps the status of the last query that was really executed.
        if (query.hasNothingToRead() || failed(executed = query.execute(reader)))
            return numbers;
        // The block has 16 bytes: the presence bits are at its start and the number takes the
        // second half, from offset 8.
        RecordFieldEntry entries[] = {{.field = request.resultFields.front(), .offset = 8}};
        std::byte record[16] = {};
        // The field is bound once, before the first row; after that each turn reads the current
        // row and then moves on.
        for (reader.bindFields(entries); !reader.isAtEnd(); ignoreStatus(reader.moveNext())) {
            EXPECT_OK(reader.readRowIntoRecord(entries, record, nullptr));
            // Stored numbers are a hundred times the value, so an amount of 19.99 is held as 1999
            // and comes back as 19.99 here.
            numbers.push_back(valueToNumber(entries[0].type, record + 8) / numberScale);
        }
        return numbers;
    }

    // Gives the ids of the orders that meet the condition, highest first, which is why the
    // expected lists run downwards.
    Numbers select(const FieldCondition& condition)
    {
        // The request only points to the filter, so it has to live until the run is over.
        DSSelectionFilter filter;
        filter.addCondition(condition);
        const auto* id = &report.column(L"orders.id");
        return run({.resultFields = {id}, .sortItems = {{id, QESortDirection::descending}}, .selection = &filter});
    }

    // The rows hold the edge cases of the tests: a name with a backslash and trailing blanks, one
    // of 600 zeros in a column declared with 499, and a null; a shipping time one second before
    // midnight, one exactly at midnight, and none. SQLite does not enforce the declared length, so
    // the long name really is stored whole.
    SqliteFixture data{R"(
        CREATE TABLE customers(id INTEGER, name VARCHAR(499));
        CREATE TABLE orders(id INTEGER, customer INTEGER, amount NUMERIC(10,2), shipped TIMESTAMP);
        INSERT INTO customers VALUES (1, 'a\b  '), (2, hex(zeroblob(300))), (3, NULL);
        INSERT INTO orders VALUES (10, 1, 19.99, '2024-02-01 10:00:00'), (11, 1, 0.5, '2024-02-02 00:00:00'),
            (12, 2, 250, NULL), (13, 9, 7, '2024-02-01 23:59:59'))"};
    // Declared after the data and before the report, so on destruction it comes between them: the
    // report is gone by then and the database is still there.
    const LogOffWhenDone logOff;
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    // The order of these two members is the order in which the tables enter the report, orders
    // first.
    QEObjectRef orders = addSqliteTable(report.definition(), data, L"orders");
    QEObjectRef customers = addSqliteTable(report.definition(), data, L"customers");
    Status executed = Status::ok;
};

TEST_F(Database, SelectsAndSortsOnTheServer)
{
    using enum ConditionOperator;
    // Timestamps are then compared as days, which the condition on the shipping date below relies
    // on.
    report->options().convertDateTimeType = DateTimeConversion::toDate;
    auto& amount = report.column(L"orders.amount");
    auto& name = report.column(L"customers.name");
    auto& shipped = report.column(L"orders.shipped");
    // Scaled by a hundred like all numbers here: 7 and 250.
    const double low = 700, high = 25000;
    const DayNumber day = dateToDayNumber(2024, 2, 1);
    // The pattern is an a, a backslash and the wildcard star. The backslash must match itself and
    // not escape the star, so that the name a\b is found.
    const FieldBound pattern = makeFieldValue(name, L"a\\*");

    // The upper bound is exclusive, so order 12 with exactly 250 is left out, while order 13 with
    // exactly 7 is in. Order 11 with 0.5 lies below the range.
    EXPECT_EQ(select({&amount, between, {makeFieldValue(amount, &low), makeFieldValue(amount, &high, false)}}),
              Numbers({13, 10}));
    EXPECT_EQ(select({&amount, oneOf, {makeFieldValue(amount, &low), makeFieldValue(amount, &high)}}),
              Numbers({13, 12}));
    // The condition is on the customer's name, so it reaches the orders through the link: customer
    // 1 has orders 10 and 11.
    EXPECT_EQ(select({&name, like, {pattern, pattern}}), Numbers({11, 10}));
    // 10:00:00 and 23:59:59 on the first of February both count as that day. Order 11, shipped at
    // midnight of the second, does not.
    EXPECT_EQ(select({&shipped, equal, {makeFieldValue(shipped, &day)}}), Numbers({13, 10}));
    EXPECT_EQ(select({&shipped, isNull}), Numbers({12}));
}

TEST_F(Database, SummariesCoverTheRowsThatTheDetailsWould)
{
    // Keeps the customer's name in use, though the request below does not ask for it. The
    // customers are therefore joined as they would be for the details, and order 13 drops out.
    // Without the join there would be a third group, customer 9 with 7.
    const FieldUse joinsCustomers(&report.column(L"customers.name"));
    const auto* sum = &report.addSum(report.column(L"orders.amount"));
    const auto* customer = &report.column(L"orders.customer");
    EXPECT_TRUE(database.getCapability(Capability::pushDownGrouping));
    // Customer 1 has 19.99 + 0.5 = 20.49 and customer 2 has 250. The groups come in the order of
    // the customer's number.
    EXPECT_EQ(run({.resultFields = {sum, customer},
                   .sortItems = {{customer}},
                   .groupFields = {customer},
                   .coversDetails = false}),
              Numbers({20.49, 250}));
}

TEST_F(Database, EvaluatesSqlExpressionsWhileItWaits)
{
    // The query now runs asynchronously, and the result must be the same as that of a direct one.
    report->options().performQueriesAsynchronously = true;
    auto& twice = report.fields().addSQLExpressionField(L"Twice");
    // The text is SQL for the server, not a formula of the report, so the names stand in double
    // quotes. The ids 10 to 13 give 20, 22, 24 and 26.
    ASSERT_OK(twice.setExpressionText(L"\"orders\".\"id\" * 2"));
    const FieldUse use(&twice);
    ASSERT_OK(twice.verify());
    EXPECT_EQ(run({.resultFields = {&twice}, .sortItems = {{&twice}}}), data.numbers("SELECT id * 2 FROM orders"));
}

TEST_F(Database, ReadsNoMoreRowsThanTheRunAllows)
{
    const auto* id = &report.column(L"orders.id");
    // The limit belongs to the database definition and not to one query, so it holds for later
    // runs until it is set again. With a limit of two the first two ids in sort order are read.
    database.getPollCallback().setLimits({.fromDatabase = 2});
    EXPECT_EQ(run({.resultFields = {id}, .sortItems = {{id}}}), Numbers({10, 11}));
    // Default limits lift the restriction, and all four orders come back.
    database.getPollCallback().setLimits({});
    EXPECT_EQ(run({.resultFields = {id}, .sortItems = {{id}}}).size(), 4u);
}

TEST_F(Database, ReportsADroppedColumn)
{
    // The column vanishes after the report has learnt the table's columns. Building the query
    // still succeeds; the loss shows only when it is executed.
    data.execute("ALTER TABLE orders DROP COLUMN amount");
    run({.resultFields = {&report.column(L"orders.amount")}});
    EXPECT_EQ(executed, DatabaseError::fieldsMissing);
}

// Reads the three names in the order of the customers' ids into one block and checks its first ten
// bytes after each row.
TEST_F(Database, TrimsTextsSetsLongOnesAsideAndMarksNulls)
{
    const auto* name = &report.column(L"customers.name");
    DBQueryInfo query(database);
    DSRowsetReader reader(database);
    ASSERT_OK(buildDatabaseQuery({.resultFields = {name}, .sortItems = {{&report.column(L"customers.id")}}}, query));
    ASSERT_OK(query.execute(reader));
    // Presence bit 9 is the second bit of the second byte, so a value that is there sets that byte
    // to 02. The text follows at offset 2, two bytes for each character.
    RecordFieldEntry entries[] = {{.field = name, .presenceBit = 9, .offset = 2}};
    reader.bindFields(entries);

    std::vector<LongTextValue> longTexts;
    std::vector<std::byte> record(2 + longestTextInRecord);
    // The first row holds a\b without its trailing blanks, then the zero that ends the text. In
    // the second the text in the block is empty, since the long name went into longTexts. The
    // third is null: its presence bit is clear and nothing of the rows before it is left in these
    // bytes.
    for (const char* start : {"000261005C0062000000", "00020000FFFFFFFF0000", "00000000000000000000"}) {
        ASSERT_OK(reader.readRowIntoRecord(entries, record.data(), &longTexts));
        EXPECT_EQ(std::vector(record.begin(), record.begin() + 10), fromHex(start));
        ASSERT_OK(reader.moveNext());
    }
    ASSERT_EQ(longTexts.size(), 1u);
    // 300 zero bytes written as hexadecimal are 600 characters; the declared length of the column
    // cuts them to 499.
    EXPECT_EQ(longTexts[0].text, std::wstring(499, L'0'));
}

/// A report over the table "notes" of `data`, and a reader of the rows of it that a request asks for.
struct NotesReader
{
    // The table is added when the query and the reader exist already, which works because both
    // refer to the report's definition and the query is built only in execute.
    explicit NotesReader(const SqliteFixture& data) { addSqliteTable(report.definition(), data, L"notes"); }
    const RDDatabaseFieldDefinition* column(std::wstring_view name) { return &report.column(name); }
    // A request that cannot be built is handed back at once, and the reader is then left
    // untouched.
    Status execute(const QueryRequest& request)
    {
        RETURN_IF_ERROR(buildDatabaseQuery(request, query));
        return query.execute(reader);
    }

    // Must stay before the query and the reader, which are constructed from its database
    // definition and have to be destroyed before it.
    TestReport report;
    DBQueryInfo query{*report->getDatabaseDefinition()};
    DSRowsetReader reader{*report->getDatabaseDefinition()};
};

TEST(RowsetReader, CutsEveryKindOfTrailingBlankAndNothingBeforeIt)
{
    // Each row tries one ending: a tab, line and page breaks, the wide ideographic space 12288, a
    // no-break space, the control character 31. Others must stay whole: a tilde, an accented
    // letter, a blank at the front.
    SqliteFixture data{R"(
        CREATE TABLE notes(id INTEGER, text VARCHAR(40));
        INSERT INTO notes VALUES (1, 'plain'), (2, 'tab' || char(9)), (3, 'lines' || char(13, 10, 11, 12)),
            (4, 'wide' || char(12288, 32)), (5, 'tilde~'), (6, ' lead'), (7, '   '), (8, 'no-break ' || char(160)),
            (9, 'accent' || char(233)), (10, 'after' || char(31)))"};
    NotesReader notes(data);
    const auto* text = notes.column(L"notes.text");
    ASSERT_OK(notes.execute({.resultFields = {text}, .sortItems = {{notes.column(L"notes.id")}}}));
    DSRowsetReader& reader = notes.reader;
    RecordFieldEntry entries[] = {{.field = text, .presenceBit = 0, .offset = 2}};
    reader.bindFields(entries);

    // A blank is what the system's character classes call a space, in the ASCII range or beyond it.
    const std::wstring noBreak = isSpace(L'\u00A0') ? L"no-break" : L"no-break \u00A0";
    const std::wstring control = isSpace(L'\u001F') ? L"after" : L"after\u001F";
    for (const std::wstring& expected : {std::wstring(L"plain"), std::wstring(L"tab"), std::wstring(L"lines"),
                                         std::wstring(L"wide"), std::wstring(L"tilde~"), std::wstring(L" lead"),
                                         std::wstring(), noBreak, std::wstring(L"accent\u00E9"), control}) {
        // A new zeroed block for each row, so nothing of a longer text before it can disturb the
        // comparison.
        std::vector<std::byte> record(2 + longestTextInRecord);
        ASSERT_OK(reader.readRowIntoRecord(entries, record.data(), nullptr));
        // Bit 0 is set for the row of three blanks as well: a text that is cut down to nothing is
        // empty, not null.
        EXPECT_EQ(record[0], std::byte{1});
        EXPECT_EQ(valueAsText(record.data() + 2), expected);
        ASSERT_OK(reader.moveNext());
    }
    EXPECT_TRUE(reader.isAtEnd());
}

// Each row is read into the block of the row before, which zeroes only what the new values leave of the old ones:
// texts that shrink by one character to thirty, and nulls after texts and numbers, leave the block as a zeroed one
// that the same row was read into.
TEST(RowsetReader, ARowReadOverTheRowBeforeLeavesTheBytesOfAZeroedBlock)
{
    // The texts are 26, 25, 23, 20, 16, 12 and 7 characters long, then null, 30, 1, empty and 3,
    // so a row leaves many different lengths of the old text to clear, and a long text also
    // follows a null.
    SqliteFixture data{R"(
        CREATE TABLE notes(id INTEGER, amount NUMERIC(10,2), text VARCHAR(40));
        INSERT INTO notes VALUES (1, 1.5, 'abcdefghijklmnopqrstuvwxyz'), (2, NULL, 'abcdefghijklmnopqrstuvwxy'),
            (3, 2, 'abcdefghijklmnopqrstuvw'), (4, 3, 'abcdefghijklmnopqrst'), (5, NULL, 'abcdefghijklmnop'),
            (6, 4, 'abcdefghijkl'), (7, 5, 'abcdefg'), (8, 6, NULL), (9, 7, 'abcdefghijklmnopqrstuvwxyz0123'),
            (10, NULL, 'a'), (11, 8, ''), (12, 9, 'abc'))"};
    NotesReader notes(data);
    const auto* id = notes.column(L"notes.id");
    const auto* amount = notes.column(L"notes.amount");
    const auto* text = notes.column(L"notes.text");
    ASSERT_OK(notes.execute({.resultFields = {id, amount, text}, .sortItems = {{id}}}));
    DSRowsetReader& reader = notes.reader;
    // The three presence bits share the first byte. The two numbers take eight bytes each, at 2
    // and 10, and the text has the rest of the block from 18.
    RecordFieldEntry entries[] = {{.field = id, .presenceBit = 0, .offset = 2},
                                  {.field = amount, .presenceBit = 1, .offset = 10},
                                  {.field = text, .presenceBit = 2, .offset = 18}};
    reader.bindFields(entries);

    std::vector<std::byte> kept(18 + longestTextInRecord);
    // One number for each field, carried from row to row together with the block. They start at 0
    // because the block starts zeroed.
    std::vector<std::uint32_t> written(std::size(entries), 0);
    for (int row = 1; row <= 12; ++row) {
        ASSERT_FALSE(reader.isAtEnd());
        ASSERT_OK(reader.readRowIntoRecord(entries, kept.data(), nullptr, written));
        std::vector<std::byte> fresh(kept.size());
        // Reading does not move the reader, so the same row can be read a second time, now into a
        // zeroed block and without the numbers carried along.
        ASSERT_OK(reader.readRowIntoRecord(entries, fresh.data(), nullptr));
        EXPECT_EQ(kept, fresh) << "row " << row;
        ASSERT_OK(reader.moveNext());
    }
    EXPECT_TRUE(reader.isAtEnd());
}

TEST_F(Database, AReopenedReportHasItsTablesLinksAndFieldsAndReads)
{
    report.placeField(report.detail(), report.column(L"customers.name"));
    // An edited WHERE clause: it alone would let orders 12 and 13 through, and the join with the
    // customers then removes 13. The result of 12 alone shows that both the clause and the link
    // came back from the file.
    database.queryOptions().clauses[QueryOptions::where] = {true, L"", L"\"orders\".\"id\" > 11"};
    const std::wstring path = data.path() + L".rpt";
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy)); // The first save must have ended its session.

    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    RDDatabaseFieldDefinition* id = nullptr;
    RDDatabaseFieldDefinition* name = reopened->getFieldManager()->findDatabaseFieldByName(L"customers.name");
    ASSERT_TRUE(name);
    ASSERT_OK(reopened->getFieldManager()->findDatabaseField(L"orders.id", id));

    // Values are fetched by the order in which the fields were added, so 0 is the id. The name is
    // added so that the customers take part in the query.
    FieldValueQuery query(*reopened->getDatabaseDefinition());
    ASSERT_OK(query.addField(*id));
    ASSERT_OK(query.addField(*name));
    ASSERT_OK(query.open());
    Numbers ids;
    // The loop ends on a failure as well as at the last row, since hasRow is looked at only after
    // a successful step.
    for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
        ids.push_back(valueToNumber(id->getValueType(), query.getValue(0)) / numberScale);
    EXPECT_EQ(ids, Numbers({12}));
}

TEST_F(Database, AReopenedReportKeepsItsJoinsHiddenTableExpressionsAndOptions)
{
    // The link made in SetUp would otherwise stand beside the new one between the same two
    // columns.
    database.deleteAllLinks();
    ASSERT_OK(database.createLink(*orders->findField(L"customer"), *customers->findField(L"id"),
                                  {QEJoin::leftOuter, QELinkComparison::greaterOrEqual}));
    // A semicolon, a blank and quotes in the alias show that saving neither splits nor changes
    // such a name.
    ASSERT_OK(database.renameTableAlias(L"orders", L"Sales; 'x'"));
    // The second table from customers gets the alias customers_1. It is then taken out of the
    // report's tables, and the reference held here keeps it available to be set as the hidden one.
    const QEObjectRef hidden = addSqliteTable(report.definition(), data, L"customers");
    ASSERT_OK(database.removeTable(L"customers_1"));
    database.setHiddenTable(hidden);
    auto& twice = report.fields().addSQLExpressionField(L"Twice");
    ASSERT_OK(twice.setExpressionText(L"\"Sales; 'x'\".\"id\" * 2"));
    ASSERT_OK(twice.verify());
    report.placeField(report.detail(), twice);
    // Used for the report before saving and for the reopened one, so that both are read in the
    // same way.
    const auto readAll = [&](DBDatabaseDefinition& definition, const RDFieldDefinition& field) {
        FieldValueQuery query(definition);
        Numbers values;
        EXPECT_OK(query.addField(field));
        EXPECT_OK(query.open());
        for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
            values.push_back(valueToNumber(field.getValueType(), query.getValue(0)) / numberScale);
        // Sorted, so the order in which the server returns the rows plays no part in the
        // comparison.
        std::ranges::sort(values);
        return values;
    };
    database.queryOptions().keepsLinkOrder = true;
    // The edited text sorts by the first column of the result; the text beside it is what the
    // clause was before the edit.
    database.queryOptions().clauses[QueryOptions::orderBy] = {true, L"\"id\"", L"1"};
    database.queryOptions().text = L"option text";
    // An edited clause may name any table, so every table is joined.
    const Numbers doubled =
        data.numbers("SELECT o.id * 2 FROM orders o LEFT JOIN customers c ON o.customer >= c.id ORDER BY 1");
    EXPECT_EQ(readAll(database, twice), doubled);
    const std::wstring path = data.path() + L".rpt";
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));

    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    DBDatabaseDefinition& again = *reopened->getDatabaseDefinition();
    ASSERT_EQ(again.getTableCount(), 2u);
    EXPECT_EQ(again.getTables()[0].getName(), L"Sales; 'x'");
    EXPECT_EQ(again.getTables()[1].getName(), L"customers");
    ASSERT_EQ(again.getLinks().size(), 1u);
    EXPECT_EQ(again.getLinks()[0].getJoinKind(), QEJoin::leftOuter);
    EXPECT_EQ(again.getLinks()[0].getComparison(), QELinkComparison::greaterOrEqual);
    // The link must point to the very table that the definition lists, not to another one of the
    // same name.
    EXPECT_TRUE(again.getLinks()[0].getFirstTable() == again.getTables()[0]);
    // The hidden table is not among the two counted above, yet it can still be found by its alias.
    EXPECT_TRUE(again.findTableByAlias(L"customers_1"));
    EXPECT_TRUE(again.queryOptions().keepsLinkOrder);
    EXPECT_TRUE(again.queryOptions().clauses[QueryOptions::orderBy].isEdited);
    EXPECT_EQ(again.queryOptions().clauses[QueryOptions::orderBy].editedText, L"1");
    EXPECT_EQ(again.queryOptions().text, L"option text");

    RDFieldDefinition* expression = nullptr;
    // An SQL expression is looked up with a percent sign before its name.
    ASSERT_OK(reopened->getFieldManager()->findFieldByName(L"%Twice", expression));
    ASSERT_TRUE(objectCast<RDSQLExpressionFieldDefinition>(expression));
    EXPECT_EQ(objectCast<RDSQLExpressionFieldDefinition>(expression)->getExpressionText(),
              L"\"Sales; 'x'\".\"id\" * 2");
    EXPECT_EQ(readAll(again, *expression), doubled);
}

TEST_F(Database, AReportWithoutTablesSavesAnEmptySession)
{
    const std::wstring path = data.path() + L".rpt";
    // Saved first with its tables, so that the second save to the same path has to replace a
    // session that is not empty.
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    // Neither table has a field in use, so both can be removed without saying what is to become of
    // their fields.
    ASSERT_OK(database.removeTable(L"orders"));
    ASSERT_OK(database.removeTable(L"customers"));
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));

    {
        // The block releases the file before the report opens it. The stream must be there even
        // though no table is left to describe.
        ComPtr<IStorage> storage;
        ComPtr<IStream> session;
        ASSERT_OK(openCompoundFile(path, storage));
        ASSERT_OK(openStream(*storage, L"QESession", session));
    }
    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    EXPECT_EQ(reopened->getDatabaseDefinition()->getTableCount(), 0u);
    EXPECT_TRUE(reopened->getDatabaseDefinition()->getLinks().empty());
}

TEST_F(Database, KeepsAliasesUniqueAndFieldsInStep)
{
    // The alias orders is taken, so the second table of that name gets a number.
    EXPECT_EQ(addSqliteTable(report.definition(), data, L"orders").getName(), L"orders_1");
    const auto& formula = report.addFormula(L"F", L"{orders.amount} * 2");
    // Aliases that differ only in case are the same, so "Customers" collides with customers.
    EXPECT_EQ(database.renameTableAlias(L"orders", L"Customers"), DatabaseError::aliasInUse);
    // The old alias is found without regard to case or to blanks around it, and the formula's text
    // follows the new name.
    ASSERT_OK(database.renameTableAlias(L" ORDERS ", L"Sales"));
    EXPECT_EQ(formula.getText(), L"{Sales.amount} * 2");
    // Blank, ampersand and blank become three underscores, the hyphen and the dollar sign two
    // more. The apostrophe and the brackets stay.
    EXPECT_EQ(makeValidAlias(L"O'Neil & [co]-$"), L"O'Neil___[co]__");

    report.placeField(report.detail(), report.column(L"customers.name"));
    // The placed field prevents the removal, and a refused removal changes nothing: the link is
    // still there.
    EXPECT_EQ(database.removeTable(L"customers"), DatabaseError::tableInUse);
    EXPECT_EQ(database.getLinks().size(), 1u);
    // Now the fields go with the table, and so does the link that needed it.
    ASSERT_OK(database.removeTable(L"customers", FieldsInUse::remove));
    EXPECT_TRUE(database.getLinks().empty());
    EXPECT_FALSE(report.fields().findDatabaseFieldByName(L"customers.name"));
}

TEST_F(Database, ChainsLinksFromTablesThatAreJoinedAlready)
{
    // The new link leads from orders_1 to orders and is created last, after the one from orders to
    // customers. It has to come first in a chain, because orders must be joined before anything
    // can be linked from it.
    const QEObjectRef first = addSqliteTable(report.definition(), data, L"orders");
    ASSERT_OK(database.createLink(*first->findField(L"id"), *orders->findField(L"id")));
    // A copy of the list is sorted; the links of the definition keep their own order.
    std::vector<QELinkRef> links = database.getLinks();
    ASSERT_OK(sortLinks(links, {.sortByLevel = true}));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_TRUE(links[0].getFirstTable() == first);
    // The two ways of sorting exclude each other, and asking for both is refused.
    EXPECT_EQ(sortLinks(links, {.sortByJoinType = true, .sortByLevel = true}), Status::notSupported);
}

TEST_F(Database, ReadsALogonByItsSynonymsAndNamesWhatIsMissing)
{
    QEPropertyBagRef connection;
    // Server and DSN both name the server, and here DSN wins although it comes second. UID stands
    // for the user.
    ASSERT_OK(QEPropertyBagRef::create(L"Server=b;DSN=a;UID=me", connection));
    // The database name contains a semicolon and an equals sign, which must not be read as a
    // further item. The user is left out here, so the one from the string stays. Put together, the
    // three parts are a, d;x=1 and me.
    ASSERT_OK(connection.setLogonInfo({.databaseName = L"d;x=1"}, L"hunter2"));
    LogonInfo logon;
    connection.getLogonInfo(logon);
    EXPECT_EQ(logon.serverName + logon.databaseName + logon.userId, L"ad;x=1me");
    EXPECT_EQ(connection.getConnectionName().find(L"hunter2"), std::wstring::npos);

    QEObjectRef table;
    EXPECT_EQ(orders.getPropertyBag().findTable(L"nothing", table), DatabaseError::tableNotFound);
    // A connection to a file that does not exist can be created; the error comes only when it is
    // opened.
    ASSERT_OK(QEPropertyBagRef::create(L"Data File=C:\\nowhere.db", connection));
    EXPECT_EQ(connection.openConnection(), DatabaseError::dataNotAccessible);
}

} // namespace
} // namespace zentyr::test
