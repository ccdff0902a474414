#include "companions/repository/CommandObjects.h"

#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngineDefinition.h"
#include "interfaces/RepositoryCommands.h"
#include "interfaces/RepositorySession.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentyr::repository {

namespace {

HRESULT keepText(std::wstring& held, BSTR text)
{
    return comBoundary([&] {
        held = bstrView(text);
        return S_OK;
    });
}

/// A property or a parameter at `index` of `list`, or E_INVALIDARG.
template <class List>
HRESULT checkIndex(const List& list, LONG index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? S_OK : E_INVALIDARG;
}

template <class List>
HRESULT giveCount(const List& list, LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(list.size());
    return S_OK;
}

class ConnectionInfo final : public ComObject<IRepositoryConnectionInfo>
{
public:
    STDMETHOD(get_DatabaseDll)(BSTR* name) override { return returnBstr(m_databaseDll, name); }
    STDMETHOD(put_DatabaseDll)(BSTR name) override { return keepText(m_databaseDll, name); }

    STDMETHOD(SetProperty)(BSTR name, VARIANT value) override
    {
        if (SysStringLen(name) == 0)
            return E_INVALIDARG;
        return comBoundary([&] {
            const auto same = [&](const Property& property) { return equalsNoCase(property.name, bstrView(name)); };
            Variant copy(value);
            if (const auto found = std::ranges::find_if(m_properties, same); found != m_properties.end())
                found->value = std::move(copy);
            else
                m_properties.push_back({std::wstring(bstrView(name)), std::move(copy)});
            return S_OK;
        });
    }

    STDMETHOD(get_PropertyCount)(LONG* count) override { return giveCount(m_properties, count); }

    STDMETHOD(GetProperty)(LONG index, BSTR* name, VARIANT* value) override
    {
        if (!name || !value)
            return E_POINTER;
        RETURN_IF_FAILED(checkIndex(m_properties, index));
        const Property& property = m_properties[static_cast<std::size_t>(index)];
        RETURN_IF_FAILED(property.value.copyTo(value));
        return returnBstr(property.name, name);
    }

private:
    struct Property
    {
        std::wstring name;
        Variant value;
    };
    std::wstring m_databaseDll;
    std::vector<Property> m_properties;
};

class CommandParameters final : public ComObject<IRepositoryCommandParameters>
{
public:
    STDMETHOD(Add)(BSTR name, LONG valueType, BSTR prompt, VARIANT defaultValue, VARIANT_BOOL allowsNull) override
    {
        const std::wstring_view given = bstrView(name);
        const auto same = [&](const Parameter& parameter) { return equalsNoCase(parameter.name, given); };
        if (given.empty() || std::ranges::any_of(m_parameters, same))
            return E_INVALIDARG;
        return comBoundary([&] {
            m_parameters.push_back(
                {std::wstring(given), valueType, std::wstring(bstrView(prompt)), Variant(defaultValue), allowsNull});
            return S_OK;
        });
    }

    STDMETHOD(get_Count)(LONG* count) override { return giveCount(m_parameters, count); }

    STDMETHOD(GetItem)(LONG index, BSTR* name, LONG* valueType, BSTR* prompt, VARIANT* defaultValue,
                       VARIANT_BOOL* allowsNull) override
    {
        if (!name || !valueType || !prompt || !defaultValue || !allowsNull)
            return E_POINTER;
        RETURN_IF_FAILED(checkIndex(m_parameters, index));
        const Parameter& parameter = m_parameters[static_cast<std::size_t>(index)];
        Bstr givenName;
        Bstr givenPrompt;
        RETURN_IF_FAILED(returnBstr(parameter.name, givenName.put()));
        RETURN_IF_FAILED(returnBstr(parameter.prompt, givenPrompt.put()));
        RETURN_IF_FAILED(parameter.defaultValue.copyTo(defaultValue));
        *name = givenName.detach();
        *prompt = givenPrompt.detach();
        *valueType = parameter.valueType;
        *allowsNull = parameter.allowsNull;
        return S_OK;
    }

private:
    struct Parameter
    {
        std::wstring name;
        LONG valueType;
        std::wstring prompt;
        Variant defaultValue;
        VARIANT_BOOL allowsNull;
    };
    std::vector<Parameter> m_parameters;
};

class Command final : public ComObject<IRepositoryCommand, IRepositoryObject>
{
public:
    /// What the repository keeps of a command: its text, author, description, the connection that it runs on (for a
    /// command of a query, the connection of that query) and its parameters, one entry a line. No secret is kept: a
    /// host that reads the command logs on as it would to any saved connection.
    STDMETHOD(get_Content)(BSTR* text) override
    {
        return comBoundary([&] { return returnBstr(writeContent(), text); });
    }
    STDMETHOD(put_Content)(BSTR text) override
    {
        return comBoundary([&] { return readContent(bstrView(text)); });
    }

    STDMETHOD(get_CommandText)(BSTR* text) override { return returnBstr(m_text, text); }
    STDMETHOD(put_CommandText)(BSTR text) override { return keepText(m_text, text); }
    STDMETHOD(get_Source)(IUnknown** source) override { return m_source.copyTo(source); }
    STDMETHOD(put_Source)(IUnknown* source) override
    {
        m_source = source;
        return S_OK;
    }
    STDMETHOD(get_Parameters)(IRepositoryCommandParameters** parameters) override
    {
        return m_parameters.copyTo(parameters);
    }
    STDMETHOD(get_Name)(BSTR* name) override { return returnBstr(m_name, name); }
    STDMETHOD(put_Name)(BSTR name) override { return keepText(m_name, name); }
    STDMETHOD(get_Author)(BSTR* author) override { return returnBstr(m_author, author); }
    STDMETHOD(put_Author)(BSTR author) override { return keepText(m_author, author); }
    STDMETHOD(get_Description)(BSTR* description) override { return returnBstr(m_description, description); }
    STDMETHOD(put_Description)(BSTR description) override { return keepText(m_description, description); }

private:
    std::wstring writeContent() const;
    HRESULT readContent(std::wstring_view content);

    std::wstring m_text;
    ComPtr<IUnknown> m_source;
    ComPtr<IRepositoryCommandParameters> m_parameters = makeComObject<CommandParameters>();
    std::wstring m_name;
    std::wstring m_author;
    std::wstring m_description;
};

// The content of a command, one entry a line; texts are quoted, a quote inside doubled, so that a text may hold
// line breaks:
//
//     text "SELECT id FROM orders WHERE region = {?Region}"
//     author "Ann"
//     description "Orders of a region"
//     driver "ztdb_sqlite.dll"
//     property "Data File" "C:\data\sales.db"
//     parameter "Region" 11 "Which region?" 1 "North"      name, value type, prompt, takes null, default if any
namespace content {

constexpr wchar_t text[] = L"text";
constexpr wchar_t author[] = L"author";
constexpr wchar_t description[] = L"description";
constexpr wchar_t driver[] = L"driver";
constexpr wchar_t property[] = L"property";
constexpr wchar_t parameter[] = L"parameter";
/// An entry holds at most a keyword and five values.
constexpr std::size_t mostWords = 6;
/// The names that a query's connection gives its driver module and its group of logon properties.
constexpr wchar_t driverName[] = L"Database DLL";
constexpr wchar_t logonGroupName[] = L"QE_LogonProperties";

void appendQuoted(std::wstring& out, std::wstring_view value)
{
    out += L' ';
    out += L'"';
    for (const wchar_t character : value) {
        if (character == L'"')
            out += L'"';
        out += character;
    }
    out += L'"';
}

/// A value as the text that it is kept as; a value that has none is left out.
std::optional<std::wstring> valueText(const VARIANT& value)
{
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return std::nullopt;
    Variant converted(value);
    if (FAILED(converted.changeType(VT_BSTR)))
        return std::nullopt;
    return std::wstring(bstrView(converted.bstrVal));
}

/// The entries of a content, each its words; a quoted word may hold anything. Empty on a malformed content.
std::optional<std::vector<std::vector<std::wstring>>> entriesOf(std::wstring_view text)
{
    std::vector<std::vector<std::wstring>> entries(1);
    for (std::size_t at = 0; at < text.size();) {
        const wchar_t character = text[at];
        if (character == L'\n') {
            entries.emplace_back();
            ++at;
        } else if (character == L' ' || character == L'\r') {
            ++at;
        } else {
            if (entries.back().size() == mostWords)
                return std::nullopt;
            std::wstring& word = entries.back().emplace_back();
            if (character != L'"') {
                for (; at < text.size() && std::wstring_view(L" \r\n\"").find(text[at]) == std::wstring_view::npos;
                     ++at)
                    word += text[at];
                continue;
            }
            for (++at;; ++at) {
                if (at == text.size())
                    return std::nullopt;
                if (text[at] == L'"' && (at + 1 == text.size() || text[at + 1] != L'"'))
                    break;
                if (text[at] == L'"')
                    ++at;
                word += text[at];
            }
            ++at;
        }
    }
    std::erase_if(entries, [](const std::vector<std::wstring>& entry) { return entry.empty(); });
    return entries;
}

/// A connection as the content keeps it: its driver module and its properties by name, each as a text.
struct Connection
{
    std::optional<std::wstring> driver;
    std::vector<std::pair<std::wstring, std::wstring>> properties;
};

void addProperty(Connection& connection, std::wstring_view name, const VARIANT& value)
{
    // A password is never kept, whatever options it came with.
    if (equalsNoCase(name, L"Password"))
        return;
    if (std::optional<std::wstring> text = valueText(value))
        connection.properties.emplace_back(name, std::move(*text));
}

/// The properties of a query engine's property set; a secret is not handed out, so it is left behind. The logon
/// properties that a query's connection groups under one entry are taken as its own, as the query engine reads them.
void addQueryProperties(Connection& connection, IQEProperties& properties, bool isGroup)
{
    for (std::size_t index = 0; index < properties.count(); ++index) {
        IQEProperty* property = properties.at(index);
        if (!property || !property->name() || (property->options() & QEPropertyOption::secret))
            continue;
        const std::wstring_view name = property->name();
        if (!isGroup && equalsNoCase(name, logonGroupName)) {
            if (IQEProperties* children = property->children())
                addQueryProperties(connection, *children, true);
            continue;
        }
        Variant value;
        if (FAILED(property->getValue(value)))
            continue;
        if (!isGroup && equalsNoCase(name, driverName))
            connection.driver = valueText(value);
        else
            addProperty(connection, name, value);
    }
}

/// The connection that a command reads: the repository's description of one, or the connection of the query that
/// the command was published from. Without either the content names none.
std::optional<Connection> connectionOf(IUnknown* source)
{
    Connection connection;
    if (const ComPtr<IRepositoryConnectionInfo> info = ComPtr<IUnknown>(source).as<IRepositoryConnectionInfo>()) {
        Bstr driver;
        if (SUCCEEDED(info->get_DatabaseDll(driver.put())))
            connection.driver = driver.str();
        LONG count = 0;
        if (FAILED(info->get_PropertyCount(&count)))
            count = 0;
        for (LONG index = 0; index < count; ++index) {
            Bstr name;
            Variant value;
            if (SUCCEEDED(info->GetProperty(index, name.put(), &value)))
                addProperty(connection, name.view(), value);
        }
        return connection;
    }
    const ComPtr<IQEDefinitionObject> query = ComPtr<IUnknown>(source).as<IQEDefinitionObject>();
    if (!query || query->kind() != QEDefinitionKind::connection)
        return std::nullopt;
    if (IQEProperties* properties = query->properties())
        addQueryProperties(connection, *properties, false);
    // The user, not the password, which the definition never hands out.
    if (Variant user; SUCCEEDED(query->getValue(QEDefinitionSlot::userId, user)) && user.type() == VT_BSTR &&
                      SysStringLen(user.bstrVal) > 0)
        addProperty(connection, QEPropertyName::userId, user);
    return connection;
}

std::optional<LONG> numberOf(const std::wstring& word)
{
    LONG number = 0;
    std::size_t used = 0;
    try {
        number = std::stol(word, &used);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
    return used == word.size() ? std::optional(number) : std::nullopt;
}

} // namespace content

std::wstring Command::writeContent() const
{
    std::wstring out;
    const auto entry = [&](const wchar_t* keyword, std::initializer_list<std::wstring_view> values) {
        out += keyword;
        for (const std::wstring_view value : values)
            content::appendQuoted(out, value);
        out += L'\n';
    };
    entry(content::text, {m_text});
    entry(content::author, {m_author});
    entry(content::description, {m_description});
    if (const std::optional<content::Connection> connection = content::connectionOf(m_source.get())) {
        if (connection->driver)
            entry(content::driver, {*connection->driver});
        for (const auto& [name, value] : connection->properties)
            entry(content::property, {name, value});
    }
    LONG count = 0;
    if (FAILED(m_parameters->get_Count(&count)))
        count = 0;
    for (LONG index = 0; index < count; ++index) {
        Bstr name;
        Bstr prompt;
        LONG type = 0;
        Variant defaultValue;
        VARIANT_BOOL allowsNull = VARIANT_FALSE;
        if (FAILED(m_parameters->GetItem(index, name.put(), &type, prompt.put(), &defaultValue, &allowsNull)))
            continue;
        out += content::parameter;
        content::appendQuoted(out, name.str());
        out += L' ' + std::to_wstring(type);
        content::appendQuoted(out, prompt.str());
        out += allowsNull ? L" 1" : L" 0";
        if (const std::optional<std::wstring> text = content::valueText(defaultValue))
            content::appendQuoted(out, *text);
        out += L'\n';
    }
    return out;
}

HRESULT Command::readContent(std::wstring_view text)
{
    const auto entries = content::entriesOf(text);
    if (!entries)
        return E_INVALIDARG;
    // Read whole before anything is kept, so that a content refused leaves the command as it was.
    std::wstring commandText;
    std::wstring author;
    std::wstring description;
    ComPtr<IRepositoryConnectionInfo> info;
    const ComPtr<IRepositoryCommandParameters> parameters = makeComObject<CommandParameters>();
    for (const std::vector<std::wstring>& entry : *entries) {
        const std::wstring& keyword = entry[0];
        const std::size_t values = entry.size() - 1;
        if (values == 1 && keyword == content::text) {
            commandText = entry[1];
        } else if (values == 1 && keyword == content::author) {
            author = entry[1];
        } else if (values == 1 && keyword == content::description) {
            description = entry[1];
        } else if (values == 1 && keyword == content::driver) {
            if (!info)
                info = makeComObject<ConnectionInfo>();
            RETURN_IF_FAILED(info->put_DatabaseDll(Bstr(entry[1]).get()));
        } else if (values == 2 && keyword == content::property) {
            if (!info)
                info = makeComObject<ConnectionInfo>();
            RETURN_IF_FAILED(info->SetProperty(Bstr(entry[1]).get(), Variant(std::wstring_view(entry[2]))));
        } else if ((values == 4 || values == 5) && keyword == content::parameter) {
            const std::optional<LONG> type = content::numberOf(entry[2]);
            const std::optional<LONG> allowsNull = content::numberOf(entry[4]);
            if (!type || !allowsNull || (*allowsNull != 0 && *allowsNull != 1))
                return E_INVALIDARG;
            const Variant defaultValue = values == 5 ? Variant(std::wstring_view(entry[5])) : Variant();
            RETURN_IF_FAILED(parameters->Add(Bstr(entry[1]).get(), *type, Bstr(entry[3]).get(), defaultValue,
                                             *allowsNull ? VARIANT_TRUE : VARIANT_FALSE));
        } else {
            return E_INVALIDARG;
        }
    }
    m_text = std::move(commandText);
    m_author = std::move(author);
    m_description = std::move(description);
    m_source = std::move(info);
    m_parameters = parameters;
    return S_OK;
}

constexpr CreatableClass classes[] = {
    {RepositoryClass::command, createComObject<Command>},
    {RepositoryClass::connectionInfo, createComObject<ConnectionInfo>},
    {RepositoryClass::commandParameters, createComObject<CommandParameters>},
};

constexpr const wchar_t* classNames[] = {
    L"Zentyr Repository Command",
    L"Zentyr Repository Connection Info",
    L"Zentyr Repository Command Parameters",
};
static_assert(std::size(classNames) == std::size(classes));

} // namespace

std::span<const CreatableClass> commandClasses()
{
    return classes;
}

std::span<const wchar_t* const> commandClassNames()
{
    return classNames;
}

} // namespace zentyr::repository
