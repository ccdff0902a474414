// Names of the cube file, of connection texts and of dimensions are found without regard to case.
#pragma once

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace zentyr::olap {

inline bool sameName(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(x) == std::towupper(y);
           });
}

} // namespace zentyr::olap
