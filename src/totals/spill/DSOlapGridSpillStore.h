// Keeps the run-time grids of a report's OLAP grids, each under the id of its object and the key of its instance (one
// for every group that shows the grid), and saves them all as one file image in the report's "OlapGridStream".
//
// The image is laid out, compressed and enciphered as that of the cross-tab grids (DSCrossTabGridSpillStore.h), with
// one map for all data sources and OLAP grid records (OlapGridRecord.h) as its grids. A grid read back from an image
// is complete: it is drawn and exported as it is, without the cube. Once read, every entry of the index names its grid
// by the object's id, whatever the image named it by, and the members in its key are in the form of the grid's cube.
//
//     DSOlapGridSpillStore store([&](std::uint16_t word, bool isPosition) { return findOlapGrid(word, isPosition); });
//     store.setTempFilePool(&document.getTempFilePool());
//     RETURN_IF_ERROR(store.putGrid(object, key, grid));
//     RETURN_IF_ERROR(store.getGrid(object, key, grid)); // null when the store has none
#pragma once

#include "grids/DSOlapGrid.h"
#include "totals/spill/DSSpillIndex.h"
#include "totals/spill/DSSpillStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zentyr {

class RDOlapGridObject;

class DSOlapGridSpillStore final : public DSSpillStore
{
public:
    /// The report's OLAP grid object of an id, or with `isPosition` the one at that place among the report's OLAP
    /// grids (images before format 0x0801 name their grids so); null for none.
    using GridObjects = std::function<RDOlapGridObject*(std::uint16_t word, bool isPosition)>;

    explicit DSOlapGridSpillStore(GridObjects grids) : m_grids(std::move(grids)), m_index(*this) {}

    /// The grids held, in memory or in the file.
    std::size_t getEntryCount() const { return m_index.size(); }
    bool hasGrid(std::uint16_t object, const std::wstring& key);

    /// Keeps the grid under the key, in place of any grid there.
    Status putGrid(std::uint16_t object, const std::wstring& key, RefPtr<DSOlapGrid> grid);
    /// The grid kept under the key, read from the file the first time; null when there is none.
    Status getGrid(std::uint16_t object, const std::wstring& key, RefPtr<DSOlapGrid>& grid);
    void removeObject(std::uint16_t object);
    void discardAll();

private:
    DSSpillIndex* spillIndex() override { return &m_index; }
    SummaryScratch& cellScratch() override { return m_cellScratch; }
    Status readEntryGrid(CSFileBase& file, DSSpillIndexEntry& entry, bool wideStrings) override;
    Status writeEntryGrid(CSFileBase& file, const DSSpillIndexEntry& entry) override;
    /// Entries hold ids once the index is read.
    bool holdsObject(std::uint16_t objectWord, bool isPosition) const override;
    Status acceptIndexEntry(DSSpillIndexEntry& entry, bool isPosition) const override;

    GridObjects m_grids;
    DSSpillIndex m_index;
    SummaryScratch m_cellScratch;
};

} // namespace zentyr
