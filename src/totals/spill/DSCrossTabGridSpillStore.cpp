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

std::size_t DSCrossTabGridSpillStore::getEntryCount() const
{
    std::size_t count = 0;
    for (const auto& [owner, objects] : m_index)
        for (const auto& [object, keys] : objects)
            count += keys.size();
    return count;
}

// Grids

Status DSCrossTabGridSpillStore::putGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key,
                                         RefPtr<DSCrossTabGrid> grid)
{
    m_index[ownerOf(owner)][object][key] = {.grid = std::move(grid), .offset = noOffset};
    return Status::ok;
}

Status DSCrossTabGridSpillStore::getGrid(std::uint16_t owner, std::uint16_t object, const std::wstring& key,
                                         RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    const auto objects = m_index.find(ownerOf(owner));
    if (objects == m_index.end())
        return Status::ok;
    const auto keys = objects->second.find(object);
    if (keys == objects->second.end())
        return Status::ok;
    const auto entry = keys->second.find(key);
    if (entry == keys->second.end())
        return Status::ok;
    if (const Status status = fetch(object, entry->second); failed(status))
        return reportError(SpillStoreError::gridFetch, status);
    grid = entry->second.grid;
    return Status::ok;
}

/// Reads the entry's grid from the file, once.
Status DSCrossTabGridSpillStore::fetch(std::uint16_t object, Entry& entry)
{
    if (entry.grid || entry.offset == noOffset)
        return Status::ok;
    const CrossTabGridDescription* crossTab = m_crossTabs.findCrossTab(object, m_format < wideKeysFormat);
    if (crossTab == nullptr || crossTab->fields == nullptr || m_dataOffset == noOffset)
        return reportError(Status::notSupported);
    if (entry.offset > m_dataSize)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(m_file.seekTo(m_dataOffset + entry.offset));
    return readCrossTabGrid(m_file, m_format, m_format >= wideKeysFormat, crossTab->shape, crossTab->summaries,
                            *crossTab->fields, m_scratch, entry.grid);
}

void DSCrossTabGridSpillStore::removeObject(std::uint16_t object)
{
    for (auto& [owner, objects] : m_index)
        objects.erase(object);
}

void DSCrossTabGridSpillStore::removeOwner(std::uint16_t owner)
{
    if (usesOwnerMaps())
        m_index.erase(owner);
    else
        discardAll();
}

void DSCrossTabGridSpillStore::discardAll()
{
    m_index.clear();
    m_file.abort();
    m_scratch.clear();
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
                             {currentFormat, 2}});
}

Status DSCrossTabGridSpillStore::writeImage(CSMemFile& image)
{
    // Grids that are still only in the file go into the new image too.
    for (auto& [owner, objects] : m_index)
        for (auto& [object, keys] : objects)
            for (auto& [key, entry] : keys)
                if (const Status status = fetch(object, entry); failed(status))
                    return reportError(SpillStoreError::gridFetch, status);

    m_format = currentFormat;
    m_indexOffset = m_dataOffset = noOffset;
    m_indexSize = m_dataSize = 0;
    RETURN_IF_ERROR(writeHeader(image, 0));
    m_dataOffset = image.getPosition();
    std::uint32_t entryCount = 0;
    std::vector<std::uint16_t> owners;
    for (auto& [owner, objects] : m_index)
        for (auto& [object, keys] : objects) {
            const CrossTabGridDescription* crossTab = m_crossTabs.findCrossTab(object, false);
            for (auto& [key, entry] : keys) {
                if (!entry.grid)
                    continue;
                if (crossTab == nullptr || crossTab->fields == nullptr)
                    return reportError(SpillStoreError::gridWrite, Status::notSupported);
                entry.offset = image.getPosition() - m_dataOffset;
                RETURN_IF_ERROR(writeCrossTabGrid(*entry.grid, crossTab->gridKey, *crossTab->fields, image, m_scratch));
                owners.push_back(owner);
                ++entryCount;
            }
        }
    m_dataSize = image.getPosition() - m_dataOffset;

    m_indexOffset = image.getPosition();
    for (const auto& [owner, objects] : m_index)
        for (const auto& [object, keys] : objects)
            for (const auto& [key, entry] : keys) {
                if (!entry.grid)
                    continue;
                if (key.size() * 2 > 0xFFFF)
                    return reportError(Status::notSupported);
                RETURN_IF_ERROR(writeBytes(image, {{object, 2}, {entry.offset, 4}, {key.size() * 2, 2}}));
                for (const wchar_t character : key)
                    RETURN_IF_ERROR(writeBytes(image, {{static_cast<std::uint16_t>(character), 2}}));
            }
    for (const std::uint16_t owner : owners)
        RETURN_IF_ERROR(writeBytes(image, {{owner, 2}}));
    m_indexSize = image.getPosition() - m_indexOffset;
    if (const Status status = writeHeader(image, entryCount); failed(status))
        return reportError(TotallerError::spillHeaderWrite, status);

    // Entries that have no grid in memory were in no image: they go.
    for (auto& [owner, objects] : m_index)
        for (auto& [object, keys] : objects)
            std::erase_if(keys, [](const auto& each) { return !each.second.grid; });
    m_file.attach(std::vector<std::byte>(image.bytes().begin(), image.bytes().end()));
    return Status::ok;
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

Status DSCrossTabGridSpillStore::readIndex(CSFileBase& file, std::uint32_t entryCount, Index& index) const
{
    RETURN_IF_ERROR(file.seekTo(m_indexOffset));
    const bool wideKeys = m_format >= wideKeysFormat;
    struct Read
    {
        std::uint16_t object;
        std::wstring key;
        std::uint32_t offset;
    };
    std::vector<Read> entries;
    entries.reserve(entryCount);
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        Read entry;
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
        if (m_crossTabs.findCrossTab(entry.object, !wideKeys) == nullptr)
            return reportError(Status::notSupported);
        entries.push_back(std::move(entry));
    }
    for (const Read& entry : entries) {
        std::uint16_t owner = noOwner;
        if (m_format >= currentFormat)
            RETURN_IF_ERROR(read16(file, owner));
        index[m_format >= currentFormat ? owner : noOwner][entry.object][entry.key] = {.grid = nullptr,
                                                                                       .offset = entry.offset};
    }
    return Status::ok;
}

Status DSCrossTabGridSpillStore::readImage(std::vector<std::byte> bytes)
{
    CSMemFile image;
    image.attach(std::move(bytes));
    // A header that does not read leaves the store as it was.
    const std::uint16_t format = m_format;
    const std::array<std::uint32_t, 4> regions = {m_indexOffset, m_indexSize, m_dataOffset, m_dataSize};
    const auto restore = [&] {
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
    Index index;
    if (const Status status = readIndex(image, entryCount, index); failed(status)) {
        restore();
        return reportError(SpillStoreError::indexRead, status);
    }
    m_index = std::move(index);
    m_file.attach(image.detach());
    return Status::ok;
}

Status DSCrossTabGridSpillStore::save(CSFileBase& stream, const CipherKey& streamKey, std::uint32_t& length,
                                      std::uint16_t streamFormat)
{
    length = 0;
    CSMemFile image;
    Status status = writeImage(image);
    if (succeeded(status) && streamFormat == implodedStreamFormat) {
        const std::uint32_t start = stream.getPosition();
        status = image.seekToBegin();
        if (succeeded(status))
            status = CSImplodeStream(&image, &stream).implode() ? Status::ok : Status::notSupported;
        if (succeeded(status))
            length = stream.getPosition() - start;
    } else if (succeeded(status)) {
        status = CSCompressStream().compress(&image, 0, image.getLength(), stream, length,
                                             CipherSetup{streamKey, spillFileIV()});
    }
    return failed(status) ? reportError(SpillStoreError::saving, status) : Status::ok;
}

Status DSCrossTabGridSpillStore::load(CSFileBase& stream, std::uint32_t position, std::uint32_t length,
                                      const CipherKey& streamKey, bool isEnciphered, std::uint16_t streamFormat)
{
    CSMemFile image;
    Status status = Status::ok;
    if (streamFormat == implodedStreamFormat) {
        // The earliest streams are packed, neither compressed in segments nor enciphered.
        status = stream.seekTo(position);
        if (succeeded(status))
            status = CSImplodeStream(&stream, &image).explode() ? Status::ok : Status::notSupported;
    } else {
        std::uint32_t size = 0;
        status = CSCompressStream().decompress(stream, position, length, image, size,
                                               cipherIf(isEnciphered, streamKey, spillFileIV()));
    }
    if (succeeded(status))
        status = readImage(image.detach());
    return failed(status) ? reportError(SpillStoreError::loading, status) : Status::ok;
}

} // namespace zentyr
