/*
 * Checks that files in memory, in a global block, on disk and in a storage stream behave alike
 * through CSFileBase, and that the layers built on them keep that behaviour. One helper runs the
 * common script on each kind, and further tests cover what is particular to one. The buffer and
 * the extending writer are tested over a target file, which must outlive them and is complete only
 * after flush(), close() or finish(). The pool owns the files it hands out until they are
 * released.
 */
#include "support/errors/ErrorChain.h"
#include "support/files/CSExtendingFileWriter.h"
#include "support/files/CSFileBuffer.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSSharedFile.h"
#include "support/files/CSTempFile.h"
#include "support/files/CSTempFilePool.h"
#include "support/files/FileSystem.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

#include <random>

namespace zentyr::test {
namespace {

std::vector<std::byte> contentsOf(CSFileBase& file)
{
    // Reads from the start whatever the position was, and leaves the position at the end. Later
    // writes in the tests therefore append.
    std::vector<std::byte> bytes(file.getLength());
    EXPECT_OK(file.seekToBegin());
    EXPECT_OK(file.readExactly(bytes.data(), bytes.size()));
    return bytes;
}

// Expects an empty, writable file standing at position 0, and closes it. A failed ASSERT leaves
// this helper alone, so the caller still goes on to the next kind of file.
void expectPlainFileBehaviour(CSFileBase& file)
{
    std::uint32_t position = 0;
    ASSERT_OK(file.write("abcdef", 6));
    ASSERT_OK(file.seek(-4, SeekOrigin::current, position));
    EXPECT_EQ(position, 2u);
    ASSERT_OK(file.write("X", 1));
    // Six bytes are there, so -7 from the end lies before the start. The refused seek must leave
    // the position at 3, which is why the read below yields "def".
    EXPECT_EQ(file.seek(-7, SeekOrigin::end, position), FileError::badSeek);

    char buffer[8];
    std::uint32_t actual = 0;
    ASSERT_OK(file.read(buffer, sizeof buffer, actual));
    EXPECT_EQ(std::string_view(buffer, actual), "def");
    // Reading no bytes succeeds even at the end; asking for one there is a failure.
    EXPECT_OK(file.read(buffer, 0, actual));
    EXPECT_EQ(file.read(buffer, 1, actual), FileError::endOfFile);

    ASSERT_OK(file.setLength(4));
    EXPECT_TRUE(hasBytes(contentsOf(file), "'abXd'"));
    // Seeking past the end is allowed and does not lengthen the file by itself. The write does:
    // one byte at 10000 makes 10001.
    ASSERT_OK(file.seekTo(10000));
    ASSERT_OK(file.write("!", 1));
    EXPECT_EQ(file.getLength(), 10001u);
    EXPECT_OK(file.close());
}

TEST(Files, AllKindsBehaveAlike)
{
    CSMemFile memory;
    CSSharedFile shared;
    CSTempFile disk;
    CSOleStreamFile stream;
    ComPtr<IStorage> storage;
    ASSERT_OK(disk.openTemp(L"tst"));
    ASSERT_OK(createMemoryStorage(storage));
    ASSERT_OK(stream.createStream(*storage, L"Stream"));
    for (CSFileBase* file : std::initializer_list<CSFileBase*>{&memory, &shared, &disk, &stream}) {
        // Names the class in failure messages, as the checks sit in a shared helper.
        SCOPED_TRACE(typeid(*file).name());
        expectPlainFileBehaviour(*file);
    }
}

TEST(Files, DiskFileNamesItsFailures)
{
    const TempFolder folder;
    CSFile file;
    EXPECT_EQ(file.write("x", 1), FileError::invalidFile);
    EXPECT_EQ(file.getLength(), CSFileBase::unknown);
    // A file that is not there and a folder that is not there are told apart, and neither failure
    // leaves a path behind.
    EXPECT_EQ(file.openFile(folder.file(L"a"), OpenFlags::read), FileError::fileNotFound);
    EXPECT_EQ(file.openFile(folder.file(L"no\\a"), OpenFlags::create), FileError::badPath);
    EXPECT_EQ(file.getPath(), L"");

    std::unique_ptr<CSFileBase> copy;
    ASSERT_OK(file.openFile(folder.file(L"a"), OpenFlags::create | OpenFlags::write | OpenFlags::shareExclusive));
    ASSERT_OK(file.write("kept", 4));
    // A duplicate is a second opening of the same path, so the exclusive handle blocks it.
    EXPECT_EQ(file.duplicate(copy), FileError::sharingViolation);
    ASSERT_OK(file.close());
    // The path is still known after closing. Without noTruncate, create would empty the file
    // before it is read.
    ASSERT_OK(file.duplicate(copy, OpenFlags::create | OpenFlags::noTruncate | OpenFlags::readWrite));
    EXPECT_TRUE(hasBytes(contentsOf(*copy), "'kept'"));
}

TEST(Files, DiskFilePutsBytesWhereItsPositionSaysThroughFailedAndShortTransfers)
{
    const TempFolder folder;
    const std::wstring path = folder.file(L"a");
    CSFile writer;
    CSFile reader;
    char buffer[16];
    std::uint32_t actual = 0;
    ASSERT_OK(writer.openFile(path, OpenFlags::create | OpenFlags::write | OpenFlags::shareDenyNone));
    ASSERT_OK(writer.write("abcdef", 6));
    EXPECT_NE(writer.read(buffer, 4, actual), Status::ok); // a handle that may only write
    // The failed read must not move the position, or the next relative step would start from the
    // wrong place.
    EXPECT_EQ(writer.getPosition(), 6u);
    ASSERT_OK(writer.seekTo(2));
    ASSERT_OK(writer.write("XY", 2));
    ASSERT_OK(writer.seekTo(4)); // where it stands already
    ASSERT_OK(writer.write("Z", 1));
    // Lengthening to 7 adds a zero byte after "abXYZf" and moves the position to the new end, so
    // "!" becomes the eighth byte.
    ASSERT_OK(writer.setLength(7));
    EXPECT_EQ(writer.getPosition(), 7u);
    ASSERT_OK(writer.write("!", 1));

    ASSERT_OK(reader.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone));
    EXPECT_EQ(reader.getPosition(), 0u);
    ASSERT_OK(reader.read(buffer, sizeof buffer, actual)); // short: the file holds fewer bytes
    // The length is given because the text contains a zero byte, where a plain literal would end.
    EXPECT_EQ(std::string_view(buffer, actual), std::string_view("abXYZf\0!", 8));
    EXPECT_EQ(reader.read(buffer, 1, actual), FileError::endOfFile);
    EXPECT_NE(reader.write("q", 1), Status::ok); // a handle that may only read
    EXPECT_EQ(reader.getPosition(), 8u);
    ASSERT_OK(reader.seekTo(1));
    ASSERT_OK(reader.read(buffer, 2, actual));
    EXPECT_EQ(std::string_view(buffer, actual), "bX");
    EXPECT_EQ(reader.getPosition(), 3u);

    ASSERT_OK(writer.close());
    // Closing forgets the position; the reopened handle below must not go on from 8.
    EXPECT_EQ(writer.getPosition(), CSFileBase::unknown);
    ASSERT_OK(writer.openFile(path, OpenFlags::create | OpenFlags::noTruncate | OpenFlags::readWrite |
                                        OpenFlags::shareDenyNone));
    ASSERT_OK(writer.read(buffer, 3, actual)); // a handle opened again stands at the start
    EXPECT_EQ(std::string_view(buffer, actual), "abX");
}

TEST(Files, TemporaryFileLiesInTheFolderGivenOrElseInTheSystems)
{
    const TempFolder folder;
    std::wstring elsewhere;
    {
        CSTempFile beside;
        CSTempFile fallback;
        ASSERT_OK(beside.openTempFile(folder.file(L"report.rpt")));
        // The folder named here does not exist, so the file goes elsewhere instead of failing.
        ASSERT_OK(fallback.openTempFile(folder.file(L"missing\\report.rpt")));
        EXPECT_THAT(beside.getPath(), testing::StartsWith(folder.file(L"~ztr{")));
        elsewhere = fallback.getPath();
        EXPECT_TRUE(fileExists(elsewhere));
        // Only the first of the two files lies in this folder. Both are deleted when their objects
        // go out of scope.
        EXPECT_EQ(folder.contents().size(), 1u);
    }
    EXPECT_FALSE(fileExists(elsewhere));
    EXPECT_TRUE(folder.contents().empty());
}

TEST(Files, SharedFileHandsOverAnUnlockedBlockAndRespectsAFixedOne)
{
    CSSharedFile file;
    ASSERT_OK(file.write("data", 4));
    GlobalMemory block = file.detach();
    // Whoever receives the block expects to lock it, so detaching must have undone the file's own
    // lock.
    EXPECT_EQ(GlobalFlags(block.get()) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(file.getLength(), 0u);

    file.setHandle(std::move(block), false);
    EXPECT_TRUE(hasBytes(contentsOf(file), "'data'"));
    // Reading left the position at the end, so this write would need a larger block, and false has
    // forbidden resizing.
    EXPECT_EQ(file.write("x", 1), Status::memoryFull);
}

TEST(Files, StreamsOfAStorageAreOpenedAndCopied)
{
    ComPtr<IStorage> storage;
    ASSERT_OK(createMemoryStorage(storage));
    std::unique_ptr<CSOleStreamFile> source;
    EXPECT_EQ(openStorageStream(*storage, L"Source", source), FileError::fileNotFound);
    EXPECT_FALSE(source);

    CSOleStreamFile file;
    ASSERT_OK(file.createStream(*storage, L"Source"));
    ASSERT_OK(file.write("data", 4));
    ASSERT_OK(file.close());
    // A mode without the create flag refuses to replace an existing stream.
    EXPECT_EQ(file.createStream(*storage, L"Source", StorageMode::readWrite), FileError::alreadyExists);

    ASSERT_OK(openStorageStream(*storage, L"Source", source));
    // Opened without a mode, the stream can be read but not written.
    EXPECT_EQ(source->write("x", 1), FileError::accessDenied);
    ASSERT_OK(file.createStream(*storage, L"Copy"));
    ASSERT_OK(source->copyAllTo(file));
    EXPECT_TRUE(hasBytes(contentsOf(file), "'data'"));
}

TEST(FileBuffer, MatchesAnUnbufferedFileUnderRandomUse)
{
    // Blocks hold up to 59 bytes, so they exceed the small windows and fit in the largest.
    for (const std::uint32_t capacity : {0u, 1u, 16u, 100u}) {
        CSMemFile plain;
        CSMemFile target;
        CSFileBuffer buffer(&target, capacity);
        // Seeding with the capacity makes a failing run repeatable.
        std::mt19937 random(capacity);
        for (int step = 0; step < 3000; ++step) {
            // Filling with the step number makes bytes that land in the wrong place visible.
            std::vector<std::byte> bytes(random() % 60, static_cast<std::byte>(step));
            const auto count = static_cast<std::uint32_t>(bytes.size());
            if (const unsigned action = random() % 3; action == 0) {
                ASSERT_OK(plain.write(bytes.data(), count));
                ASSERT_OK(buffer.write(bytes.data(), count));
            } else if (action == 1) {
                // Reaches up to nine bytes past the end, so gaps and reads beyond the end occur
                // too.
                const std::uint32_t position = random() % (plain.getLength() + 10);
                ASSERT_OK(plain.seekTo(position));
                ASSERT_OK(buffer.seekTo(position));
            } else {
                std::vector<std::byte> expected = bytes;
                std::uint32_t actual = 0;
                ignoreStatus(plain.read(expected.data(), count, actual)); // The end is a failure only here.
                ASSERT_OK(buffer.read(bytes.data(), count, actual));
                // Both start with the same filling, so bytes beyond a short read must stay
                // untouched for them to match.
                ASSERT_EQ(bytes, expected);
            }
            ASSERT_EQ(buffer.getPosition(), plain.getPosition());
            ASSERT_EQ(buffer.getLength(), plain.getLength());
        }
        // Held bytes reach the target by closing, so this must come before the two are compared.
        ASSERT_OK(buffer.close());
        EXPECT_EQ(target.detach(), plain.detach());
    }
}

TEST(FileBuffer, HoldsBackTheLastWindowAndNeverReadsAWriteOnlyTarget)
{
    const TempFolder folder;
    CSFile target;
    ASSERT_OK(target.openFile(folder.file(L"a"), OpenFlags::create | OpenFlags::write));
    CSFileBuffer buffer(&target);
    const std::vector<std::byte> bytes(70000);
    ASSERT_OK(buffer.write(bytes.data(), bytes.size()));
    // 70000 bytes were written and 64512 passed on; the last 5488 are still held.
    EXPECT_EQ(target.getLength(), 64512u);
    ASSERT_OK(buffer.seekTo(1));
    // Starts and ends in the middle of existing data, at 1 and 65001. The handle may only write,
    // so the buffer cannot fill its window by reading, and the tail up to 70000 must survive.
    ASSERT_OK(buffer.write(bytes.data(), 65000));
    ASSERT_OK(buffer.flush());
    EXPECT_EQ(target.getLength(), 70000u);
}

TEST(ExtendingFileWriter, GrowsGeometricallyAndCutsBack)
{
    CSMemFile target;
    CSExtendingFileWriter writer(target,
                                 {.bufferSize = 16, .step = 0x20000, .geometric = true, .maximumStep = 0xA00000});
    const std::vector<std::byte> bytes(0x40000);
    // Each extension is half as large again as the last: 0x20000, 0x30000, 0x48000. The totals
    // written, 0x10000, 0x30000 and 0x70000, each pass the length before and so call for one
    // extension.
    for (const auto [count, length] : {std::pair{0x10000u, 0x20000u}, {0x20000u, 0x50000u}, {0x40000u, 0x98000u}}) {
        ASSERT_OK(writer.write(bytes.data(), count));
        EXPECT_EQ(target.getLength(), length);
    }
    ASSERT_OK(writer.write("end", 3));
    ASSERT_OK(writer.finish());
    // finish() has cut the spare length from 0x98000 to 0x70003, so nothing may follow "end".
    EXPECT_TRUE(hasBytes(target.bytes().subspan(0x70000), "'end'"));
}

TEST(TempFilePool, KeepsOrRemovesTheStreamsOfReleasedFiles)
{
    CSTempFilePool pool;
    CSFileBase* first = pool.createFile(TempFilePlace::storage, TempFileBuffering::buffered);
    CSFileBase* second = pool.createFile(TempFilePlace::storage, TempFileBuffering::unbuffered);
    CSFileBase* onDisk = pool.createFile(TempFilePlace::disk, TempFileBuffering::unbuffered);
    ASSERT_TRUE(first && second && onDisk);
    ASSERT_OK(first->write("one", 3));
    // Taken now because the pointer is no longer valid once the file is released.
    const std::wstring path = dynamic_cast<CSFile&>(*onDisk).getPath();

    const CSMemFile stranger;
    // A file the pool did not create is refused.
    EXPECT_FALSE(pool.releaseFile(&stranger, true));
    EXPECT_TRUE(pool.releaseFile(first, false));
    EXPECT_TRUE(pool.releaseFile(second, true));
    EXPECT_TRUE(pool.releaseFile(onDisk, false));

    // Streams are numbered from 1 in the order of creation. This one was buffered, so its bytes
    // must have been written out on release.
    const auto kept = pool.openStreamFile(1, StorageMode::read, L"");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(hasBytes(contentsOf(*kept), "'one'"));
    EXPECT_FALSE(pool.openStreamFile(2, StorageMode::read, L""));
    // A disk file goes away on release even when its removal was not asked for.
    EXPECT_FALSE(fileExists(path));
}

} // namespace
} // namespace zentyr::test
