// The standard paper sizes, and the rules that settle between a paper's code, its dimensions and its form name.
#pragma once

#include "support/drawing/PaperSheets.h"

#include <windows.h>

#include <optional>
#include <string>

namespace zentyr {

/// The code that says: see the length and the width.
inline constexpr short customPaperCode = 0;

/// Takes the source's code, or else its dimensions, or else its form name, and drops the other two.
void mergePaperSizes(DEVMODEW& destination, const DEVMODEW& source);

/// Replaces dimensions that are within a millimetre of a standard sheet by its code.
void reduceToStandardPaper(DEVMODEW& settings);

/// Keeps the code if the printer offers it, and otherwise prefers the dimensions. False when the settings have no code
/// or the printer cannot be asked.
bool setPaperSizeForPrinter(const std::wstring& device, const std::wstring& port, DEVMODEW& settings);

void clearPaperDimensions(DEVMODEW& settings);

} // namespace zentyr
