// The module that this code is linked into, and the strings of its table.
//
// A language module, once installed, is asked first; whatever it lacks comes from the module's own resources.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace zentyr {

/// The server, companion or program that holds this code.
HMODULE thisModule();

/// The full path of a module's file (null: the host's executable); empty if it cannot be had.
std::wstring modulePath(HMODULE module = thisModule());

/// The folder of a module's file, with its closing backslash.
std::wstring moduleFolder(HMODULE module = thisModule());

/// Installs the language module, or with null removes it. The caller keeps it loaded meanwhile.
void setLanguageModule(HMODULE module);

/// Where dialogs and menus are looked for: the language module if there is one, else this module.
HMODULE resourceModule();

/// A string of the table, or an empty one if there is none. Allocates nothing: the view, which has no closing null,
/// points into the loaded module.
std::wstring_view resourceString(unsigned id);

/// The same from the table of one particular module.
std::wstring_view moduleString(HMODULE module, unsigned id);

/// A copy of a string of the table, or an empty one if there is none.
inline std::wstring loadString(unsigned id)
{
    return std::wstring(resourceString(id));
}

/// The same for a StringId or a Status.
template <class Id>
    requires std::is_enum_v<Id>
std::wstring_view resourceString(Id id)
{
    return resourceString(static_cast<unsigned>(id));
}

template <class Id>
    requires std::is_enum_v<Id>
std::wstring loadString(Id id)
{
    return loadString(static_cast<unsigned>(id));
}

} // namespace zentyr
