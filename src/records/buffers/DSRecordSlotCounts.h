// How many slots of each kind the records of one data source have, and where each group level's computed slots lie.
// The data source owns one and its first-pass analysis fills it; every record buffer of the source sizes itself by it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace zentyr {

class RDReportDefinition;

struct DSRecordSlotCounts
{
    /// The computed slots of one level: the report (level 0), then each group, inner groups higher.
    struct LevelRun
    {
        static constexpr std::uint32_t none = 0xFFFFFFFF;
        std::uint32_t firstSlot = none;
        std::uint32_t slotCount = none;
    };

    std::vector<LevelRun> levels;
    std::uint16_t sourceLevelSlotCount = 0;
    std::uint16_t storedSlotCount = 0;
    std::uint16_t computedSlotCount = 0;
    /// The computed slots of formulas: from this slot on, a buffer takes over the previous record's values.
    std::uint16_t formulaComputedCount = 0;
    /// The computed fields' lengths together, strings counting at most longValueLimit bytes.
    std::uint32_t computedBlockLength = 0;
    std::uint16_t memoSlotCount = 0;
    /// Where the carried formulas begin: a buffer that carries values takes them over from this slot on.
    std::uint16_t carryStart = 0;
    /// Which layout of slots these counts belong to: each reset gives a number that no other layout of the process has
    /// had, and 0 is none. A slot remembered with it stays good while the counts keep it.
    std::uint32_t layout = 0;

    /// Zeroes every count, numbers the layout anew, and gives each level of the report (its groups and the report
    /// itself) an unset run.
    void reset(const RDReportDefinition& report);
};

namespace detail {
/// The counter of slotLayoutsEpoch, which only renewSlotLayoutsEpoch moves.
inline std::atomic<std::uint32_t> slotLayoutsEpochCounter{1};
} // namespace detail

/// A number that moves on whenever the layout that a source's counts answer may have changed: a layout numbered anew,
/// or a data source given another report state. A reader that remembers a source's layout number asks the source
/// again only when this has moved on since; 0 is never given. Inline: every hinted read of a record's value asks it.
inline std::uint32_t slotLayoutsEpoch()
{
    return detail::slotLayoutsEpochCounter.load(std::memory_order_relaxed);
}
void renewSlotLayoutsEpoch();

} // namespace zentyr
