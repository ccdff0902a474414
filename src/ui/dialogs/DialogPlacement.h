// The remembered place of a resizable dialog: a text "left,top,right,bottom" in screen pixels, one value a dialog
// caption, in a section of the user's profile ("ResizableDialogs" by default).
#pragma once

#include <windows.h>

#include <string>

namespace zentyr::ui {

inline constexpr wchar_t defaultPlacementSection[] = L"ResizableDialogs";

/// False when a name is empty, nothing is stored, the text does not scan, or it holds only zeros.
bool readPlacement(const std::wstring& section, const std::wstring& entry, RECT& place);
/// False, writing nothing, when a name is empty or the left or top edge is off the screen to the left or above.
bool writePlacement(const std::wstring& section, const std::wstring& entry, const RECT& place);

} // namespace zentyr::ui
