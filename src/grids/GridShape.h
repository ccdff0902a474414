// What a run-time grid needs to know of its grid object: how many row and column groups it has, which kind of group
// each level is, and whether the totals stand before the groups that they total. The grid copies these when it is
// built, so that it may outlive the definition that it was built from.
#pragma once

#include <cstdint>
#include <vector>

namespace zentyr {

struct GridShape
{
    std::uint16_t rowGroupCount = 0;
    std::uint16_t columnGroupCount = 0;
    /// The grid definition's value for each row (column) group level, 0 .. count; members of a group whose level has
    /// the same value are of the same kind. Missing levels count as 0.
    std::vector<std::int32_t> rowLevelValues;
    std::vector<std::int32_t> columnLevelValues;
    /// The grid style shows the grand total and each group's total before the groups that they total.
    bool rowTotalsFirst = false;
    bool columnTotalsFirst = false;

    std::int32_t rowLevelValue(std::uint16_t level) const
    {
        return level < rowLevelValues.size() ? rowLevelValues[level] : 0;
    }
    std::int32_t columnLevelValue(std::uint16_t level) const
    {
        return level < columnLevelValues.size() ? columnLevelValues[level] : 0;
    }
};

} // namespace zentyr
