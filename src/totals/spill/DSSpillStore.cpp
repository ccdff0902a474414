/*
 * Moves grids between memory, a buffered scratch file and a report stream. A save fetches the
 * grids that are still in the file, writes header, grid data and index into that file, then packs
 * it into the stream. A load unpacks into a new scratch file, reads its header and index, and
 * swaps both in only when they are good; the grids themselves stay in the file until
 * fetchIndexEntry wants them. The region fields and m_format describe the image now in m_file, so
 * they must change together with it. Subclasses supply the index and the reading and writing of a
 * grid.
 */
#include "totals/spill/DSSpillStore.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSTempFilePool.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/LittleEndian.h"
#include "totals/spill/DSSpillIndex.h"
#include "totals/spill/SpillStoreMessages.h"
#include "totals/totallers/TotallerMessages.h"

#include <array>

namespace zentyr {

using littleEndian::get16;
using littleEndian::get32;
using littleEndian::put16;
using littleEndian::put32;

namespace {

constexpr std::uint16_t headerMarker = 0x0600;
// The sum of the fields that writeHeader writes: 2 + 2 + 4 + 2, four region fields of 4, and 2 for
// the format make 28. A field added there changes this number too.
constexpr std::uint16_t headerSize = 28;
/// The header up to its format version, which images of the first format lack.
constexpr std::uint16_t headerSizeWithoutFormat = 26;
/// The least that an entry of the index takes.
constexpr std::uint32_t leastEntrySize = 8;

// Writes pairs of value and width in little-endian order. Width 2 keeps the low 16 bits of the
// value; otherwise the width must be 4, the size of the local array. {28, 2} becomes the bytes 1C
// 00.
Status writeBytes(CSFileBase& file, std::initializer_list<std::pair<std::uint32_t, int>> fields)
{
    for (const auto& [value, width] : fields) {
        std::byte bytes[4];
        if (width == 2)
            put16(bytes, static_cast<std::uint16_t>(value));
        else
            put32(bytes, value);
        RETURN_IF_ERROR(file.write(bytes, static_cast<std::size_t>(width)));
    }
    return Status::ok;
}

// On a short read the value stays as it was, as in read32.
Status read16(CSFileBase& file, std::uint16_t& value)
{
    std::byte bytes[2];
    RETURN_IF_ERROR(file.readExactly(bytes, sizeof bytes));
    value = get16(bytes);
    return Status::ok;
}

Status read32(CSFileBase& file, std::uint32_t& value)
{
    std::byte bytes[4];
    RETURN_IF_ERROR(file.readExactly(bytes, sizeof bytes));
    value = get32(bytes);
    return Status::ok;
}

} // namespace

// Ends each part with a semicolon, texts first: "A", "B" and 1, 2 give "A;B;1;2;". Without texts a
// lone semicolon stands in their place, so the number 3 alone gives ";3;".
std::wstring makeSpillIndexKey(const std::vector<std::wstring>& texts, const std::vector<std::uint32_t>& numbers)
{
    std::wstring key;
    for (const std::wstring& text : texts)
        key += text + L";";
    if (texts.empty())
        key = L";";
    for (const std::uint32_t number : numbers)
        key += std::to_wstring(number) + L";";
    return key;
}

// The file

DSSpillStore::~DSSpillStore()
{
    // An owned file goes back to m_pool here, so the pool must outlive the store.
    closeFile();
}

// Gives up the memory of the window but keeps the file open; buffer() brings the window back at
// the next use.
void DSSpillStore::releaseBuffers()
{
    if (!m_file.buffer || m_buffersReleased)
        return;
    // What the window holds new was written before, at the latest by the save that flushed it.
    ignoreStatus(m_file.buffer->resize(0));
    m_buffersReleased = true;
}

CSFileBuffer* DSSpillStore::getFileBuffer()
{
    return buffer();
}

// File access goes through here and not straight to m_file.buffer, because a window shrunk by
// releaseBuffers must first get its size back. Null when no file is open.
CSFileBuffer* DSSpillStore::buffer()
{
    if (m_file.buffer && m_buffersReleased) {
        ignoreStatus(m_file.buffer->resize(fileBufferSize));
        m_buffersReleased = false;
    }
    return m_file.buffer.get();
}

Status DSSpillStore::endFileAt(std::uint32_t length)
{
    CSFileBuffer* file = buffer();
    if (file == nullptr)
        return reportError(Status::notSupported);
    // Pending bytes must reach the file before its length is set beneath the buffer.
    RETURN_IF_ERROR(file->flush());
    RETURN_IF_ERROR(m_file.file->setLength(length));
    // The window may hold bytes past the new end.
    return file->resize(fileBufferSize);
}

// Fills scratch only once the pool has given a file, so a failure leaves nothing to release.
Status DSSpillStore::makeScratchFile(ScratchFile& scratch) const
{
    if (m_pool == nullptr)
        return reportError(SpillStoreError::fileBuffer, Status::notSupported);
    CSFileBase* file = m_pool->createFile(TempFilePlace::disk, TempFileBuffering::unbuffered);
    if (file == nullptr)
        return reportError(SpillStoreError::fileBuffer, Status::memoryFull);
    scratch.file = file;
    scratch.isOwned = true;
    scratch.buffer = std::make_unique<CSFileBuffer>(file, fileBufferSize);
    return Status::ok;
}

void DSSpillStore::releaseScratchFile(ScratchFile& scratch) const
{
    // The buffer works on the file, so it goes before the file returns to the pool. A file that is
    // not owned is left to its caller, and the emptied scratch makes a second release do nothing.
    scratch.buffer.reset();
    if (scratch.isOwned && scratch.file != nullptr && m_pool != nullptr)
        m_pool->releaseFile(scratch.file, true);
    scratch = {};
}

void DSSpillStore::adoptFile(ScratchFile&& scratch)
{
    // The store's former file is released first, as m_file is about to be overwritten. Afterwards
    // scratch is emptied, so that it no longer names the file that m_file now owns.
    closeFile();
    m_file = std::move(scratch);
    scratch = {};
}

Status DSSpillStore::openFile(CSFileBase* file)
{
    // A file that is already open stays in use, even when the caller passes another one.
    if (m_file.buffer)
        return Status::ok;
    if (file == nullptr)
        return makeScratchFile(m_file);
    m_file.file = file;
    m_file.isOwned = false;
    m_file.buffer = std::make_unique<CSFileBuffer>(file, fileBufferSize);
    return Status::ok;
}

void DSSpillStore::closeFile()
{
    releaseScratchFile(m_file);
    m_buffersReleased = false;
}

// The image

Status DSSpillStore::writeHeader(CSFileBase& file, std::uint32_t entryCount) const
{
    // The header has a fixed place at the start, so it can be written again over itself;
    // afterwards the position stands just behind it, at 28.
    RETURN_IF_ERROR(file.seekTo(0));
    return writeBytes(file, {{headerMarker, 2},
                             {headerSize, 2},
                             {entryCount, 4},
                             {headerMarker, 2},
                             {m_indexOffset, 4},
                             {m_indexSize, 4},
                             {m_dataOffset, 4},
                             {m_dataSize, 4},
                             {m_format, 2}});
}

Status DSSpillStore::writeIndexImage(DSSpillIndex& index)
{
    // Grids that are still only in the file go into the new image too.
    Status fetched = Status::ok;
    // This must come before the first write: the new image overwrites the same file from its
    // start, and until then m_format and m_dataOffset still describe the old image that the grids
    // are read from. After one failure the remaining entries are passed over.
    index.forEach([&](std::uint16_t, DSSpillIndexEntry& entry) {
        if (succeeded(fetched))
            fetched = fetchIndexEntry(index, entry);
    });
    RETURN_IF_ERROR(fetched);
    RETURN_IF_ERROR(openFile());
    CSFileBuffer& image = *buffer();

    // An image read in a format that keeps every data source's grids in one map is written in that format again, so
    // that its grids stay where the index looks for them; from format 0x0801 on, that layout is the current one less
    // the data-source numbers. Earlier images name their objects by position, which is not written.
    if (m_format < wideKeysFormat)
        m_format = currentFormat;
    m_indexOffset = m_dataOffset = noOffset;
    m_indexSize = m_dataSize = 0;
    // Holds the place of the header until the regions and the count are known; the grid data
    // starts right behind it.
    RETURN_IF_ERROR(writeHeader(image, 0));
    m_dataOffset = image.getPosition();
    std::uint32_t entryCount = 0;
    std::vector<std::uint16_t> owners;
    Status status = Status::ok;
    index.forEach([&](std::uint16_t owner, DSSpillIndexEntry& entry) {
        if (failed(status) || !entry.grid)
            return;
        // Offsets count from the start of the grid data: the first grid has 0, and if it takes 300
        // bytes the second has 300.
        entry.offset = image.getPosition() - m_dataOffset;
        status = writeEntryGrid(image, entry);
        owners.push_back(owner);
        ++entryCount;
    });
    RETURN_IF_ERROR(status);
    m_dataSize = image.getPosition() - m_dataOffset;

    m_indexOffset = image.getPosition();
    // Walks the index in the same order and with the same test as the pass above, so that the
    // entries match the count and the list of owners.
    index.forEach([&](std::uint16_t, DSSpillIndexEntry& entry) {
        if (failed(status) || !entry.grid)
            return;
        // The length field counts bytes in 16 bits, two for a character: 32767 characters give
        // 65534 and fit, 32768 give 65536 and do not.
        if (entry.key.size() * 2 > 0xFFFF) {
            status = reportError(Status::notSupported);
            return;
        }
        status = writeBytes(image, {{entry.object, 2}, {entry.offset, 4}, {entry.key.size() * 2, 2}});
        for (const wchar_t character : entry.key)
            if (succeeded(status))
                status = writeBytes(image, {{static_cast<std::uint16_t>(character), 2}});
    });
    RETURN_IF_ERROR(status);
    // The owners follow as a block behind the last entry, in entry order, which is how readIndex
    // takes them.
    if (usesOwnerMaps())
        for (const std::uint16_t owner : owners)
            RETURN_IF_ERROR(writeBytes(image, {{owner, 2}}));
    m_indexSize = image.getPosition() - m_indexOffset;
    // Taken before the header is written again, since that moves the position back to the start of
    // the file.
    const std::uint32_t end = image.getPosition();
    if (const Status written = writeHeader(image, entryCount); failed(written))
        return reportError(TotallerError::spillHeaderWrite, written);
    // A longer image of before must not trail this one.
    RETURN_IF_ERROR(endFileAt(end));

    // Entries that have no grid in memory were in no image: they go.
    index.dropIf([](const DSSpillIndexEntry& entry) { return !entry.grid; });
    index.setEntryCount(entryCount);
    index.setWideKeys(true);
    return Status::ok;
}

Status DSSpillStore::writeImage(CSMemFile& image)
{
    DSSpillIndex* index = spillIndex();
    if (index == nullptr)
        return reportError(Status::notImplemented);
    // The image is built in the store's own file first and then copied whole from its start.
    RETURN_IF_ERROR(writeIndexImage(*index));
    CSFileBuffer& file = *buffer();
    RETURN_IF_ERROR(file.seekTo(0));
    return file.copyTo(image, file.getLength());
}

Status DSSpillStore::readHeader(CSFileBase& file, std::uint32_t& entryCount)
{
    std::uint16_t marker = 0;
    std::uint16_t size = 0;
    std::uint16_t secondMarker = 0;
    RETURN_IF_ERROR(file.seekTo(0));
    RETURN_IF_ERROR(read16(file, marker));
    if (marker != headerMarker)
        return reportError(TotallerError::layoutVersion);
    RETURN_IF_ERROR(read16(file, size));
    RETURN_IF_ERROR(read32(file, entryCount));
    RETURN_IF_ERROR(read16(file, secondMarker));
    if (secondMarker != headerMarker)
        return reportError(TotallerError::layoutVersion);
    RETURN_IF_ERROR(read32(file, m_indexOffset));
    RETURN_IF_ERROR(read32(file, m_indexSize));
    RETURN_IF_ERROR(read32(file, m_dataOffset));
    RETURN_IF_ERROR(read32(file, m_dataSize));
    // A header of 26 bytes has no format field, and its image counts as format 0x0600; with 28
    // bytes the next two replace this value.
    m_format = headerMarker;
    if (size > headerSizeWithoutFormat)
        RETURN_IF_ERROR(read16(file, m_format));
    // Every region must lie inside the image.
    const std::uint64_t length = file.getLength();
    // The sums are made in 64 bits because they could wrap in 32: offset 0xFFFFFFF0 with size 0x20
    // would come out as 0x10 and pass. The last test bounds what readIndex reserves: an index of
    // 80 bytes can claim at most 10 entries.
    if (size < headerSizeWithoutFormat || std::uint64_t{m_indexOffset} + m_indexSize > length ||
        std::uint64_t{m_dataOffset} + m_dataSize > length || std::uint64_t{entryCount} * leastEntrySize > m_indexSize)
        return reportError(Status::notSupported);
    return Status::ok;
}

Status DSSpillStore::readIndex(CSFileBase& file, std::uint32_t entryCount, DSSpillIndex& index) const
{
    RETURN_IF_ERROR(file.seekTo(m_indexOffset));
    const bool wideKeys = m_format >= wideKeysFormat;
    index.setWideKeys(wideKeys);
    // Entries are gathered first because their owners, without which they cannot be filed, come
    // only after the last of them.
    std::vector<DSSpillIndexEntry> entries;
    entries.reserve(entryCount);
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        DSSpillIndexEntry entry;
        std::uint16_t length = 0;
        RETURN_IF_ERROR(read16(file, entry.object));
        RETURN_IF_ERROR(read32(file, entry.offset));
        RETURN_IF_ERROR(read16(file, length));
        // A key may not run past the end of the index region, even where the file itself goes on.
        if (std::uint64_t{file.getPosition()} + length > std::uint64_t{m_indexOffset} + m_indexSize)
            return reportError(Status::notSupported);
        std::vector<std::byte> bytes(length);
        RETURN_IF_ERROR(file.readExactly(bytes.data(), bytes.size()));
        // The length is in bytes: 41 00 42 00 is "AB" in a wide key, and an odd last byte is
        // dropped. In a narrow key a byte is one character, taken as unsigned so that 0xE9 stays
        // 0xE9.
        if (wideKeys)
            for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
                entry.key.push_back(static_cast<wchar_t>(get16(&bytes[at])));
        else
            for (const std::byte each : bytes)
                entry.key.push_back(static_cast<wchar_t>(static_cast<unsigned char>(each)));
        // Runs before the entry is filed, since a subclass may change the object and key that the
        // index files it under.
        RETURN_IF_ERROR(acceptIndexEntry(entry, !wideKeys));
        entries.push_back(std::move(entry));
    }
    for (const DSSpillIndexEntry& entry : entries) {
        std::uint16_t owner = DSSpillIndex::noOwner;
        if (usesOwnerMaps())
            RETURN_IF_ERROR(read16(file, owner));
        index.put(owner, entry.object, entry.key, nullptr, entry.offset);
    }
    // put counts only entries without an offset, so the count of the image is set here.
    index.setEntryCount(entryCount);
    return Status::ok;
}

// Takes over scratch in either case: on success it becomes the store's file, on failure it is
// released here, and the caller must not release it again.
Status DSSpillStore::readFileImage(DSSpillIndex& index, ScratchFile& scratch)
{
    CSFileBuffer& image = *scratch.buffer;
    // A header that does not read leaves the store as it was.
    const std::uint16_t format = m_format;
    // readHeader writes straight into these members, so they are kept aside; a failed load must
    // leave them matching the old file, from which grids may still be fetched.
    const std::array<std::uint32_t, 4> regions = {m_indexOffset, m_indexSize, m_dataOffset, m_dataSize};
    const auto restore = [&] {
        releaseScratchFile(scratch);
        m_format = format;
        m_indexOffset = regions[0];
        m_indexSize = regions[1];
        m_dataOffset = regions[2];
        m_dataSize = regions[3];
    };
    std::uint32_t entryCount = 0;
    if (const Status status = readHeader(image, entryCount); failed(status)) {
        restore();
        // A wrong marker is passed on under its own error, so that a caller can tell it from a
        // header that could not be read.
        return status == TotallerError::layoutVersion ? status : reportError(TotallerError::spillHeaderRead, status);
    }
    // The index is read into a separate object, so an error halfway leaves the caller's entries
    // untouched. After the swap the old entries go away with it.
    DSSpillIndex read(index.getStore());
    if (const Status status = readIndex(image, entryCount, read); failed(status)) {
        restore();
        return reportError(SpillStoreError::indexRead, status);
    }
    index.swap(read);
    adoptFile(std::move(scratch));
    return Status::ok;
}

Status DSSpillStore::readImage(const std::vector<std::byte>& bytes)
{
    DSSpillIndex* index = spillIndex();
    if (index == nullptr)
        return reportError(Status::notImplemented);
    ScratchFile scratch;
    RETURN_IF_ERROR(makeScratchFile(scratch));
    Status status = scratch.buffer->write(bytes.data(), bytes.size());
    if (succeeded(status))
        status = scratch.buffer->flush();
    if (failed(status)) {
        releaseScratchFile(scratch);
        return status;
    }
    return readFileImage(*index, scratch);
}

Status DSSpillStore::save(CSFileBase& stream, const CipherKey& streamKey, std::uint32_t& length,
                          std::uint16_t streamFormat)
{
    length = 0;
    DSSpillIndex* index = spillIndex();
    if (index == nullptr)
        return reportError(Status::notImplemented);
    Status status = writeIndexImage(*index);
    CSFileBuffer* image = succeeded(status) ? buffer() : nullptr;
    if (image != nullptr)
        status = image->seekToBegin();
    if (succeeded(status) && streamFormat == implodedStreamFormat) {
        // implode() reports only success, so the length comes from the stream's position: from 100
        // to 350 is 250 bytes. The other branch gets its length from compress.
        const std::uint32_t start = stream.getPosition();
        status = CSImplodeStream(image, &stream).implode() ? Status::ok : Status::notSupported;
        if (succeeded(status))
            length = stream.getPosition() - start;
    } else if (succeeded(status)) {
        status = CSCompressStream().compress(image, 0, image->getLength(), stream, length,
                                             CipherSetup{streamKey, spillFileIV()});
    }
    return failed(status) ? reportError(SpillStoreError::saving, status) : Status::ok;
}

Status DSSpillStore::load(CSFileBase& stream, std::uint32_t position, std::uint32_t length, const CipherKey& streamKey,
                          bool isEnciphered, std::uint16_t streamFormat)
{
    DSSpillIndex* index = spillIndex();
    if (index == nullptr)
        return reportError(Status::notImplemented);
    // The image goes into a fresh scratch file, which replaces the store's only when it reads.
    ScratchFile scratch;
    Status status = makeScratchFile(scratch);
    if (succeeded(status) && streamFormat == implodedStreamFormat) {
        // The earliest streams are packed, neither compressed in segments nor enciphered.
        status = stream.seekTo(position);
        if (succeeded(status))
            status = CSImplodeStream(&stream, scratch.buffer.get()).explode() ? Status::ok : Status::notSupported;
    } else if (succeeded(status)) {
        std::uint32_t size = 0;
        status = CSCompressStream().decompress(stream, position, length, *scratch.buffer, size,
                                               cipherIf(isEnciphered, streamKey, spillFileIV()));
    }
    if (succeeded(status))
        status = scratch.buffer->flush();
    // readFileImage releases scratch itself when it fails, so only a failure before it is cleaned
    // up here.
    if (succeeded(status))
        status = readFileImage(*index, scratch);
    else
        releaseScratchFile(scratch);
    return failed(status) ? reportError(SpillStoreError::loading, status) : Status::ok;
}

void DSSpillStore::discardIndex(DSSpillIndex& index)
{
    // Entries go together with the file that their offsets point into. The fields below then
    // describe a store without an image, ready to be filled again.
    index.clear();
    closeFile();
    releaseBuffers();
    m_indexOffset = m_dataOffset = noOffset;
    m_indexSize = m_dataSize = 0;
    m_format = currentFormat;
}

Status DSSpillStore::fetchIndexEntry(DSSpillIndex& index, DSSpillIndexEntry& entry)
{
    // Nothing to do for a grid in memory or one that was never written; this makes repeated calls
    // cheap, and success alone does not promise a grid.
    if (entry.grid || entry.offset == DSSpillIndexEntry::noOffset)
        return Status::ok;
    CSFileBuffer* file = buffer();
    Status status = Status::ok;
    if (!holdsObject(entry.object, m_format < wideKeysFormat) || m_dataOffset == noOffset || file == nullptr ||
        entry.offset > m_dataSize)
        status = reportError(Status::notSupported);
    // With the data at 28 and an entry offset of 500 the record starts at 528.
    if (succeeded(status))
        status = file->seekTo(m_dataOffset + entry.offset);
    if (succeeded(status))
        status = readEntryGrid(*file, entry, index.hasWideKeys());
    return failed(status) ? reportError(SpillStoreError::gridFetch, status) : Status::ok;
}

Status DSSpillStore::readEntryGrid(CSFileBase& /*file*/, DSSpillIndexEntry& /*entry*/, bool /*wideStrings*/)
{
    return reportError(SpillStoreError::gridRead, Status::notSupported);
}

Status DSSpillStore::writeEntryGrid(CSFileBase& /*file*/, const DSSpillIndexEntry& /*entry*/)
{
    return reportError(SpillStoreError::gridWrite, Status::notSupported);
}

bool DSSpillStore::holdsObject(std::uint16_t /*objectWord*/, bool /*isPosition*/) const
{
    // A store that overrides neither this nor acceptIndexEntry refuses the entries of an image.
    return false;
}

Status DSSpillStore::acceptIndexEntry(DSSpillIndexEntry& entry, bool isPosition) const
{
    // Checks the object but leaves the entry as it was read; a subclass that must translate
    // positions or keys overrides this.
    return holdsObject(entry.object, isPosition) ? Status::ok : reportError(Status::notSupported);
}

// Grid records

Status DSSpillStore::writeGrid(CSFileBase& file, const DSCrossTabGrid& grid, const CrossTabGridDescription& crossTab)
{
    // The record cannot be laid out without the field descriptions, so a missing set is reported
    // before a byte is written.
    if (crossTab.fields == nullptr)
        return reportError(SpillStoreError::gridWrite, Status::notSupported);
    return writeCrossTabGrid(grid, crossTab.gridKey, *crossTab.fields, file, cellScratch());
}

Status DSSpillStore::readGrid(CSFileBase& file, const CrossTabGridDescription& crossTab, RefPtr<DSCrossTabGrid>& grid,
                              bool wideStrings)
{
    if (crossTab.fields == nullptr)
        return reportError(SpillStoreError::gridRead, Status::notSupported);
    // m_format is that of the image being read, and wideStrings comes from the caller.
    return readCrossTabGrid(file, m_format, wideStrings, crossTab.shape, crossTab.summaries, *crossTab.fields,
                            cellScratch(), grid);
}

// Cross-tab grids

void DSCrossTabSpillStore::releaseBuffers()
{
    // Swapping with an empty temporary gives up the memory, which clear() on a vector would keep.
    // cellScratch() reserves it again when next asked.
    SummaryScratch().swap(m_cellScratch);
    DSSpillStore::releaseBuffers();
}

SummaryScratch& DSCrossTabSpillStore::cellScratch()
{
    // Reserves on first use and after a release; otherwise the same memory serves one grid after
    // another.
    if (m_cellScratch.capacity() < cellScratchSize)
        m_cellScratch.reserve(cellScratchSize);
    return m_cellScratch;
}

} // namespace zentyr
