// Temporary files name their process, and a sweep takes those of processes that have gone, and nothing else.

#include "framework/Handles.h"
#include "support/files/CSFile.h"
#include "support/files/TempFileOwners.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::UnorderedElementsAreArray;

TEST(TempFileOwners, ASweepTakesOnlyTheFilesOfProcessesThatHaveGone)
{
    const TempFolder folder;
    const auto make = [&](const std::wstring& name) { writeFileBytes(folder.file(name), {}); };
    const auto hold = [&](const std::wstring& name) {
        return KernelHandle(CreateFileW(folder.file(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    };

    // This process's own files, made as every temporary file is.
    CSFile own;
    ASSERT_OK(own.openTempFile(folder.path() + L"\\", CSFile::tempFileFlags, L"exp"));
    const std::wstring ownName = own.getPath().substr(folder.path().size() + 1);
    ASSERT_OK(own.close());
    const std::wstring ownGuid = ownedFileGuid();
    ASSERT_EQ(ownName.substr(4, 25), ownGuid.substr(0, 25)) << ownName;

    // A process that lives holds its lock; one that was killed left its files, and perhaps its lock.
    const KernelHandle liveLock = hold(L"~ztl{AAAAAAAA-BBBB-ECCC-DDDD-000000000000}.tmp");
    ASSERT_TRUE(liveLock);
    std::vector<std::wstring> kept = {
        ownName,
        L"~exp{AAAAAAAA-BBBB-ECCC-DDDD-EEEEEEEEEEEE}.tmp",
        L"~exp{7A1F7A1F-0000-4000-8000-000000000001}.tmp", // names no process
        L"~exp{12121212-3434-E565-7878-909090909090}.tmp", // open
        L"report.tmp",
        L"~exp{ABC}.tmp",
    };
    for (const std::wstring& name : kept) {
        if (name != ownName)
            make(name);
    }
    kept.emplace_back(L"~ztl{AAAAAAAA-BBBB-ECCC-DDDD-000000000000}.tmp");
    const KernelHandle open = hold(L"~exp{12121212-3434-E565-7878-909090909090}.tmp");
    ASSERT_TRUE(open);
    for (const wchar_t* name :
         {L"~exp{11111111-2222-E333-4444-555555555555}.tmp", L"~ztr{11111111-2222-E333-4444-666666666666}.tmp",
          L"~exp{99999999-8888-E777-6666-555555555555}.tmp", L"~ztl{99999999-8888-E777-6666-000000000000}.tmp"})
        make(name);

    EXPECT_EQ(sweepAbandonedTempFiles(folder.path(), folder.path()), 3u);
    EXPECT_THAT(folder.contents(), UnorderedElementsAreArray(kept));
}

} // namespace
} // namespace zentyr::test
