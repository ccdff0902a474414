// The layout is that of the published compound file format: a header, then sectors numbered from 0, chained through the
// file allocation table (FAT); small streams lie in the mini stream, in mini sectors chained through the mini FAT.
#include "support/files/CompoundFileCheck.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace zentyr {
namespace {

constexpr std::array<std::uint8_t, 8> signature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t headerSize = 512;
constexpr std::uint16_t littleEndianMark = 0xFFFE;
constexpr std::uint16_t version3SectorShift = 9;
constexpr std::uint16_t version4SectorShift = 12;
constexpr std::uint16_t miniSectorShift = 6;
constexpr std::uint32_t miniStreamCutoff = 4096;
// The list fills the header from offset 76 to its end: (512 - 76) / 4 = 109.
constexpr std::size_t headerFatEntries = 109;
constexpr std::size_t directoryEntrySize = 128;

// Sector numbers with a meaning of their own.
constexpr std::uint32_t lastRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
constexpr std::uint32_t noStream = 0xFFFFFFFF;

enum class EntryType : std::uint8_t { unused = 0, storage = 1, stream = 2, root = 5 };

// Offsets in the header and in a directory entry.
constexpr std::size_t majorVersionAt = 26;
constexpr std::size_t byteOrderAt = 28;
constexpr std::size_t sectorShiftAt = 30;
constexpr std::size_t miniSectorShiftAt = 32;
constexpr std::size_t directorySectorCountAt = 40;
constexpr std::size_t fatSectorCountAt = 44;
constexpr std::size_t firstDirectorySectorAt = 48;
constexpr std::size_t miniStreamCutoffAt = 56;
constexpr std::size_t firstMiniFatSectorAt = 60;
constexpr std::size_t miniFatSectorCountAt = 64;
constexpr std::size_t firstDifatSectorAt = 68;
constexpr std::size_t difatSectorCountAt = 72;
constexpr std::size_t headerFatAt = 76;
constexpr std::size_t entryTypeAt = 66;
constexpr std::size_t leftSiblingAt = 68;
constexpr std::size_t rightSiblingAt = 72;
constexpr std::size_t childAt = 76;
constexpr std::size_t startSectorAt = 116;
constexpr std::size_t streamSizeAt = 120;

// Reads a little-endian number of up to four bytes, on a machine of the same byte order. With a
// width of 2 the upper half stays 0, so the bytes FE FF give 0xFFFE. The caller makes sure that
// the bytes are there.
std::uint32_t numberAt(std::span<const std::byte> bytes, std::size_t at, std::size_t width = 4)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, width);
    return value;
}

// Follows the links of a compound file and stops at the first that is broken. It gathers the
// tables in memory, the FAT first since the other chains run through it, and then checks the
// directory tree and the streams against them.
class Walker
{
public:
    Walker(std::uint64_t fileSize, const CompoundFileReader& read) : m_fileSize(fileSize), m_read(read) {}

    bool walk()
    {
        std::array<std::byte, headerSize> header;
        if (m_fileSize < headerSize || !m_read(0, header) || std::memcmp(header.data(), signature.data(), 8) != 0 ||
            numberAt(header, byteOrderAt, 2) != littleEndianMark ||
            numberAt(header, miniSectorShiftAt, 2) != miniSectorShift ||
            numberAt(header, miniStreamCutoffAt) != miniStreamCutoff)
            return false;
        const std::uint32_t shift = numberAt(header, sectorShiftAt, 2);
        const std::uint32_t major = numberAt(header, majorVersionAt, 2);
        // Only these two pairs pass, so a sector has either 512 or 4096 bytes from here on.
        if (!((major == 3 && shift == version3SectorShift) || (major == 4 && shift == version4SectorShift)))
            return false;
        m_sectorSize = std::size_t{1} << shift;
        // A last sector that is only partly there counts too: with 512-byte sectors, 1536 bytes
        // give 1535 / 512 = 2 sectors after the header, and 1537 give 3.
        m_sectorCount = (m_fileSize - 1) / m_sectorSize; // the header takes the place of sector -1
        // The order matters: the counts limit what readFat collects, the directory and the mini
        // FAT are chains in the FAT, and walkStreams needs the entries that walkTree reached.
        return countsFitTheFile(header) && readFat(header) && readDirectory(numberAt(header, firstDirectorySectorAt)) &&
               readMiniFat(numberAt(header, firstMiniFatSectorAt), numberAt(header, miniFatSectorCountAt)) &&
               walkTree() && walkStreams();
    }

private:
    // The first test keeps out the numbers with a special meaning, however large the file is.
    bool isSector(std::uint32_t sector) const { return sector <= lastRegularSector && sector < m_sectorCount; }

    bool readSector(std::uint32_t sector, std::span<std::byte> bytes) const
    {
        // Sector 0 follows the header, so with 512-byte sectors it starts at 512 and sector 3 at
        // 2048. The sum is made in 64 bits so that high sector numbers do not wrap. The buffer
        // must hold at least one sector.
        return isSector(sector) && m_read((std::uint64_t{sector} + 1) * m_sectorSize, bytes.first(m_sectorSize));
    }

    /// No count of sectors in the header may be more than the file has: structured storage sets aside room by the
    /// count of DIFAT sectors before it reads one, and walks as many.
    bool countsFitTheFile(std::span<const std::byte> header) const
    {
        for (const std::size_t count :
             {directorySectorCountAt, fatSectorCountAt, miniFatSectorCountAt, difatSectorCountAt})
            if (numberAt(header, count) > m_sectorCount)
                return false;
        // A special number stands for no DIFAT chain and passes; a regular one must lie in the
        // file, even if the header counts no DIFAT sectors.
        const std::uint32_t firstDifat = numberAt(header, firstDifatSectorAt);
        return firstDifat > lastRegularSector || isSector(firstDifat);
    }

    // Collects the numbers of the FAT sectors, then joins their contents into m_fat.
    bool readFat(std::span<const std::byte> header)
    {
        const std::uint32_t fatSectors = numberAt(header, fatSectorCountAt);
        std::vector<std::uint32_t> fatSectorNumbers;
        for (std::size_t each = 0; each < headerFatEntries && fatSectorNumbers.size() < fatSectors; ++each)
            fatSectorNumbers.push_back(numberAt(header, headerFatAt + 4 * each));
        // Further FAT sectors are listed in a chain of DIFAT sectors, whose last number is the next one. The chain
        // holds as many sectors as the header counts, each once, even where fewer list every FAT sector.
        std::vector<std::byte> sector(m_sectorSize);
        std::vector<bool> listed(m_sectorCount);
        std::uint32_t difat = numberAt(header, firstDifatSectorAt);
        for (std::uint32_t steps = numberAt(header, difatSectorCountAt); steps > 0; --steps) {
            // readSector comes first because it also proves that difat is a valid index into
            // listed.
            if (!readSector(difat, sector) || listed[difat])
                return false;
            listed[difat] = true;
            // The last four bytes are left out, as they hold the link. A 512-byte sector thus
            // lists 127 FAT sectors, and header and one DIFAT sector together reach 109 + 127 =
            // 236.
            for (std::size_t at = 0; at + 4 < m_sectorSize && fatSectorNumbers.size() < fatSectors; at += 4)
                fatSectorNumbers.push_back(numberAt(sector, at));
            difat = numberAt(sector, m_sectorSize - 4);
        }
        if (fatSectorNumbers.size() < fatSectors)
            return false;
        for (const std::uint32_t each : fatSectorNumbers) {
            if (!readSector(each, sector))
                return false;
            for (std::size_t at = 0; at < m_sectorSize; at += 4)
                m_fat.push_back(numberAt(sector, at));
        }
        return true;
    }

    /// The sectors of a chain, which must end, stay within the table, and visit no sector twice.
    static std::optional<std::vector<std::uint32_t>> chain(const std::vector<std::uint32_t>& table, std::uint32_t first,
                                                           std::size_t limit)
    {
        std::vector<std::uint32_t> sectors;
        // With table[3] = 5 and table[5] = endOfChain, a start at 3 gives {3, 5}. A start at
        // endOfChain gives an empty chain, which is not a failure.
        for (std::uint32_t sector = first; sector != endOfChain; sector = table[sector]) {
            // Every sector taken is below the limit, so a chain that would exceed the limit in
            // length must have repeated one. This is what ends a loop.
            if (sector >= table.size() || sector >= limit || sectors.size() >= limit)
                return std::nullopt;
            sectors.push_back(sector);
        }
        return sectors;
    }

    bool readDirectory(std::uint32_t first)
    {
        const auto sectors = chain(m_fat, first, m_sectorCount);
        // At least one sector must be there, since later steps read entry 0 without asking.
        if (!sectors || sectors->empty())
            return false;
        m_directory.resize(sectors->size() * m_sectorSize);
        for (std::size_t each = 0; each < sectors->size(); ++each)
            if (!readSector((*sectors)[each], std::span(m_directory).subspan(each * m_sectorSize)))
                return false;
        return entryType(0) == EntryType::root;
    }

    bool readMiniFat(std::uint32_t first, std::uint32_t count)
    {
        // Without a mini FAT the table stays empty, and walkStreams then refuses a small stream
        // whose chain names any sector.
        if (count == 0 || first == endOfChain)
            return true;
        const auto sectors = chain(m_fat, first, m_sectorCount);
        if (!sectors)
            return false;
        std::vector<std::byte> sector(m_sectorSize);
        for (const std::uint32_t each : *sectors) {
            if (!readSector(each, sector))
                return false;
            for (std::size_t at = 0; at < m_sectorSize; at += 4)
                m_miniFat.push_back(numberAt(sector, at));
        }
        return true;
    }

    std::size_t entryCount() const { return m_directory.size() / directoryEntrySize; }
    // The index must be below entryCount().
    std::span<const std::byte> entry(std::uint32_t index) const
    {
        return std::span(m_directory).subspan(index * directoryEntrySize, directoryEntrySize);
    }
    EntryType entryType(std::uint32_t index) const
    {
        return static_cast<EntryType>(std::to_integer<std::uint8_t>(entry(index)[entryTypeAt]));
    }

    /// Every entry that the tree reaches is reached once; storages hold their children as a tree of siblings.
    bool walkTree()
    {
        std::vector<bool> reached(entryCount());
        // A list of entries still to visit takes the place of recursion, so a deep tree cannot
        // exhaust the call stack. The root counts as reached from the start, and a link back to it
        // fails.
        std::vector<std::uint32_t> pending{numberAt(entry(0), childAt)};
        reached[0] = true;
        while (!pending.empty()) {
            const std::uint32_t index = pending.back();
            pending.pop_back();
            if (index == noStream)
                continue;
            // The range is tested first, since the other two tests use the index. Refusing an
            // entry seen before also ends any cycle.
            if (index >= entryCount() || reached[index] || entryType(index) == EntryType::unused)
                return false;
            reached[index] = true;
            for (const std::size_t link : {leftSiblingAt, rightSiblingAt, childAt})
                pending.push_back(numberAt(entry(index), link));
        }
        m_reached = std::move(reached);
        return true;
    }

    /// Each stream's chain, in the FAT or in the mini stream's own.
    bool walkStreams() const
    {
        // The root entry's start and size describe the mini stream. Its size is rounded up to
        // whole sectors: 700 bytes in 512-byte sectors give 1211 / 512 = 2, and so 2 * 8 = 16 mini
        // sectors as the limit below.
        const std::uint32_t miniStreamSectors =
            static_cast<std::uint32_t>((numberAt(entry(0), streamSizeAt) + m_sectorSize - 1) / m_sectorSize);
        // The root's start sector does not matter when the mini stream is empty.
        if (!chain(m_fat, numberAt(entry(0), startSectorAt), m_sectorCount) && miniStreamSectors > 0)
            return false;
        const std::size_t miniSectors = std::size_t{miniStreamSectors} * (m_sectorSize >> miniSectorShift);
        for (std::uint32_t index = 1; index < entryCount(); ++index) {
            // Entries that the tree does not reach are passed over, whatever they contain.
            if (!m_reached[index] || entryType(index) != EntryType::stream)
                continue;
            const std::uint32_t size = numberAt(entry(index), streamSizeAt);
            const std::uint32_t first = numberAt(entry(index), startSectorAt);
            // An empty stream needs no chain, so its start sector is not looked at.
            if (size == 0)
                continue;
            // The size alone decides which table applies: 4095 bytes lie in the mini stream, 4096
            // in regular sectors.
            if (!(size >= miniStreamCutoff ? chain(m_fat, first, m_sectorCount) : chain(m_miniFat, first, miniSectors)))
                return false;
        }
        return true;
    }

    std::uint64_t m_fileSize;
    // Only a reference, so the reader must outlive the Walker.
    const CompoundFileReader& m_read;
    std::size_t m_sectorSize = 0;
    std::uint64_t m_sectorCount = 0;
    // Indexed by sector number; each value is the next sector of the chain. m_miniFat does the
    // same for mini sectors.
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<std::byte> m_directory;
    // One flag for each directory entry, set only once walkTree has succeeded.
    std::vector<bool> m_reached;
};

} // namespace

// A failed read gives false just as a broken link does, so the answer does not tell the two apart.
bool isWalkableCompoundFile(std::uint64_t fileSize, const CompoundFileReader& read)
{
    return Walker(fileSize, read).walk();
}

} // namespace zentyr
