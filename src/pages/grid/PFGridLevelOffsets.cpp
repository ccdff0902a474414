#include "pages/grid/PFGridLevelOffsets.h"

namespace zentyr {

PFGridLevelOffsets gridLevelOffsets(const std::vector<PFGridLevelLabels>& levels, Twips border, Twips separator,
                                    bool singleLevelCrossTab)
{
    PFGridLevelOffsets room;
    const std::size_t count = levels.size();
    room.offsets.assign(count, 0);
    room.totalWidths.assign(count, 0);
    if (count == 0)
        return room;
    const std::size_t innermost = count - 1;
    for (std::size_t level = count; level-- > 0;) {
        const PFGridLevelLabels& labels = levels[level];
        Twips& offset = room.offsets[level];
        if (singleLevelCrossTab && labels.showsTotal)
            offset = labels.totalLabel + border;
        else if (level == innermost)
            offset = labels.valueLabel + border;
        else if (labels.hasValueLabel && !labels.suppressesLabel)
            offset = labels.valueLabel + room.offsets[level + 1] + separator;
        else
            offset = room.offsets[level + 1]; // a level without labels keeps the room of those inside it
    }
    if (count < 2) {
        room.totalWidths[0] = room.offsets[0] - border;
        return room;
    }
    // A total label reaches from its level's column to where the inner levels' totals begin.
    Twips taken = border;
    for (std::size_t level = innermost; level-- > 0;) {
        if (!levels[level].showsTotal)
            taken = room.offsets[level + 1] + separator;
        else
            room.totalWidths[level] = room.offsets[level + 1] - taken;
    }
    return room;
}

} // namespace zentyr
