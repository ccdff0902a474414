/*
 * Turns a connection's properties into an open database and makes the tables and lists of tables
 * that are read through it. The properties become items, the items a Target, and connect opens
 * that into a Logon that m_ownLogon owns and m_logon only watches. database() asks logon() each
 * time whether that logon still fits the properties, so a changed property can make an open
 * connection count as closed. A connection of the query driver reads its definition from a
 * property, builds a root connection for the database beneath, and wraps the database of its logon
 * in a QueryDatabase.
 */
#include "companions/queryengine/objects/Connection.h"

#include "companions/queryengine/Engine.h"
#include "companions/queryengine/Names.h"
#include "companions/queryengine/definition/RepositoryQuery.h"
#include "companions/queryengine/drivers/QueryDatabase.h"
#include "companions/queryengine/objects/Expression.h"
#include "companions/queryengine/objects/LogonSource.h"
#include "companions/queryengine/objects/NativeConnection.h"
#include "companions/queryengine/objects/Table.h"

#include "framework/ErrorInfo.h"
#include "framework/SafeArray.h"

#include <cstring>
#include <optional>
#include <ranges>

namespace zentyr::qe {
namespace {

// The engine does whatever a server cannot, so these hold for every driver.
constexpr std::pair<std::wstring_view, bool> capabilities[] = {
    {L"Can Push Down Sorting", true},
    {L"Can Push Down Grouping", true},
    {L"Can Push Down Selection", true},
    {L"Can Push Down Or Selections", true},
    {L"Can Push Down Select Is Null", true},
    {L"Can Do Select Distinct", true},
    {L"Expressions Supported", true},
    {L"Can Execute Asynchronously", true},
    {L"Can Execute Command", true},
    {L"Can Handle Parameterized Command", true},
    {L"Can Show Sql Query", true},
    {L"Can Verify Inexpensively", true},
    {L"Left Outer Joins Are Supported", true},
    {L"Right Outer Joins Are Supported", true},
    {L"Full Outer Joins Are Supported", true},
    {L"Cross Joins Are Supported", true},
    {L"Union Joins Are Supported", false},
    {L"Tables Are Table Joined", false},
    {L"Apply Inner Joins First", false},
    {L"Sort Links By Join Type", false},
    {L"Sort Links By Level", false},
    {L"Links Are Read Only", false},
};

/// Lends the text that `make` gives, or an empty one if it cannot. An unchanged text stays where it is.
template <class Make>
const wchar_t* lend(std::wstring& store, Make&& make) noexcept
{
    // The caller holds a bare pointer into `store`, which lasts until the text changes or the
    // connection goes. Nothing may be thrown out of here, so a failure reads as an empty text.
    try {
        if (std::wstring text = make(); text != store)
            store = std::move(text);
    } catch (...) {
        store.clear();
    }
    return store.c_str();
}

/// Where a connection of the query driver keeps its query definition's saved text.
constexpr wchar_t savedDataName[] = L"QE_SavedData";
/// What a report may hand a query connection in place of a saved query: a query definition, or a command of the
/// repository, which the connection reads as its query the first time it needs one.
constexpr wchar_t queryDefinitionName[] = L"Query Definition";

/// The properties of a query connection that say where its query came from, and not which database it reads.
bool isQuerySetting(std::wstring_view name)
{
    return isOneOf(name, {savedDataName, L"Zentyr SQL Query", L"Use Saved Properties"});
}

// Table's methods report by HRESULT; this turns a failure back into an exception, with whatever
// description takeErrorInfo gives, so that code that throws can call them.
void succeed(HRESULT result)
{
    if (FAILED(result)) {
        const std::optional<ErrorInfo> error = takeErrorInfo();
        throw EngineError{result, error ? error->description : L""};
    }
}

/// The query's command, with the parameters that the definition describes.
void prepareQueryTable(Table& table, const QueryDatabase& query)
{
    succeed(table.setCommandText(query.commandText()));
    const Variant* held = query.definition().find(QEDefinitionSlot::specification);
    const DefinitionObject* specification = held ? definitionObjectOf(*held) : nullptr;
    const DefinitionList* parameters =
        specification ? specification->findList(QEDefinitionListSlot::parameterFields) : nullptr;
    for (const Variant& entry : parameters ? parameters->entries() : std::vector<Variant>{}) {
        const DefinitionObject& parameter = *definitionObjectOf(entry);
        const auto textOf = [&](QEDefinitionSlot slot) {
            const Variant* value = parameter.find(slot);
            return value ? std::wstring(bstrView(value->bstrVal)) : std::wstring();
        };
        const std::wstring name = textOf(QEDefinitionSlot::name);
        // A parameter that the definition describes but the table does not have is passed over.
        if (!table.findParameter(name))
            continue;
        const Variant* type = parameter.find(QEDefinitionSlot::valueType);
        // A number outside this range is not cast to QEValueType; the parameter is then defined as
        // a string.
        const bool isReportType = type && type->lVal >= 0 && type->lVal <= static_cast<int>(QEValueType::dateTime);
        Variant defaultValue;
        if (const DefinitionList* defaults = parameter.findList(QEDefinitionListSlot::defaultValues);
            !defaults->entries().empty()) {
            if (const Variant* value = definitionObjectOf(defaults->entries().front())->find(QEDefinitionSlot::value))
                defaultValue = *value;
        }
        const std::wstring prompt = textOf(QEDefinitionSlot::description);
        // The second flag says whether the query takes a null for it; a definition that leaves it out allows one.
        const Variant* nullFlag = parameter.find(QEDefinitionSlot::secondFlag);
        // A flag of another type than VT_BOOL allows null as well; only an explicit VARIANT_FALSE
        // forbids it.
        const bool allowsNull = !nullFlag || nullFlag->vt != VT_BOOL || nullFlag->boolVal != VARIANT_FALSE;
        succeed(
            table.defineParameter({.name = name,
                                   .prompt = prompt,
                                   .type = isReportType ? static_cast<QEValueType>(type->lVal) : QEValueType::string,
                                   .allowsNull = allowsNull,
                                   .defaultValue = defaultValue.isEmpty() ? nullptr : &defaultValue}));
    }
}

ComPtr<Table> describedTable(Connection& connection, const TableName& name)
{
    auto table = makeComObject<Table>(connection, name);
    // database() wraps a query connection's database in a QueryDatabase; for the query's own name,
    // the command and its parameters go in before describeFirst.
    if (const auto query = std::dynamic_pointer_cast<QueryDatabase>(connection.database());
        query && name.name == query->query().name)
        prepareQueryTable(*table, *query);
    table->describeFirst();
    return table;
}

// A snapshot of the tables, taken when the list is made: later changes in the database do not show
// in it. m_names runs beside m_tables, index for index, and keeps the qualified names alive for
// the pointers that qualifiedNameAt lends. The list holds its connection, which getTable needs
// open, since describedTable asks it for its database.
class TableList final : public ComObject<IQETableList>
{
public:
    explicit TableList(Connection& connection)
        : m_connection(&connection), m_tables(connection.database()->listTables())
    {
        std::ranges::transform(m_tables, std::back_inserter(m_names), &TableName::qualified);
    }

    std::size_t count() override { return m_tables.size(); }
    const wchar_t* qualifiedNameAt(std::size_t index) override
    {
        return index < count() ? m_names[index].c_str() : L"";
    }
    QETableKind kindAt(std::size_t index) override { return index < count() ? m_tables[index].kind : QETableKind{}; }

    HRESULT getTable(std::size_t index, IQETable** table) override
    {
        return handOut(table, [&] {
            if (index >= count())
                throw EngineError{DISP_E_BADINDEX, std::to_wstring(index)};
            return describedTable(*m_connection, m_tables[index]);
        });
    }

private:
    ComPtr<Connection> m_connection;
    std::vector<TableName> m_tables;
    std::vector<std::wstring> m_names;
};

} // namespace

namespace {

/// A table and a stored procedure may share a name: the one of the kind asked for comes first.
template <class NameOf>
const TableName* findOfKind(const std::vector<TableName>& tables, std::wstring_view name, QETableKind kind,
                            NameOf nameOf)
{
    // There are just two groups, stored procedures and all the rest, so a command and a table rank
    // alike. If the group asked for has no such name, the second search takes the other: a table
    // asked for as Sales is found as a procedure when that alone has the name.
    const bool wantsProcedure = kind == QETableKind::storedProcedure;
    auto ofKind = tables | std::views::filter([&](const TableName& each) {
                      return (each.kind == QETableKind::storedProcedure) == wantsProcedure;
                  });
    const TableName* found = findNamed(ofKind, name, nameOf);
    return found ? found : findNamed(tables, name, nameOf);
}

} // namespace

// A bare name is tried on tables of both groups before a qualified one. The result points into
// `tables`, so it lasts no longer than the vector.
const TableName* findTableName(const std::vector<TableName>& tables, std::wstring_view name, QETableKind kind)
{
    if (const TableName* found = findOfKind(tables, name, kind, &TableName::name))
        return found;
    return findQualifiedTableName(tables, name, kind);
}

const TableName* findQualifiedTableName(const std::vector<TableName>& tables, std::wstring_view name, QETableKind kind)
{
    return findOfKind(tables, name, kind, &TableName::qualified);
}

Connection::Connection(Engine& engine, bool isSessions) : m_engine(&engine), m_isSessions(isSessions)
{
    if (m_isSessions)
        engine.remember(*this);
}

Connection::~Connection()
{
    if (m_isSessions)
        m_engine->forget(*this);
}

IQueryEngine* Connection::engine()
{
    return m_engine.get();
}

const wchar_t* Connection::driverName()
{
    // A query connection's items are those of its query's database, which it may lack.
    return lend(m_driverName, [&] { return isQueryConnection() ? m_driver : driverModuleOf(m_driver, items()); });
}

HRESULT Connection::setDriverName(std::wstring_view name)
{
    // An open logon is not dropped here; logon() will compare it with the target that the new
    // driver name gives.
    return guarded([&] { m_driver = name; });
}

const wchar_t* Connection::connectionText()
{
    return lend(m_connectionText, [&] {
        std::wstring text;
        for (const auto& property : m_properties->items()) {
            if (property->isSaved() && !sameName(property->name(), savedDataName))
                appendConnectionItem(text, property->name(), withoutSecrets(property->driverText()));
        }
        return text;
    });
}

HRESULT Connection::setConnectionText(std::wstring_view text)
{
    return guarded([&] {
        // Parsed first, so that a text on which the parser throws leaves the old properties in
        // place.
        const ConnectionItems parsed = parseConnectionText(text);
        m_properties->removeAll();
        for (const ConnectionItem& item : parsed)
            m_properties->setText(item.name, item.value);
    });
}

const wchar_t* Connection::serverType()
{
    // Declared out here because `driver` is a view of it further down.
    std::wstring root;
    if (isQueryConnection()) {
        try {
            root = driverModuleOf(this->root().m_driver, items());
        } catch (...) {
            return L"";
        }
    }
    const std::wstring_view driver = isQueryConnection() ? std::wstring_view(root) : driverName();
    if (driver == QEDriver::sqlite)
        return L"SQLite";
    if (driver == QEDriver::odbc)
        return L"ODBC";
    // An unknown driver gives an empty text, which getCapability takes to mean that it speaks no
    // SQL.
    return driver == QEDriver::ado ? L"OLE DB (ADO)" : L"";
}

const wchar_t* Connection::serverName()
{
    return lend(m_serverName, [&] { return withoutSecrets(target().serverName); });
}

HRESULT Connection::setReportFolder(std::wstring_view folder)
{
    return guarded([&] { m_reportFolder = folder; });
}

QEConnectionState Connection::state()
{
    // A connection that serves a data object needs no logon as long as it has no properties.
    const bool isOpen = hasLogon() || (m_servesDataObject && m_properties->count() == 0);
    return isOpen ? QEConnectionState::connected : QEConnectionState::notConnected;
}

HRESULT Connection::connect()
{
    return guarded([&] {
        if (state() == QEConnectionState::connected)
            return;
        // What is left may be a logon that was lost or that no longer fits the properties. It goes
        // before the new one is opened, so if open throws, the connection stays closed.
        disconnect();
        const Target wanted = target();
        // The target is kept with the database, because logon() later compares it with what the
        // properties name by then. m_ownLogon keeps the logon alive; a connection that borrowed it
        // only watches it.
        m_logon = m_ownLogon = std::make_shared<Logon>(Logon{wanted, wanted.open()});
        // The root is open through the query's logon for as long as the query is.
        if (isQueryConnection())
            root().borrowLogonOf(*this);
    });
}

// Connections that borrowed a logon owned here lose it too, as they hold no share in it. A
// database already handed out lives on through its own shared pointer.
void Connection::disconnect()
{
    m_ownLogon.reset();
    m_logon.reset();
}

bool Connection::matches(IQEConnection* other, bool matchLogon)
try {
    const Connection& candidate = own<Connection>(other);
    const auto open = candidate.logon();
    return this == &candidate || target().mayUseLogonOf(open ? open->target : candidate.target(), matchLogon);
} catch (...) {
    return false;
}

HRESULT Connection::getCapability(std::wstring_view name, VARIANT& value)
{
    return guarded([&] {
        if (sameName(name, L"Quote Prefix")) {
            const auto open = logon();
            const wchar_t quote[] = {open ? open->database->dialect().quote : Dialect().quote, L'\0'};
            return assignVariant(value, Variant(quote));
        }
        const auto* capability = findNamed(capabilities, name, &std::pair<std::wstring_view, bool>::first);
        if (!capability)
            throw EngineError{DISP_E_BADINDEX, std::wstring(name)};
        // Each capability in the list reads as false if the connection serves a data object or has
        // no known server type, even where the list says true.
        const bool speaksSql = !m_servesDataObject && *serverType() != L'\0';
        assignVariant(value, Variant(capability->second && speaksSql));
    });
}

HRESULT Connection::getFunctions(std::span<const QEFunction>& functions)
{
    return guarded([&] { functions = database()->functions(); });
}

HRESULT Connection::listTables(IQETableList** tables)
{
    return handOut(tables, [&] { return makeComObject<TableList>(*this); });
}

HRESULT Connection::findTable(std::wstring_view name, QETableKind kind, IQETable** table)
{
    return handOut(table, [&] {
        const std::shared_ptr<Database> open = database();
        const std::vector<TableName> tables = open->listTables();
        const TableName* found = findTableName(tables, name, kind);
        // A name may give the connection's own database before the table's, as a data environment names its tables.
        const std::wstring catalogue = found ? std::wstring() : open->catalogue();
        // With the catalogue Shop, the name Shop.dbo.Orders has Shop and the dot cut off, and
        // dbo.Orders is looked for. The name must be longer than the catalogue and its dot, so
        // "Shop." alone is not cut. This is tried only when the full name was not found.
        if (!catalogue.empty() && name.size() > catalogue.size() + 1 && name[catalogue.size()] == L'.' &&
            sameName(name.substr(0, catalogue.size()), catalogue))
            found = findTableName(tables, name.substr(catalogue.size() + 1), kind);
        if (!found)
            throw EngineError{DISP_E_BADINDEX, std::wstring(name)};
        return describedTable(*this, *found);
    });
}

HRESULT Connection::createTable(QETableKind kind, std::wstring_view name, IQETable** table)
{
    return handOut(table, [&] {
        if (name.empty() || kind < QETableKind::table || kind > QETableKind::command)
            throw EngineError{E_INVALIDARG, L"A table needs a name and a kind."};
        TableName location{.name{name}, .kind = kind};
        // The last dot parts the name: db.dbo.Orders gives the schema dbo and the name Orders.
        // With dbo.Orders the inner rfind finds nothing, and npos + 1 wraps to 0, so all of dbo is
        // the schema. A command's name keeps its dots.
        if (const std::size_t dot = name.rfind(L'.'); dot != name.npos && kind != QETableKind::command) {
            // A catalogue before the schema is dropped: the connection says which database is meant.
            const std::wstring_view qualifiers = name.substr(0, dot);
            location.schema = qualifiers.substr(qualifiers.rfind(L'.') + 1);
            location.name = name.substr(dot + 1);
        }
        return makeComObject<Table>(*this, location);
    });
}

namespace {

/// What stands before `name` at the end of `location`, the name bare or in quotes of one kind; none when the location
/// does not end in it.
std::optional<std::wstring_view> qualifiersBefore(std::wstring_view location, std::wstring_view name)
{
    // For the name Order.Items and the location dbo."Order.Items" the double quote matches and dbo
    // is returned, where a split at the last dot would cut the name in two. For Orders in
    // MyOrders, My does not end in a dot, so no quote matches and the result is nullopt. An empty
    // view, on the other hand, means that the location is the name alone.
    for (const std::wstring_view quote : {L"", L"`", L"\"", L"'"}) {
        const std::wstring quoted = std::wstring(quote) + std::wstring(name) + std::wstring(quote);
        if (!location.ends_with(quoted))
            continue;
        std::wstring_view before = location.substr(0, location.size() - quoted.size());
        if (before.empty())
            return before;
        if (before.back() == L'.')
            return before.substr(0, before.size() - 1);
    }
    return std::nullopt;
}

/// The schema of qualifiers: the last of them, without quotes; a catalogue before it is dropped, as the connection
/// says which database is meant.
std::wstring schemaOf(std::wstring_view qualifiers)
{
    // With no dot, npos + 1 wraps to 0 and the whole is taken. A lone quote mark is kept, as the
    // size must be at least 2 for a pair to come off.
    std::wstring_view schema = qualifiers.substr(qualifiers.rfind(L'.') + 1);
    if (schema.size() >= 2 && (schema.front() == L'`' || schema.front() == L'"' || schema.front() == L'\'') &&
        schema.back() == schema.front())
        schema = schema.substr(1, schema.size() - 2);
    return std::wstring(schema);
}

} // namespace

HRESULT Connection::createNamedTable(QETableKind kind, std::wstring_view name, std::wstring_view location,
                                     IQETable** table)
{
    if (kind == QETableKind::command)
        return createTable(kind, name, table);
    // An empty name would match the end of any location, so it is ruled out first.
    const std::optional<std::wstring_view> qualifiers = name.empty() ? std::nullopt : qualifiersBefore(location, name);
    if (!qualifiers)
        return createTable(kind, location, table);
    return handOut(table, [&] {
        if (kind < QETableKind::table || kind > QETableKind::command)
            throw EngineError{E_INVALIDARG, L"A table needs a kind."};
        // The name goes in whole, so dots inside it are not taken for separators.
        return makeComObject<Table>(*this, TableName{.schema = schemaOf(*qualifiers), .name{name}, .kind = kind});
    });
}

HRESULT Connection::createTableFromObject(IUnknown* recordset, IQETable** table)
{
    return handOut(table, [&] {
        auto made = makeComObject<Table>(*this, TableName{.name = L"ado", .kind = QETableKind::command});
        made->readFrom(recordset);
        return made;
    });
}

HRESULT Connection::createExpression(std::wstring_view name, std::wstring_view text, QEValueType type,
                                     std::int32_t length, std::span<IQETable* const> tables, IQEExpression** expression)
{
    return handOut(expression,
                   [&] { return makeComObject<Expression>(Column{std::wstring(name), type, length}, text, tables); });
}

std::shared_ptr<Database> Connection::database() const
{
    // Asked anew at each call, so a logon lost or out of step with the properties is reported as
    // not open.
    const auto open = logon();
    if (!open)
        throw EngineError{QEResult::logonFailed, L"The connection is not open."};
    // The logon may be another connection's, to the same database.
    if (isQueryConnection())
        return std::make_shared<QueryDatabase>(open->database, queryDefinition());
    return open->database;
}

bool Connection::isQueryConnection() const
{
    return sameName(m_driver, QEDriver::query);
}

ComPtr<DefinitionObject> Connection::queryDefinition() const
{
    Property* saved = static_cast<Property*>(m_properties->find(savedDataName));
    // An empty saved text counts as none, and a definition held as an object is then turned into
    // saved text.
    if (!saved || saved->driverText().empty())
        saved = keepHeldQueryDefinition();
    if (!saved)
        throw EngineError{QEResult::failed, L"The connection holds no query definition."};
    // The definition is parsed again only when its text has changed. m_queryText is set after
    // m_query, so a text that fails to parse leaves the old pair together; root() also compares
    // m_queryText to tell whether its connection is out of date.
    if (std::wstring text = saved->driverText(); !m_query || text != m_queryText) {
        m_query = readDefinitionText(text);
        m_queryText = std::move(text);
    }
    return m_query;
}

Property* Connection::keepHeldQueryDefinition() const
{
    Property* held = static_cast<Property*>(m_properties->find(queryDefinitionName));
    Variant value;
    // Null means that nothing usable is held; queryDefinition then throws its own error.
    if (!held || FAILED(held->getValue(value)) || !variantObject(value))
        return nullptr;
    ComPtr<DefinitionObject> query;
    if (DefinitionObject* definition = definitionObjectOf(value);
        definition && definition->ownKind() == QEDefinitionKind::queryDefinition)
        query = definition;
    else if (const ComPtr<IRepositoryCommand> command = ComPtr<IUnknown>(variantObject(value)).as<IRepositoryCommand>())
        query = queryOfRepositoryCommand(*command);
    else
        return nullptr;
    // Kept as the saved query, which is what the report saves and reads again.
    m_properties->adopt(makeComObject<Property>(Property::Data{.name = savedDataName,
                                                               .localizedName = savedDataName,
                                                               .options = QEPropertyOption::hidden,
                                                               .value = Variant(writeDefinitionText(*query))}));
    return static_cast<Property*>(m_properties->find(savedDataName));
}

HRESULT Connection::getSavedData(VARIANT& value)
{
    return guarded([&] {
        Property* saved = static_cast<Property*>(m_properties->find(savedDataName));
        if (!saved)
            return assignVariant(value, Variant());
        const std::wstring text = saved->driverText();
        if (!isQueryConnection())
            return assignVariant(value, Variant(std::wstring_view(text)));
        // A query connection gives bytes with the closing null included: AB takes (2 + 1) * 2 = 6
        // of them.
        std::vector<std::uint8_t> bytes((text.size() + 1) * sizeof(wchar_t));
        std::memcpy(bytes.data(), text.c_str(), bytes.size());
        assignVariant(value, Variant::adoptArray(SafeArray::ofBytes(bytes).detach(), VT_UI1));
    });
}

HRESULT Connection::setSavedData(const VARIANT& value)
{
    return guarded([&] {
        const std::wstring text = textOfUnitBytes(value);
        // m_query is not touched: queryDefinition sees that the text differs and parses it.
        m_properties->adopt(makeComObject<Property>(Property::Data{.name = savedDataName,
                                                                   .localizedName = savedDataName,
                                                                   .options = QEPropertyOption::hidden,
                                                                   .value = Variant(std::wstring_view(text))}));
    });
}

Connection& Connection::root() const
{
    // This must come first: it brings m_queryText up to date for the comparison below.
    const ComPtr<DefinitionObject> definition = queryDefinition();
    if (!m_root || m_rootText != m_queryText) {
        const RootConnection made = rootConnectionOf(*definition);
        // Made while the session looks for a match, among others: it must not join the session's connections.
        auto root = makeComObject<Connection>(*m_engine, false);
        root->m_driver = made.driver;
        for (const ConnectionItem& item : made.items) {
            // Adopted as whole properties so that the secret mark goes along with the value.
            root->m_properties->adopt(
                makeComObject<Property>(Property::Data{.name{item.name},
                                                       .localizedName{item.name},
                                                       .options = item.isMarkedSecret ? QEPropertyOption::secret : 0,
                                                       .value{Variant(std::wstring_view(item.value))}}));
        }
        // Set only once the new root is complete, so an exception on the way leaves the old root
        // with its own text.
        m_root = std::move(root);
        m_rootText = m_queryText;
    }
    return *m_root;
}

std::size_t Connection::subConnectionCount()
try {
    // The comma calls root() for its effect, so that m_root is set when the count is 1; a root
    // that cannot be made counts as 0.
    return isQueryConnection() ? (root(), 1) : 0;
} catch (...) {
    return 0;
}

IQEConnection* Connection::subConnectionAt(std::size_t index)
{
    // The count must be asked first, as that is what makes m_root. The pointer is lent; m_root
    // keeps the object.
    return index < subConnectionCount() ? m_root.get() : nullptr;
}

HRESULT Connection::getNativeConnection(IDispatch** connection)
{
    return handOut(connection, [&] {
        if (driverName() != std::wstring_view(QEDriver::ado))
            throw EngineError{E_NOINTERFACE, L"Only a connection of the ADO driver has a data-access connection."};
        return ComPtr<IDispatch>(makeComObject<NativeConnection>(*this));
    });
}

void Connection::borrowLogonOf(const Connection& other)
{
    if (hasLogon())
        return;
    disconnect();
    // Only the weak pointer is taken, so this logon ends when its owner lets it go.
    m_logon = other.m_logon;
}

ConnectionItems Connection::items() const
{
    if (!isQueryConnection()) {
        ConnectionItems items;
        for (const auto& property : m_properties->items())
            items.push_back({property->name(), property->driverText(), property->isSecret()});
        return items;
    }
    // The root's logon, with what was given to this connection (a password, say) in place of its own.
    ConnectionItems items = root().items();
    for (const auto& property : m_properties->items()) {
        if (isQuerySetting(property->name()))
            continue;
        ConnectionItem item{property->name(), property->driverText(), property->isSecret()};
        // If the root says the server is A and this connection says B, B replaces A in the same
        // position; a name that the root lacks is added at the end.
        if (ConnectionItem* found = findNamed(items, item.name, &ConnectionItem::name))
            *found = std::move(item);
        else
            items.push_back(std::move(item));
    }
    return items;
}

Target Connection::target() const
{
    // Worked out afresh from the properties at each call. A query connection takes the driver from
    // its root, since its own m_driver names only the query driver.
    if (isQueryConnection())
        return Target::resolve(root().m_driver, items(), m_reportFolder);
    return Target::resolve(m_driver, items(), m_reportFolder);
}

std::shared_ptr<Connection::Logon> Connection::logon() const
try {
    auto open = m_logon.lock();
    // All three must hold: the logon is still alive, its database is not lost, and the properties
    // still lead to it. m_logon is left as it is when they do not, so putting a changed property
    // back makes the same logon usable again.
    return open && !open->database->isLost() && target().mayUseLogonOf(open->target, false) ? open : nullptr;
} catch (...) {
    // Properties that make no sense name no database.
    return nullptr;
}

HRESULT Connection::getLogonSource(IQELogonSource** source)
{
    return handOut(source, [&] { return makeComObject<LogonSource>(*this); });
}

} // namespace zentyr::qe
