// Relay shows a cursor's rows to a scratch database as a virtual table, which can be read once. It must outlive that
// database.
#pragma once

#include "companions/queryengine/drivers/SqliteDatabase.h"

#include <exception>

namespace zentyr::qe {

class Relay
{
public:
    Relay(SqliteDatabase& scratch, const std::wstring& tableName, std::unique_ptr<Cursor> source);
    Relay(const Relay&) = delete;

    /// Runs something that reads the table. If it fails because the source did, the source's failure is thrown.
    template <class Reader>
    auto relaying(Reader&& reader)
    {
        try {
            return reader();
        } catch (...) {
            if (m_failure)
                std::rethrow_exception(m_failure);
            throw;
        }
    }

private:
    struct Table : sqlite3_vtab
    {
        Relay* relay;
    };

    static const sqlite3_module& module();
    static Relay& of(sqlite3_vtab* table) { return *static_cast<Table*>(table)->relay; }

    int advance() noexcept;
    int give(sqlite3_context* context, int column) noexcept;

    /// Empty once it has given its last row.
    std::unique_ptr<Cursor> m_source;

    std::string m_declaration;
    /// The UTF-8 of the text being given.
    std::string m_text;
    std::exception_ptr m_failure;
    Table m_table{{}, this};
    sqlite3_vtab_cursor m_scan{};
    bool m_started = false;
};

} // namespace zentyr::qe
