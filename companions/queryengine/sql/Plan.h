// Plan is a query ready to run: a statement for each database and, where those do not give the answer themselves, one
// more over their rows in a scratch database. Where that statement would only put the rows of one database in order,
// the engine sorts them itself, as the statement would (SortingCursor.h), and the statement is kept for those who
// read the plan. It refers to no COM object but a host's recordset, so without one it can run on any thread.
#pragma once

#include "companions/queryengine/drivers/Database.h"

#include <optional>

namespace zentyr::qe {

/// The finishing statement of a plan when all it does is put one source's rows in order: which of the source's
/// columns each of its columns is, and its sorts.
struct Ordering
{
    struct Key
    {
        std::size_t column;
        QEValueType type;
        bool descending;
    };

    std::vector<std::size_t> columns;
    std::vector<Key> keys;
    bool ignoresCase = false;
};

struct Plan
{
    struct Source
    {
        std::shared_ptr<Database> database;
        Request request;
    };

    std::vector<Source> sources;
    std::optional<Request> finish;
    /// Set where the finishing statement only orders the rows, which then run through the engine's own sort.
    std::optional<Ordering> ordering;
    bool staysOnThisThread = false;

    std::unique_ptr<Cursor> run() const;
};

/// The names under which the finishing statement knows the sources and their columns.
std::wstring stagedTableName(std::size_t source);
std::wstring stagedColumnName(std::size_t column);

} // namespace zentyr::qe
