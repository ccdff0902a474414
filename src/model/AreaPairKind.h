// The levels of a report's bands. Report files store the codes.
#pragma once

#include <cstdint>

namespace zentyr {

enum class AreaPairKind : std::int32_t { none = 0, page = 1, report = 2, group = 3, detail = 4 };

} // namespace zentyr
