// The query engine: the COM server (ztqueryengine.dll) through which reports reach every database. It knows the
// drivers, writes the SQL, streams the rows, and saves and restores a report's tables and links. This header brings in
// its whole interface.
//
//     engine->createConnection(&connection);
//     connection->setConnectionText(L"Data File=C:\\data\\sales.db");
//     connection->connect();
//     connection->findTable(L"Orders", &orders);
//     engine->createQuery(&query);
//     query->addResultField(orders->findField(L"Amount"));
//     for (query->execute(&rows); !rows->atEnd(); rows->moveNext())
//         total += rows->row()[0].hundredths();
//
// Rules that hold for all of its interfaces:
// - They are C++ interfaces with COM's identity and counting: in-process only, used from one thread, never marshalled.
// - An operation that can fail answers an HRESULT (QEResult names the engine's own) and leaves its reason in the
//   thread's error information, which also answers for IQEErrors. No exception leaves the engine.
// - An object handed out through an out argument carries a reference for the caller. An object, text or span that is
//   *returned* is borrowed: it lasts until its owner changes or goes. Returned texts are never null.
// - Objects given to the engine must be the engine's own. It keeps its own references, and copies texts and values.
// - Names of properties, capabilities, tables, fields and parameters are found without regard to case; an exact match
//   is preferred.
#pragma once

#include "interfaces/QueryEngineConnection.h"
#include "interfaces/QueryEngineDefinition.h"
#include "interfaces/QueryEngineQuery.h"
#include "interfaces/QueryEngineSchema.h"
#include "interfaces/QueryEngineTypes.h"

namespace zentyr {

inline constexpr CLSID queryEngineClassId = {
    0xBFCD80F0, 0xDF34, 0x428E, {0x99, 0xA5, 0x7A, 0x1F, 0xD3, 0x87, 0xC0, 0x3E}};

/// Saves tables and links with everything they lead to (connections, fields, parameters) and numbers what it saved.
/// Secret and transient properties and the current values of parameters are never written.
struct IQESessionWriter : IUnknown
{
    /// Writes `objects` (tables and links, in any order) at the stream's position. A writer saves once.
    virtual HRESULT save(IStream* stream, std::span<IUnknown* const> objects) = 0;

    /// The id, never 0, of a connection, table, field or link that `save` wrote.
    virtual HRESULT getId(IUnknown* object, std::uint32_t& id) = 0;

    /// Describes `objects` in an XML file, for diagnosis.
    virtual HRESULT saveXml(std::wstring_view path, std::span<IUnknown* const> objects) = 0;
};

/// Restores what a writer saved, without touching any database. Its connections are not connected.
struct IQESessionReader : IUnknown
{
    virtual HRESULT load(IStream* stream) = 0;

    /// The object saved under `id`, as the interface `iid`. DISP_E_BADINDEX for an unknown id.
    virtual HRESULT getObject(std::uint32_t id, REFIID iid, void** object) = 0;
};

/// The engine, which is also the session: it makes every other object and knows which connections exist.
struct IQueryEngine : IUnknown
{
    /// The client's name and language are kept as the properties "Client" and "Language".
    virtual HRESULT identifyClient(std::wstring_view client) = 0;
    virtual HRESULT setLanguage(std::wstring_view language) = 0;
    virtual IQEProperties* properties() = 0;

    /// A property without a name, in no collection.
    virtual HRESULT createProperty(IQEProperty** property) = 0;

    virtual HRESULT createConnection(IQEConnection** connection) = 0;

    /// The connections that are alive, connected or not.
    virtual std::size_t connectionCount() = 0;
    virtual IQEConnection* connectionAt(std::size_t index) = 0;

    /// The open connection that `connection` matches (IQEConnection::matches), which may be itself; DISP_E_BADINDEX
    /// when there is none. From then on `connection` is connected too, for as long as its match stays open: this is how
    /// a loaded report, which holds no password, uses a logon that the host made.
    virtual HRESULT findMatchingConnection(IQEConnection* connection, bool matchLogon, IQEConnection** match) = 0;

    /// A link between fields of two different tables.
    virtual HRESULT createLink(IQEField* from, IQEField* to, QEJoin join, QELinkComparison comparison,
                               IQELink** link) = 0;

    /// A summary of a table's field or of an expression.
    virtual HRESULT createSummary(QESummaryOperation operation, IQEField* field, IQESummary** summary) = 0;

    /// A range for `createCondition`, as a VT_UNKNOWN in `range`, which the caller clears. An empty end is open.
    virtual HRESULT createRange(const VARIANT& low, const VARIANT& high, bool includesLow, bool includesHigh,
                                VARIANT& range) = 0;

    /// A test of one field. `values` is one operand or a one-dimensional array of VARIANTs of them; an operand is a
    /// plain value, a range, or a VT_UNKNOWN holding another field. A Boolean field is tested against a VT_BOOL.
    /// A condition that lacks its values, or whose values do not suit the field, lets every row through; a query that
    /// summarises fails on it instead, because nobody could check its rows afterwards.
    virtual HRESULT createCondition(IQEField* field, QEOperator test, const VARIANT& values, IQEFilter** filter) = 0;

    /// The AND or the OR of other filters.
    virtual HRESULT createJunction(QEJunction junction, std::span<IQEFilter* const> children, IQEFilter** filter) = 0;

    virtual HRESULT createQuery(IQEQuery** query) = 0;

    /// How many separate statements it takes to read `tables`: one for those that a server can join through `links`,
    /// and one more for each that the engine must join itself or that no link reaches.
    virtual HRESULT countQueries(std::span<IQETable* const> tables, std::span<IQELink* const> links,
                                 std::size_t& count) = 0;

    virtual HRESULT createSessionWriter(IQESessionWriter** writer) = 0;
    virtual HRESULT createSessionReader(IQESessionReader** reader) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IQueryEngine, 0xB7E8605D, 0x329E, 0x11D4, 0xAA, 0xA2, 0x00, 0x90, 0x27, 0x41, 0xF1, 0xFC)
__CRT_UUID_DECL(zentyr::IQESessionWriter, 0x6D1C7A01, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQESessionReader, 0x6D1C7A02, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
