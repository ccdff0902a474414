// How text stands between the left and the right edge of its object.
#pragma once

#include <cstdint>

namespace zentyr {

/// The values are stored in report files.
enum class HorizontalAlignment : std::int32_t {
    byValueType = 0, ///< numbers to the right, and all else to the left
    left = 1,
    centred = 2,
    right = 3,
    justified = 4,
};

} // namespace zentyr
