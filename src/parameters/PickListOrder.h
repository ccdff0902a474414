// How a parameter's default values are sorted. Report files store the codes.
#pragma once

#include <cstdint>

namespace zentyr {

enum class PickListOrder : std::int32_t {
    none = 0,
    alphabeticalAscending = 1,
    alphabeticalDescending = 2,
    numericalAscending = 3,
    numericalDescending = 4,
    dateTimeAscending = 5,
    dateTimeDescending = 6,
    dimensionHierarchy = 7, ///< as the cube gave them
};

} // namespace zentyr
