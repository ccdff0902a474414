// The container of the newer workbooks, read back by python3-olefile: a stream small enough to be padded, and one
// large enough that its allocation table needs sectors beyond the header's list.
#include "companions/export/xls/CompoundFile.h"
#include "tests/harness/UnixShell.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zentyr {
namespace {

using test::UnixScratch;

/// What olefile reads of the stream "Book" of a container made of `size` bytes counting up.
std::string readBack(std::uint64_t size)
{
    const UnixScratch scratch(L"zentyr-compound-test");
    {
        const CompoundFile container(L"Book", size);
        std::ofstream file(scratch.drivePath(L"made.cfb").c_str(), std::ios::binary);
        file << container.head();
        std::string piece;
        for (std::uint64_t at = 0; at < size; ++at) {
            piece.push_back(static_cast<char>(at * 7 % 251));
            if (piece.size() == 65536 || at + 1 == size) {
                file << piece;
                piece.clear();
            }
        }
        file << std::string(static_cast<std::size_t>(container.padding()), '\0') << container.tail();
    }
    std::ofstream(scratch.drivePath(L"read.py").c_str(), std::ios::binary)
        << "import olefile, sys\n"
           "ole = olefile.OleFileIO(sys.argv[1])\n"
           "data = ole.openstream('Book').read()\n"
           "size = int(sys.argv[2])\n"
           "same = all(data[at] == at * 7 % 251 for at in range(size))\n"
           "tail = set(data[size:])\n"
           "open(sys.argv[3], 'w').write('%s %d %d %s' % (ole.listdir(), len(data), same, sorted(tail)))\n";
    const bool ran = test::runShell(L"/usr/bin/python3 " + scratch.hostPath(L"read.py") + L" " +
                                        scratch.hostPath(L"made.cfb") + L" " + std::to_wstring(size) + L" " +
                                        scratch.hostPath(L"read.out") + L" 2> " + scratch.hostPath(L"read.err"),
                                    scratch.hostPath(L"read.done"), 120);
    const std::string out = test::fileText(scratch.drivePath(L"read.out"));
    return ran ? (out.empty() ? test::fileText(scratch.drivePath(L"read.err")) : out) : "olefile did not run";
}

TEST(CompoundFile, AShortStreamIsPaddedToTheLeastSizeOfAStreamOfWholeSectors)
{
    EXPECT_EQ(readBack(100), "[['Book']] 4096 1 [0]");
}

TEST(CompoundFile, ALargeStreamListsTheSectorsOfItsTableBeyondTheHeader)
{
    // 16 MB: 32,768 sectors, whose table takes 257 sectors, 148 of them listed past the header's 109.
    EXPECT_EQ(readBack(16u << 20), "[['Book']] 16777216 1 []");
}

} // namespace
} // namespace zentyr
