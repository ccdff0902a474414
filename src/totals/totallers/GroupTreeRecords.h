// The group tree as records of the page file, for export and for viewers that show the tree beside the pages: group
// names and nesting, with each group's child count. A window of groups around a given path, level by level, can be
// written instead of the whole tree, so that a viewer fetches only the part that it shows.
//
// Records (tag, flags: fields), all at version 1360:
//     400, 1: compact short depth, long level mask, compact double word top-level group count
//     402, 1: compact word level, byte level flags        (for each level written)
//     401, 4: compact word path depth, string name, the path's entries, compact double word child count,
//             compact word hierarchy depth, compact double word hierarchy child count   (each group of the level)
//     403, 0: end of the level
//     the page description's header, then 0, 0: end of the tree
#pragma once

#include "totals/totallers/DSTotallerBase.h"

#include <functional>

namespace zentyr {

class CSRecordStream;

struct GroupTreeWindow
{
    /// Null for the whole tree from its first group.
    const GroupPath* start = nullptr;
    /// The first group written at the level just below the start path.
    std::uint32_t firstIndex = 0;
    /// Not 0: levels beyond the start path's depth plus this are not written.
    std::uint16_t extraDepth = 0;
    /// Entry L (1 to 25) limits the groups written at level L; 0 or a missing entry does not.
    std::span<const std::uint16_t> limits;
};

/// What the report and its data source say about the tree.
struct GroupTreeSettings
{
    /// The report writes no group records.
    bool switchedOff = false;
    /// The data source's place in the whole report, added to each path's entries; empty for the main report's.
    GroupPath basePath;
    /// The innermost level is flagged as such when the data-source manager's page-file setting is at least 2.
    std::uint16_t pageFileSetting = 0;
    /// Entry L: the group area pair of level L answers true to its group-option query.
    std::vector<bool> groupOptionFlags;
    /// Entry L: the level is left out of the tree (bit L of the level mask stays clear).
    std::vector<bool> hiddenLevels;
    /// Writes the page file's header record of the page description; none when empty.
    std::function<Status(CSRecordStream&)> writePageHeader;
};

Status writeGroupTreeRecords(DSTotallerBase& totaller, CSRecordStream& stream, const GroupTreeWindow& window,
                             const GroupTreeSettings& settings);

} // namespace zentyr
