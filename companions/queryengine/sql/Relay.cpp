/*
 * Feeds a cursor's rows to SQLite through the callbacks of a virtual table. The constructor
 * declares one column for each column of the source and registers the module. SQLite then drives
 * the scan: starting it and each step call advance, and reading a value calls give. The table, its
 * single scan and the source live in the Relay, so closing and disconnecting have nothing to free.
 */
#include "companions/queryengine/sql/Relay.h"

#include "companions/queryengine/drivers/SqliteValues.h"
#include "companions/queryengine/sql/Plan.h"
#include "support/system/Utf8.h"

namespace zentyr::qe {

Relay::Relay(SqliteDatabase& scratch, const std::wstring& tableName, std::unique_ptr<Cursor> source)
    : m_source(std::move(source))
{
    std::wstring columns;
    for (std::size_t index = 0; index < m_source->row().size(); ++index)
        columns += (index > 0 ? L", " : L"") + stagedColumnName(index);
    m_declaration = toUtf8(L"CREATE TABLE relay(" + columns + L')');

    // A module that cannot create tables is itself a table, under its own name.
    if (sqlite3_create_module(scratch.handle(), toUtf8(tableName).c_str(), &module(), this) != SQLITE_OK)
        throw std::bad_alloc();
}

const sqlite3_module& Relay::module()
{
    static const sqlite3_module callbacks = [] {
        sqlite3_module made{};
        made.xConnect = [](sqlite3* connection, void* self, int, const char* const*, sqlite3_vtab** table, char**) {
            *table = &static_cast<Relay*>(self)->m_table;
            return sqlite3_declare_vtab(connection, static_cast<Relay*>(self)->m_declaration.c_str());
        };
        // No constraint is taken up, so SQLite reads the rows in the source's order and applies
        // its own tests to them.
        made.xBestIndex = [](sqlite3_vtab*, sqlite3_index_info*) { return SQLITE_OK; };
        made.xDisconnect = [](sqlite3_vtab*) { return SQLITE_OK; };
        made.xOpen = [](sqlite3_vtab* table, sqlite3_vtab_cursor** scan) {
            *scan = &of(table).m_scan;
            return SQLITE_OK;
        };
        made.xClose = [](sqlite3_vtab_cursor*) { return SQLITE_OK; };
        // The source is read forwards only, so a second scan, as in a self-join, fails instead of
        // finding no rows.
        made.xFilter = [](sqlite3_vtab_cursor* scan, int, const char*, int, sqlite3_value**) {
            return std::exchange(of(scan->pVtab).m_started, true) ? SQLITE_MISUSE : of(scan->pVtab).advance();
        };
        made.xNext = [](sqlite3_vtab_cursor* scan) { return of(scan->pVtab).advance(); };
        made.xEof = [](sqlite3_vtab_cursor* scan) { return of(scan->pVtab).m_source ? 0 : 1; };
        made.xColumn = [](sqlite3_vtab_cursor* scan, sqlite3_context* context, int column) {
            return of(scan->pVtab).give(context, column);
        };
        made.xRowid = [](sqlite3_vtab_cursor*, sqlite3_int64*) { return SQLITE_MISUSE; };
        return made;
    }();
    return callbacks;
}

// No exception may cross SQLite's C code, so a failure is kept in m_failure for relaying to throw
// again, and SQLite sees only an error code.
int Relay::advance() noexcept
try {
    if (!m_source->next())
        m_source.reset();
    return SQLITE_OK;
} catch (...) {
    m_failure = std::current_exception();
    return SQLITE_ERROR;
}

int Relay::give(sqlite3_context* context, int column) noexcept
try {
    giveCell(context, m_source->row()[column], m_text);
    return SQLITE_OK;
} catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
}

} // namespace zentyr::qe
