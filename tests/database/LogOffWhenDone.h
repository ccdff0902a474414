// The shared query engine keeps a connection open until it is logged off: one that a host opened, and one whose tables
// have left their report (removed, moved to another connection, replaced, or never added), which the report does not
// close when it goes. A test of such a connection over an SQLite fixture logs it off before the fixture removes its
// folder, where the open file would be in the way.
#pragma once

#include "database/engine/QEPropertyBagRef.h"
#include "database/engine/QueryEngineHolder.h"

namespace zentyr::test {

/// Logs off every connection of the shared engine when it goes. Declared after a test's SQLite fixtures, it closes
/// their files before their folders are removed.
struct LogOffWhenDone
{
    ~LogOffWhenDone()
    {
        ComPtr<IQueryEngine> engine;
        if (failed(QueryEngineHolder::getInstance().getQueryEngine(engine)))
            return;
        for (std::size_t index = 0; index < engine->connectionCount(); ++index)
            if (const QEPropertyBagRef each(engine->connectionAt(index)); each && !each.isDisconnected())
                ignoreStatus(each.logOff(false));
    }
};

} // namespace zentyr::test
