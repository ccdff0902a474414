// The colour that stands for none: an object, a section or a colour that a host gives with it has no background.
#pragma once

#include <windows.h>

namespace zentyr {

inline constexpr COLORREF noBackColour = 0xFFFFFFFF;

} // namespace zentyr
