// The data environments that a development environment holds, found through late-bound automation by property name
// (no type library of the host is used): the host hands over its collection of components, or one data environment's
// designer, and gets back each data environment's designer, commands and connections, each with the name of its data
// environment; a command's connection is then found among them.
//
//     DataEnvironmentLists lists;
//     RETURN_IF_FAILED(enumerateDataEnvironment(host, lists));
//     std::wstring source;
//     ComPtr<IDispatch> command, connection;
//     RETURN_IF_FAILED(getDataEnvironmentCommandSource(lists.commands[0], lists.connections, source, command,
//                                                      connection));
//
// Each property access looks its name up with GetIDsOfNames and reads it with a property get without arguments; every
// operation answers S_FALSE, doing nothing, when its object is absent.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

/// The DesignerID of a component that is a data environment.
inline constexpr wchar_t dataEnvironmentDesignerId[] = L"DEDesigner.DataEnvironment";
/// The interface that a data environment's designer answers.
inline constexpr GUID dataEnvironmentDesignerInterface = {
    0xB257B8C1, 0x84F6, 0x11D0, {0xB3, 0xB0, 0x00, 0xA0, 0xC9, 0x05, 0x5D, 0x8E}};

enum class DataEnvironmentItemKind { designer, command, connection };

/// An object of a data environment, held with a reference, and the name of its data environment.
struct DataEnvironmentItem
{
    ComPtr<IDispatch> object;
    std::wstring environmentName;
    DataEnvironmentItemKind kind = DataEnvironmentItemKind::designer;
};

using DataEnvironmentItems = std::vector<DataEnvironmentItem>;

/// What an enumeration finds, by kind, each in the order of the data environments.
struct DataEnvironmentLists
{
    DataEnvironmentItems commands;
    DataEnvironmentItems connections;
    DataEnvironmentItems designers;
};

/// Reads a property as it stands: E_POINTER without an object or a name; the value converted in place to the wanted
/// type, unless that is VT_EMPTY or the value has it already.
HRESULT getDispatchProperty(IDispatch* object, const wchar_t* name, VARTYPE wanted, Variant& value);

HRESULT getObjectProperty(IDispatch* object, ComPtr<IDispatch>& value, const wchar_t* name);
/// A text as it stands; any other value by the standard conversion to a string.
HRESULT getTextProperty(IDispatch* object, std::wstring& value, const wchar_t* name);
HRESULT getIntegerProperty(IDispatch* object, std::int32_t& value, const wchar_t* name);
/// "Item" with one 32-bit argument; as a method (DISPATCH_METHOD) or as a property (DISPATCH_PROPERTYGET).
HRESULT getItem(IDispatch* collection, ComPtr<IDispatch>& item, std::int32_t index, WORD invokeKind);

/// Appends the designer, the commands and the connections of each data environment among the components. A failure
/// to take a command or a connection ends the enumeration with its result; other failures pass over the component.
HRESULT collectDataEnvironments(IDispatch* components, DataEnvironmentItems& items);

/// The items of a host's object: a data environment's designer (one that has "DECommands"), or a collection of
/// components.
HRESULT enumerateDataEnvironment(IDispatch* host, DataEnvironmentLists& lists);

/// Reads the named property of a data environment's object as text.
HRESULT readDataEnvironmentProperty(IDispatch* object, std::wstring& text, const wchar_t* name);

/// The command's object, and the connection of its data environment whose "Name" is the command's
/// "ConnectionName", with that connection's "ConnectionSource" appended to `source`. The result is the last one read.
HRESULT findCommandConnection(const DataEnvironmentItem& command, const DataEnvironmentItems& items,
                              std::wstring& source, ComPtr<IDispatch>& commandObject,
                              ComPtr<IDispatch>& connectionObject);
/// The same, for a command entry and the connection entries of an enumeration.
HRESULT getDataEnvironmentCommandSource(const DataEnvironmentItem& command, const DataEnvironmentItems& connections,
                                        std::wstring& source, ComPtr<IDispatch>& commandObject,
                                        ComPtr<IDispatch>& connectionObject);

} // namespace zentyr
