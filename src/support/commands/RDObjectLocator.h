// Names a report object by its place in the report, so that a command finds it again after it was destroyed and
// re-created. The report definition makes and resolves locators; a command only keeps and compares them.
#pragma once

#include <cstdint>
#include <vector>

namespace zentyr {

struct RDObjectLocator
{
    static constexpr std::uint16_t none = 0xFFFF;

    std::uint16_t section = none; ///< In the report's order from top to bottom.
    std::uint16_t object = none;  ///< In the section: the object itself, or the grid that contains it.

    // Only grids write and read these.
    std::uint16_t row = none;
    std::uint16_t column = none;
    std::uint16_t positionInCell = none;
    std::uint16_t positionInHeading = none;
    bool isAuxiliary = false; ///< An object that an OLAP grid owns outside its cells.

    /// True when `object` names a grid, which must be asked for the object meant.
    bool isInsideGrid() const { return *this != RDObjectLocator{section, object}; }

    bool operator==(const RDObjectLocator&) const = default;
};

using RDObjectLocatorArray = std::vector<RDObjectLocator>;

} // namespace zentyr
