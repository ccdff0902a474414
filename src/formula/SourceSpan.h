#pragma once

#include <cstdint>

namespace zentyr {

/// A stretch of a formula's text, in UTF-16 units from 0. `end` is the position just after it.
struct SourceSpan
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;

    bool operator==(const SourceSpan&) const = default;
};

} // namespace zentyr
