// One level of a spilled totaller: the records of its groups in pages (DSSpilledGroupArray), their summary values as
// summary-values records in the spill region, and for level 1 a table of short group names.
//
// While the in-memory partner runs, each group that it finishes is pushed here and its summaries go to a private
// temporary file; at the spill the level is relocated into the totaller's region, sealed, and read-only from then on.
//
// Level header (44 bytes, little-endian): header size 44, group record size 16 (2), subgroup record size 16 (2), group
// count, group pages offset, subgroup count, subgroup pages offset, summary region start, summary region size,
// hierarchy pages offset, a reserved -1, name table offset. Offsets are relative to the region's start; -1 for none.
//
// Name table (level 1): a pair (offset from the table's start, byte length) for each group, then the names, each its
// wide characters and a terminator; a name longer than 49 characters is not stored (-1, 0) and is made again.
#pragma once

#include "support/files/CSFileBuffer.h"
#include "totals/spill/DSSpilledRecordArray.h"
#include "totals/spill/SummaryValuesRecord.h"
#include "totals/totallers/DSTotallerInfo.h"
#include "totals/totallers/TotallerRecord.h"

#include <memory>
#include <string>

namespace zentyr {

class CSTempFile;
class DSMergedGroupSubtotaller;
class DSSpilledTotaller;
class DSSubtotaller;
class DSSummaryValues;

class DSSpilledLevel
{
public:
    static constexpr std::uint32_t headerSize = 44;
    /// A stored offset that points nowhere.
    static constexpr std::uint32_t none = 0xFFFFFFFF;
    /// The bytes of a hierarchy record.
    static constexpr std::uint16_t hierarchyRecordSize = 6;
    /// The longest name, in bytes with its terminator, that the name table keeps.
    static constexpr std::uint32_t longestStoredName = 100;

    DSSpilledLevel(DSSpilledTotaller& owner, std::uint16_t level);
    ~DSSpilledLevel();

    std::uint16_t getLevel() const { return m_level; }
    bool isLastLevel() const;
    const DSSubtotalInfo& getSubtotalInfo() const { return m_info; }
    /// Null for level 0.
    const DSGroupSubtotalInfo* getGroupInfo() const;
    bool keepsSummaries() const { return !m_info.getSummaries()->empty(); }

    DSSpilledGroupArray& groups() { return m_groups; }
    DSSpilledGroupArray& subgroups() { return m_subgroups; }
    const DSSpilledRecordArray& hierarchy() const { return m_hierarchy; }
    std::uint32_t getGroupCount() const { return m_groups.size(); }

    // Filling

    /// A finished group of the partner. TotallerError::pushingGroup on failure.
    Status pushGroup(const DSSubtotaller& group);
    Status pushMergedGroup(const DSMergedGroupSubtotaller& group);
    /// Moves the summaries into the region at the file's position and seals the arrays.
    Status relocate(CSFileBase& regionFile, std::uint32_t regionBase);
    Status writePages(CSFileBase& file, std::uint32_t regionBase);
    Status writeHeader(CSFileBase& file) const;

    // Reading

    Status readHeader(CSFileBase& file);
    Status readPages(CSFileBase& file, std::uint32_t regionBase);

    /// Finds the group of a record of report order and notes its boundaries; `found` false when the level does not
    /// hold it (the partner may). The group last found, and the one after it, are tried before the search, so a walk
    /// in report order finds each record's group without one.
    Status locate(std::uint32_t recordNumber, RecordGroupInfo& info, bool& found);
    /// Of the last level, the record numbers from `first` to before `end` that lie inside the group that locate found
    /// last, neither its first nor its last, and in the same range of its records: for each of them locate answers as
    /// it did, but for the position, which moves with the record number. False when there is no such group.
    bool lastFoundInterior(std::uint32_t& first, std::uint32_t& end) const;
    Status readGroupName(std::uint32_t groupIndex, std::wstring& name);
    /// Puts the summaries at `offset` of the summary region into a set, or into a record as the values of their fields.
    Status readSummaries(std::uint32_t offset, DSSummaryValues& values, TotallerRecord* record);
    /// Whether the level's group condition leaves the record at the position out.
    Status isRecordExcluded(std::uint32_t position, bool& excluded);
    /// Through the subgroup record for a merged group.
    std::uint32_t firstPositionOf(const SpilledGroupRecord& group) const;

    void releaseBuffers();
    void dropNameBuffer();

private:
    Status summaryWriter(CSFileBase*& file);
    Status writeSummaryRecord(const DSSummaryValues& values, std::uint32_t& offset);
    /// The group's hierarchy record, and for level 1 its name.
    Status appendGroupExtras(const DSSubtotaller& group);
    Status writeNameTable(CSFileBase& file, std::uint32_t regionBase);
    Status computeGroupName(const SpilledGroupRecord& group, std::wstring& name);
    static std::uint32_t finalCountOf(const DSSpilledRecordArray& array);
    bool checkGroups() const;
    /// Forgets the group that locate found last; for when the arrays are read anew.
    void forgetLastFound();

    DSSpilledTotaller& m_owner;
    std::uint16_t m_level;
    const DSSubtotalInfo& m_info;
    DSSpilledGroupArray m_groups;
    DSSpilledGroupArray m_subgroups;
    DSSpilledRecordArray m_hierarchy{hierarchyRecordSize};
    std::uint32_t m_groupPagesOffset = none;
    std::uint32_t m_subgroupPagesOffset = none;
    std::uint32_t m_hierarchyPagesOffset = none;
    std::uint32_t m_summaryStart = 0;
    std::uint32_t m_summarySize = 0;
    std::uint32_t m_nameTableOffset = none;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_names;
    /// The summaries of the groups pushed while a partner runs, before the spill.
    std::unique_ptr<CSTempFile> m_privateFile;
    std::unique_ptr<CSFileBuffer> m_summaryBuffer;
    std::unique_ptr<CSFileBuffer> m_nameBuffer;
    SummaryScratch m_scratch;
    /// The names of level 1's groups, when they were pushed from an in-memory tree.
    std::vector<std::wstring> m_knownNames;
    /// The group that locate found last (groups are only appended, so its record stays true), and for a merged group
    /// of the last level the subgroup of that group found last.
    std::uint32_t m_lastIndex = noIndex;
    SpilledGroupRecord m_lastGroup;
    bool m_hasLastRange = false;
    SpilledGroupRecord m_lastRange;
};

} // namespace zentyr
