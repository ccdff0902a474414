// The alias that a new group of a cross-tab takes: the display name of its field, followed by the first number that no
// alias in use already adds to that name, compared without regard to case ("Orders.Customer", then
// "Orders.Customer1", "Orders.Customer2"). The Cross-Tab Expert names the groups that it adds so, and automation the
// groups that a script adds, so that every group of a new cross-tab has an alias of its own for the formulas that name
// it and for the Customize Style page, which takes no empty one.
//
//     const std::wstring alias = defaultGroupAlias(field.getDisplayName(), groupAliasesOf(crossTab));
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class RDCrossTabObject;

std::wstring defaultGroupAlias(std::wstring_view name, std::span<const std::wstring> aliases);

/// The aliases of the cross-tab's row and column groups, its grand totals' left out.
std::vector<std::wstring> groupAliasesOf(const RDCrossTabObject& crossTab);

} // namespace zentyr
