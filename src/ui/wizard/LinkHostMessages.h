// The strings of the link page's host.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

DEFINE_STRING(memoLinkRemoved, 46517,
              "Link between \"%1s\" and \"%2s\" was removed because at least one of them was a memo or blob field.");

/// Shown when the table-linking control cannot be made; the module's own name, which has no entry of the string table.
inline constexpr wchar_t linkControlMissing[] = L"vle.dll can't be loaded.";

} // namespace zentyr::ui
