// Paths as text. Nothing here needs the file to exist.
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// The four pieces that make up a path when joined; each is a view of it, and may be empty.
struct PathPieces
{
    std::wstring_view drive;     ///< With its colon.
    std::wstring_view directory; ///< Up to and including the last separator.
    std::wstring_view name;
    std::wstring_view extension; ///< From the last dot on.
    bool hasWildcards = false;   ///< In the name or the extension.

    bool hasFileName() const { return !name.empty() || !extension.empty(); }
};

PathPieces splitPath(std::wstring_view path);

/// The full path, lower-cased, with backslashes only.
std::wstring normalizePath(std::wstring_view path);

bool pathsEqual(std::wstring_view a, std::wstring_view b);

} // namespace zentyr
