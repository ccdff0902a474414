// Whether a name that comes from elsewhere (a module's, an option's) names a file in a folder and nothing more: no
// folder of its own, no character that a file name on Windows may not hold, not the name of a folder itself. A name
// that passes can be joined to a folder without reaching another one.
#pragma once

#include <string_view>

namespace zentyr {

/// The characters that a file name on Windows may not hold, besides controls.
inline constexpr std::wstring_view charactersNotInFileNames = L"<>:\"/\\|?*";

bool isPlainFileName(std::wstring_view name);

} // namespace zentyr
