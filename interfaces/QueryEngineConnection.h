// The query engine's connections and their properties. QueryEngine.h has the rules of the interface, and
// docs/databases.md the properties that each driver reads.
#pragma once

#include "interfaces/QueryEngineSchema.h"
#include "interfaces/QueryEngineTypes.h"

#include <string>

namespace zentyr {

struct IQEProperties;
struct IQueryEngine;

namespace QEDriver {
inline constexpr wchar_t sqlite[] = L"ztdb_sqlite.dll";
inline constexpr wchar_t odbc[] = L"ztdb_odbc.dll";
inline constexpr wchar_t ado[] = L"ztdb_ado.dll";
/// Reads the database of a query definition that the connection holds as its saved data (IQEConnection::getSavedData),
/// and offers the query as one command table.
inline constexpr wchar_t query[] = L"ztdb_query.dll";
inline constexpr wchar_t dictionary[] = L"ztdb_dictionary.dll";
/// A cube of the OLAP engine, offered as one table of its level fields; its connection text is the property
/// QEPropertyName::connectionString.
inline constexpr wchar_t olap[] = L"ztdb_olap.dll";
} // namespace QEDriver

/// The names that every driver understands. They take precedence over a driver's own ("DSN", "UID" ...).
namespace QEPropertyName {
inline constexpr wchar_t serverType[] = L"PreQEServerType";
inline constexpr wchar_t serverName[] = L"PreQEServerName";
inline constexpr wchar_t databaseName[] = L"PreQEDatabaseName";
inline constexpr wchar_t userId[] = L"UserId";
inline constexpr wchar_t password[] = L"Password";
inline constexpr wchar_t dataFile[] = L"Data File";
inline constexpr wchar_t connectionString[] = L"PreQEConnectionString";

/// The name that a logon property of a query definition (an older query's "Server Type", "Server Name" and "Database
/// Name", with regard to case) has among these; any other name stays.
inline std::wstring_view ofQueryLogon(std::wstring_view name)
{
    if (name == L"Server Type")
        return serverType;
    if (name == L"Server Name")
        return serverName;
    return name == L"Database Name" ? std::wstring_view(databaseName) : name;
}
} // namespace QEPropertyName

/// Bits of a property's options.
namespace QEPropertyOption {
inline constexpr std::uint32_t keptAtLogOff = 0x01;
inline constexpr std::uint32_t transient = 0x04; ///< not saved
inline constexpr std::uint32_t secret = 0x08;    ///< not saved, shown or handed back
inline constexpr std::uint32_t hidden = 0x40;    ///< not for the user's eyes
} // namespace QEPropertyOption

/// Appends "name=value;" to a connection text, quoted so that the value is only data whatever it holds.
inline void appendConnectionItem(std::wstring& text, std::wstring_view name, std::wstring_view value)
{
    const bool hasOuterBlank = !value.empty() && (value.front() <= L' ' || value.back() <= L' ');
    const bool quoted = hasOuterBlank || value.find_first_of(L";=\"'{") != std::wstring_view::npos;
    text.append(name).append(quoted ? L"=\"" : L"=");
    for (const wchar_t character : value)
        text.append(character == L'"' ? 2 : 1, character);
    text.append(quoted ? L"\";" : L";");
}

/// A named value. One whose name says that it is a password ("PWD", or ending in "Password", "Secret" or "Token") is
/// secret whatever options it was given.
struct IQEProperty : IUnknown
{
    virtual const wchar_t* name() = 0;
    virtual HRESULT setName(std::wstring_view name) = 0;
    virtual const wchar_t* localizedName() = 0;
    virtual HRESULT setLocalizedName(std::wstring_view name) = 0;
    virtual const wchar_t* description() = 0;
    virtual HRESULT setDescription(std::wstring_view description) = 0;
    virtual QEValueType valueType() = 0;
    virtual void setValueType(QEValueType type) = 0;
    virtual std::uint32_t options() = 0;
    virtual void setOptions(std::uint32_t options) = 0;

    /// Copies the value into `value`, which must be initialised. E_ACCESSDENIED for a secret that is not empty; a
    /// value that is itself a connection text comes without its secret items.
    virtual HRESULT getValue(VARIANT& value) = 0;
    virtual HRESULT setValue(const VARIANT& value) = 0;

    virtual IQEProperties* children() = 0;
};

/// Properties in the order of their adding, no two of one name.
struct IQEProperties : IUnknown
{
    virtual std::size_t count() = 0;

    /// Both give null when there is no such property.
    virtual IQEProperty* at(std::size_t index) = 0;
    virtual IQEProperty* find(std::wstring_view name) = 0;

    /// Adds the property in place of any of its name. One that is already in another collection is copied, secret
    /// value included, so that two connections never share a property.
    virtual HRESULT add(IQEProperty* property) = 0;

    virtual HRESULT remove(std::wstring_view name) = 0;
    virtual void removeAll() = 0;
};

enum class QEConnectionState : std::int32_t {
    connected = 0,
    notConnected = 1,
    partlyConnected = 3, ///< for drivers that depend on further connections; the present ones do not
};

/// An SQL function that expressions on a connection may call.
struct QEFunction
{
    const wchar_t* group;
    const wchar_t* name;
    const wchar_t* arguments; ///< their names, separated by ", "
    bool isEscape;            ///< written between "{fn " and "}"
    bool takesParentheses;
};

/// The tables, views and stored procedures that a database had when it was asked.
struct IQETableList : IUnknown
{
    virtual std::size_t count() = 0;
    virtual const wchar_t* qualifiedNameAt(std::size_t index) = 0;
    virtual QETableKind kindAt(std::size_t index) = 0;

    /// A new table object for the entry, as IQEConnection::findTable makes it.
    virtual HRESULT getTable(std::size_t index, IQETable** table) = 0;
};

/// What a connection asks of the user to log on, as records for a logon sheet to show: a "PropInfo_DialogCaption"
/// text, and page records whose info bags say how their property records are shown (docs/databases.md). Flag bit 0 of
/// a record shown on the sheet means read-only and bit 3 a password: the sheet's flags, not a connection's options.
struct IQELogonSource : IUnknown
{
    /// The records as the sheet last handed them back; before that, as getEditableProperties first gave them.
    virtual HRESULT getProperties(IQEProperties** properties) = 0;

    /// The driver's answer to a user's action on a record that has a "PropInfo_RequestHandler": update records, or
    /// none. `message` is empty when a page that has a handler is shown.
    virtual HRESULT handleRequest(const VARIANT& handlerId, std::wstring_view message, IQEProperties* editable,
                                  IQEProperties** updates) = 0;

    /// New records for the sheet to edit, from the connection's properties as they are now. A password comes empty.
    virtual HRESULT getEditableProperties(IQEProperties** properties) = 0;
};

/// Where a database is and how to log on to it. It has no parameters and depends on no other connection.
struct IQEConnection : IUnknown
{
    virtual IQueryEngine* engine() = 0;
    virtual IQEProperties* properties() = 0;

    /// One of QEDriver, or whatever else was set. "sqlite", "odbc" and "ado" stand for their modules; while none is
    /// set the properties decide, and a data file means SQLite.
    virtual const wchar_t* driverName() = 0;
    virtual HRESULT setDriverName(std::wstring_view name) = 0;

    /// The connection's name: its properties as "name=value;" items, without the secret ones.
    virtual const wchar_t* connectionText() = 0;

    /// Replaces all properties by the items of `text`. A value may stand in double quotes, single quotes or braces,
    /// with the closing character doubled inside: see appendConnectionItem.
    virtual HRESULT setConnectionText(std::wstring_view text) = 0;

    /// "SQLite", "ODBC" or "OLE DB (ADO)"; empty for another driver.
    virtual const wchar_t* serverType() = 0;

    /// The data source, host or file that the properties name.
    virtual const wchar_t* serverName() = 0;

    /// The folder in which a data file with a relative path is looked for first.
    virtual HRESULT setReportFolder(std::wstring_view folder) = 0;

    /// A connection that was lost, or whose properties now name another database or logon, is not connected.
    virtual QEConnectionState state() = 0;

    /// Never prompts, and does nothing when connected. Fails with logonFailed, connectionFailed, driverNotLoaded or
    /// dataNotAccessible.
    virtual HRESULT connect() = 0;

    /// Rowsets that are open may still be read to their end.
    virtual void disconnect() = 0;

    /// Whether this connection may use the logon of `other`: both name the same database, and the user and the
    /// password are equal. Without `matchLogon`, a user or a password that this one leaves empty matches any.
    virtual bool matches(IQEConnection* other, bool matchLogon) = 0;

    /// Copies a capability ("Can Push Down Sorting", "Links Are Read Only" ...) into `value`, which must be
    /// initialised: a VT_BOOL, or a VT_BSTR for "Quote Prefix". DISP_E_BADINDEX for an unknown name. It needs no logon.
    /// Sorts, groups and selections always come out as the report's own comparisons would have them.
    virtual HRESULT getCapability(std::wstring_view name, VARIANT& value) = 0;

    /// The functions for SQL expressions, those of one group next to each other. Needs the connection open.
    virtual HRESULT getFunctions(std::span<const QEFunction>& functions) = 0;

    /// Needs the connection open.
    virtual HRESULT listTables(IQETableList** tables) = 0;

    /// A new object for the table, view or stored procedure with that plain or qualified name; DISP_E_BADINDEX when
    /// there is none. Needs the connection open. A stored procedure comes with its parameters, and gets its fields
    /// from IQETable::verify. Where a stored procedure and a table or view share the name, the kind decides: a
    /// stored procedure for QETableKind::storedProcedure, the other for any other kind.
    virtual HRESULT findTable(std::wstring_view name, QETableKind kind, IQETable** table) = 0;

    /// A table without fields, made without asking the database: a command, which is then given its text and
    /// verified, or a table that is described by hand. "schema.name" names a table of a schema.
    virtual HRESULT createTable(QETableKind kind, std::wstring_view name, IQETable** table) = 0;

    /// The same for a table whose own name, which may hold dots, is given apart from where it is, as an older report
    /// keeps them: a location that ends in the name, bare or in quotes, is that table of the schema that stands
    /// before it. Any other location, and any location with an empty name, is taken as createTable takes it; a
    /// command takes the name alone.
    virtual HRESULT createNamedTable(QETableKind kind, std::wstring_view name, std::wstring_view location,
                                     IQETable** table) = 0;

    /// A command table named "ado" that reads the host's recordset: an automation object with Fields, BOF, EOF,
    /// MoveFirst and MoveNext. It needs no logon, and a connection without properties that holds one counts as
    /// connected. Its fields are saved; the recordset is not.
    virtual HRESULT createTableFromObject(IUnknown* recordset, IQETable** table) = 0;

    /// An SQL expression over some of `tables`, the report's tables in order; the engine sees from the text which.
    /// `type` may be unknown, and `length` 0, until it is checked. The connection does not keep it: connections are
    /// shared between reports, and the names of expressions are not.
    virtual HRESULT createExpression(std::wstring_view name, std::wstring_view text, QEValueType type,
                                     std::int32_t length, std::span<IQETable* const> tables,
                                     IQEExpression** expression) = 0;

    /// What a logon sheet shows of the connection: the properties that are not hidden.
    virtual HRESULT getLogonSource(IQELogonSource** source) = 0;

    /// What a connection of the query or the dictionary driver stands for. Of the query driver: the saved text of a
    /// query definition (IQEDefinitions::save) as the bytes of its UTF-16 units followed by a zero unit, an array of
    /// VT_UI1; of the dictionary driver, the text that names its dictionary. It is kept as the hidden property
    /// "QE_SavedData", and saved with it. Copied into `value`, which must be initialised; VT_EMPTY for none.
    virtual HRESULT getSavedData(VARIANT& value) = 0;
    /// E_INVALIDARG for bytes that are no such text, or for a value of another type.
    virtual HRESULT setSavedData(const VARIANT& value) = 0;

    /// The connections that this one reaches its data through, and whose logon it needs: a connection of the query
    /// driver has one, its root, which holds the logon of its query definition (the older names renamed, as
    /// QEPropertyName::ofQueryLogon says) and is open while the query connection is; any other has none. What is set
    /// on the root is the query's logon, until the saved query changes; the query connection's own properties go
    /// before it. Lent, null past the last.
    virtual std::size_t subConnectionCount() = 0;
    virtual IQEConnection* subConnectionAt(std::size_t index) = 0;

    /// What an outside component that works on the database itself (a query builder) is given of a connection of the
    /// ADO driver: an automation object that answers the data-access connection interface (adoConnectionInterface)
    /// and tells the connection's provider, its connection text without secrets and whether it is open. It
    /// describes the connection and runs nothing: its other members fail. E_NOINTERFACE for any other driver.
    virtual HRESULT getNativeConnection(IDispatch** connection) = 0;
};

/// The data-access connection interface, whose "Provider" names the OLE DB provider of a connection.
inline constexpr GUID adoConnectionInterface = {
    0x00000550, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x6D, 0x2E, 0xA4}};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IQEProperty, 0x6D1C7A10, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQEProperties, 0x6D1C7A11, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQETableList, 0x6D1C7A12, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQELogonSource, 0x6D1C7A14, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
__CRT_UUID_DECL(zentyr::IQEConnection, 0x6D1C7A13, 0x58B3, 0x4F0E, 0x9C, 0x47, 0x2E, 0x81, 0xB5, 0x3A, 0xD9, 0x60)
