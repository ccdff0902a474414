// Keeps the run-time grids of a report's cross-tabs, each under its object and the key of its instance (one for every
// group that shows the cross-tab), and saves them all as one file image in the report's grid stream.
//
// Grids live in memory while the report runs. The store's file is a scratch file of the document's pool, which it
// reads and writes through a 16,384-byte buffer and which goes with the store. A loaded image is copied into a fresh
// scratch file, and a grid is read from it the first time it is asked for, so opening a report reads no grid that
// nobody shows. Saving writes every grid, reading first those of a loaded image that are still only in the file, so
// that a save never loses a grid.
//
// File image (little-endian):
//
//     header (28)  marker 0x0600 (16), header size 28 (16), entry count (32), marker 0x0600 (16), index offset (32),
//                  index size (32), data offset (32), data size (32), format version (16)
//     data         the grid records (CrossTabGridRecord.h), back to back; an entry's offset counts from the data
//     index        for each entry: its object (16), its grid's offset (32), its key's length in bytes (16) and the key,
//                  in wide characters (8-bit before format 0x0801); from format 0x0B00, one data-source number (16,
//                  0xFFFF for none) an entry, in entry order
//
// An instance's key is each of its texts followed by ";" (";" alone for none), then each of its numbers in decimal,
// each followed by ";": East;1999;3;12; or ;5;.
//
// The stored image is zlib-compressed and always enciphered under the document's stream key and the installation's
// spill-file vector; in a grid stream of the earliest format (0x0600) it is imploded instead, and not enciphered. The
// image itself is written in the current layout whatever the stream's format, but for a loaded image of a format from
// 0x0801 to before 0x0B00, which keeps its format (and so one map for all data sources) until the store is emptied.
// The cross-tab grid manager owns the store.
//
//     DSCrossTabGridSpillStore store(crossTabs);
//     store.setTempFilePool(&document.getTempFilePool());
//     RETURN_IF_ERROR(store.putGrid(owner, object, key, grid));
//     RETURN_IF_ERROR(store.getGrid(owner, object, key, grid)); // null when the store has none
#pragma once

#include "support/files/CSMemFile.h"
#include "support/streams/CipherSettings.h"
#include "totals/spill/DSSpillIndex.h"
#include "totals/spill/DSSpillStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

class DSCrossTabGridSpillStore final : public DSCrossTabSpillStore
{
public:
    /// The number of an entry without a data source.
    static constexpr std::uint16_t noOwner = DSSpillIndex::noOwner;

    explicit DSCrossTabGridSpillStore(const CrossTabGridObjects& crossTabs)
        : DSCrossTabSpillStore(crossTabs), m_index(*this)
    {}

    /// The grids held, in memory or in the file.
    std::size_t getEntryCount() const { return m_index.size(); }

    /// Keeps the grid under the key, in place of any grid there.
    Status putGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key, RefPtr<DSCrossTabGrid> grid);
    /// The grid kept under the key, read from the file the first time; null when there is none.
    Status getGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key, RefPtr<DSCrossTabGrid>& grid);
    void removeObject(std::uint16_t object);
    /// Without owner maps, empties the store.
    void removeOwner(std::uint16_t owner);
    void discardAll();

private:
    DSSpillIndex* spillIndex() override { return &m_index; }
    Status readEntryGrid(CSFileBase& file, DSSpillIndexEntry& entry, bool wideStrings) override;
    Status writeEntryGrid(CSFileBase& file, const DSSpillIndexEntry& entry) override;
    bool holdsObject(std::uint16_t objectWord, bool isPosition) const override;

    DSSpillIndex m_index;
};

} // namespace zentyr
