// The names under which a report knows its tables and their columns.
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// The setting "InvalidAliasCharList" replaces the built-in list of forbidden characters, and is read at each call.
bool isValidAliasChar(wchar_t character);
/// An empty alias is not valid.
bool isValidAlias(std::wstring_view alias);
/// Puts "_" for each forbidden character.
std::wstring makeValidAlias(std::wstring_view alias);

/// Splits at the first ".", or without one at the first ":". False when there is neither.
bool splitQualifiedName(std::wstring_view text, std::wstring_view& table, std::wstring_view& field);

} // namespace zentyr
