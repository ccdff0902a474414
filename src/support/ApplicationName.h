// The name under which the module speaks: the caption of its message boxes, the source of its automation errors and
// the maker that its report files name.
#pragma once

#include "support/Status.h"

#include <string>

namespace zentyr {

namespace ApplicationText {

DEFINE_STRING(name, 21207, "Zentyr Reports Designer Component");

} // namespace ApplicationText

/// Loaded on first use and kept, so that it stays the same when a language module is installed later.
const std::wstring& applicationName();

} // namespace zentyr
