// A name that is not taken yet, made from a base by counting: "Orders.rpt", then "Orders.rpt - 01", "Orders.rpt - 02"
// and so on, as the designer names a second copy of a subreport.
#pragma once

#include <functional>
#include <string>

namespace zentyr {

/// The last counter tried; when every name up to it is taken, the name with it is given all the same.
inline constexpr int lastNameCounter = 99;

/// `base` with " - " and the first two-digit counter from 01 whose name `isFree` takes.
std::wstring firstFreeNumberedName(const std::wstring& base, const std::function<bool(const std::wstring&)>& isFree);

} // namespace zentyr
