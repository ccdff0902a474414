// The index that stands for no group: searches of a totaller's groups, in memory or spilled, answer it when no group
// holds what they look for, and a group whose parent is the report has it as its index within that parent.
#pragma once

#include <cstdint>

namespace zentyr {

inline constexpr std::uint32_t noIndex = 0xFFFFFFFF;

} // namespace zentyr
