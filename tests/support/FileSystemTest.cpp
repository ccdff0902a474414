/*
 * Checks file operations by path against real files: moving, moving aside, resolving, finding and
 * carrying attributes over. Each test gets its own temporary folder from the fixture, fills it
 * through make() and then compares folder listings and bytes, so that leftovers of a failed
 * operation show up as well as wrong contents. Sharing conflicts are produced by holding a CSFile
 * open in an inner scope, which must end before the file is used freely again.
 */
#include "support/files/CSFile.h"
#include "support/files/CSFileAttributeSnapshot.h"
#include "support/files/CSFileFinder.h"
#include "support/files/FileSystem.h"
#include "support/system/SettingsKey.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

class FileSystem : public testing::Test
{
protected:
    std::wstring make(std::wstring_view name, std::vector<std::uint8_t> bytes = {})
    {
        // Writes over an existing file of that name, and returns the full path so that a call can
        // stand directly as an argument.
        writeFileBytes(m_folder.file(name), bytes);
        return m_folder.file(name);
    }

    TempFolder m_folder;
};

TEST_F(FileSystem, MoveReplacesTheTargetOnlyWhenItSucceeds)
{
    const std::wstring target = make(L"target", {1});
    EXPECT_FALSE(moveFile(m_folder.file(L"missing"), target));
    // A move onto itself must not delete the target first, or the one copy would be lost.
    EXPECT_TRUE(moveFile(target, target));
    EXPECT_THAT(readFileBytes(target), ElementsAre(1));

    const std::wstring source = make(L"source", {2});
    {
        // The exclusive handle makes the replacement fail. It closes with this scope, which lets
        // the same move succeed below.
        CSFile holder;
        ASSERT_OK(holder.openFile(target, OpenFlags::read | OpenFlags::shareExclusive));
        EXPECT_FALSE(moveFile(source, target));
    }
    // The listing also proves that the failed attempt left no temporary file.
    EXPECT_THAT(m_folder.contents(), ElementsAre(L"source", L"target"));
    EXPECT_THAT(readFileBytes(target), ElementsAre(1));

    EXPECT_TRUE(moveFile(source, target));
    EXPECT_THAT(m_folder.contents(), ElementsAre(L"target"));
    EXPECT_THAT(readFileBytes(target), ElementsAre(2));
}

TEST_F(FileSystem, MoveCopiesIntoATargetThatIsBeingRead)
{
    const std::vector<std::uint8_t> bytes(65536, 7);
    const std::wstring target = make(L"target", {1});
    {
        CSFile reader;
        // Sharing lets others write the file while it is read, so the new bytes can go into the
        // existing file. There are 65536 of them against one, so the target has to grow too.
        ASSERT_OK(reader.openFile(target, OpenFlags::read | OpenFlags::shareDenyNone));
        EXPECT_TRUE(moveFile(make(L"source", bytes), target));
    }
    EXPECT_EQ(readFileBytes(target), bytes);
    EXPECT_THAT(m_folder.contents(), ElementsAre(L"target"));
}

TEST_F(FileSystem, MovingAsideLeavesNothingBehindWhenItFails)
{
    // Starts with a value to show that failure empties the result rather than leaving it alone.
    std::wstring aside = L"stale";
    EXPECT_FALSE(moveAsideToTemp(m_folder.file(L"missing"), aside));
    EXPECT_EQ(aside, L"");
    EXPECT_TRUE(m_folder.contents().empty());

    const std::wstring path = make(L"report", {3});
    ASSERT_TRUE(moveAsideToTemp(path, aside));
    // The new name lies in the same folder as the original.
    EXPECT_THAT(aside, testing::StartsWith(m_folder.path()));
    EXPECT_THAT(readFileBytes(aside), ElementsAre(3));
    EXPECT_EQ(removeFile(path), FileError::fileNotFound);
}

TEST_F(FileSystem, ResolvesAPathWithoutChangingTheCurrentDirectory)
{
    wchar_t before[MAX_PATH];
    wchar_t after[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    std::wstring path;
    // Neither "sub" nor "a.txt" exists: the path is worked out as text, but the folder it starts
    // from must exist.
    ASSERT_TRUE(resolvePathIn(m_folder.path(), L"sub\\..\\a.txt", path));
    EXPECT_EQ(path, m_folder.file(L"a.txt"));
    EXPECT_FALSE(resolvePathIn(m_folder.file(L"missing"), L"a.txt", path));
    // The current directory belongs to the whole process, so changing it even briefly could
    // disturb other threads.
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(before, after);
}

TEST_F(FileSystem, FinderVisitsTheListThenTheRegistrysFolders)
{
    const TempFolder second;
    const PrivateRegistry machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(SettingsKey::create(HKEY_LOCAL_MACHINE, L"Finder").writeText(L"Folders", second.path() + L"\\"));
    writeFileBytes(second.file(L"c.dll"), {});
    // The expected order is that of the search: the list's folder first, then the one named in the
    // registry.
    const std::vector expected{make(L"a.dll"), make(L"b.dll"), second.file(L"c.dll")};
    make(L"other.txt");

    CSFileFinder finder;
    // The list holds a folder that does not exist, an empty entry and a trailing separator; none
    // of them ends the search.
    finder.init(L"*.dll", {m_folder.file(L"missing") + L";;" + m_folder.path() + L";", L"Finder", L"Folders"});
    std::vector<std::wstring> found;
    std::wstring path;
    while (succeeded(finder.findNext(path)))
        found.push_back(path);
    EXPECT_EQ(found, expected);
    // The loop has already met the end once, so asking again must give the same answer.
    EXPECT_EQ(finder.findNext(path), FileError::noMoreFiles);

    finder.init(L"kernel32.dll", {.addWindowsFolders = true});
    ASSERT_OK(finder.findNext(path, FoundName::nameOnly));
    EXPECT_EQ(path, L"kernel32.dll");
}

TEST_F(FileSystem, SnapshotCarriesOverHiddenButNotReadOnly)
{
    const std::wstring path = make(L"report");
    CSFileAttributeSnapshot snapshot;
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_OK(snapshot.captureSecurity(path));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    ASSERT_OK(snapshot.captureAttributes(path));
    // Windows refuses to delete a read-only file, so the attribute is taken off first.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    ASSERT_OK(removeFile(path));
    EXPECT_EQ(snapshot.apply(path), FileError::fileNotFound);

    ASSERT_OK(snapshot.apply(make(L"report")));
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              DWORD{FILE_ATTRIBUTE_HIDDEN});

    EXPECT_EQ(snapshot.capture(m_folder.file(L"missing")), FileError::fileNotFound);
    // A failed capture leaves the snapshot empty. Applying it then does nothing and succeeds, even
    // for a file that does not exist; above, a filled snapshot failed there.
    EXPECT_OK(snapshot.apply(m_folder.file(L"missing")));
}

} // namespace
} // namespace zentyr::test
