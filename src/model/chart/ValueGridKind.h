// Where the values of a chart or a map come from. Report files and copies store these codes; the type library's
// ZTGraphDataType numbers them differently, and the automation layer maps between the two.
#pragma once

#include <cstdint>

namespace zentyr {

enum class ValueGridKind : std::int16_t {
    detail = 0,   ///< the records under the object, grouped by the definition's own conditions
    group = 1,    ///< the report's own groups inside the object's placement
    crossTab = 2, ///< one summary of a cross-tab of the same report
    olap = 3,     ///< the cube behind an OLAP grid
};

constexpr bool isValueGridKind(std::int32_t code)
{
    return code >= static_cast<std::int32_t>(ValueGridKind::detail) &&
           code <= static_cast<std::int32_t>(ValueGridKind::olap);
}

} // namespace zentyr
