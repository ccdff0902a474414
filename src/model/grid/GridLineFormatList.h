// The distinct line formats of a grid, in the order in which they were first met: what a page record of a grid
// numbers its lines by. RDGridLines::collectDrawn fills one.
#pragma once

#include "model/grid/RDGridLineFormat.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace zentyr {

class GridLineFormatList
{
public:
    /// The index of the format, which is added unless an equal one is there already.
    std::size_t add(const RDGridLineFormat& format);
    /// Null when no equal format was added.
    std::optional<std::size_t> find(const RDGridLineFormat& format) const;

    const std::vector<RDGridLineFormat>& formats() const { return m_formats; }
    std::size_t size() const { return m_formats.size(); }

private:
    std::vector<RDGridLineFormat> m_formats;
};

} // namespace zentyr
