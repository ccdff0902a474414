// Database is what a driver offers once it is open. Connections and cursors share it. Everything here throws
// EngineError.
#pragma once

#include "companions/queryengine/drivers/Statement.h"
#include "interfaces/QueryEngineConnection.h"

#include <memory>
#include <optional>
#include <string_view>

namespace zentyr::qe {

/// What a database's SQL can be trusted with.
struct Dialect
{
    enum class Kind {
        embedded, ///< our own SQLite, which knows the report's comparisons (SqliteFunctions.h)
        postgres,
        generic,
    };

    Kind kind = Kind::generic;
    wchar_t quote = L'"'; ///< 0 where names cannot be quoted
    bool sortsNullsFirst = true;
    bool comparesMoments = true;
    bool hasLeftJoin = true;
    bool hasRightJoin = true;
    bool hasFullJoin = true;

    std::wstring quoted(std::wstring_view name) const;
};

struct TableName
{
    std::wstring schema = {};
    std::wstring name = {};
    QETableKind kind = QETableKind::table;
    std::wstring description = {};

    std::wstring qualified() const { return schema.empty() ? name : schema + L'.' + name; }
    std::wstring quoted(const Dialect& dialect) const;
};

struct ProcedureParameter
{
    Column column;
    QEParameterDirection direction = QEParameterDirection::input;
};

/// A statement, and the columns that are wanted of its result.
struct Request
{
    Statement statement;
    std::vector<Column> columns;

    /// The statement is the user's, so the columns are found by name; otherwise they are its first ones.
    bool findsColumnsByName = false;

    /// The statement sends one row a group, with its summaries, and not the rows themselves.
    bool summarizes = false;

    /// Whether the driver may fetch rows ahead of the reader, on a thread of its own. A reader that only gathers the
    /// rows, as a sort does before its first, does too little with each for the overlap to pay: the driver itself runs
    /// slower on a processor other than the one that reads its blocks, by more than that reader's work on the rows.
    bool fetchesAhead = true;

    /// The position of each wanted column among those of the result.
    std::vector<std::size_t> locateColumns(std::vector<Column> result) const;
};

/// Gives a name to each column that has none, and a number to each that repeats one.
void makeNamesDistinct(std::vector<Column>& columns);

class Cursor
{
public:
    virtual ~Cursor() = default;

    /// Moves to the first or the next row; false at the end, after which it must not be called again.
    virtual bool next() = 0;

    std::span<const QECell> row() const { return m_row; }

    /// The text that the cell `cell` of the row `rows` rows on will likely hold, where the cursor holds it already:
    /// a hint for reading memory ahead, which the row itself may contradict; nothing where the cursor cannot tell.
    virtual std::optional<std::wstring_view> textAhead(std::size_t cell, std::size_t rows) const
    {
        (void)cell;
        (void)rows;
        return std::nullopt;
    }

protected:
    explicit Cursor(std::size_t columnCount) : m_row(columnCount) {}

    std::vector<QECell> m_row;
};

class Database : public std::enable_shared_from_this<Database>
{
public:
    virtual ~Database() = default;

    const Dialect& dialect() const { return m_dialect; }

    /// The server has gone away since it was opened.
    virtual bool isLost() const { return false; }

    /// Where a plain name is in several schemas, the one that it most likely means comes first.
    virtual std::vector<TableName> listTables() { return {}; }
    /// The stored procedures of `listTables`, in its order, or all its other tables: a server that lists the two
    /// apart is asked for the one only.
    virtual std::vector<TableName> listTablesOfKind(bool procedures);
    /// The database of the server that the tables are in, which a name may give before the table's; empty where the
    /// server has no such name.
    virtual std::wstring catalogue() { return {}; }
    virtual std::vector<Column> describeTable(const TableName& table);
    virtual std::vector<ProcedureParameter> describeProcedure(const TableName&) { return {}; }
    virtual std::span<const QEFunction> functions() { return {}; }

    /// The columns of a statement's result, which may take running it.
    virtual std::vector<Column> describe(const Statement& statement) = 0;

    virtual std::unique_ptr<Cursor> open(const Request& request) = 0;

protected:
    Dialect m_dialect;
};

} // namespace zentyr::qe
