// Keeps the run-time grids of a report's cross-tabs, each under its object and the key of its instance (one for every
// group that shows the cross-tab), and saves them all as one file image in the report's grid stream.
//
// Grids live in memory while the report runs. A loaded image stays in the store's file, and a grid is read from it
// the first time it is asked for, so opening a report reads no grid that nobody shows. Saving writes every grid,
// reading first those of a loaded image that are still only in the file, so that a save never loses a grid.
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
// image itself is written in the current layout whatever the stream's format. The cross-tab grid manager owns the
// store.
//
//     DSCrossTabGridSpillStore store(crossTabs);
//     RETURN_IF_ERROR(store.putGrid(owner, object, key, grid));
//     RETURN_IF_ERROR(store.getGrid(owner, object, key, grid)); // null when the store has none
#pragma once

#include "support/files/CSMemFile.h"
#include "support/streams/CipherSettings.h"
#include "totals/spill/CrossTabGridRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zentyr {

/// What the store needs of one cross-tab of the report to write and read its grids.
struct CrossTabGridDescription
{
    GridShape shape;
    RefPtr<DSSummaryInfoList> summaries;
    const CrossTabGridFields* fields = nullptr;
    /// Written before each grid record: the cross-tab's place among the report's cross-tabs.
    std::uint16_t gridKey = 0;
};

/// The report's cross-tabs, by the id of their object (or, in images before format 0x0801, by their position among
/// the report's objects).
class CrossTabGridObjects
{
public:
    /// Null when the report has no such cross-tab.
    virtual const CrossTabGridDescription* findCrossTab(std::uint16_t objectWord, bool isPosition) const = 0;

protected:
    ~CrossTabGridObjects() = default;
};

/// The key of an instance in the store's index.
std::wstring makeSpillIndexKey(const std::vector<std::wstring>& texts, const std::vector<std::uint32_t>& numbers);

class DSCrossTabGridSpillStore
{
public:
    static constexpr std::uint16_t currentFormat = 0x0B00;
    /// Grid streams of this format hold the image imploded; those of later formats compressed and enciphered.
    static constexpr std::uint16_t implodedStreamFormat = 0x0600;
    static constexpr std::uint16_t laterStreamFormat = 0x0900;
    /// The number of an entry without a data source.
    static constexpr std::uint16_t noOwner = 0xFFFF;

    explicit DSCrossTabGridSpillStore(const CrossTabGridObjects& crossTabs) : m_crossTabs(crossTabs) {}

    std::uint16_t getFormat() const { return m_format; }
    /// From format 0x0B00 the grids of each data source are kept apart.
    bool usesOwnerMaps() const { return m_format >= currentFormat; }
    /// The grids held, in memory or in the file.
    std::size_t getEntryCount() const;

    /// Keeps the grid under the key, in place of any grid there.
    Status putGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key, RefPtr<DSCrossTabGrid> grid);
    /// The grid kept under the key, read from the file the first time; null when there is none.
    Status getGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key, RefPtr<DSCrossTabGrid>& grid);
    void removeObject(std::uint16_t object);
    /// Without owner maps, empties the store.
    void removeOwner(std::uint16_t owner);
    void discardAll();

    /// Writes the image, compressed and enciphered, at the stream's position; `length` is what it took. A stream of the
    /// earliest format (`implodedStreamFormat`) holds the image packed in the implode format instead.
    Status save(CSFileBase& stream, const CipherKey& streamKey, std::uint32_t& length,
                std::uint16_t streamFormat = laterStreamFormat);
    /// Reads an image that `save` wrote for the stream format given, in place of what the store held. Without
    /// `isEnciphered` a compressed image cannot be read, since it is always enciphered.
    Status load(CSFileBase& stream, std::uint32_t position, std::uint32_t length, const CipherKey& streamKey,
                bool isEnciphered, std::uint16_t streamFormat = laterStreamFormat);

    /// The image as `save` compresses it.
    Status writeImage(CSMemFile& image);
    /// Reads an uncompressed image.
    Status readImage(std::vector<std::byte> image);

private:
    static constexpr std::uint32_t noOffset = 0xFFFFFFFF;
    struct Entry
    {
        RefPtr<DSCrossTabGrid> grid;
        /// From the data's start; noOffset while the grid is only in memory.
        std::uint32_t offset = noOffset;
    };
    /// By owner, object and key; without owner maps every entry is under noOwner.
    using Index = std::map<std::uint16_t, std::map<std::uint16_t, std::map<std::wstring, Entry>>>;

    std::uint16_t ownerOf(std::uint16_t owner) const { return usesOwnerMaps() ? owner : noOwner; }
    Status fetch(std::uint16_t object, Entry& entry);
    Status writeHeader(CSFileBase& file, std::uint32_t entryCount) const;
    Status readHeader(CSFileBase& file, std::uint32_t& entryCount);
    Status readIndex(CSFileBase& file, std::uint32_t entryCount, Index& index) const;

    const CrossTabGridObjects& m_crossTabs;
    Index m_index;
    CSMemFile m_file;
    SummaryScratch m_scratch;
    std::uint32_t m_indexOffset = noOffset;
    std::uint32_t m_indexSize = 0;
    std::uint32_t m_dataOffset = noOffset;
    std::uint32_t m_dataSize = 0;
    std::uint16_t m_format = currentFormat;
};

} // namespace zentyr
