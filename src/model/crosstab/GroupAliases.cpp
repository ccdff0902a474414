// The default alias of a new cross-tab group.
#include "model/crosstab/GroupAliases.h"

#include "model/crosstab/RDCrossTabColumn.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"

#include <algorithm>
#include <cwctype>
#include <set>

namespace zentyr {
namespace {

bool startsWithNoCase(std::wstring_view text, std::wstring_view start)
{
    // The length check keeps std::equal from reading past the end of a shorter text. An empty
    // start matches every text.
    if (text.size() < start.size())
        return false;
    return std::equal(start.begin(), start.end(), text.begin(),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

} // namespace

std::wstring defaultGroupAlias(std::wstring_view name, std::span<const std::wstring> aliases)
{
    // Holds what each matching alias adds to the name. For "Region", the aliases "region",
    // "Region1" and "RegionName" leave "", "1" and "Name", so the new alias is "Region2".
    std::set<std::wstring> rests;
    for (const std::wstring& alias : aliases)
        if (startsWithNoCase(alias, name))
            rests.insert(alias.substr(name.size()));
    std::wstring alias(name);
    if (rests.empty())
        return alias;
    std::wstring suffix;
    // The empty suffix is tried first, so the bare name is taken when only longer aliases such as
    // "RegionName" exist. The set is finite, so a free number is found.
    for (int number = 1; rests.contains(suffix); ++number)
        suffix = std::to_wstring(number);
    return alias + suffix;
}

std::vector<std::wstring> groupAliasesOf(const RDCrossTabObject& crossTab)
{
    std::vector<std::wstring> aliases;
    // Null groups are skipped, so a position in the result need not be a group's index.
    for (std::size_t index = 0; index < crossTab.getRowGroupCount(); ++index)
        if (const RDCrossTabRow* row = crossTab.getRowGroup(index))
            aliases.push_back(row->getAlias());
    for (std::size_t index = 0; index < crossTab.getColumnGroupCount(); ++index)
        if (const RDCrossTabColumn* column = crossTab.getColumnGroup(index))
            aliases.push_back(column->getAlias());
    return aliases;
}

} // namespace zentyr
