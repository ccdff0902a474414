#include "companions/queryengine/objects/LogonSource.h"

#include "companions/queryengine/objects/Connection.h"

namespace zentyr::qe {
namespace {

/// The flags that a sheet reads: bit 3 for a password; nothing of the engine's own options.
constexpr std::uint32_t passwordFlag = 0x08;

ComPtr<Property> record(std::wstring_view name, QEValueType type, Variant value)
{
    return makeComObject<Property>(Property::Data{.name{name}, .type = type, .value = std::move(value)});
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
            .localizedName{property->localizedName()},
            .description{property->description()},
            .type = property->valueType(),
            .options = isPassword ? passwordFlag : 0,
            .value = isPassword ? Variant(L"") : property->shownValue(),
        });
        shown->childProperties().adopt(std::move(copy));
    }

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
