#include "totals/spill/DSCrossTabGridSpillStore.h"

#include "support/errors/ErrorChain.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/LittleEndian.h"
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
constexpr std::uint16_t headerSize = 28;
/// The header up to its format version, which images of the first format lack.
constexpr std::uint16_t headerSizeWithoutFormat = 26;
/// From this format, keys are wide and objects are named by their ids.
constexpr std::uint16_t wideKeysFormat = 0x0801;
/// The least that an entry of the index takes.
constexpr std::uint32_t leastEntrySize = 8;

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

// Grids

Status DSCrossTabGridSpillStore::putGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key,
                                         RefPtr<DSCrossTabGrid> grid)
{
    m_index.put(owner, object, key, std::move(grid), DSSpillIndexEntry::noOffset);
    return Status::ok;
}

Status DSCrossTabGridSpillStore::getGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key,
                                         RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    DSSpillIndexEntry* entry = m_index.find(owner, object, key);
    if (entry == nullptr)
        return Status::ok;
    if (const Status status = fetch(*entry); failed(status))
        return reportError(SpillStoreError::gridFetch, status);
    grid = entry->grid;
    return Status::ok;
}

/// Reads the entry's grid from the file, once.
Status DSCrossTabGridSpillStore::fetch(DSSpillIndexEntry& entry)
{
    if (entry.grid || entry.offset == DSSpillIndexEntry::noOffset)
        return Status::ok;
    const CrossTabGridDescription* crossTab = m_crossTabs->findCrossTab(entry.object, m_format < wideKeysFormat);
    CSFileBuffer* file = buffer();
    if (crossTab == nullptr || crossTab->fields == nullptr || m_dataOffset == noOffset || file == nullptr)
        return reportError(Status::notSupported);
    if (entry.offset > m_dataSize)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(file->seekTo(m_dataOffset + entry.offset));
    return readGrid(*file, *crossTab, entry.grid, m_index.hasWideKeys());
}

void DSCrossTabGridSpillStore::removeObject(std::uint16_t object)
{
    m_index.removeObject(object);
}

void DSCrossTabGridSpillStore::removeOwner(std::uint16_t owner)
{
    if (usesOwnerMaps())
        m_index.removeOwner(owner);
    else
        discardAll();
}

void DSCrossTabGridSpillStore::discardAll()
{
    m_index.clear();
    closeFile();
    releaseBuffers();
    m_indexOffset = m_dataOffset = noOffset;
    m_indexSize = m_dataSize = 0;
    m_format = currentFormat;
}

// The image

Status DSCrossTabGridSpillStore::writeHeader(CSFileBase& file, std::uint32_t entryCount) const
{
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

Status DSCrossTabGridSpillStore::writeFileImage()
{
    // Grids that are still only in the file go into the new image too.
    Status fetched = Status::ok;
    m_index.forEach([&](std::uint16_t, DSSpillIndexEntry& entry) {
        if (succeeded(fetched))
            fetched = fetch(entry);
    });
    if (failed(fetched))
        return reportError(SpillStoreError::gridFetch, fetched);
    RETURN_IF_ERROR(openFile());
    CSFileBuffer& image = *buffer();

    // An image read in a format that keeps every data source's grids in one map is written in that format again, so
    // that its grids stay where the index looks for them; from format 0x0801 on, that layout is the current one less
    // the data-source numbers. Earlier images name their objects by position, which is not written.
    if (m_format < wideKeysFormat)
        m_format = currentFormat;
    m_indexOffset = m_dataOffset = noOffset;
    m_indexSize = m_dataSize = 0;
    RETURN_IF_ERROR(writeHeader(image, 0));
    m_dataOffset = image.getPosition();
    std::uint32_t entryCount = 0;
    std::vector<std::uint16_t> owners;
    Status status = Status::ok;
    m_index.forEach([&](std::uint16_t owner, DSSpillIndexEntry& entry) {
        if (failed(status) || !entry.grid)
            return;
        const CrossTabGridDescription* crossTab = m_crossTabs->findCrossTab(entry.object, false);
        if (crossTab == nullptr || crossTab->fields == nullptr) {
            status = reportError(SpillStoreError::gridWrite, Status::notSupported);
            return;
        }
        entry.offset = image.getPosition() - m_dataOffset;
        status = writeGrid(image, *entry.grid, *crossTab);
        owners.push_back(owner);
        ++entryCount;
    });
    RETURN_IF_ERROR(status);
    m_dataSize = image.getPosition() - m_dataOffset;

    m_indexOffset = image.getPosition();
    m_index.forEach([&](std::uint16_t, DSSpillIndexEntry& entry) {
        if (failed(status) || !entry.grid)
            return;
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
    if (usesOwnerMaps())
        for (const std::uint16_t owner : owners)
            RETURN_IF_ERROR(writeBytes(image, {{owner, 2}}));
    m_indexSize = image.getPosition() - m_indexOffset;
    const std::uint32_t end = image.getPosition();
    if (const Status written = writeHeader(image, entryCount); failed(written))
        return reportError(TotallerError::spillHeaderWrite, written);
    // A longer image of before must not trail this one.
    RETURN_IF_ERROR(endFileAt(end));

    // Entries that have no grid in memory were in no image: they go.
    m_index.dropIf([](const DSSpillIndexEntry& entry) { return !entry.grid; });
    m_index.setEntryCount(entryCount);
    m_index.setWideKeys(true);
    return Status::ok;
}

Status DSCrossTabGridSpillStore::writeImage(CSMemFile& image)
{
    RETURN_IF_ERROR(writeFileImage());
    CSFileBuffer& file = *buffer();
    RETURN_IF_ERROR(file.seekTo(0));
    return file.copyTo(image, file.getLength());
}

Status DSCrossTabGridSpillStore::readHeader(CSFileBase& file, std::uint32_t& entryCount)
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
    m_format = headerMarker;
    if (size > headerSizeWithoutFormat)
        RETURN_IF_ERROR(read16(file, m_format));
    // Every region must lie inside the image.
    const std::uint64_t length = file.getLength();
    if (size < headerSizeWithoutFormat || std::uint64_t{m_indexOffset} + m_indexSize > length ||
        std::uint64_t{m_dataOffset} + m_dataSize > length || std::uint64_t{entryCount} * leastEntrySize > m_indexSize)
        return reportError(Status::notSupported);
    return Status::ok;
}

Status DSCrossTabGridSpillStore::readIndex(CSFileBase& file, std::uint32_t entryCount, DSSpillIndex& index) const
{
    RETURN_IF_ERROR(file.seekTo(m_indexOffset));
    const bool wideKeys = m_format >= wideKeysFormat;
    index.setWideKeys(wideKeys);
    std::vector<DSSpillIndexEntry> entries;
    entries.reserve(entryCount);
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        DSSpillIndexEntry entry;
        std::uint16_t length = 0;
        RETURN_IF_ERROR(read16(file, entry.object));
        RETURN_IF_ERROR(read32(file, entry.offset));
        RETURN_IF_ERROR(read16(file, length));
        if (std::uint64_t{file.getPosition()} + length > std::uint64_t{m_indexOffset} + m_indexSize)
            return reportError(Status::notSupported);
        std::vector<std::byte> bytes(length);
        RETURN_IF_ERROR(file.readExactly(bytes.data(), bytes.size()));
        if (wideKeys)
            for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
                entry.key.push_back(static_cast<wchar_t>(get16(&bytes[at])));
        else
            for (const std::byte each : bytes)
                entry.key.push_back(static_cast<wchar_t>(static_cast<unsigned char>(each)));
        if (m_crossTabs->findCrossTab(entry.object, !wideKeys) == nullptr)
            return reportError(Status::notSupported);
        entries.push_back(std::move(entry));
    }
    for (const DSSpillIndexEntry& entry : entries) {
        std::uint16_t owner = noOwner;
        if (m_format >= currentFormat)
            RETURN_IF_ERROR(read16(file, owner));
        index.put(owner, entry.object, entry.key, nullptr, entry.offset);
    }
    index.setEntryCount(entryCount);
    return Status::ok;
}

Status DSCrossTabGridSpillStore::readFileImage(ScratchFile& scratch)
{
    CSFileBuffer& image = *scratch.buffer;
    // A header that does not read leaves the store as it was.
    const std::uint16_t format = m_format;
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
        return status == TotallerError::layoutVersion ? status : reportError(TotallerError::spillHeaderRead, status);
    }
    DSSpillIndex index(*this);
    if (const Status status = readIndex(image, entryCount, index); failed(status)) {
        restore();
        return reportError(SpillStoreError::indexRead, status);
    }
    m_index.swap(index);
    adoptFile(std::move(scratch));
    return Status::ok;
}

Status DSCrossTabGridSpillStore::readImage(const std::vector<std::byte>& bytes)
{
    ScratchFile scratch;
    RETURN_IF_ERROR(makeScratchFile(scratch));
    Status status = scratch.buffer->write(bytes.data(), bytes.size());
    if (succeeded(status))
        status = scratch.buffer->flush();
    if (failed(status)) {
        releaseScratchFile(scratch);
        return status;
    }
    return readFileImage(scratch);
}

Status DSCrossTabGridSpillStore::save(CSFileBase& stream, const CipherKey& streamKey, std::uint32_t& length,
                                      std::uint16_t streamFormat)
{
    length = 0;
    Status status = writeFileImage();
    CSFileBuffer* image = succeeded(status) ? buffer() : nullptr;
    if (image != nullptr)
        status = image->seekToBegin();
    if (succeeded(status) && streamFormat == implodedStreamFormat) {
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

Status DSCrossTabGridSpillStore::load(CSFileBase& stream, std::uint32_t position, std::uint32_t length,
                                      const CipherKey& streamKey, bool isEnciphered, std::uint16_t streamFormat)
{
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
    if (succeeded(status))
        status = readFileImage(scratch);
    else
        releaseScratchFile(scratch);
    return failed(status) ? reportError(SpillStoreError::loading, status) : Status::ok;
}

} // namespace zentyr
