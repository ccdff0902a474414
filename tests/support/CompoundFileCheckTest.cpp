// A compound file is walked before structured storage is given it, which can loop without end on a damaged one.

#include "support/files/CompoundFileCheck.h"
#include "framework/ComPtr.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace zentyr::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t sectorSize = 512;

/// A file with a storage, a stream in the mini stream and one of whole sectors, of that many bytes.
Bytes soundFile(const TempFolder& folder, int largeStreamSize = 9000)
{
    // Streams under 4096 bytes go into the mini stream, so the 300 bytes of "Small" land there,
    // while 9000 bytes take 18 sectors of their own.
    const std::wstring path = folder.file(L"sound.stg");
    ComPtr<IStorage> root;
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.put()), S_OK);
    ComPtr<IStorage> child;
    EXPECT_EQ(root->CreateStorage(L"Child", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, child.put()),
              S_OK);
    for (const auto& [name, size] : {std::pair{L"Small", 300}, std::pair{L"Large", largeStreamSize}}) {
        ComPtr<IStream> stream;
        EXPECT_EQ(root->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put()),
                  S_OK);
        const Bytes content(size, 0x5A);
        EXPECT_EQ(stream->Write(content.data(), static_cast<ULONG>(content.size()), nullptr), S_OK);
    }
    // The file is open for exclusive use and can be read back only once both storages are
    // released.
    child.reset();
    root.reset();
    return readFileBytes(path);
}

bool isWalkable(const Bytes& file)
{
    return isWalkableCompoundFile(file.size(), [&](std::uint64_t offset, std::span<std::byte> bytes) {
        // The offset is compared first, so that the subtraction cannot wrap. With 100 bytes, a
        // read of 20 at offset 90 is refused, since 10 remain.
        if (offset > file.size() || file.size() - offset < bytes.size())
            return false;
        std::memcpy(bytes.data(), file.data() + offset, bytes.size());
        return true;
    });
}

std::uint32_t longAt(const Bytes& file, std::size_t at)
{
    // Copied bytewise, because a position in the buffer need not be aligned for a 32-bit value.
    // The format is little-endian, as is the platform.
    std::uint32_t value = 0;
    std::memcpy(&value, file.data() + at, sizeof value);
    return value;
}

void setLong(Bytes& file, std::size_t at, std::uint32_t value)
{
    std::memcpy(file.data() + at, &value, sizeof value);
}

std::size_t sectorAt(std::uint32_t sector)
{
    // The header takes the first 512 bytes, so sector 0 starts at 512 and sector 2 at 1536.
    return (sector + 1) * sectorSize;
}

TEST(CompoundFileCheck, ASoundFileIsWalkedAndEveryKindOfDamageIsFound)
{
    const TempFolder folder;
    const Bytes sound = soundFile(folder);
    ASSERT_TRUE(isWalkable(sound));

    // The header lists its FAT sectors from byte 76 on and names the first directory sector at
    // byte 48. Directory entries take 128 bytes each and the root comes first, so the next one
    // starts 128 bytes into that sector.
    const std::uint32_t fatSector = longAt(sound, 76);
    const std::uint32_t directorySector = longAt(sound, 48);
    const std::size_t firstChild = sectorAt(directorySector) + 128;
    // Each damage changes one thing in a file that is otherwise sound, so a refusal can be put
    // down to it. Sector 0x00FFFFFF would start at 8 GiB, far past the end. Byte 30 holds the
    // sector size as a power of two: 10 claims 1024 where the file uses 512. Zeroing 64 bytes of
    // the FAT makes 16 entries name sector 0 as their successor.
    const std::vector<std::pair<const char*, std::function<void(Bytes&)>>> damages = {
        {"no signature", [](Bytes& file) { file[0] = 0; }},
        {"a sector size of its own", [](Bytes& file) { file[30] = 10; }},
        {"more FAT sectors than the file has", [](Bytes& file) { setLong(file, 44, 0x7FFFFFFF); }},
        {"a FAT sector beyond the end", [](Bytes& file) { setLong(file, 76, 0x00FFFFFF); }},
        // Structured storage sets aside room by the header's count of DIFAT sectors before it reads one.
        {"more DIFAT sectors than the file has, where its FAT needs none",
         [](Bytes& file) {
             constexpr std::uint8_t garbled[] = {0x3C, 0x91, 0xE7, 0x20, 0x5B, 0x08};
             // The six bytes cover the upper half of the DIFAT start at 68 and the whole DIFAT
             // count at 72.
             std::ranges::copy(garbled, file.begin() + 70);
         }},
        {"a DIFAT chain that starts beyond the end", [](Bytes& file) { setLong(file, 68, 0x00FFFFFF); }},
        {"more mini FAT sectors than the file has", [](Bytes& file) { setLong(file, 64, 0x7FFFFFFF); }},
        {"more directory sectors than the file has", [](Bytes& file) { setLong(file, 40, 0x7FFFFFFF); }},
        {"every chain coming back to sector 0",
         [&](Bytes& file) { std::fill_n(file.begin() + sectorAt(fatSector), 64, std::uint8_t{0}); }},
        {"a directory beyond the end", [](Bytes& file) { setLong(file, 48, 0x00FFFFFF); }},
        {"an entry that is its own sibling",
         [&](Bytes& file) { setLong(file, firstChild + 68, longAt(file, sectorAt(directorySector) + 76)); }},
        {"a sibling beyond the directory", [&](Bytes& file) { setLong(file, firstChild + 72, 4000); }},
        {"a stream that starts beyond the mini stream",
         [&](Bytes& file) {
             // A directory sector holds 512 / 128 = 4 entries. Type 2 at byte 66 marks a stream,
             // so storages and the root keep their start sector at byte 116.
             for (std::size_t entry = sectorAt(directorySector); entry < sectorAt(directorySector) + sectorSize;
                  entry += 128)
                 if (file[entry + 66] == 2)
                     setLong(file, entry + 116, 0x00FFFFFF);
         }},
        {"cut short", [](Bytes& file) { file.resize(file.size() / 2); }},
    };
    for (const auto& [what, damage] : damages) {
        // A fresh copy each time, so that damages do not add up.
        Bytes damaged = sound;
        damage(damaged);
        EXPECT_FALSE(isWalkable(damaged)) << what;
    }
}

// More FAT sectors than the header lists are listed in a chain of DIFAT sectors, which the header counts.
TEST(CompoundFileCheck, AFileWhoseFatNeedsADifatSectorIsWalkedAndItsDifatChecked)
{
    const TempFolder folder;
    const Bytes sound = soundFile(folder, 7'500'000);
    // The header has room for 109 FAT sectors. 7,500,000 bytes take 14,649 sectors, and at 128
    // entries to a FAT sector that makes 115.
    ASSERT_GT(longAt(sound, 44), 109u);
    ASSERT_EQ(longAt(sound, 72), 1u);
    ASSERT_TRUE(isWalkable(sound));

    const std::uint32_t difatSector = longAt(sound, 68);
    // The last four bytes of a DIFAT sector name the next one; the 127 entries before them name
    // FAT sectors.
    const std::size_t nextDifatAt = sectorAt(difatSector) + sectorSize - 4;
    const std::vector<std::pair<const char*, std::function<void(Bytes&)>>> damages = {
        {"no DIFAT sectors", [](Bytes& file) { setLong(file, 72, 0); }},
        {"more DIFAT sectors than the file has", [](Bytes& file) { setLong(file, 72, 0x10000000); }},
        {"more DIFAT sectors than the chain holds", [](Bytes& file) { setLong(file, 72, 2); }},
        {"a DIFAT chain that comes back on itself",
         [&](Bytes& file) {
             // The count is raised to two to agree with the added link, which leaves the loop
             // itself as the damage.
             setLong(file, 72, 2);
             setLong(file, nextDifatAt, difatSector);
         }},
        {"a DIFAT chain that goes on beyond the end",
         [&](Bytes& file) {
             // Again the count allows for a second sector, so that the link's target is what is
             // wrong.
             setLong(file, 72, 2);
             setLong(file, nextDifatAt, 0x00FFFFFF);
         }},
        {"a DIFAT chain that starts beyond the end", [](Bytes& file) { setLong(file, 68, 0x00FFFFFF); }},
        {"a FAT sector beyond the end", [&](Bytes& file) { setLong(file, sectorAt(difatSector), 0x00FFFFFF); }},
    };
    for (const auto& [what, damage] : damages) {
        Bytes damaged = sound;
        damage(damaged);
        EXPECT_FALSE(isWalkable(damaged)) << what;
    }
}

} // namespace
} // namespace zentyr::test
