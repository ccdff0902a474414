#include "support/files/PlainFileName.h"

#include <algorithm>

namespace zentyr {

bool isPlainFileName(std::wstring_view name)
{
    // Longer names than this no file system of the system's holds.
    constexpr std::size_t longestName = 255;
    if (name.empty() || name.size() > longestName || name == L"." || name == L".." || name.back() == L'.' ||
        name.back() == L' ')
        return false;
    return std::ranges::none_of(name, [](wchar_t character) {
        return character < 0x20 || charactersNotInFileNames.find(character) != std::wstring_view::npos;
    });
}

} // namespace zentyr
