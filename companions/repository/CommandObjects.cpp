#include "companions/repository/CommandObjects.h"

#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/Variant.h"
#include "interfaces/RepositoryCommands.h"
#include "support/strings/Strings.h"

#include <algorithm>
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

class Command final : public ComObject<IRepositoryCommand>
{
public:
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
    std::wstring m_text;
    ComPtr<IUnknown> m_source;
    ComPtr<IRepositoryCommandParameters> m_parameters = makeComObject<CommandParameters>();
    std::wstring m_name;
    std::wstring m_author;
    std::wstring m_description;
};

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
