#include "companions/export/xls/CompoundFile.h"

#include "companions/export/xls/BiffRecords.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The sector numbers with a meaning of their own.
constexpr std::uint32_t freeSector = 0xFFFFFFFF;
constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
constexpr std::uint32_t tableSector = 0xFFFFFFFD;
constexpr std::uint32_t listSector = 0xFFFFFFFC;
constexpr std::uint32_t noEntry = 0xFFFFFFFF;

constexpr std::uint32_t entriesPerSector = CompoundFile::sectorSize / 4;
/// The header lists the first 109 sectors of the table; each listing sector 127 more and the next listing sector.
constexpr std::uint32_t tableSectorsInHeader = 109;
constexpr std::uint32_t tableSectorsPerList = entriesPerSector - 1;
/// Below this size a stream would belong in the small-sector stream.
constexpr std::uint64_t smallStreamLimit = 4096;

constexpr std::size_t directoryEntrySize = 128;
constexpr std::size_t entryNameRoom = 32;

enum class EntryKind : std::uint8_t { empty = 0, stream = 2, root = 5 };

void putEntry(std::string& out, std::wstring_view name, EntryKind kind, std::uint32_t child, std::uint32_t start,
              std::uint64_t size)
{
    const std::size_t first = out.size();
    const std::size_t characters = std::min(name.size(), entryNameRoom - 1);
    for (std::size_t index = 0; index < entryNameRoom; ++index)
        putU16(out, index < characters ? static_cast<std::uint16_t>(name[index]) : 0);
    putU16(out, kind == EntryKind::empty ? 0 : static_cast<std::uint16_t>((characters + 1) * 2));
    putU8(out, static_cast<std::uint8_t>(kind));
    putU8(out, 1); // black, as every node of a tree of one
    putU32(out, noEntry);
    putU32(out, noEntry);
    putU32(out, child);
    out.append(16 + 4 + 8 + 8, '\0'); // class, state bits, creation and modification times
    putU32(out, start);
    putU32(out, static_cast<std::uint32_t>(size));
    putU32(out, static_cast<std::uint32_t>(size >> 32));
    out.resize(first + directoryEntrySize, '\0');
}

} // namespace

CompoundFile::CompoundFile(std::wstring_view streamName, std::uint64_t streamSize)
    : m_name(streamName), m_dataSize(streamSize), m_streamSize(std::max(streamSize, smallStreamLimit))
{
    m_streamSectors = static_cast<std::uint32_t>((m_streamSize + sectorSize - 1) / sectorSize);
    // The table covers every sector, its own and the listing ones among them: grow both until they cover the whole.
    for (;;) {
        const std::uint32_t total = m_streamSectors + m_tableSectors + m_listSectors + 1;
        const std::uint32_t table = (total + entriesPerSector - 1) / entriesPerSector;
        const std::uint32_t list = table > tableSectorsInHeader
                                       ? (table - tableSectorsInHeader + tableSectorsPerList - 1) / tableSectorsPerList
                                       : 0;
        if (table == m_tableSectors && list == m_listSectors)
            break;
        m_tableSectors = table;
        m_listSectors = list;
    }
}

std::string CompoundFile::head() const
{
    const std::uint32_t firstTable = m_streamSectors;
    const std::uint32_t firstList = firstTable + m_tableSectors;
    const std::uint32_t directory = firstList + m_listSectors;
    std::string out;
    out.reserve(sectorSize);
    out += "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    out.append(16, '\0'); // class
    putU16(out, 0x003E);  // minor version
    putU16(out, 0x0003);  // major version: sectors of 512 bytes
    putU16(out, 0xFFFE);  // little-endian
    putU16(out, 9);       // sectors of 2^9 bytes
    putU16(out, 6);       // small sectors of 2^6 bytes
    out.append(6, '\0');
    putU32(out, 0); // directory sectors: not counted in version 3
    putU32(out, m_tableSectors);
    putU32(out, directory);
    putU32(out, 0); // transaction signature
    putU32(out, static_cast<std::uint32_t>(smallStreamLimit));
    putU32(out, endOfChain); // no small-sector table
    putU32(out, 0);
    putU32(out, m_listSectors ? firstList : endOfChain);
    putU32(out, m_listSectors);
    for (std::uint32_t index = 0; index < tableSectorsInHeader; ++index)
        putU32(out, index < m_tableSectors ? firstTable + index : freeSector);
    return out;
}

std::string CompoundFile::tail() const
{
    const std::uint32_t firstTable = m_streamSectors;
    const std::uint32_t firstList = firstTable + m_tableSectors;
    const std::uint32_t directory = firstList + m_listSectors;
    std::string out;
    out.reserve(static_cast<std::size_t>(m_tableSectors + m_listSectors + 1) * sectorSize);
    // The table: the stream's chain, the table's and listing sectors marked, the directory's chain of one.
    const std::uint32_t entries = m_tableSectors * entriesPerSector;
    for (std::uint32_t sector = 0; sector < entries; ++sector) {
        std::uint32_t next = freeSector;
        if (sector < m_streamSectors)
            next = sector + 1 == m_streamSectors ? endOfChain : sector + 1;
        else if (sector < firstList)
            next = tableSector;
        else if (sector < directory)
            next = listSector;
        else if (sector == directory)
            next = endOfChain;
        putU32(out, next);
    }
    // The listing sectors: the table's sectors past the header's, each ending with the next listing sector.
    for (std::uint32_t list = 0; list < m_listSectors; ++list) {
        for (std::uint32_t index = 0; index < tableSectorsPerList; ++index) {
            const std::uint32_t table = tableSectorsInHeader + list * tableSectorsPerList + index;
            putU32(out, table < m_tableSectors ? firstTable + table : freeSector);
        }
        putU32(out, list + 1 < m_listSectors ? firstList + list + 1 : endOfChain);
    }
    // The directory: the root, whose one child is the stream, and two empty entries.
    putEntry(out, L"Root Entry", EntryKind::root, 1, endOfChain, 0);
    putEntry(out, m_name, EntryKind::stream, noEntry, 0, m_streamSize);
    putEntry(out, L"", EntryKind::empty, noEntry, 0, 0);
    putEntry(out, L"", EntryKind::empty, noEntry, 0, 0);
    return out;
}

} // namespace zentyr
