// Plan is a query ready to run: a statement for each database and, where those do not give the answer themselves, one
// more over their rows in a scratch database. It refers to no COM object but a host's recordset, so without one it can
// run on any thread.
#pragma once

#include "companions/queryengine/drivers/Database.h"

#include <optional>

namespace zentyr::qe {

struct Plan
{
    struct Source
    {
        std::shared_ptr<Database> database;
        Request request;
    };

    std::vector<Source> sources;
    std::optional<Request> finish;
    bool staysOnThisThread = false;

    std::unique_ptr<Cursor> run() const;
};

/// The names under which the finishing statement knows the sources and their columns.
std::wstring stagedTableName(std::size_t source);
std::wstring stagedColumnName(std::size_t column);

} // namespace zentyr::qe
