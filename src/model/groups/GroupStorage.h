// What the stored forms of group options, named groups and sort fields have in common.
#pragma once

#include "model/groups/RDValueRangeList.h"
#include "model/groups/SortDirection.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

// Each makes a stored item refuse the codes that its enumeration lacks.

auto knownDirection(const auto& item)
{
    return item.within(SortDirection::ascending, SortDirection::specified);
}

auto knownOthersMode(const auto& item)
{
    return item.within(OthersMode::oneGroup, OthersMode::ownGroups);
}

/// What comes before an object in reference form: whether it is missing, and if not, the code of its kind.
inline Status transferReferenceMark(CSArchive& archive, bool& isPresent)
{
    constexpr std::int16_t onlyKindCode = 1;

    bool isMissing = !isPresent;
    RETURN_IF_ERROR(archive.transfer(asShort(isMissing)));
    isPresent = !isMissing;
    if (isMissing)
        return Status::ok;

    std::int16_t kindCode = onlyKindCode;
    RETURN_IF_ERROR(archive.transfer(kindCode));
    return kindCode == onlyKindCode ? Status::ok : Status::memoryFull;
}

} // namespace zentyr
