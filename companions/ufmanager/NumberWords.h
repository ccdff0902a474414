// Numbers in English words, as cheques want them.
#pragma once

#include "interfaces/UFManager.h"

#include <optional>
#include <string>

namespace zentyr {

/// Rounds to `decimals` places, halves away from zero. None from a thousand decillions on, and for a form or a number
/// of decimals that there is not.
std::optional<std::wstring> numberToWords(double value, int decimals, UFWordsForm form);

} // namespace zentyr
