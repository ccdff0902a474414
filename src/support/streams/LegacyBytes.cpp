#include "support/streams/LegacyBytes.h"

#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

std::wstring LegacyBytes::text(std::size_t offset, std::size_t width) const
{
    if (offset >= m_bytes.size())
        return {};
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
    return static_cast<std::size_t>(end - m_bytes.begin()) + (end == m_bytes.end() ? 0 : 1);
}

std::wstring flattenLegacyText(std::wstring_view text)
{
    const auto isBreak = [](wchar_t character) { return character == L'\r' || character == L'\n'; };
    std::wstring flat;
    flat.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const wchar_t character = text[at];
        if (isBreak(character)) {
            // The other of the pair belongs to the same break.
            if (at + 1 < text.size() && isBreak(text[at + 1]) && text[at + 1] != character)
                ++at;
            flat += L' ';
        } else {
            flat += character == L'\t' ? L' ' : character;
        }
    }
    return flat;
}

} // namespace zentyr
