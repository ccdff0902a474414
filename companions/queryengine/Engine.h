// Engine is the module's one creatable class. It makes all other objects, and knows the connections that are alive
// without keeping them so.
#pragma once

#include "companions/queryengine/objects/Properties.h"
#include "interfaces/QueryEngine.h"

namespace zentyr::qe {

// A declaration is enough here, since this header handles connections just by pointer and
// reference.
class Connection;

class Engine final : public ComObject<IQueryEngine, IQEDefinitions>
{
public:
    HRESULT identifyClient(std::wstring_view client) override;
    HRESULT setLanguage(std::wstring_view language) override;
    // Borrowed: the engine keeps its reference, and the caller gets none.
    IQEProperties* properties() override { return m_properties.get(); }
    HRESULT createProperty(IQEProperty** property) override;
    HRESULT createConnection(IQEConnection** connection) override;
    // Not a fixed bound for a loop over connectionAt. With three connections, forgetting the one
    // at 0 moves the others to 0 and 1, and connectionAt(2) then gives null.
    std::size_t connectionCount() override { return m_connections.size(); }
    IQEConnection* connectionAt(std::size_t index) override;
    HRESULT findMatchingConnection(IQEConnection* connection, bool matchLogon, IQEConnection** match) override;
    HRESULT createLink(IQEField* from, IQEField* to, QEJoin join, QELinkComparison comparison, IQELink** link) override;
    HRESULT createSummary(QESummaryOperation operation, IQEField* field, IQESummary** summary) override;
    HRESULT createRange(const VARIANT& low, const VARIANT& high, bool includesLow, bool includesHigh,
                        VARIANT& range) override;
    HRESULT createCondition(IQEField* field, QEOperator test, const VARIANT& values, IQEFilter** filter) override;
    HRESULT createJunction(QEJunction junction, std::span<IQEFilter* const> children, IQEFilter** filter) override;
    HRESULT createQuery(IQEQuery** query) override;
    HRESULT countQueries(std::span<IQETable* const> tables, std::span<IQELink* const> links,
                         std::size_t& count) override;
    HRESULT createSessionWriter(IQESessionWriter** writer) override;
    HRESULT createSessionReader(IQESessionReader** reader) override;

    HRESULT create(QEDefinitionKind kind, IQEDefinitionObject** object) override;
    HRESULT save(IQEDefinitionObject* definition, BSTR* text) override;
    HRESULT load(std::wstring_view text, IQEDefinitionObject** definition) override;

    // Takes no reference, since one would keep the connection alive for as long as the engine. A
    // connection must therefore be forgotten before it is destroyed, or connectionAt and
    // findMatchingConnection would use a dead pointer.
    void remember(Connection& connection) { m_connections.push_back(&connection); }
    // Does nothing for a connection that is not in the list; the order of the others stays, which
    // the search for the oldest match relies on.
    void forget(Connection& connection) { std::erase(m_connections, &connection); }

private:
    ComPtr<Properties> m_properties = makeComObject<Properties>();
    // Not owned, oldest first.
    std::vector<Connection*> m_connections;
};

} // namespace zentyr::qe
