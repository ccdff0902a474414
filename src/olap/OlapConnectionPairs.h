// The properties of a cube's connection text, as the report side reads them to compare two locations and to find a
// password: NAME="VALUE" pairs separated by ";", a double quote doubled inside a value. Reading stops at the first part
// that is not such a pair.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zentyr {

/// Names as they stand; a repeated name keeps its last value. A name with a "," loses its first character.
std::map<std::wstring, std::wstring> readConnectionPairs(std::wstring_view text);

/// Whether two drivers are the same module, whatever the second letter of their names ("p2s" and "pds").
bool sameDriverName(std::wstring_view a, std::wstring_view b);

/// Whether two plain connection texts reach the same cube: the same head, the same cube after a "#", and the same
/// properties but for the user's name and password.
bool sameConnectionText(std::wstring_view a, std::wstring_view b);

/// Compares as the location's texts are compared, without regard to case.
bool sameTextIgnoringCase(std::wstring_view a, std::wstring_view b);

} // namespace zentyr
