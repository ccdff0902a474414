/*
 * Cuts a path into views and compares paths by their absolute, lower-cased text. Comparing goes
 * through normalizePath, where the system resolves relative paths against the current directory.
 * Splitting works on the characters alone.
 */
#include "support/strings/PathText.h"

#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The path itself when the system cannot make it absolute.
std::wstring fullPathOf(const std::wstring& path)
{
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    // The size from the first call counts the terminator, this length does not, so success is
    // strictly below it.
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    return length > 0 && length < full.size() ? full.substr(0, length) : path;
}

} // namespace

PathPieces splitPath(std::wstring_view path)
{
    const auto take = [&path](std::size_t count) {
        const std::wstring_view piece = left(path, count);
        path.remove_prefix(piece.size());
        return piece;
    };

    PathPieces pieces;
    if (mid(path, 1).starts_with(L':'))
        pieces.drive = take(2);
    // The directory goes before the dot search, or a dot in a folder name would start the
    // extension.
    if (const std::size_t separator = path.find_last_of(L"\\/"); separator != path.npos)
        pieces.directory = take(separator + 1);
    pieces.hasWildcards = path.find_first_of(L"*?") != path.npos;
    // Without a dot rfind gives npos, which take clamps to the whole rest; ".ini" is all
    // extension.
    pieces.name = take(path.rfind(L'.'));
    pieces.extension = path;
    return pieces;
}

std::wstring normalizePath(std::wstring_view path)
{
    std::wstring normal = toLower(fullPathOf(std::wstring(path)));
    std::ranges::replace(normal, L'/', L'\\');
    return normal;
}

bool pathsEqual(std::wstring_view a, std::wstring_view b)
{
    return normalizePath(a) == normalizePath(b);
}

} // namespace zentyr
