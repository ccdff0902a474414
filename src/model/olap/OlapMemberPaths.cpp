#include "model/olap/OlapMemberPaths.h"

#include "support/strings/Strings.h"

namespace zentyr {
namespace {

constexpr std::wstring_view pathSeparator = L"\\\\";
constexpr std::wstring_view odboServerType = L"OLE DB for OLAP";

std::wstring replaceSeparators(std::wstring_view path, std::wstring_view by)
{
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
    if (name.empty())
        return {};
    if (name.starts_with(L'\\'))
        name.remove_prefix(std::min(name.size(), pathSeparator.size()));
    if (name.starts_with(L'['))
        return std::wstring(name);
    return L"[" + replaceSeparators(name, L"].[") + L"]";
}

} // namespace zentyr
