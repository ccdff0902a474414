// Names one group of a report's records by its number at each level, the outermost first. A plain value; the empty path
// stands for the whole report.
#pragma once

#include "support/Status.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace zentyr {

class GroupPath
{
public:
    static constexpr std::size_t maxLevels = 25;

    GroupPath() = default;
    /// Levels beyond the greatest are dropped.
    explicit GroupPath(std::span<const std::int32_t> numbers)
        : m_levelCount(static_cast<std::uint16_t>(std::min(numbers.size(), maxLevels)))
    {
        std::ranges::copy(numbers.first(m_levelCount), m_numbers.begin());
    }

    std::span<const std::int32_t> numbers() const { return std::span(m_numbers).first(m_levelCount); }
    std::size_t size() const { return m_levelCount; }
    bool empty() const { return m_levelCount == 0; }

    bool operator==(const GroupPath&) const = default;

    // In records and archives alike: the count, a 0 for the report itself, the numbers.

    template <class Stream>
    Status write(Stream& stream) const
    {
        RETURN_IF_ERROR(stream.write(m_levelCount, std::int32_t{0}));
        for (const std::int32_t number : numbers())
            RETURN_IF_ERROR(stream.write(number));
        return Status::ok;
    }

    template <class Stream>
    Status read(Stream& stream)
    {
        std::uint16_t count = 0;
        std::int32_t number = 0;
        *this = {};
        RETURN_IF_ERROR(stream.read(count, number));
        for (std::size_t level = 0; level < count; ++level) {
            RETURN_IF_ERROR(stream.read(number));
            if (level < maxLevels)
                m_numbers[m_levelCount++] = number;
        }
        return Status::ok;
    }

private:
    std::uint16_t m_levelCount = 0;
    std::array<std::int32_t, maxLevels> m_numbers{}; ///< 0 beyond the count
};

} // namespace zentyr
