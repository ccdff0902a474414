// A cube dimension as a parameter's list of default values offers its members: the entry knows the dimension by its
// name, or by its hierarchy's, in the form a table view of the cube gives it (each space, "!", "(", ")" and "." made
// "_"), tells the levels that the dimension shows, and selects the members that the default values name.
//
//     OlapDimensionEntry entry{.dimension = time, .cube = cube};
//     if (entry.matchesName(L"Time_of_sale"))
//         RETURN_IF_ERROR(entry.selectMembers(&defaults));   // {L"[Time]@2021", L"[Time]@2022"}
//
// Every failing engine call of selectMembers is "Reading OLAP meta data failed.".
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "support/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

class RDOlapCubeInfo;

struct OlapDimensionEntry
{
    /// Under this selection mode the entry selects no members.
    static constexpr std::int32_t modeWithoutSelection = 2;

    ComPtr<IOlapDimension> dimension;
    /// The cube whose undo manager keeps the reading of levels out of the engine's history; none reads without it.
    const RDOlapCubeInfo* cube = nullptr;
    std::int32_t selectionMode = 0;
    /// The entry is known by its dimension's hierarchy name rather than the dimension's own.
    bool byHierarchyName = false;

    /// Whether the text is the entry's name (the hierarchy's or the dimension's, as `byHierarchyName` says), exactly.
    bool matchesName(std::wstring_view text) const;
    /// Empty without a dimension, or where the engine gives no name.
    std::wstring getSanitizedName() const;
    std::wstring getSanitizedHierarchyName() const;
    /// The lowest and highest level of the members that the dimension shows.
    Status getLevelRange(std::int32_t& lowest, std::int32_t& highest) const;
    /// Clears the dimension's selection and selects the members of those unique names in their order. Nothing
    /// happens for no list, an empty one, or the mode without selection; members selected before a failure stay.
    Status selectMembers(const std::vector<std::wstring>* names) const;
};

} // namespace zentyr
