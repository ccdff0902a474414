/*
 * Builds each candidate afresh from the base, so suffixes never pile up, and asks the caller's
 * test about it until one is accepted or the counter runs out.
 */
#include "support/strings/NumberedNames.h"

#include <cstdio>
#include <iterator>

namespace zentyr {

std::wstring firstFreeNumberedName(const std::wstring& base, const std::function<bool(const std::wstring&)>& isFree)
{
    std::wstring numbered;
    for (int counter = 1; counter <= lastNameCounter; ++counter) {
        wchar_t suffix[8] = {};
        std::swprintf(suffix, std::size(suffix), L" - %02d", counter);
        numbered = base + suffix;
        if (isFree(numbered))
            break;
    }
    return numbered;
}

} // namespace zentyr
