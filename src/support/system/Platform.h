// Small facts about the running system, and the unit in which OLE keeps font sizes.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>

namespace zentyr {

bool isWindowsNT();
bool isWindows9x();

UINT getHtmlClipboardFormat();

/// Rounds half to even; a size beyond 32 bits gives 0.
std::int32_t currencyPointsToTwips(CY points);
CY twipsToCurrencyPoints(std::int32_t twips);

} // namespace zentyr
