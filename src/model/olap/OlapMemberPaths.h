// The names of cube members that a report keeps in its own texts: a path of the member's levels, each two separated by
// two backslashes and the path perhaps begun by one such separator, which the cube's own form of a name replaces
// where the texts are read back, as the keys of the grids saved with a report's data are.
//
//     convertOlapMemberName(L"\\\\North\\\\Alice", false); // "@North@Alice"
//     convertOlapMemberName(L"\\\\North\\\\Alice", true);  // "[North].[Alice]"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

/// Whether a cube's server type is of the cubes that name members by their bracketed levels, joined by ".".
bool isOdboServerType(std::wstring_view serverType);

/// The name in the cube's form: bracketed levels for such a cube (a name that is bracketed already stays), else the
/// levels joined by "@". A name without separators is as it was.
std::wstring convertOlapMemberName(std::wstring_view name, bool odbo);

/// The path's member name in the cube's form, as `convertOlapMemberName` gives it; `path` itself keeps what quoting
/// leaves of it: without a leading separator, its separators replaced and without the outer brackets.
std::wstring quoteMemberPath(std::wstring& path, bool odbo);

/// Without the "$" suffix of each bracketed level: "[A$1].[B$2]" gives "[A].[B]". A "$" that begins the name stays.
std::wstring stripMemberKeySuffixes(std::wstring name);

/// Whether the path names a member at the depth, the separators before its levels less one: "\\\\North" lies at
/// depth 0, "\\\\North\\\\Alice" at 1.
bool memberPathHasDepth(std::wstring_view path, std::int32_t depth);

} // namespace zentyr
