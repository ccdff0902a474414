// The form of the report totaller whose group totals live in a spill region of a temporary stream instead of memory,
// and the form in which totals are saved. It answers the whole DSTotallerBase interface from its levels
// (DSSpilledLevel), one for the report and one for each group level.
//
// It comes into being in three ways. Wrapped: it holds an in-memory DSTotaller as its partner while records are read,
// and each group that the partner finishes moves here at once. Converted: an in-memory totaller's createSpilledCopy
// spills all its groups in one go. Loaded: from saved totals.
//
// Region (little-endian; offsets relative to its start): the spill header, the level headers, the grid data, the
// summary records of each level from the last to level 0, the pages and name table of each level from 0 on, and the
// grid record index. Spill header (38 bytes): layout version 0x0901, header size 38, level count, grid record size (16,
// or 0 without grid records), grid record count, two earlier grid positions (written as the region's base), grid data
// size, grid record index offset, grid data offset, grid format version 0x0B00, and a reserved 0.
//
// A report with cross-tabs keeps their grids in the region too (DSTotallerGridSpillStore): when the totaller spills, it
// totals the grid of each instance (each group of the level whose sections show the cross-tab, and the report for
// those of the report), so that saved totals give every cross-tab's grids without reading the records again.
//
// Saved totals are the region, compressed (zlib level 3) and enciphered under the document's stream key and the
// installation's spill-file vector.
#pragma once

#include "totals/spill/DSSpilledLevel.h"
#include "totals/spill/DSTotallerGridSpillStore.h"
#include "totals/totallers/DSTotaller.h"

#include <memory>
#include <vector>

namespace zentyr {

class DSCrossTabGridManager;
class ReportCrossTabGrids;

class DSSpilledTotaller final : public DSTotallerBase
{
public:
    static constexpr std::uint16_t layoutVersion = 0x0901;
    static constexpr std::uint16_t oldestLayoutVersion = 0x0550;
    /// Never written, and refused.
    static constexpr std::uint16_t refusedLayoutVersion = 0x0900;
    /// Up to this version summary records have the earlier form.
    static constexpr std::uint16_t lastBlockLayoutVersion = 0x0551;
    static constexpr std::uint16_t spillHeaderSize = 38;
    static constexpr std::uint16_t gridFormatVersion = 0x0B00;
    /// Spilling more groups than this is a long step for the status sink.
    static constexpr std::uint32_t longSpillGroups = 500;
    /// The buffer through which grids are read back.
    static constexpr std::uint32_t gridBufferSize = 16384;

    DSSpilledTotaller(RefPtr<DSTotallerInfo> info, TotallerDataSource& dataSource, bool recordsInGroupOrder = false);
    ~DSSpilledTotaller() override;

    Status init() override;
    /// Passes the record to the partner; Status::notSupported without one.
    Status addRecord(TotallerRecord& record) override;
    Status finishTotalling(CSStatusSink* sink) override;
    Status mapRecordNumber(std::uint32_t recordNumber, RecordGroupInfo& info) override;
    bool getGroupName(std::uint16_t level, std::uint32_t recordNumber, GroupPath& path, std::wstring* name) override;
    Status getGroupAccessor(std::uint16_t level, std::uint32_t recordNumber, GroupAccessorPtr& accessor,
                            GroupLookup lookup = GroupLookup::ordered) override;
    Status getGroupAccessorByPath(const GroupPath& path, GroupAccessorPtr& accessor) override;

    std::uint32_t getSubtotallerCount() const override;
    std::uint32_t getSubtotallerCountAtLevel(std::uint16_t level) const override;
    void getTotalsSize(std::uint32_t& count, std::uint64_t& size) const override;
    std::uint32_t getRecordCount() const override;
    bool hasNextGroup(std::uint32_t recordNumber, std::uint16_t level) override;
    void releaseMemory() override;
    std::uint64_t getSpilledSize() const override;
    void discardCachedGroups() override;
    Status createSpilledCopy(std::unique_ptr<DSTotallerBase>& copy, CSStatusSink* sink) override;
    bool isSpilled() const override { return true; }
    /// The number of groups of level 1.
    std::uint32_t getTopGroupCount() const;
    /// Null for a report without cross-tabs.
    const DSTotallerGridSpillStore* getGridStore() const { return m_gridStore.get(); }

    /// Takes the in-memory totaller as its partner, which feeds it while records are read.
    void wrap(std::unique_ptr<DSTotaller> partner);
    DSTotaller* getMemoryPartner() const { return m_partner ? static_cast<DSTotaller*>(m_partner) : nullptr; }

    /// Writes the region from an in-memory totaller, or from the groups that the partner pushed.
    Status spill(DSTotaller* inMemory);
    /// Appends the region, packed, to `stream`.
    Status save(CSFileBase& stream, std::uint32_t& start, std::uint32_t& length, CSStatusSink* sink);
    /// Reads a region that `save` packed. `earlierPacking`: saved by older versions with the outside compression
    /// module, the whole stream from its start.
    Status load(CSFileBase& stream, std::uint32_t position, std::uint32_t length, CSStatusSink* sink,
                bool earlierPacking = false);

    // For the levels and the accessors

    /// Null beyond the last level.
    DSSpilledLevel* getLevel(std::uint16_t level) const;
    std::uint16_t getLevelCount() const { return static_cast<std::uint16_t>(m_levels.size()); }
    /// Called by the partner's groups as they end.
    Status pushSubtotal(const DSSubtotaller& group);
    std::uint32_t getRegionBase() const { return m_regionBase; }
    std::uint32_t getRegionSize() const { return m_regionSize; }
    /// The temporary stream that holds the region; null before `init`.
    CSFileBase* getSharedStream() const { return m_stream; }
    std::uint16_t getLoadedLayoutVersion() const { return m_loadedVersion; }
    bool hasSpilled() const { return m_spilled; }
    /// The records that the levels hold.
    std::uint32_t getSpilledRecordCount() const;
    Status readRecordAt(std::uint32_t position, TotallerRecord*& record);

    /// The group of `level` that holds the record, with its index in the level and, when asked for, its path.
    /// `groupIndex` is the level's group count when the partner holds the group.
    Status findGroup(std::uint16_t level, std::uint32_t recordNumber, std::uint32_t& groupIndex, GroupPath* path);
    Status findGroupByPath(const GroupPath& path, std::uint32_t& groupIndex, bool& inPartner);

protected:
    Status findKeptCrossTabGrid(std::uint16_t level, std::uint32_t recordNumber, const RDCrossTabObject& crossTab,
                                RefPtr<DSCrossTabGrid>& grid) override;

private:
    Status writeHeaders(CSFileBase& file);
    Status readHeaders(CSFileBase& file);
    /// Totals the grid of every instance of every cross-tab into the grid store, at the file's position.
    Status writeCrossTabGrids(CSFileBase& file);
    /// The cross-tabs whose instances are the groups of the level, or the report for level 0.
    const std::vector<RDCrossTabObject*>& crossTabsAt(std::uint16_t level) const;
    /// The cross-tab grid manager's store no longer reads by this totaller's descriptions.
    void releaseGridManager();
    std::unique_ptr<CSFileBuffer> m_fileBuffer;

    /// The descriptions of the report's cross-tabs that the grid store reads and writes by.
    std::unique_ptr<ReportCrossTabGrids> m_crossTabs;
    std::unique_ptr<DSTotallerGridSpillStore> m_gridStore;
    /// The report's cross-tab grid manager, whose store knows this totaller; it outlives the totaller.
    DSCrossTabGridManager* m_gridManager = nullptr;
    /// Over the shared stream, for the grids that are read back; made on first use.
    std::unique_ptr<CSFileBuffer> m_gridBuffer;

    std::vector<std::unique_ptr<DSSpilledLevel>> m_levels;
    /// The answer of mapRecordNumber for the records inside the deepest group found last (no group begins or ends
    /// there): the records from m_interiorFirst to before m_interiorEnd are answered from it without the levels.
    RecordGroupInfo m_interior;
    std::uint32_t m_interiorRecord = 0;
    std::uint32_t m_interiorFirst = 0;
    std::uint32_t m_interiorEnd = 0;
    std::unique_ptr<DSTotaller> m_ownedPartner;
    CSFileBase* m_stream = nullptr;
    std::uint32_t m_regionBase = 0;
    std::uint32_t m_regionSize = 0;
    std::uint16_t m_loadedVersion = layoutVersion;
    bool m_spilled = false;
};

} // namespace zentyr
