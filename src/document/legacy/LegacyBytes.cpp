/*
 * Reads zero-terminated texts out of a block of bytes. A caller walks texts packed one after
 * another by passing each result of textEnd as the next offset.
 */
#include "document/legacy/LegacyBytes.h"

#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

std::wstring LegacyBytes::text(std::size_t offset, std::size_t width) const
{
    if (offset >= m_bytes.size())
        return {};
    // The width is cut to the bytes left, so a text without a zero byte ends with its field or the
    // data.
    const std::size_t available = std::min(width, m_bytes.size() - offset);
    const auto start = m_bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = std::find(start, start + static_cast<std::ptrdiff_t>(available), std::uint8_t{0});
    return toWide(std::string(start, end));
}

std::size_t LegacyBytes::textEnd(std::size_t offset) const
{
    if (offset >= m_bytes.size())
        return m_bytes.size();
    const auto start = m_bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = std::find(start, m_bytes.end(), std::uint8_t{0});
    // Steps past the zero byte if there is one: in "AB", 0, "C" the end from 0 is 3, and from 3 it
    // is 4, the size.
    return static_cast<std::size_t>(end - m_bytes.begin()) + (end == m_bytes.end() ? 0 : 1);
}

} // namespace zentyr
