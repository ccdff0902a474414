// The embedded SQLite driver. It reads the user's files, and gives the engine its own scratch databases.
#pragma once

#include "companions/queryengine/drivers/Database.h"
#include "framework/Handles.h"

#include <sqlite3.h>

namespace zentyr::qe {

class SqliteDatabase final : public Database
{
public:
    /// Read-only: it never creates or changes the file.
    static std::shared_ptr<SqliteDatabase> openFile(const std::wstring& path);

    /// An empty database that spills to a temporary file when it grows, and is gone when it closes.
    static std::shared_ptr<SqliteDatabase> openScratch();

    SqliteDatabase(const std::wstring& path, int flags);

    std::vector<TableName> listTables() override;
    std::span<const QEFunction> functions() override;
    std::vector<Column> describe(const Statement& statement) override;
    std::unique_ptr<Cursor> open(const Request& request) override;

    /// Runs a statement of the engine's own that gives no rows.
    void execute(const std::wstring& sql);

    sqlite3* handle() const { return m_connection.get(); }

private:
    UniqueHandle<sqlite3*, sqlite3_close_v2> m_connection;
};

} // namespace zentyr::qe
