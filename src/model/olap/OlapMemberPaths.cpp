/*
 * Converts member paths between the report's backslash form and the cube's form, and measures or
 * trims them, by plain text scanning without asking the cube. The caller passes whether the cube
 * uses bracketed levels.
 */
#include "model/olap/OlapMemberPaths.h"

#include "support/strings/Strings.h"

namespace zentyr {
namespace {

constexpr std::wstring_view pathSeparator = L"\\\\";
constexpr std::wstring_view odboServerType = L"OLE DB for OLAP";

std::wstring replaceSeparators(std::wstring_view path, std::wstring_view by)
{
    // Scans from the left: three backslashes in a row give one replacement and one backslash, and
    // a lone backslash is copied.
    std::wstring replaced;
    for (std::size_t at = 0; at < path.size();) {
        if (path.substr(at).starts_with(pathSeparator)) {
            replaced += by;
            at += pathSeparator.size();
        } else {
            replaced += path[at++];
        }
    }
    return replaced;
}

} // namespace

bool isOdboServerType(std::wstring_view serverType)
{
    return findNoCase(serverType, odboServerType) != std::wstring_view::npos;
}

std::wstring convertOlapMemberName(std::wstring_view name, bool odbo)
{
    if (!odbo)
        return replaceSeparators(name, L"@");
    // Without this an empty name would come out as "[]".
    if (name.empty())
        return {};
    if (name.starts_with(L'\\'))
        name.remove_prefix(std::min(name.size(), pathSeparator.size()));
    if (name.starts_with(L'['))
        return std::wstring(name);
    return L"[" + replaceSeparators(name, L"].[") + L"]";
}

std::wstring quoteMemberPath(std::wstring& path, bool odbo)
{
    if (!odbo) {
        path = replaceSeparators(path, L"@");
        return path;
    }
    if (path.starts_with(L'\\'))
        path.erase(0, std::min(path.size(), pathSeparator.size()));
    if (path.starts_with(L'['))
        return path;
    // For North and Alice, `path` is left as "North].[Alice" and the result is "[North].[Alice]".
    path = replaceSeparators(path, L"].[");
    return L"[" + path + L"]";
}

std::wstring stripMemberKeySuffixes(std::wstring name)
{
    // Each pass removes the "$" it found, so the search can start over; without a closing bracket
    // the rest of the name goes.
    for (std::size_t at = name.find(L'$', 1); at != std::wstring::npos; at = name.find(L'$', 1)) {
        const std::size_t end = name.find(L']', at);
        name.erase(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    }
    return name;
}

bool memberPathHasDepth(std::wstring_view path, std::int32_t depth)
{
    std::int32_t separators = 0;
    for (std::size_t at = path.find(L'\\'); at != std::wstring_view::npos; at = path.find(L'\\', at + 2))
        ++separators;
    // A path without separators gives -1.
    return separators - 1 == depth;
}

} // namespace zentyr
