/*
 * Writes the tree level by level, descending afresh from the report's accessor for every level.
 * writeGroupTreeRecords works out the level mask and the number of levels, then drives a
 * TreeWriter, on which start must be called before the first writeLevel. For each level, the
 * recursive writeGroups walks down through the outer groups and hands only those at the wanted
 * depth to writeGroup. These steps share m_working, the number of groups that may still be visited
 * at each depth, which is refilled after each level.
 */
#include "totals/totallers/GroupTreeRecords.h"

#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"
#include "totals/totallers/TotallerMessages.h"

#include <array>
#include <limits>

namespace zentyr {

namespace {

constexpr std::uint16_t treeVersion = 1360;
constexpr RecordType treeRecord{.tag = 400, .version = treeVersion, .width = LengthWidth::byte};
constexpr RecordType groupRecord{.tag = 401, .version = treeVersion, .width = LengthWidth::dword};
constexpr RecordType levelRecord{.tag = 402, .version = treeVersion, .width = LengthWidth::byte};
constexpr RecordType levelEndRecord{.tag = 403, .version = treeVersion, .width = LengthWidth::none};
constexpr RecordType treeEndRecord{.tag = 0, .version = treeVersion, .width = LengthWidth::none};

constexpr std::uint8_t innermostLevelFlag = 1;
constexpr std::uint8_t groupOptionFlag = 2;
/// The page-file setting from which the innermost level is flagged.
constexpr std::uint16_t flaggedPageFileSetting = 2;

class TreeWriter
{
public:
    TreeWriter(CSRecordStream& stream, const GroupTreeWindow& window, const GroupTreeSettings& settings)
        : m_stream(stream), m_window(window), m_settings(settings)
    {}

    Status writeLevel(std::uint16_t level, DSGroupAccessor& report)
    {
        std::uint8_t flags = 0;
        // The comparison is with the full group count, not with the number of levels written, so a
        // window that stops early flags none of its levels as innermost.
        if (level == m_groupCount && m_settings.pageFileSetting >= flaggedPageFileSetting)
            flags |= innermostLevelFlag;
        if (level < m_settings.groupOptionFlags.size() && m_settings.groupOptionFlags[level])
            flags |= groupOptionFlag;
        RETURN_IF_ERROR(m_stream.writeRecord(levelRecord, asCompact(level), flags));
        RETURN_IF_ERROR(writeGroups(level, report));
        // The descent also used up the counts of the levels above this one, so these are refilled
        // along with it. Deeper counts have not been touched yet.
        restoreLimits(level);
        return m_stream.writeRecord(levelEndRecord);
    }

    // Without this call the counts are all zero, and writeGroups returns at once at a depth whose
    // count is zero, so no group would be written.
    void start(std::uint16_t groupCount)
    {
        m_groupCount = groupCount;
        restoreLimits(maxGroupLevel);
    }

private:
    /// What a level without a limit may still write: more groups than any level holds.
    static constexpr std::uint32_t unlimited = std::numeric_limits<std::uint32_t>::max();

    std::uint16_t limitOf(std::uint16_t level) const
    {
        return level < m_window.limits.size() ? m_window.limits[level] : 0;
    }

    void restoreLimits(std::uint16_t through)
    {
        for (std::uint16_t level = 1; level <= std::min(through, maxGroupLevel); ++level)
            m_working[level] = limitOf(level) == 0 ? unlimited : limitOf(level);
    }

    Status notFound() { return reportError(TotallerError::groupNotFound, reportError(TotallerError::levelOutOfRange)); }

    // Visits the children of `parent`, writing those at `level` and descending through those above
    // it. A limit holds for a whole level, not for each parent: with a limit of 5 and three
    // parents of four children each, the first parent gives four groups, the second one, and the
    // third returns at the check of m_working.
    Status writeGroups(std::uint16_t level, DSGroupAccessor& parent)
    {
        const auto depth = static_cast<std::uint16_t>(parent.getLevel() + 1);
        if (depth > level || depth > maxGroupLevel || m_working[depth] == 0 || !parent.hasChildren())
            return Status::ok;
        const std::uint32_t count = parent.getChildCount();
        const std::size_t startDepth = m_window.start ? m_window.start->size() : 0;
        std::uint32_t begin = depth == startDepth + 1 ? m_window.firstIndex : 0;
        std::uint32_t end = count;
        // Within the start path only the group named by the path's entry is followed, so the level
        // just below the path has a single parent and firstIndex applies to that parent's
        // children.
        if (m_window.start && startDepth >= depth) {
            const auto entry = static_cast<std::uint32_t>(m_window.start->numbers()[depth - 1u]);
            if (entry >= count)
                return notFound();
            const std::uint32_t limit = limitOf(depth);
            if (depth == level && limit != 0) {
                const std::uint32_t half = limit / 2;
                // Places the start group near the middle of the groups written, while the count in
                // m_working ends the run. With 100 groups and a limit of 10, entry 40 gives groups
                // 35 to 44, entry 3 begins at 0, and entry 97 begins at 90 so that the window is
                // still full.
                if (count - entry >= half) {
                    if (entry > half)
                        begin = entry - half;
                } else {
                    begin = count > limit ? count - limit : 0;
                }
                end = count;
            } else {
                begin = entry;
                end = entry + 1;
            }
        }
        // A firstIndex at or beyond the child count ends here as an error, not as an empty level.
        if (begin >= count)
            return notFound();
        for (std::uint32_t i = begin; i < end && m_working[depth] != 0; ++i) {
            GroupAccessorPtr child;
            RETURN_IF_ERROR(parent.getChild(i, child));
            if (!child)
                return notFound();
            RETURN_IF_ERROR(depth == level ? writeGroup(*child) : writeGroups(level, *child));
            // Groups that are only passed through count too, so a limit of 3 on level 1 also keeps
            // deeper levels to the children of its first three groups.
            --m_working[depth];
        }
        return Status::ok;
    }

    Status writeGroup(DSGroupAccessor& group)
    {
        std::wstring name;
        RETURN_IF_ERROR(group.getName(name));
        const GroupPath& path = group.getPath();
        const auto base = m_settings.basePath.numbers();
        return m_stream.writeRecord(groupRecord, asCompact(static_cast<std::uint16_t>(path.size())), name, [&] {
            for (std::size_t level = 0; level < path.size(); ++level) {
                // The base shifts only the levels that it covers: base 2, 0 and path 1, 3, 4 give
                // 3, 3, 4.
                std::uint32_t entry = static_cast<std::uint32_t>(path.numbers()[level]);
                if (level < base.size())
                    entry += static_cast<std::uint32_t>(base[level]);
                RETURN_IF_ERROR(m_stream.writeCompactDWord(entry));
            }
            RETURN_IF_ERROR(m_stream.writeCompactDWord(group.getChildCount()));
            RETURN_IF_ERROR(m_stream.writeCompactWord(group.getHierarchyLevel()));
            return m_stream.writeCompactDWord(group.getHierarchyChildCount());
        });
    }

    CSRecordStream& m_stream;
    const GroupTreeWindow& m_window;
    const GroupTreeSettings& m_settings;
    std::uint16_t m_groupCount = 0;
    std::array<std::uint32_t, maxGroupLevel + 1> m_working{};
};

} // namespace

Status writeGroupTreeRecords(DSTotallerBase& totaller, CSRecordStream& stream, const GroupTreeWindow& window,
                             const GroupTreeSettings& settings)
{
    const DSTotallerInfo& info = totaller.getInfo();
    const std::uint16_t groupCount = std::min(info.getGroupCount(), maxGroupLevel);
    // Bit 0 is set whatever the settings say. Three groups with level 2 hidden give 1 + 2 + 8 =
    // 11.
    std::uint32_t mask = 1;
    for (std::uint16_t level = 1; level <= groupCount; ++level)
        if (level >= settings.hiddenLevels.size() || !settings.hiddenLevels[level])
            mask |= 1u << level;

    GroupAccessorPtr report;
    RETURN_IF_ERROR(totaller.getGroupAccessorByPath({}, report));
    const std::uint32_t topCount = report && !settings.switchedOff ? report->getChildCount() : 0;
    RETURN_IF_ERROR(stream.writeRecord(treeRecord, asCompact(static_cast<std::int16_t>(groupCount)), mask,
                                       asCompactLong(topCount)));

    // When nothing is to be listed, the tree record and its end record are still written, so a
    // reader finds a complete, empty tree.
    if (!settings.switchedOff && report && totaller.getRecordCount() != 0) {
        std::uint16_t levels = groupCount;
        // A start path of one entry with an extraDepth of 2 stops after level 3, or at the group
        // count if that is less. Without a start path extraDepth has no effect.
        if (window.extraDepth != 0 && window.start)
            levels =
                std::min<std::uint16_t>(levels, static_cast<std::uint16_t>(window.start->size() + window.extraDepth));
        TreeWriter writer(stream, window, settings);
        writer.start(groupCount);
        for (std::uint16_t level = 1; level <= levels; ++level)
            RETURN_IF_ERROR(writer.writeLevel(level, *report));
    }
    // An empty std::function throws when called, hence the test. The header goes before the end
    // record even when the tree is switched off.
    if (settings.writePageHeader)
        RETURN_IF_ERROR(settings.writePageHeader(stream));
    return stream.writeRecord(treeEndRecord);
}

} // namespace zentyr
