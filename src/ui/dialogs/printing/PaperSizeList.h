// The paper sizes that a report can be laid out for without a printer, as the entries of a combo box.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <optional>

namespace zentyr::ui {

struct OfferedPaperSize
{
    short code; ///< The DEVMODE paper code, kept as the entry's item data.
    StringId name;
};

/// In the order shown.
extern const OfferedPaperSize offeredPaperSizes[5];

/// Empties the list and offers the five sizes; selects the entry of `wanted`, else Letter's, else none.
void fillPaperSizes(HWND sizeList, short wanted);

/// The paper code of the selected entry.
std::optional<short> selectedPaperSize(HWND sizeList);

} // namespace zentyr::ui
