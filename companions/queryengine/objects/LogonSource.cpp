#include "companions/queryengine/objects/LogonSource.h"

#include "companions/queryengine/Names.h"
#include "companions/queryengine/objects/Connection.h"

namespace zentyr::qe {
namespace {

/// The flags that a sheet reads: bit 3 for a password; nothing of the engine's own options.
constexpr std::uint32_t passwordFlag = 0x08;

ComPtr<Property> record(std::wstring_view name, QEValueType type, Variant value)
{
    return makeComObject<Property>(Property::Data{.name{name}, .type = type, .value = std::move(value)});
}

/// The captions of the names that every driver understands; a property that brings its own keeps it.
std::wstring captionOf(const ComPtr<Property>& property)
{
    if (const std::wstring_view own = property->localizedName(); !own.empty() && own != property->name())
        return std::wstring(own);
    constexpr std::pair<std::wstring_view, std::wstring_view> known[] = {
        {QEPropertyName::serverType, L"Server Type"}, {QEPropertyName::serverName, L"Server Name"},
        {QEPropertyName::databaseName, L"Database"},  {QEPropertyName::userId, L"User ID"},
        {QEPropertyName::password, L"Password"},      {QEPropertyName::connectionString, L"Connection String"},
    };
    const auto* found = findNamed(known, property->name(), &std::pair<std::wstring_view, std::wstring_view>::first);
    return std::wstring(found ? found->second : std::wstring_view(property->localizedName()));
}

/// An ODBC database is logged on to with a user and a password. A report saved with its logon keeps the user but
/// never the password, so the page asks for what the connection lacks rather than only for what it holds.
void addMissingLogon(Connection& connection, Properties& shown)
{
    if (std::wstring_view(connection.serverType()) != L"ODBC")
        return;
    bool hasUser = false;
    bool hasPassword = false;
    for (const ComPtr<Property>& property : shown.items()) {
        hasUser =
            hasUser || isOneOf(property->name(), {QEPropertyName::userId, L"User ID", L"UID", L"User", L"UserName"});
        hasPassword =
            hasPassword || property->isSecret() || isOneOf(property->name(), {QEPropertyName::password, L"PWD"});
    }
    if (!hasUser)
        shown.adopt(makeComObject<Property>(
            Property::Data{.name{QEPropertyName::userId}, .localizedName{L"User ID"}, .value = Variant(L"")}));
    if (!hasPassword)
        shown.adopt(makeComObject<Property>(Property::Data{.name{QEPropertyName::password},
                                                           .localizedName{L"Password"},
                                                           .options = passwordFlag,
                                                           .value = Variant(L"")}));
}

/// A cube is reached through its connection text alone, which a new connection of the OLAP driver does not hold yet:
/// without it the page would offer nothing to log on with.
void addMissingCubeText(Connection& connection, Properties& shown)
{
    if (!sameName(connection.driverName(), QEDriver::olap))
        return;
    for (const ComPtr<Property>& property : shown.items()) {
        if (sameName(property->name(), QEPropertyName::connectionString))
            return;
    }
    shown.adopt(makeComObject<Property>(Property::Data{
        .name{QEPropertyName::connectionString}, .localizedName{L"Connection String"}, .value = Variant(L"")}));
}

} // namespace

LogonSource::LogonSource(Connection& connection) : m_connection(&connection), m_properties(describe(connection)) {}

ComPtr<Properties> LogonSource::describe(Connection& connection)
{
    auto shown = record(L"PropInfo_TabProperties", QEValueType::string, Variant(L""));
    for (const ComPtr<Property>& property : connection.ownProperties().items()) {
        if (property->options() & QEPropertyOption::hidden)
            continue;
        const bool isPassword = property->isSecret();
        auto copy = makeComObject<Property>(Property::Data{
            .name{property->name()},
            .localizedName{captionOf(property)},
            .description{property->description()},
            .type = property->valueType(),
            .options = isPassword ? passwordFlag : 0,
            .value = isPassword ? Variant(L"") : property->shownValue(),
        });
        shown->childProperties().adopt(std::move(copy));
    }
    addMissingLogon(connection, shown->childProperties());
    addMissingCubeText(connection, shown->childProperties());

    const std::wstring_view serverType = connection.serverType();
    auto page = makeComObject<Property>(Property::Data{
        .name{L"Connection"},
        .localizedName{serverType.empty() ? std::wstring(L"Connection") : std::wstring(serverType)},
        .description{connection.serverName()},
    });
    page->childProperties().adopt(record(L"PropInfo_Tab", QEValueType::boolean, Variant(true)));
    page->childProperties().adopt(std::move(shown));

    auto all = makeComObject<Properties>();
    all->adopt(record(L"PropInfo_DialogCaption", QEValueType::string,
                      Variant(serverType.empty() ? std::wstring(L"Logon Properties")
                                                 : std::wstring(serverType) + L" Logon Properties")));
    all->adopt(std::move(page));
    return all;
}

HRESULT LogonSource::getProperties(IQEProperties** properties)
{
    return handOut(properties, [&] { return m_properties; });
}

HRESULT LogonSource::handleRequest(const VARIANT&, std::wstring_view, IQEProperties*, IQEProperties** updates)
{
    return handOut(updates, [] { return ComPtr<Properties>(); });
}

HRESULT LogonSource::getEditableProperties(IQEProperties** properties)
{
    return handOut(properties, [&] { return describe(*m_connection); });
}

} // namespace zentyr::qe
