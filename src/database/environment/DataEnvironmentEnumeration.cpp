/*
 * Reads a host's automation objects by name and sorts what it finds into commands, connections and
 * designers. Small readers turn a property or a collection item into an object, a text or an
 * integer; the enumeration uses them to fill one flat list, which is split by kind once the whole
 * walk has succeeded. findCommandConnection later joins a command to its connection by name within
 * one data environment. S_FALSE passes the SUCCEEDED test though no value was read, so code that
 * depends on a value compares with S_OK or checks the pointer.
 */
#include "database/environment/DataEnvironmentEnumeration.h"

namespace zentyr {

namespace {

constexpr wchar_t itemName[] = L"Item";

HRESULT lookUp(IDispatch& object, const wchar_t* name, DISPID& member)
{
    // GetIDsOfNames takes a pointer to non-const text but does not write to it, hence the cast.
    auto* names = const_cast<LPOLESTR>(name);
    return object.GetIDsOfNames(IID_NULL, &names, 1, LOCALE_SYSTEM_DEFAULT, &member);
}

HRESULT invoke(IDispatch& object, const wchar_t* name, WORD kind, DISPPARAMS& arguments, Variant& value)
{
    DISPID member = 0;
    if (const HRESULT result = lookUp(object, name, member); FAILED(result))
        return result;
    // The two null pointers decline the exception details and the index of a bad argument, so the
    // HRESULT is all that a caller learns of a failure.
    return object.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, kind, &arguments, value.put(), nullptr, nullptr);
}

HRESULT readProperty(IDispatch& object, const wchar_t* name, Variant& value)
{
    DISPPARAMS none{};
    return invoke(object, name, DISPATCH_PROPERTYGET, none, value);
}

/// A value that holds an object, with a reference of its own.
HRESULT takeObject(const Variant& value, ComPtr<IDispatch>& object)
{
    // Cleared first, so that a value of the wrong type leaves no old object behind.
    object = nullptr;
    if (value.vt == VT_DISPATCH) {
        // The pointer may be null, as for a property set to Nothing. That is still S_OK, which is
        // why callers test the object as well as the result.
        object = value.pdispVal;
        return S_OK;
    }
    if (value.vt == VT_UNKNOWN && value.punkVal)
        return value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.put()));
    return DISP_E_TYPEMISMATCH;
}

/// The answer of a collection that cannot tell its "Count": the data environment's other items are not asked for.
constexpr HRESULT uncounted = S_FALSE;

/// The objects of a collection's items 1 to "Count", as entries of one data environment; `uncounted` when the
/// collection does not tell its count. An item that cannot be had is a failure.
HRESULT appendItems(IDispatch* collection, const std::wstring& environment, DataEnvironmentItemKind kind,
                    DataEnvironmentItems& items)
{
    std::int32_t count = 0;
    // Compared with S_OK because a null collection answers S_FALSE, which would pass for success
    // with a count of 0.
    if (getIntegerProperty(collection, count, L"Count") != S_OK)
        return uncounted;
    // Automation collections of this kind count from 1: a count of 3 asks for items 1, 2 and 3,
    // and a count of 0 asks for none.
    for (std::int32_t index = 1; index <= count; ++index) {
        ComPtr<IDispatch> item;
        // Entries appended before the failure stay in `items`; enumerateDataEnvironment drops them
        // by returning before it fills its lists.
        if (const HRESULT result = getItem(collection, item, index, DISPATCH_PROPERTYGET); FAILED(result))
            return result;
        if (item)
            items.push_back({std::move(item), environment, kind});
    }
    return S_OK;
}

/// The designer, then its commands, then its connections. A collection that cannot tell its count ends the data
/// environment's items there, with what it gave so far, and the next component is looked at; only an item that
/// cannot be had ends the whole enumeration.
HRESULT appendEnvironment(IDispatch& designer, const std::wstring& environment, DataEnvironmentItems& items)
{
    items.push_back({ComPtr<IDispatch>(&designer), environment, DataEnvironmentItemKind::designer});
    ComPtr<IDispatch> commands;
    ComPtr<IDispatch> connections;
    // A designer that lacks this collection altogether still has its connections read, unlike one
    // whose collection cannot tell its count.
    if (SUCCEEDED(getObjectProperty(&designer, commands, L"DECommands")) && commands) {
        const HRESULT result = appendItems(commands.get(), environment, DataEnvironmentItemKind::command, items);
        if (FAILED(result))
            return result;
        // `uncounted` is a success code, so the FAILED test above lets it through and it needs a
        // test of its own.
        if (result == uncounted)
            return S_OK;
    }
    if (SUCCEEDED(getObjectProperty(&designer, connections, L"DEConnections")) && connections) {
        if (const HRESULT result =
                appendItems(connections.get(), environment, DataEnvironmentItemKind::connection, items);
            FAILED(result))
            return result;
    }
    return S_OK;
}

} // namespace

HRESULT getDispatchProperty(IDispatch* object, const wchar_t* name, VARTYPE wanted, Variant& value)
{
    if (!object || !name)
        return E_POINTER;
    if (const HRESULT result = readProperty(*object, name, value); FAILED(result))
        return result;
    return wanted != VT_EMPTY && value.vt != wanted ? value.changeType(wanted) : S_OK;
}

HRESULT getObjectProperty(IDispatch* object, ComPtr<IDispatch>& value, const wchar_t* name)
{
    // `value` keeps its old content here and when the read fails; it is reset once there is a
    // value to take the object from.
    if (!object)
        return S_FALSE;
    Variant read;
    if (const HRESULT result = readProperty(*object, name, read); FAILED(result))
        return result;
    return takeObject(read, value);
}

HRESULT getTextProperty(IDispatch* object, std::wstring& value, const wchar_t* name)
{
    if (!object)
        return S_FALSE;
    Variant read;
    if (const HRESULT result = getDispatchProperty(object, name, VT_BSTR, read); FAILED(result))
        return result;
    // A null BSTR stands for an empty string in automation, and std::wstring cannot be assigned
    // from a null pointer.
    value = read.bstrVal ? read.bstrVal : L"";
    return S_OK;
}

HRESULT getIntegerProperty(IDispatch* object, std::int32_t& value, const wchar_t* name)
{
    if (!object)
        return S_FALSE;
    Variant read;
    if (const HRESULT result = getDispatchProperty(object, name, VT_I4, read); FAILED(result))
        return result;
    value = read.lVal;
    return S_OK;
}

HRESULT getItem(IDispatch* collection, ComPtr<IDispatch>& item, std::int32_t index, WORD invokeKind)
{
    // Cleared before the null check, so the caller never sees the item of an earlier index.
    item = nullptr;
    if (!collection)
        return S_FALSE;
    // A plain VARIANT is enough, since a 32-bit integer owns nothing that would have to be
    // cleared.
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = index;
    DISPPARAMS arguments{&argument, nullptr, 1, 0};
    Variant read;
    if (const HRESULT result = invoke(*collection, itemName, invokeKind, arguments, read); FAILED(result))
        return result;
    return takeObject(read, item);
}

HRESULT collectDataEnvironments(IDispatch* components, DataEnvironmentItems& items)
{
    std::int32_t count = 0;
    // A collection without a readable count ends the search with that result, whereas appendItems
    // treats the same case as a quiet stop.
    if (const HRESULT result = getIntegerProperty(components, count, L"Count"); result != S_OK)
        return result;
    for (std::int32_t index = 1; index <= count; ++index) {
        ComPtr<IDispatch> component;
        std::wstring designerId;
        // The order of the tests matters: the component must be known to be there before its
        // DesignerID is read. A component that fails one of them is passed over.
        if (FAILED(getItem(components, component, index, DISPATCH_METHOD)) || !component ||
            FAILED(getTextProperty(component.get(), designerId, L"DesignerID")) ||
            designerId != dataEnvironmentDesignerId)
            continue;
        ComPtr<IDispatch> designer;
        // Asked for as a proof that the designer really is a data environment's; the pointer
        // itself is not used and is released at the end of the round.
        ComPtr<IUnknown> answered;
        std::wstring name;
        if (FAILED(getObjectProperty(component.get(), designer, L"Designer")) || !designer ||
            FAILED(
                designer->QueryInterface(dataEnvironmentDesignerInterface, reinterpret_cast<void**>(answered.put()))) ||
            FAILED(getTextProperty(component.get(), name, L"Name")))
            continue;
        if (const HRESULT result = appendEnvironment(*designer, name, items); FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT enumerateDataEnvironment(IDispatch* host, DataEnvironmentLists& lists)
{
    if (!host)
        return E_INVALIDARG;
    DataEnvironmentItems items;
    DISPID member = 0;
    HRESULT result = S_OK;
    // Knowing the name is enough to tell a designer from a collection of components, so the
    // property is not read here and `member` goes unused.
    if (SUCCEEDED(lookUp(*host, L"DECommands", member))) {
        // If the name cannot be read it stays empty, and the entries then match a command path
        // without a dot.
        std::wstring name;
        (void)getTextProperty(host, name, L"Name");
        result = appendEnvironment(*host, name, items);
    } else {
        result = collectDataEnvironments(host, items);
    }
    if (FAILED(result))
        return result;
    // Reached after a complete walk, so a failure leaves the caller's lists untouched. Entries are
    // appended: lists that already hold something keep it, and the order within a kind is
    // preserved.
    for (DataEnvironmentItem& item : items) {
        switch (item.kind) {
        case DataEnvironmentItemKind::command: lists.commands.push_back(std::move(item)); break;
        case DataEnvironmentItemKind::connection: lists.connections.push_back(std::move(item)); break;
        case DataEnvironmentItemKind::designer: lists.designers.push_back(std::move(item)); break;
        }
    }
    return S_OK;
}

HRESULT readDataEnvironmentProperty(IDispatch* object, std::wstring& text, const wchar_t* name)
{
    return getTextProperty(object, text, name);
}

HRESULT findCommandConnection(const DataEnvironmentItem& command, const DataEnvironmentItems& items,
                              std::wstring& source, ComPtr<IDispatch>& commandObject,
                              ComPtr<IDispatch>& connectionObject)
{
    // Set before anything can fail, so the caller has the command's object even when no connection
    // is found.
    commandObject = command.object;
    connectionObject = nullptr;
    std::wstring connectionName;
    HRESULT result = getTextProperty(command.object.get(), connectionName, L"ConnectionName");
    if (FAILED(result))
        return result;
    for (const DataEnvironmentItem& item : items) {
        // Connection names are compared within one data environment, so two environments may both
        // have a "Connection1". Designers get past this test, but the check of the kind below
        // keeps them from matching.
        if (item.kind == DataEnvironmentItemKind::command || item.environmentName != command.environmentName)
            continue;
        std::wstring name;
        result = getTextProperty(item.object.get(), name, L"Name");
        // An entry whose name cannot be read does not end the search, but its failure is what is
        // returned if it was the last one read and nothing matched.
        if (SUCCEEDED(result) && name == connectionName && item.kind == DataEnvironmentItemKind::connection) {
            connectionObject = item.object;
            break;
        }
    }
    // This can be S_OK: when the names were readable but none was equal, the null connection is
    // the sole sign that nothing was found.
    if (!connectionObject)
        return result;
    std::wstring text;
    result = getTextProperty(connectionObject.get(), text, L"ConnectionSource");
    // Text already in `source` stays in front, and a failed read adds nothing, though the
    // connection object remains set.
    if (SUCCEEDED(result))
        source += text;
    return result;
}

HRESULT getDataEnvironmentCommandSource(const DataEnvironmentItem& command, const DataEnvironmentItems& connections,
                                        std::wstring& source, ComPtr<IDispatch>& commandObject,
                                        ComPtr<IDispatch>& connectionObject)
{
    return findCommandConnection(command, connections, source, commandObject, connectionObject);
}

} // namespace zentyr
