/*
 * Builds engine objects for the tests and turns what comes back into text they can compare. A test
 * opens a connection and adds tables, which go into m_tables; field() then resolves "alias.field"
 * names against that list, and links, summaries, conditions and queries name their fields that
 * way. A failing result becomes an exception carrying the engine's last error text, except in
 * failureOf, which hands the code back. Rows come out as one string each, their cells joined by
 * "|".
 */
#include "tests/queryengine/EngineTest.h"

namespace zentyr::test {
namespace {

// Only codes that FAILED recognises throw, so S_FALSE passes as success. A test that must see S_OK
// itself uses EXPECT_DONE or ASSERT_DONE.
void require(HRESULT result)
{
    if (FAILED(result))
        throw std::runtime_error(testing::PrintToString(result) + ": " + lastError());
}

std::string cellText(const QECell& cell)
{
    SYSTEMTIME date{};
    // VariantTimeToSystemTime counts days from 30 December 1899, so the cell's day number is
    // shifted to that count first. This runs for cells of every kind, but the texts made here are
    // used only by the date and time cases below.
    VariantTimeToSystemTime(cell.day - qeAutomationEpochDay, &date);
    char day[32];
    char time[32];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.wYear, date.wMonth, date.wDay);
    // The cell holds whole seconds since midnight: 86399 gives 86399 / 3600 = 23, 1439 % 60 = 59
    // and 86399 % 60 = 59. Milliseconds are left out, so a test that cares for them must look at
    // the cell.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", cell.second / 3600, cell.second / 60 % 60, cell.second % 60);

    switch (cell.kind) {
    case QECellKind::null: return "NULL";
    case QECellKind::real: return numberText(cell.real);
    case QECellKind::text: return toUtf8(cell.text);
    case QECellKind::bytes: return std::to_string(cell.bytes.size()) + " bytes";
    case QECellKind::date: return day;
    case QECellKind::time: return time;
    case QECellKind::dateTime: return std::string(day) + ' ' + time;
    // Integers and Booleans end here, which is why TRUE reads as 1.
    default: return std::to_string(cell.integer);
    }
}

} // namespace

const std::string salesSql = R"(
    CREATE TABLE customers(id INTEGER, name VARCHAR(30), region VARCHAR(10), credit NUMERIC(10,2));
    CREATE TABLE orders(id INTEGER, customer INTEGER, placed DATE, shipped TIMESTAMP, amount NUMERIC(10,2), paid BOOLEAN);
    CREATE TABLE lines(orderid INTEGER, item VARCHAR(20), quantity INTEGER);
    INSERT INTO customers VALUES (1, 'Brown', 'East', 100), (2, 'adams', 'east ', 20), (3, 'Émile', 'West', NULL),
        (4, 'O''Neil; --', NULL, 5), (5, 'Zorn', 'West', 0);
    INSERT INTO orders VALUES (10, 1, '2024-01-31', '2024-02-01 10:00:00.750', 19.99, TRUE),
        (11, 1, '2024-02-01', '2024-02-01 10:00:00.250', 0.10, FALSE), (12, 2, '2024-02-29', NULL, 250, TRUE),
        (13, 3, '2024-03-01', '2024-03-02 23:59:59', 0.20, NULL), (14, 9, NULL, '2024-02-01 10:00:01', NULL, FALSE),
        (15, 4, '2024-02-29', '2024-03-01 00:00:00', 7.5, TRUE);
    INSERT INTO lines VALUES (10, 'nut', 5), (10, 'bolt', 2), (12, 'nut', 100), (13, 'washer', 1), (99, 'lost', 1);
)";

std::string lastError()
{
    const auto error = takeErrorInfo();
    return error ? toUtf8(error->description) : "";
}

Variant moment(const wchar_t* isoText)
{
    DATE date = 0;
    // The invariant locale keeps the reading independent of the machine's regional settings.
    require(VarDateFromStr(const_cast<wchar_t*>(isoText), LOCALE_INVARIANT, 0, &date));
    return Variant::fromDate(date);
}

Variant list(std::vector<Variant> values)
{
    return SafeArray::ofVariants(std::move(values)).toVariant();
}

// Reads from the current row, not from the first, and leaves the rowset at its end. If a move
// fails, require throws and the rows read so far are dropped.
TextRows readAll(IQERowset& rowset)
{
    TextRows rows;
    for (; !rowset.atEnd(); require(rowset.moveNext())) {
        std::string& text = rows.emplace_back();
        // The first cell is known by its address, not by the text being empty, so a row whose
        // first cell is an empty text still gets its separator: "" and "x" give "|x".
        for (const QECell& cell : rowset.row())
            text += (&cell == rowset.row().data() ? "" : "|") + cellText(cell);
    }
    return rows;
}

EngineTest::EngineTest()
{
    require(m_engine.createInstance(queryEngineClassId));
}

// Leaves the connection unopened, so that a test can call connect() itself and look at its
// failure.
ComPtr<IQEConnection> EngineTest::describe(std::wstring_view driver, std::wstring_view text)
{
    ComPtr<IQEConnection> connection;
    require(m_engine->createConnection(connection.put()));
    require(connection->setDriverName(driver));
    require(connection->setConnectionText(text));
    return connection;
}

ComPtr<IQEConnection> EngineTest::open(std::wstring_view driver, std::wstring_view text)
{
    auto connection = describe(driver, text);
    require(connection->connect());
    return connection;
}

ComPtr<IQEConnection> EngineTest::open(const SqliteFixture& file)
{
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, file.path());
    return open(L"", text);
}

// The returned pointer is borrowed: m_tables holds the reference. It stays good when the vector
// grows, since only the smart pointers move and not the tables.
IQETable* EngineTest::add(IQEConnection& connection, std::wstring_view name)
{
    require(connection.findTable(name, QETableKind::table, m_tables.emplace_back().put()));
    return m_tables.back().get();
}

IQETable* EngineTest::addCommand(IQEConnection& connection, std::wstring_view text,
                                 std::initializer_list<QEParameterDefinition> parameters)
{
    require(connection.createTable(QETableKind::command, L"Command", m_tables.emplace_back().put()));
    IQETable* command = m_tables.back().get();
    require(command->setCommandText(text));
    for (const QEParameterDefinition& parameter : parameters)
        require(command->defineParameter(parameter));
    QETableChanges changes;
    // Text and parameters must be set before this, as verifying with update is what brings the
    // command's columns in for field() to find.
    require(command->verify(QEVerify::update, changes));
    return command;
}

// The newest table is tried first, so of two tables with the same alias the later one wins where
// both have the field. The name is split at its first dot: "a.b.c" means field "b.c" of alias "a".
// The alias must match exactly.
IQEField* EngineTest::field(std::wstring_view longName)
{
    const std::size_t dot = longName.find(L'.');
    for (auto table = m_tables.rbegin(); table != m_tables.rend(); ++table) {
        // A lookup that failed in add leaves an empty entry behind, hence the null test.
        if (*table && longName.substr(0, dot) == (*table)->alias() && (*table)->findField(longName.substr(dot + 1)))
            return (*table)->findField(longName.substr(dot + 1));
    }
    throw std::runtime_error("no field " + toUtf8(longName));
}

ComPtr<IQELink> EngineTest::link(std::wstring_view from, std::wstring_view to, QEJoin join, QELinkComparison comparison)
{
    ComPtr<IQELink> made;
    require(m_engine->createLink(field(from), field(to), join, comparison, made.put()));
    return made;
}

ComPtr<IQESummary> EngineTest::summary(QESummaryOperation operation, std::wstring_view name)
{
    ComPtr<IQESummary> made;
    require(m_engine->createSummary(operation, field(name), made.put()));
    return made;
}

ComPtr<IQEFilter> EngineTest::condition(std::wstring_view name, QEOperator test, const Variant& values)
{
    ComPtr<IQEFilter> made;
    require(m_engine->createCondition(field(name), test, values, made.put()));
    return made;
}

ComPtr<IQEFilter> EngineTest::junction(QEJunction kind, std::initializer_list<ComPtr<IQEFilter>> children)
{
    // These are borrowed pointers; the caller's list holds the references while the call runs.
    std::vector<IQEFilter*> pointers;
    for (const auto& child : children)
        pointers.push_back(child.get());
    ComPtr<IQEFilter> made;
    require(m_engine->createJunction(kind, pointers, made.put()));
    return made;
}

Variant EngineTest::range(const Variant& low, const Variant& high, bool includesLow, bool includesHigh)
{
    Variant made;
    require(m_engine->createRange(low, high, includesLow, includesHigh, made));
    return made;
}

ComPtr<IQEQuery> EngineTest::select(std::initializer_list<std::wstring_view> fields,
                                    std::initializer_list<std::wstring_view> sorts,
                                    std::initializer_list<ComPtr<IQELink>> links, const ComPtr<IQEFilter>& selection)
{
    ComPtr<IQEQuery> query;
    require(m_engine->createQuery(query.put()));
    for (const std::wstring_view name : fields)
        require(query->addResultField(field(name)));
    for (const std::wstring_view name : sorts) {
        const bool down = name.starts_with(L'-');
        // The flag counts as 0 or 1 here, so "-orders.id" loses its first character and
        // "orders.id" stays whole.
        require(query->addSortField(field(name.substr(down)),
                                    down ? QESortDirection::descending : QESortDirection::ascending));
    }
    for (const auto& each : links)
        require(query->addLink(each.get()));
    require(query->setSelection(selection.get()));
    return query;
}

ComPtr<IQERowset> EngineTest::execute(const ComPtr<IQEQuery>& query)
{
    ComPtr<IQERowset> rowset;
    require(query->execute(rowset.put()));
    return rowset;
}

// Gives S_OK if the query runs after all. The rowset is released on return, and the error text is
// left for lastError().
HRESULT EngineTest::failureOf(const ComPtr<IQEQuery>& query)
{
    ComPtr<IQERowset> rowset;
    return query->execute(rowset.put());
}

std::string EngineTest::sqlOf(const ComPtr<IQEQuery>& query)
{
    std::span<const wchar_t* const> statements;
    require(query->getSqlText(statements));
    std::string text;
    // The line break goes between statements only, so two statements "A" and "B" give "A\nB".
    for (const wchar_t* statement : statements)
        text += (text.empty() ? "" : "\n") + toUtf8(statement);
    return text;
}

} // namespace zentyr::test
