/*
 * Makes the objects of the query engine for its clients and searches the connections that are
 * alive. The methods run their work inside handOut or guarded, so a thrown EngineError comes back
 * as an HRESULT with error information. Where the engine needs its own class behind an interface
 * that a caller passed, it goes through own, which throws on null or a foreign object. Between
 * calls the engine keeps just its properties and the list of connections; the other objects belong
 * to whoever asked for them.
 */
#include "companions/queryengine/Engine.h"

#include "companions/queryengine/definition/Definition.h"
#include "companions/queryengine/objects/Expression.h"
#include "companions/queryengine/objects/Filter.h"
#include "companions/queryengine/objects/Link.h"
#include "companions/queryengine/objects/Query.h"
#include "companions/queryengine/objects/Table.h"
#include "companions/queryengine/session/SessionReader.h"
#include "companions/queryengine/session/SessionWriter.h"
#include "companions/queryengine/sql/Planner.h"

namespace zentyr::qe {

HRESULT Engine::identifyClient(std::wstring_view client)
{
    return guarded([&] { m_properties->setText(L"Client", client); });
}

HRESULT Engine::setLanguage(std::wstring_view language)
{
    return guarded([&] { m_properties->setText(L"Language", language); });
}

HRESULT Engine::createProperty(IQEProperty** property)
{
    return handOut(property, [] { return makeComObject<Property>(Property::Data{}); });
}

HRESULT Engine::createConnection(IQEConnection** connection)
{
    // The connection is given this engine, whose remember and forget keep the list that the two
    // methods below read.
    return handOut(connection, [&] { return makeComObject<Connection>(*this); });
}

// Null past the end. The pointer carries no reference of its own, so a caller that keeps it must
// add one.
IQEConnection* Engine::connectionAt(std::size_t index)
{
    return index < m_connections.size() ? m_connections[index] : nullptr;
}

HRESULT Engine::findMatchingConnection(IQEConnection* connection, bool matchLogon, IQEConnection** match)
{
    return handOut(match, [&] {
        // The oldest, so that everyone who asks for one database is given the same connection.
        Connection& wanted = own<Connection>(connection);
        // remember appends at the back, so a search from the front meets the oldest first.
        // hasLogon is asked before matches, so a connection without a logon is not compared at
        // all.
        const auto found = std::ranges::find_if(
            m_connections, [&](Connection* each) { return each->hasLogon() && wanted.matches(each, matchLogon); });
        if (found == m_connections.end())
            throw EngineError{DISP_E_BADINDEX, L"No open connection matches."};
        // Reached only with a match in hand; a search that fails throws before this and borrows
        // nothing.
        wanted.borrowLogonOf(**found);
        // The list holds plain pointers, so the match is wrapped in a ComPtr, whose reference
        // handOut detaches for the caller.
        return ComPtr(*found);
    });
}

HRESULT Engine::createLink(IQEField* from, IQEField* to, QEJoin join, QELinkComparison comparison, IQELink** link)
{
    return handOut(link, [&] { return makeComObject<Link>(from, to, join, comparison); });
}

HRESULT Engine::createSummary(QESummaryOperation operation, IQEField* field, IQESummary** summary)
{
    return handOut(summary, [&] { return makeComObject<Summary>(operation, field); });
}

HRESULT Engine::createRange(const VARIANT& low, const VARIANT& high, bool includesLow, bool includesHigh,
                            VARIANT& range)
{
    return guarded([&] {
        // The range is made before the caller's VARIANT is touched, so a failure to make it leaves
        // that VARIANT as it was.
        const auto made = makeComObject<Range>(RangeOperand{Variant(low), Variant(high), includesLow, includesHigh});
        assignVariant(range, Variant(made->identity()));
    });
}

HRESULT Engine::createCondition(IQEField* field, QEOperator test, const VARIANT& values, IQEFilter** filter)
{
    return handOut(filter, [&] {
        std::vector<RangeOperand> operands;
        // Values and ranges end up in one form: a Range gives its own operand, and a plain value
        // such as 5 becomes the range from 5 to 5. The cast gives null for an object of another
        // kind, which is then treated as a plain value.
        for (const Variant& element : elementsOf(values)) {
            const auto* range = dynamic_cast<Range*>(variantObject(element));
            operands.push_back(range ? range->operand : RangeOperand{element, element});
        }
        // A single condition is a leaf, so its depth is 0, from which createJunction counts
        // upwards.
        return makeComObject<Filter>(Selection{Condition::make(own<TermSource>(field).term(), test, operands)}, 0);
    });
}

HRESULT Engine::createJunction(QEJunction junction, std::span<IQEFilter* const> children, IQEFilter** filter)
{
    constexpr int deepestNesting = 200;
    return handOut(filter, [&] {
        Selection selection{.junction = junction};
        int depth = 0;
        for (IQEFilter* child : children) {
            selection.children.push_back(own<Filter>(child).selection);
            // One more than the deepest child: a junction of plain conditions has depth 1, and one
            // that holds such a junction has depth 2. A depth of 200 still passes, 201 is refused.
            // The child's selection is copied, so the child filter itself stays as it was.
            depth = std::max(depth, own<Filter>(child).depth + 1);
        }
        if (children.empty() || depth > deepestNesting)
            throw EngineError{E_INVALIDARG, L"A part of the selection is empty, or is nested too deeply."};
        return makeComObject<Filter>(std::move(selection), depth);
    });
}

HRESULT Engine::createQuery(IQEQuery** query)
{
    return handOut(query, [] { return makeComObject<Query>(); });
}

HRESULT Engine::countQueries(std::span<IQETable* const> tables, std::span<IQELink* const> links, std::size_t& count)
{
    return guarded([&] {
        // own checks each link before any counting starts; a null or foreign link ends the call
        // with E_INVALIDARG, and count keeps its old value.
        std::vector<ComPtr<IQELink>> ownLinks;
        for (IQELink* link : links)
            ownLinks.emplace_back(&own<Link>(link));
        count = countSeparateQueries({tables.begin(), tables.end()}, ownLinks);
    });
}

HRESULT Engine::createSessionWriter(IQESessionWriter** writer)
{
    return handOut(writer, [] { return makeComObject<SessionWriter>(); });
}

HRESULT Engine::createSessionReader(IQESessionReader** reader)
{
    return handOut(reader, [&] { return makeComObject<SessionReader>(*this); });
}

HRESULT Engine::create(QEDefinitionKind kind, IQEDefinitionObject** object)
{
    return handOut(object, [&] { return DefinitionObject::make(kind); });
}

HRESULT Engine::save(IQEDefinitionObject* definition, BSTR* text)
{
    // The pointer is checked and cleared before the guarded body, so a caller finds null, not an
    // old pointer, when saving fails.
    if (!text)
        return E_POINTER;
    *text = nullptr;
    return guarded([&] {
        // The local name hides the function template own, hence the qualified call.
        auto& own = qe::own<DefinitionObject>(definition);
        if (own.kind() != QEDefinitionKind::queryDefinition)
            throw EngineError{E_INVALIDARG, L"Only a query definition has a saved text."};
        *text = Bstr(writeDefinitionText(own)).detach();
    });
}

HRESULT Engine::load(std::wstring_view text, IQEDefinitionObject** definition)
{
    return handOut(definition, [&] { return readDefinitionText(text); });
}

} // namespace zentyr::qe
