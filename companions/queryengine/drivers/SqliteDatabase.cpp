/*
 * Opens SQLite connections, describes queries and reads their rows. Each query goes through
 * prepare(), which accepts a single reading statement and binds its values, and then through
 * step(), which turns SQLite's failures into exceptions. describe() takes column types from the
 * declarations and runs the query for a sample of rows where these say nothing. A cursor keeps its
 * database alive and finds its columns only after its first step. Work on a connection happens
 * under its lock, which also keeps an error message together with the call that caused it.
 */
#include "companions/queryengine/drivers/SqliteDatabase.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/drivers/Cancellation.h"
#include "companions/queryengine/drivers/SqlFunctions.h"
#include "companions/queryengine/drivers/SqliteFunctions.h"
#include "companions/queryengine/drivers/SqliteMemory.h"
#include "companions/queryengine/drivers/SqliteTempFiles.h"
#include "companions/queryengine/drivers/SqliteValues.h"
#include "support/system/Utf8.h"

namespace zentyr::qe {
namespace {

using PreparedStatement = UniqueHandle<sqlite3_stmt*, sqlite3_finalize>;

/// Holds the connection's lock, which SQLite would otherwise take and release for every value of a row.
class ConnectionLock
{
public:
    // The lock is recursive, so describe() may hold it while execute() takes it again.
    explicit ConnectionLock(sqlite3* connection) : m_mutex(sqlite3_db_mutex(connection))
    {
        sqlite3_mutex_enter(m_mutex);
    }
    ConnectionLock(const ConnectionLock&) = delete;
    ~ConnectionLock() { sqlite3_mutex_leave(m_mutex); }

private:
    sqlite3_mutex* m_mutex;
};

// Must come straight after the failed call, under the same lock, because the next call on the
// connection replaces the message and the code.
[[noreturn]] void throwLastError(sqlite3* connection)
{
    const std::string_view message = sqlite3_errmsg(connection);
    if (sqlite3_errcode(connection) == SQLITE_NOMEM)
        throw std::bad_alloc();
    // SQLite has no code of its own for a missing column, so only the wording of its message tells
    // that case apart.
    throw EngineError{message.starts_with("no such column") ? QEResult::columnsMissing : QEResult::rowsetFailed,
                      fromUtf8(message)};
}

PreparedStatement prepare(sqlite3* connection, const Statement& statement)
{
    // `tail` points into this string, which therefore has to live until the second prepare is
    // done.
    const std::string sql = toUtf8(statement.text());
    PreparedStatement prepared;
    PreparedStatement second;
    const char* tail = nullptr;
    // Compiling what follows the first statement shows whether there is another: "SELECT 1; --
    // note" leaves `second` null and passes, while "SELECT 1; SELECT 2" fills it and is refused
    // below.
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, prepared.put(), &tail) != SQLITE_OK ||
        sqlite3_prepare_v2(connection, tail, -1, second.put(), nullptr) != SQLITE_OK)
        throwLastError(connection);

    // Even a read-only connection could write a new file with VACUUM INTO.
    if (!prepared || second || !sqlite3_stmt_readonly(prepared.get()) || sqlite3_column_count(prepared.get()) == 0)
        throw EngineError{QEResult::rowsetFailed, L"A query must be one statement that reads rows."};
    // SQLite would read a marker without a value as NULL and quietly give wrong rows, so the
    // counts must agree.
    if (static_cast<std::size_t>(sqlite3_bind_parameter_count(prepared.get())) != statement.bindings().size())
        throw EngineError{QEResult::rowsetFailed,
                          L"The SQL has a marker without a value. Write parameters as {?Name}."};

    // SQLite numbers its markers from 1, hence the increment before the use.
    int marker = 0;
    for (const auto& binding : statement.bindings()) {
        if (bindValue(prepared.get(), ++marker, binding.value) != SQLITE_OK)
            throwLastError(connection);
    }
    return prepared;
}

// True if there is a row, false at the end. A cancelled query fails here too, as the progress
// handler makes SQLite interrupt the statement.
bool step(sqlite3_stmt* statement)
{
    const int result = sqlite3_step(statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        throwLastError(sqlite3_db_handle(statement));
    return result == SQLITE_ROW;
}

/// A column whose declaration does not tell its type has the unknown type.
std::vector<Column> declaredColumns(sqlite3_stmt* statement)
{
    std::vector<Column> columns;
    for (int index = 0; index < sqlite3_column_count(statement); ++index) {
        const char* name = sqlite3_column_name(statement, index);
        // Null for an expression, such as count(*), which has no declaration.
        const char* declared = sqlite3_column_decltype(statement, index);
        columns.push_back(columnOfDeclaredType(fromUtf8(declared ? declared : "")).value_or(Column{}));
        columns.back().name = fromUtf8(name ? name : "");
    }
    return columns;
}

/// Types such columns by their first values: numbers or bytes if all of those are, and texts otherwise.
void typeBySampling(sqlite3_stmt* statement, std::vector<Column>& columns)
{
    constexpr int sampleRows = 200;
    std::vector<int> untyped;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        if (columns[index].type == QEValueType::unknown)
            untyped.push_back(static_cast<int>(index));
    }

    // A query whose columns are all declared is not run at all.
    for (int row = 0; !untyped.empty() && row < sampleRows && step(statement); ++row) {
        for (const int index : untyped) {
            const int storage = sqlite3_column_type(statement, index);
            if (storage == SQLITE_NULL)
                continue;
            const QEValueType seen = storage == SQLITE_TEXT   ? QEValueType::string
                                     : storage == SQLITE_BLOB ? QEValueType::blob
                                                              : QEValueType::number;
            QEValueType& type = columns[index].type;
            // The values 3 and 4.5 leave a number; 3 and then 'x' turn the column into a string,
            // and it stays one whatever follows.
            type = type == QEValueType::unknown || type == seen ? seen : QEValueType::string;
        }
    }

    for (const int index : untyped) {
        Column& column = columns[index];
        // The sample held nothing but nulls, or no rows.
        if (column.type == QEValueType::unknown)
            column.type = QEValueType::string;
        column.length = lengthOf(column.type);
        // A sample of one type proves nothing about the rows after it, so the column is not marked
        // as one that the server compares.
        column.serverCompares = false;
    }
}

class SqliteCursor final : public Cursor
{
public:
    SqliteCursor(std::shared_ptr<Database> database, sqlite3* connection, const Request& request)
        : Cursor(request.columns.size()),
          m_database(std::move(database)),
          m_connection(connection),
          m_statement(prepare(connection, request.statement)),
          m_request(request),
          m_buffers(m_row.size())
    {}

    bool next() override
    {
        // Reading a value that sqlite3_column_value gave is allowed only under this lock, so it
        // covers the whole row.
        const ConnectionLock lock(m_connection);
        const bool found = step(m_statement.get());

        // Only the first step notices that another program has changed the tables.
        if (m_positions.empty())
            m_positions = m_request.locateColumns(declaredColumns(m_statement.get()));

        for (std::size_t index = 0; found && index < m_row.size(); ++index) {
            sqlite3_value* value = sqlite3_column_value(m_statement.get(), static_cast<int>(m_positions[index]));
            readCell(value, m_request.columns[index], m_row[index], m_buffers[index]);
        }
        return found;
    }

private:
    // Keeps the connection open while the cursor lives. It is declared before the statement, so
    // the statement is finalised first.
    std::shared_ptr<Database> m_database;
    sqlite3* m_connection;
    PreparedStatement m_statement;
    Request m_request;
    // For each requested column, its place in the statement's result; empty until the first step.
    std::vector<std::size_t> m_positions;
    // One for each cell, so that converting one text does not overwrite another of the same row.
    std::vector<std::wstring> m_buffers;
};

} // namespace

std::shared_ptr<SqliteDatabase> SqliteDatabase::openFile(const std::wstring& path)
{
    try {
        auto database = std::make_shared<SqliteDatabase>(path, SQLITE_OPEN_READONLY);
        // Opening reads nothing; this finds out whether the file is a database.
        database->listTables();
        return database;
    } catch (const EngineError& error) {
        // Only engine errors are reworded with the path; a lack of memory passes through as it is.
        throw EngineError{QEResult::dataNotAccessible,
                          L"The database file " + inQuotes(path) + L" cannot be read: " + error.description};
    }
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::openScratch()
{
    return std::make_shared<SqliteDatabase>(L"", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

SqliteDatabase::SqliteDatabase(const std::wstring& path, int flags)
{
    constexpr int writerWaitMilliseconds = 5000;
    constexpr int instructionsBetweenChecks = 10000;

    m_dialect.kind = Dialect::Kind::embedded;
    // Comes before the open, which initialises SQLite: the library accepts a change to its memory
    // settings only until then.
    installSqliteMemory();
    // SQLITE_OPEN_FULLMUTEX gives the connection the mutex that ConnectionLock holds.
    if (sqlite3_open_v2(toUtf8(path).c_str(), m_connection.put(), flags | SQLITE_OPEN_FULLMUTEX,
                        sqliteTempFileSystem()) != SQLITE_OK)
        throwLastError(handle());
    sqlite3_busy_timeout(handle(), writerWaitMilliseconds);
    // A result other than 0 makes SQLite give up the running statement, so a long sort can be
    // cancelled before it yields its first row.
    sqlite3_progress_handler(
        handle(), instructionsBetweenChecks, [](void*) { return Cancellation::isRequested() ? 1 : 0; }, nullptr);
    installReportFunctions(handle());
    // A sort writes its rows to a temporary file in runs as large as the page cache, and merges up to 16 runs in one
    // pass, more in further passes that write and read every row again. Runs of 10 MiB, in place of 2, let a million
    // rows of a report merge in one pass, for as much more memory.
    constexpr int sortRunKibibytes = 10 * 1024;
    // A negative size is in kibibytes, a positive one in pages: -10240 is 10 MiB whatever the page
    // size.
    execute(L"PRAGMA cache_size = -" + std::to_wstring(sortRunKibibytes));
}

std::vector<TableName> SqliteDatabase::listTables()
{
    const ConnectionLock lock(handle());
    const PreparedStatement list = prepare(
        handle(), Statement(L"SELECT name, type FROM sqlite_schema WHERE type IN ('table', 'view') ORDER BY name"));

    std::vector<TableName> tables;
    while (step(list.get())) {
        TableName table{.name = fromUtf8(textOf(sqlite3_column_value(list.get(), 0)))};
        // The kind is tested before the name, so only tables, such as sqlite_sequence, can become
        // system tables.
        if (textOf(sqlite3_column_value(list.get(), 1)) == "view")
            table.kind = QETableKind::view;
        else if (table.name.starts_with(L"sqlite_"))
            table.kind = QETableKind::systemTable;
        tables.push_back(std::move(table));
    }
    return tables;
}

std::span<const QEFunction> SqliteDatabase::functions()
{
    return sqliteFunctions();
}

std::vector<Column> SqliteDatabase::describe(const Statement& statement)
{
    const ConnectionLock lock(handle());
    // Reading anything makes SQLite notice that another program has changed the tables.
    execute(L"SELECT 1 FROM sqlite_schema LIMIT 1");

    const PreparedStatement prepared = prepare(handle(), statement);
    std::vector<Column> columns = declaredColumns(prepared.get());
    // This steps the statement with its values bound, so describing a query can cost as much as
    // reading its first rows.
    typeBySampling(prepared.get(), columns);
    return columns;
}

std::unique_ptr<Cursor> SqliteDatabase::open(const Request& request)
{
    const ConnectionLock lock(handle());
    // shared_from_this() needs a database that a shared_ptr owns, as openFile() and openScratch()
    // make it.
    return std::make_unique<SqliteCursor>(shared_from_this(), handle(), request);
}

// Any rows are dropped, as no callback is given.
void SqliteDatabase::execute(const std::wstring& sql)
{
    const ConnectionLock lock(handle());
    if (sqlite3_exec(handle(), toUtf8(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throwLastError(handle());
}

} // namespace zentyr::qe
