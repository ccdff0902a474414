/*
 * Keeps option values by numeric id and reads an unset option as 0, so that a flag test needs no
 * separate check for presence.
 */
#include "pages/pagefile/EpfOptions.h"

#include <algorithm>

namespace zentyr {

bool EpfOptions::get(EpfOption id, std::uint32_t& value) const
{
    const auto found = m_values.find(static_cast<std::uint16_t>(id));
    value = found == m_values.end() ? 0 : found->second;
    return found != m_values.end();
}

std::uint32_t EpfOptions::valueOf(EpfOption id) const
{
    std::uint32_t value = 0;
    get(id, value);
    return value;
}

void EpfOptions::merge(const EpfOptions& other)
{
    for (const auto& [id, value] : other.m_values)
        m_values[id] = value;
}

std::vector<std::pair<std::uint16_t, std::uint32_t>> EpfOptions::entries() const
{
    std::vector<std::pair<std::uint16_t, std::uint32_t>> pairs(m_values.begin(), m_values.end());
    // The map has no order of its own; sorting makes equal option sets give equal lists.
    std::ranges::sort(pairs);
    return pairs;
}

} // namespace zentyr
