/*
 * Looks a format up by equality, one entry after another, before appending it. Entries are not
 * removed or reordered, so an index handed out by add stays valid as the list grows.
 */
#include "model/grid/GridLineFormatList.h"

#include <algorithm>

namespace zentyr {

std::size_t GridLineFormatList::add(const RDGridLineFormat& format)
{
    if (const std::optional<std::size_t> index = find(format))
        return *index;
    m_formats.push_back(format);
    return m_formats.size() - 1;
}

std::optional<std::size_t> GridLineFormatList::find(const RDGridLineFormat& format) const
{
    const auto found = std::ranges::find(m_formats, format);
    if (found == m_formats.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - m_formats.begin());
}

} // namespace zentyr
