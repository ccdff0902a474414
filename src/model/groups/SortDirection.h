// The order of records or of groups. Report files and hosts know the codes.
#pragma once

#include <cstdint>

namespace zentyr {

enum class SortDirection : std::int32_t {
    ascending = 0,
    descending = 1,
    // For groups only:
    original = 2,  ///< as the records come
    specified = 3, ///< named groups, in the order of their list
};

} // namespace zentyr
