// The one query engine that all reports of the process share, and what is known of the use of its open connections.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngine.h"
#include "support/Status.h"

#include <map>
#include <string>

namespace zentyr {

/// A new engine that knows its client and the user's language.
Status createQueryEngine(ComPtr<IQueryEngine>& engine);

/// The property of that name, which is made if the collection lacks it.
Status findOrAddProperty(IQueryEngine& engine, IQEProperties& properties, std::wstring_view name,
                         IQEProperty*& property);

struct ConnectionUse
{
    ComPtr<IQEConnection> connection;
    std::uint32_t useCount = 0;
    DWORD lastUse = 0; ///< a tick count
};

class QueryEngineHolder
{
public:
    static QueryEngineHolder& getInstance();

    /// Creates it at the first call, and again after a failure or a release.
    Status getQueryEngine(ComPtr<IQueryEngine>& engine);

    /// The connections that have been opened.
    std::map<IQEConnection*, ConnectionUse>& getLogons() { return m_logons; }

    /// For shut-down, once the reports are gone.
    void release();

private:
    ComPtr<IQueryEngine> m_engine;
    std::map<IQEConnection*, ConnectionUse> m_logons;
};

/// Empties the shared holder: the list of open connections and the engine. For shut-down, once the reports are gone.
void releaseSharedQueryEngine();

/// The diagnostic files that the "QueryEngine" settings ask for.
struct QueryEngineDumps
{
    bool rowset;
    bool session;
    bool queryInfo;
};

/// Read once.
const QueryEngineDumps& getQueryEngineDumps();
/// In the temporary folder.
std::wstring getDumpPath(std::wstring_view fileName);

} // namespace zentyr
