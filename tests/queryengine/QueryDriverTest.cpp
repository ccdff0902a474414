/*
 * Tests the query driver, which runs a saved query definition as if it were a table. A test builds
 * a definition as a tree of objects over a SQLite file, turns it into bytes with saved and
 * definitionBytes, and hands them to a connection as its saved data. After connecting, the query's
 * table is read through the engine, and its rows are compared with those of plain SQL run directly
 * on the same file. Other tests cover the form of the saved data, the sub-connection that carries
 * the logon, and the stage at which a bad definition is refused.
 */
#include "tests/queryengine/DefinitionFixture.h"

namespace zentyr::test {
namespace {

/// Fails the test when the engine refuses.
void require(HRESULT result)
{
    // Throws instead of using a fatal assertion, because those return from the function without a
    // value and so can't stand in helpers that return one, such as queryConnection. The exception
    // also ends the whole test, not just the helper.
    if (FAILED(result))
        throw std::runtime_error("The engine refused: " + lastError());
}

// The helpers follow the order of a test: definitionOf gives a definition with a logon but no
// content, the test fills it in, queryConnection makes a connection from it, and queryRows reads
// the result once the test has connected.
class QueryDriverTest : public DefinitionFixture
{
protected:
    // The table argument must be the name by which the definition knows the table: its alias where
    // it has one (O, C, L), otherwise its own name (orders). The length stays 4 for text fields
    // too; callers override only the type, passing 11 for name, region and item.
    ComPtr<IQEDefinitionObject> field(std::wstring_view table, std::wstring_view name, long type = 4)
    {
        return make(Kind::field, {{Slot::tableName, Variant(table)},
                                  {Slot::name, Variant(name)},
                                  {Slot::valueType, Variant(type)},
                                  {Slot::length, Variant(4L)}});
    }

    /// A definition that reads the file through its connection's logon properties, as an older query names them.
    ComPtr<IQEDefinitionObject> definitionOf(const SqliteFixture& file)
    {
        auto definition = make(Kind::queryDefinition);
        auto connection = definitionPart(*definition, Slot::connection);
        // The driver's name sits directly among the connection's properties, while the server name
        // is nested one level down, as a child of QE_LogonProperties. That parent must be added
        // first, since the last call looks it up to reach its children.
        addEngineProperty(*m_engine, *connection->properties(), L"Database DLL", Variant(QEDriver::sqlite));
        addEngineProperty(*m_engine, *connection->properties(), L"QE_LogonProperties", Variant(L""));
        addEngineProperty(*m_engine, *connection->properties()->find(L"QE_LogonProperties")->children(), L"Server Name",
                          Variant(file.path()));
        return definition;
    }

    ComPtr<IQEConnection> queryConnection(IQEDefinitionObject* definition)
    {
        // The driver is chosen before the saved data is set, because the driver decides what form
        // that data takes: bytes here, a text for a dictionary. The connection is returned
        // unconnected, so a test can still check or change it before connecting.
        ComPtr<IQEConnection> connection;
        require(m_engine->createConnection(connection.put()));
        require(connection->setDriverName(QEDriver::query));
        // The definition is written out at this point, so later changes to the object don't reach
        // the connection; a test must finish the definition first or call setSavedData again.
        require(connection->setSavedData(definitionBytes(saved(definition))));
        return connection;
    }

    /// Every field of the query's table, in order.
    TextRows queryRows(IQEConnection& connection)
    {
        // Finds the table by the default query name, so this suits only definitions without a Name
        // property. One that has it, like the West customers query, is listed under that name
        // instead.
        IQETable* query = EngineTest::add(connection, QEDefined::queryName);
        ComPtr<IQEQuery> select;
        require(m_engine->createQuery(select.put()));
        for (std::size_t index = 0; index < query->fieldCount(); ++index)
            require(select->addResultField(query->fieldAt(index)));
        return rowsOf(select);
    }
};

TEST_F(QueryDriverTest, RunsTheTablesLinksSummariesSelectionAndSortsOfADefinitionAsItsSqlWould)
{
    const SqliteFixture file(salesSql);
    auto definition = definitionOf(file);
    // The aliases matter for everything below: links, result fields and conditions all name their
    // tables as O, C and L, never by the full names.
    for (const auto& [name, alias] : {std::pair{L"orders", L"O"}, {L"customers", L"C"}, {L"lines", L"L"}})
        addObject(*definition, ListSlot::tables,
                  make(Kind::table, {{Slot::name, Variant(name)}, {Slot::alias, Variant(alias)}}).get());
    const auto link = [&](std::wstring_view from, std::wstring_view fromField, std::wstring_view to,
                          std::wstring_view toField, long join) {
        // Makes a link with a single field pair compared for equality, and adds it to the
        // definition. Each end is a whole field object with its table and name, not just a text.
        auto made = make(Kind::link, {{Slot::sourceTable, Variant(from)},
                                      {Slot::destinationTable, Variant(to)},
                                      {Slot::joinKind, Variant(join)}});
        addObject(*made, ListSlot::fieldPairs,
                  make(Kind::fieldPair, {{Slot::source, Variant(field(from, fromField).get())},
                                         {Slot::destination, Variant(field(to, toField).get())},
                                         {Slot::comparison, Variant(long{QEDefined::pairEqual})}})
                      .get());
        addObject(*definition, ListSlot::links, made.get());
    };
    // This inner join drops orders without a customer. The next link must keep orders without
    // lines: L right outer O retains every row of O, which is what orders LEFT JOIN lines does in
    // the expected SQL.
    link(L"O", L"customer", L"C", L"id", QEDefined::innerJoin);
    // Given from the far side: the engine turns it round.
    link(L"L", L"orderid", L"O", L"id", QEDefined::rightOuterJoin);

    auto specification = definitionPart(*definition, Slot::specification);
    // One field object serves both as a result field and, further down, as the item sorted by.
    const auto name = field(L"C", L"name", 11);
    addObject(*specification, ListSlot::resultFields, name.get());
    // No group is given anywhere in the definition. The plain name field beside two summaries has
    // to produce the GROUP BY c.name of the expected SQL. The plain count runs over joined rows,
    // so an order with three lines counts three times, while the distinct count takes a repeated
    // item once.
    for (const auto& [kind, counted] :
         {std::pair{QEDefined::count, field(L"O", L"id")}, {QEDefined::distinctCount, field(L"L", L"item", 11)}})
        addObject(*specification, ListSlot::resultFields,
                  make(Kind::summary,
                       {{Slot::summaryType, Variant(long{kind})}, {Slot::summarizedField, Variant(counted.get())}})
                      .get());
    addObject(*specification, ListSlot::sortFields,
              make(Kind::sortField, {{Slot::descending, Variant(1L)}, {Slot::sortedItem, Variant(name.get())}}).get());

    auto selection = make(Kind::selection);
    // Each call adds one condition to the same selection, and the expected SQL joins them with
    // AND. The values keep their order, which between relies on: first the lower bound, then the
    // upper.
    const auto condition = [&](ComPtr<IQEDefinitionObject> tested, long comparison, std::vector<Variant> values) {
        auto made =
            make(Kind::condition, {{Slot::testedItem, Variant(tested.get())}, {Slot::comparison, Variant(comparison)}});
        for (const Variant& value : values)
            require(made->list(ListSlot::values)->add(value));
        addObject(*selection, ListSlot::conditions, made.get());
    };
    // The bounds are deliberately of different integer types, long and short; both must come out
    // as plain numbers, with 11 and 15 themselves included.
    condition(field(L"O", L"id"), QEDefined::between, {Variant(11L), Variant(short{15})});
    condition(field(L"C", L"region", 11), QEDefined::isNotNull, {});
    // Two values under notEqual mean neither of them, hence NOT IN. The first value checks
    // quoting: its apostrophe must be doubled, or the text would end after the O and the rest,
    // with its comment mark, would be read as SQL.
    condition(field(L"C", L"name", 11), QEDefined::notEqual, {Variant(L"O'Neil; --"), Variant(L"Zorn")});
    require(specification->setValue(Slot::recordSelection, Variant(selection.get())));

    const auto connection = queryConnection(definition.get());
    ASSERT_DONE(connection->connect());
    const TextRows expected =
        file.rows("SELECT c.name, COUNT(o.id), COUNT(DISTINCT l.item) FROM orders o"
                  " JOIN customers c ON o.customer = c.id LEFT JOIN lines l ON l.orderid = o.id"
                  " WHERE o.id BETWEEN 11 AND 15 AND c.region IS NOT NULL AND c.name NOT IN ('O''Neil; --', 'Zorn')"
                  " GROUP BY c.name ORDER BY c.name DESC");
    // Guards the comparison that follows, which would also pass if both sides were empty.
    EXPECT_EQ(expected.size(), 3U);
    EXPECT_EQ(queryRows(*connection), expected);
    // The query connection reports the type of the database beneath it, not one of its own.
    EXPECT_EQ(std::wstring_view(connection->serverType()), L"SQLite");
}

TEST_F(QueryDriverTest, RunsAnSqlTextWithTheParametersThatTheDefinitionDescribes)
{
    const SqliteFixture file(salesSql);
    auto definition = definitionOf(file);
    // The placeholder {?Region} is tied by name to the parameter field added below, whose Name
    // slot is Region.
    require(definition->setValue(Slot::sqlText,
                                 Variant(L"SELECT id, name FROM customers WHERE region = {?Region} ORDER BY id")));
    addEngineProperty(*m_engine, *definition->properties(), L"Name", Variant(L"West customers"));
    auto parameter = make(Kind::parameterField, {{Slot::name, Variant(L"Region")},
                                                 {Slot::valueType, Variant(11L)},
                                                 {Slot::description, Variant(L"Which region?")}});
    // The default value is an object of its own in a list, and it is what the query uses when the
    // caller sets nothing.
    addObject(*parameter, ListSlot::defaultValues, make(Kind::valueObject, {{Slot::value, Variant(L"West")}}).get());
    addObject(*definitionPart(*definition, Slot::specification), ListSlot::parameterFields, parameter.get());

    const auto connection = queryConnection(definition.get());
    ASSERT_DONE(connection->connect());
    ComPtr<IQETableList> tables;
    ASSERT_DONE(connection->listTables(tables.put()));
    ASSERT_EQ(tables->count(), 1U);
    EXPECT_EQ(std::wstring_view(tables->qualifiedNameAt(0)), L"West customers");
    EXPECT_EQ(tables->kindAt(0), QETableKind::command);

    IQETable* query = EngineTest::add(*connection, L"West customers");
    ASSERT_EQ(query->parameterCount(), 1U);
    IQEParameter* region = query->parameterAt(0);
    EXPECT_EQ(std::wstring_view(region->description()), L"Which region?");
    Variant given;
    ASSERT_DONE(region->getDefaultValue(given));
    EXPECT_EQ(bstrView(given.bstrVal), L"West");

    ComPtr<IQEQuery> select;
    require(m_engine->createQuery(select.put()));
    // Field 1 is name, as the SQL text selects id and then name; the expected statements therefore
    // select name alone.
    require(select->addResultField(query->fieldAt(1)));
    const TextRows west = file.rows("SELECT name FROM customers WHERE region = 'West' ORDER BY id");
    EXPECT_EQ(west.size(), 2U);
    // No value has been set yet, so this run depends on the default, West. The same query object
    // then runs again with East, which shows that a set value replaces the default and that no
    // earlier result is reused.
    EXPECT_EQ(rowsOf(select), west);
    require(select->setParameterValue(region, Variant(L"East")));
    const TextRows east = file.rows("SELECT name FROM customers WHERE region = 'East' ORDER BY id");
    EXPECT_EQ(east.size(), 1U);
    EXPECT_EQ(rowsOf(select), east);
}

TEST_F(QueryDriverTest, KeepsItsSavedDataAsBytesOfTheTextWithItsZeroAndRefusesOtherBytes)
{
    const SqliteFixture file(salesSql);
    const auto definition = definitionOf(file);
    const auto connection = queryConnection(definition.get());

    BSTR text = nullptr;
    require(m_definitions->save(definition.get(), &text));
    // The length must be read before the string is freed. It leaves out the terminating zero,
    // which is why the byte count below adds two: a text of 10 characters gives 22 bytes, with the
    // zero at bytes 20 and 21.
    const std::size_t characters = SysStringLen(text);
    SysFreeString(text);
    Variant bytes;
    ASSERT_DONE(connection->getSavedData(bytes));
    ASSERT_EQ(bytes.type(), VT_ARRAY | VT_UI1);
    const SafeArrayData<std::uint8_t> data(bytes.parray);
    ASSERT_EQ(data.span().size(), 2 * characters + 2);
    EXPECT_EQ(data.span()[2 * characters], 0);
    EXPECT_EQ(data.span()[2 * characters + 1], 0);
    // It is no part of the connection's name, and no logon sheet shows it.
    EXPECT_THAT(std::wstring(connection->connectionText()), Not(HasSubstr(L"SavedData")));
    EXPECT_EQ(connection->properties()->find(L"QE_SavedData")->options() & QEPropertyOption::hidden,
              QEPropertyOption::hidden);

    // Three ways to break the form: an odd number of bytes, which can't be whole two-byte
    // characters; AB without a final zero; and a text with a zero in the middle, A, 0, B, 0,
    // although it ends properly.
    const std::vector<std::uint8_t> odd = {0x41, 0x00, 0x00};
    const std::vector<std::uint8_t> unended = {0x41, 0x00, 0x42, 0x00};
    const std::vector<std::uint8_t> inner = {0x41, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00};
    for (const auto& wrong : {odd, unended, inner})
        EXPECT_EQ(connection->setSavedData(SafeArray::ofBytes(wrong).toVariant()), E_INVALIDARG);
    // A value that isn't a byte array at all is refused with the same result.
    EXPECT_EQ(connection->setSavedData(Variant(12L)), E_INVALIDARG);

    // A dictionary's saved data is the text that names it.
    ComPtr<IQEConnection> dictionary;
    require(m_engine->createConnection(dictionary.put()));
    require(dictionary->setDriverName(QEDriver::dictionary));
    ASSERT_DONE(dictionary->setSavedData(Variant(L"C:\\data\\sales.dct")));
    Variant named;
    ASSERT_DONE(dictionary->getSavedData(named));
    EXPECT_EQ(bstrView(named.bstrVal), L"C:\\data\\sales.dct");
}

// A query connection reaches its data through one sub-connection, its root: the definition's logon under the
// engine's names, open while the query is, made anew when the saved query changes. What is set on it is the query's
// logon. Another connection has none.
TEST_F(QueryDriverTest, ReachesItsDataThroughItsRootWhichHoldsTheDefinitionsLogon)
{
    const SqliteFixture file(salesSql);
    // The same data with fewer customers, so that the rows alone tell which of the two files a
    // query has read.
    const SqliteFixture other(salesSql + "DELETE FROM customers WHERE id > 2;");
    // Builds a new definition on every call, always with the logon of the first file.
    const auto selecting = [&] {
        auto definition = definitionOf(file);
        require(definition->setValue(Slot::sqlText, Variant(L"SELECT id FROM customers ORDER BY id")));
        return definition;
    };
    const auto connection = queryConnection(selecting().get());
    // The root is there as soon as the saved data is set, before any connect, and an index past
    // the end gives null instead of failing.
    ASSERT_EQ(connection->subConnectionCount(), 1U);
    EXPECT_EQ(connection->subConnectionAt(1), nullptr);
    IQEConnection* root = connection->subConnectionAt(0);
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->driverName(), QEDriver::sqlite);
    Variant server;
    ASSERT_DONE(root->properties()->find(QEPropertyName::serverName)->getValue(server));
    EXPECT_EQ(bstrView(server.bstrVal), file.path());
    EXPECT_EQ(root->state(), QEConnectionState::notConnected);
    require(connection->connect());
    EXPECT_EQ(root->state(), QEConnectionState::connected);
    EXPECT_EQ(queryRows(*connection), file.rows("SELECT id FROM customers ORDER BY id"));

    // What is set on the root is where the query goes; a new saved query gives a new root.
    connection->disconnect();
    // The root is changed while disconnected, and the pointer taken earlier is still used:
    // disconnecting closes the root but keeps it, along with what is set on it.
    ASSERT_DONE(root->properties()->find(QEPropertyName::serverName)->setValue(Variant(other.path())));
    EXPECT_EQ(root->state(), QEConnectionState::notConnected);
    require(connection->connect());
    const TextRows two = other.rows("SELECT id FROM customers ORDER BY id");
    EXPECT_EQ(two.size(), 2U);
    EXPECT_EQ(queryRows(*connection), two);
    auto changed = selecting();
    require(changed->setValue(Slot::sqlText, Variant(L"SELECT id FROM customers WHERE id > 0")));
    ASSERT_DONE(connection->setSavedData(definitionBytes(saved(changed.get()))));
    Variant again;
    // The root is fetched afresh, because setSavedData has replaced it and the earlier pointer
    // must no longer be used. The path is the first file's again, so the server name set by hand
    // went with the old root.
    ASSERT_DONE(connection->subConnectionAt(0)->properties()->find(QEPropertyName::serverName)->getValue(again));
    EXPECT_EQ(bstrView(again.bstrVal), file.path());

    ComPtr<IQEConnection> plain;
    ASSERT_DONE(m_engine->createConnection(plain.put()));
    ASSERT_DONE(plain->setDriverName(QEDriver::sqlite));
    EXPECT_EQ(plain->subConnectionCount(), 0U);
    EXPECT_EQ(plain->subConnectionAt(0), nullptr);
}

TEST_F(QueryDriverTest, WithoutASoundDefinitionItDoesNotConnect)
{
    // Choosing the driver succeeds without a definition; its absence is reported only on
    // connecting.
    ComPtr<IQEConnection> empty;
    require(m_engine->createConnection(empty.put()));
    require(empty->setDriverName(QEDriver::query));
    EXPECT_EQ(std::wstring_view(empty->driverName()), QEDriver::query);
    EXPECT_EQ(empty->connect(), QEResult::failed);
    EXPECT_THAT(lastError(), HasSubstr("holds no query definition"));

    // These bytes have the right form, so setSavedData accepts them; their content is read on
    // connecting, and that is where the faulty definition is refused.
    ASSERT_DONE(empty->setSavedData(definitionBytes(L"zentyr query definition 1\nbegin table\nend\n")));
    EXPECT_EQ(empty->connect(), E_INVALIDARG);

    // A structure that the engine cannot run.
    const SqliteFixture file(salesSql);
    auto definition = definitionOf(file);
    addObject(*definition, ListSlot::tables, make(Kind::table, {{Slot::name, Variant(L"orders")}}).get());
    // Comparison 25 is one the engine can't run. The definition is still readable, so connecting
    // succeeds, and the refusal comes only when the query's table is looked up.
    auto condition = make(Kind::condition, {{Slot::testedItem, Variant(field(L"orders", L"id").get())},
                                            {Slot::comparison, Variant(25L)}});
    require(condition->list(ListSlot::values)->add(Variant(1L)));
    auto selection = make(Kind::selection);
    addObject(*selection, ListSlot::conditions, condition.get());
    require(
        definitionPart(*definition, Slot::specification)->setValue(Slot::recordSelection, Variant(selection.get())));
    const auto connection = queryConnection(definition.get());
    ASSERT_DONE(connection->connect());
    ComPtr<IQETable> table;
    EXPECT_EQ(connection->findTable(QEDefined::queryName, QETableKind::table, table.put()), QEResult::queryImpossible);
    EXPECT_THAT(lastError(), HasSubstr("condition of kind 25"));
}

} // namespace
} // namespace zentyr::test
