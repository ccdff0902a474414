// Keeps the cross-tab grids of a spilled totaller: one grid for each instance of a cross-tab, that is for each group
// of the level whose sections show it (the whole report for level 0), found again by its level, its cross-tab and a
// record number of its group.
//
// When the totaller spills, it totals the grid of every instance and puts it here; the grid records go into the
// region's grid data, back to back, and a grid record index at the region's end finds them. Grids stay in memory once
// put or read. A loaded region's grids are read from the shared stream the first time somebody asks for them.
//
// Grid record index entry (little-endian, 16 bytes): level (16), the cross-tab's grid id (16), the number of the
// group's first record (32), the grid record's offset from the start of the grid data (32), the group's record count
// (32). Layouts of earlier versions wrote 12-byte entries without the count, matched on the exact record number.
//
//     DSTotallerGridSpillStore store(crossTabs);
//     store.beginData(file.getPosition());
//     RETURN_IF_ERROR(store.putGrid(file, level, first, count, crossTab.getGridId(), grid)); // each instance
//     store.endData(file.getPosition());
//     RETURN_IF_ERROR(store.writeRecordIndex(file));
//
// The spilled totaller owns it; the cross-tab descriptions outlive it.
#pragma once

#include "totals/spill/DSSpillStore.h"
#include "totals/spill/DSSpilledRecordArray.h"

#include <cstdint>
#include <map>

namespace zentyr {

/// One entry of the grid record index, read out of its bytes.
struct SpilledGridRecord
{
    static constexpr std::uint16_t size = 16;
    /// The entry of the layouts before the record count.
    static constexpr std::uint16_t earlierSize = 12;

    std::uint16_t level = 0;
    std::uint16_t object = 0;
    std::uint32_t firstRecordNumber = 0;
    std::uint32_t offset = 0;
    std::uint32_t recordCount = 0;

    static SpilledGridRecord read(const std::byte* bytes, std::uint16_t recordSize);
    void write(std::byte* bytes) const;
};

class DSTotallerGridSpillStore final : public DSCrossTabSpillStore
{
public:
    static constexpr std::uint32_t none = noOffset;
    /// From this grid format on the index names cross-tabs by their ids.
    static constexpr std::uint16_t idsFormat = 0x0901;

    explicit DSTotallerGridSpillStore(const CrossTabGridObjects& crossTabs, const DSSpilledTotaller* totaller = nullptr)
        : DSCrossTabSpillStore(crossTabs, totaller)
    {}

    // Writing, while the totaller spills

    /// The grid data starts at this position of the shared stream.
    void beginData(std::uint32_t position);
    /// Writes the grid at the file's position, which must lie after the data's start, and files it for the group.
    /// A null grid is ignored. On failure TotallerError::pushingGroup around the cause.
    Status putGrid(CSFileBase& file, std::uint16_t level, std::uint32_t firstRecordNumber, std::uint32_t recordCount,
                   std::uint16_t object, RefPtr<DSCrossTabGrid> grid);
    /// The grid data ends at this position.
    void endData(std::uint32_t position);
    /// Writes the index at the file's position, when there are grids. On failure SpillStoreError::indexWrite.
    Status writeRecordIndex(CSFileBase& file);

    // Reading, from a loaded region

    /// What the region's spill header says of the grids; positions are those of the shared stream, `none` for none.
    Status setLoaded(std::uint16_t recordSize, std::uint32_t recordCount, std::uint32_t indexPosition,
                     std::uint32_t dataPosition, std::uint32_t dataSize, std::uint16_t format);
    /// Reads the index that `setLoaded` points at. On failure SpillStoreError::indexRead.
    Status readRecordIndex(CSFileBase& file);

    /// The grid of the cross-tab's instance for the group of `level` that holds the record; null when the store has
    /// none. `wideStrings` is false for texts of the ANSI code page. On failure SpillStoreError::gridFetch.
    Status getGrid(CSFileBase& file, std::uint16_t level, std::uint32_t recordNumber, std::uint16_t object,
                   bool wideStrings, RefPtr<DSCrossTabGrid>& grid);

    // What the spill header keeps

    std::uint16_t getRecordSize() const { return getRecordCount() == 0 ? 0 : m_records.getRecordSize(); }
    std::uint32_t getRecordCount() const { return m_records.size(); }
    std::uint32_t getIndexPosition() const { return m_indexOffset; }
    std::uint32_t getDataPosition() const { return m_dataOffset; }
    std::uint32_t getDataSize() const { return m_dataSize; }

private:
    /// The index entry of the instance; `none` for none.
    std::uint32_t findRecord(std::uint16_t level, std::uint32_t recordNumber, std::uint16_t object) const;

    DSSpilledRecordArray m_records{SpilledGridRecord::size};
    /// By index entry: the grids put or read.
    std::map<std::uint32_t, RefPtr<DSCrossTabGrid>> m_grids;
};

} // namespace zentyr
