// The stores that keep run-time value grids out of memory. Each writes its grids as grid records (CrossTabGridRecord.h)
// into a file: a scratch file of its own, which it takes from the document's pool of temporary files and reads and
// writes through a 16,384-byte buffer, or a file that its owner hands it. Four region words say where its index and
// its grid data lie in that file, and a format version how they are laid out.
//
// `DSCrossTabSpillStore` adds what the stores of cross-tab grids share: the descriptions of the report's cross-tabs
// and a scratch buffer for the records of their cells. A store of the cross-tab grid manager also knows the spilled
// totaller that is running, which hands it its descriptions when it starts and takes them back when it goes.
//
//     store.setTempFilePool(&document.getTempFilePool());
//     RETURN_IF_ERROR(store.openFile());           // a scratch file of the pool, returned by closeFile
//     RETURN_IF_ERROR(store.writeGrid(*store.getFileBuffer(), *grid, crossTab));
#pragma once

#include "support/files/CSFileBuffer.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CipherSettings.h"
#include "totals/spill/CrossTabGridRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class CSTempFilePool;
class DSSpillIndex;
class DSSpilledTotaller;
struct DSSpillIndexEntry;

/// What a store needs of one cross-tab of the report to write and read its grids.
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

/// The key of an instance in a store's index: each text followed by ";" (";" alone for none), then each number in
/// decimal, each followed by ";".
std::wstring makeSpillIndexKey(const std::vector<std::wstring>& texts, const std::vector<std::uint32_t>& numbers);

class DSSpillStore
{
public:
    /// Grid streams of this format hold the image imploded; those of later formats compressed and enciphered.
    static constexpr std::uint16_t implodedStreamFormat = 0x0600;
    static constexpr std::uint16_t laterStreamFormat = 0x0900;
    static constexpr std::uint16_t currentFormat = 0x0B00;
    /// From this format, keys are wide and objects are named by their ids.
    static constexpr std::uint16_t wideKeysFormat = 0x0801;
    /// A region or a grid that the file does not hold.
    static constexpr std::uint32_t noOffset = 0xFFFFFFFF;
    static constexpr std::uint32_t fileBufferSize = 16384;

    DSSpillStore() = default;
    DSSpillStore(const DSSpillStore&) = delete;
    DSSpillStore& operator=(const DSSpillStore&) = delete;
    /// Returns a scratch file of its own to the pool.
    virtual ~DSSpillStore();

    /// Where the store takes its scratch files from; it must outlive the store.
    void setTempFilePool(CSTempFilePool* pool) { m_pool = pool; }
    std::uint16_t getFormat() const { return m_format; }

    /// From format 0x0B00 a store of cross-tab grids keeps the grids of each data source apart.
    virtual bool usesOwnerMaps() const { return false; }
    /// Gives back the memory of the buffers; the file and what it holds stay.
    virtual void releaseBuffers();
    /// Null until the store has a file.
    virtual CSFileBuffer* getFileBuffer();

    // The image of a store that keeps an index of its grids. A store without one has no image: Status::notImplemented.

    /// Writes the image, compressed and enciphered, at the stream's position; `length` is what it took. A stream of the
    /// earliest format (`implodedStreamFormat`) holds the image packed in the implode format instead.
    Status save(CSFileBase& stream, const CipherKey& streamKey, std::uint32_t& length,
                std::uint16_t streamFormat = laterStreamFormat);
    /// Reads an image that `save` wrote for the stream format given, in place of what the store held; a failure leaves
    /// the store as it was. Without `isEnciphered` a compressed image cannot be read, since it is always enciphered.
    Status load(CSFileBase& stream, std::uint32_t position, std::uint32_t length, const CipherKey& streamKey,
                bool isEnciphered, std::uint16_t streamFormat = laterStreamFormat);
    /// Writes the image into the store's file, and copies it into `image` as `save` compresses it.
    Status writeImage(CSMemFile& image);
    /// Reads an uncompressed image.
    Status readImage(const std::vector<std::byte>& image);

    /// Puts the buffer over `file`, or, without one, over a new scratch file of the pool, which the store then
    /// returns when it closes it. Does nothing when the store has a file. On failure SpillStoreError::fileBuffer.
    Status openFile(CSFileBase* file = nullptr);
    /// Drops the buffer and returns a scratch file of its own to the pool, deleting it.
    void closeFile();

    /// Writes the grid record at the file's position.
    Status writeGrid(CSFileBase& file, const DSCrossTabGrid& grid, const CrossTabGridDescription& crossTab);
    /// Reads a grid record of the store's format at the file's position.
    Status readGrid(CSFileBase& file, const CrossTabGridDescription& crossTab, RefPtr<DSCrossTabGrid>& grid,
                    bool wideStrings);

protected:
    /// The file under its buffer, and whether it is a scratch file of the store's own.
    struct ScratchFile
    {
        CSFileBase* file = nullptr;
        std::unique_ptr<CSFileBuffer> buffer;
        bool isOwned = false;
    };

    /// A new scratch file of the pool with its buffer. On failure SpillStoreError::fileBuffer.
    Status makeScratchFile(ScratchFile& scratch) const;
    void releaseScratchFile(ScratchFile& scratch) const;
    /// In place of the store's file, which is closed.
    void adoptFile(ScratchFile&& scratch);
    /// The buffer, at its full size again after `releaseBuffers`; null without a file.
    CSFileBuffer* buffer();
    /// Writes the buffer out and cuts the store's file at the length given.
    Status endFileAt(std::uint32_t length);
    virtual SummaryScratch& cellScratch() = 0;

    /// The index of the store's grids; null for a store that keeps none.
    virtual DSSpillIndex* spillIndex() { return nullptr; }
    /// Writes the image of the index's grids into the store's file, reading first the grids that are only in the file,
    /// so that no grid is lost.
    Status writeIndexImage(DSSpillIndex& index);
    /// Empties the index and the store, which takes the current format again.
    void discardIndex(DSSpillIndex& index);
    /// The entry's grid, read from the store's file once. On failure SpillStoreError::gridFetch around the cause.
    Status fetchIndexEntry(DSSpillIndex& index, DSSpillIndexEntry& entry);

    /// Reads the grid record of the entry at the file's position, for the kind of grid that the store keeps.
    virtual Status readEntryGrid(CSFileBase& file, DSSpillIndexEntry& entry, bool wideStrings);
    /// Writes the grid record of the entry's grid at the file's position.
    virtual Status writeEntryGrid(CSFileBase& file, const DSSpillIndexEntry& entry);
    /// Whether the report holds the object that an entry of an image names: by its id, or before format 0x0801 by its
    /// position among the report's objects.
    virtual bool holdsObject(std::uint16_t objectWord, bool isPosition) const;
    /// An entry of an image's index as it was read, which the store may name anew for the report as it is now;
    /// Status::notSupported for an object that the report does not hold.
    virtual Status acceptIndexEntry(DSSpillIndexEntry& entry, bool isPosition) const;

    std::uint32_t m_indexOffset = noOffset;
    std::uint32_t m_indexSize = 0;
    std::uint32_t m_dataOffset = noOffset;
    std::uint32_t m_dataSize = 0;
    std::uint16_t m_format = currentFormat;

private:
    Status writeHeader(CSFileBase& file, std::uint32_t entryCount) const;
    Status readHeader(CSFileBase& file, std::uint32_t& entryCount);
    Status readIndex(CSFileBase& file, std::uint32_t entryCount, DSSpillIndex& index) const;
    /// Reads the header and the index of the image in `scratch`, which then becomes the store's file; a failure
    /// leaves the store as it was.
    Status readFileImage(DSSpillIndex& index, ScratchFile& scratch);

    CSTempFilePool* m_pool = nullptr;
    ScratchFile m_file;
    bool m_buffersReleased = false;
};

class DSCrossTabSpillStore : public DSSpillStore
{
public:
    explicit DSCrossTabSpillStore(const CrossTabGridObjects& crossTabs, const DSSpilledTotaller* totaller = nullptr)
        : m_crossTabs(&crossTabs), m_totaller(totaller)
    {}

    bool usesOwnerMaps() const override { return m_format >= currentFormat; }
    void releaseBuffers() override;

    /// In place of the descriptions and the totaller that the store had; both must outlive their use here.
    void useTotaller(const CrossTabGridObjects& crossTabs, const DSSpilledTotaller* totaller)
    {
        m_crossTabs = &crossTabs;
        m_totaller = totaller;
    }
    const CrossTabGridObjects& getCrossTabs() const { return *m_crossTabs; }
    /// The spilled totaller whose descriptions the store reads by; null for none.
    const DSSpilledTotaller* getTotaller() const { return m_totaller; }

protected:
    SummaryScratch& cellScratch() override;

    const CrossTabGridObjects* m_crossTabs;
    const DSSpilledTotaller* m_totaller;

private:
    static constexpr std::size_t cellScratchSize = 4096;
    SummaryScratch m_cellScratch;
};

} // namespace zentyr
