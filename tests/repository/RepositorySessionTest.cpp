// The process's repository session: refused without the setting, the module's session of the named file with it, and
// two processes that share one file at once.

#include "support/com/ComErrors.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/errors/CSErrorInfo.h"
#include "support/system/Profile.h"
#include "support/system/Utf8.h"
#include "framework/Handles.h"
#include "tests/harness/OtherProcess.h"
#include "tests/harness/StatusChecks.h"
#include "tests/repository/RepositoryFixture.h"

#include <algorithm>
#include <set>
#include <vector>

namespace zentyr::test {
namespace {

// Checks the one session that the process holds for the repository file named in the user's
// settings. nameRepositoryFile writes the setting and heldSession asks for the session, so the
// setting must be written first; the fixture releases the held session after each of its tests.
// The last test starts this program again to run the disabled writer test, passes it the file and
// the shared object through environment variables, and writes at the same time. The versions that
// both writers record then show whether an update was lost.
constexpr wchar_t functionKind[] = L"ZentyrEnterprise.MetaData.MetaDataCustomFunction";
// What the writing process is told.
constexpr wchar_t sharedFileVariable[] = L"ZENTYR_TEST_REPOSITORY";
// Holds the id of the object that both processes update.
constexpr wchar_t sharedObjectVariable[] = L"ZENTYR_TEST_REPOSITORY_OBJECT";
// Two writers make 300 updates and 300 added objects, from which the expected counts and versions
// below follow.
constexpr int writesEach = 150;
// Two minutes, applied separately to waiting for the writer's first object and to waiting for its
// end.
constexpr DWORD writerTimeLimitMs = 120'000;
constexpr DWORD pauseMs = 5;

void nameRepositoryFile(const std::wstring& path)
{
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, path));
}

ComPtr<IRepositorySession> heldSession()
{
    ComPtr<IRepositorySession> session;
    EXPECT_EQ(getRepositorySession(session.put()), S_OK);
    return session;
}

std::wstring topFolderOf(IRepositorySession& session)
{
    Bstr id;
    EXPECT_EQ(session.GetTopFolderId(id.put()), S_OK);
    return id.str();
}

/// Updates the shared object and adds an object that records the version it got, `writesEach` times; the first
/// added object says that the writer has begun. A pause after each write lets the other writer in, whose waits for
/// the file's lock would otherwise seldom meet it free.
void writeVersions(IRepositorySession& session, const std::wstring& shared, const std::wstring& writer)
{
    const std::wstring top = topFolderOf(session);
    for (int write = 0; write < writesEach; ++write) {
        ComPtr<IRepositoryObject> content;
        ASSERT_EQ(session.CreateObject(content.put()), S_OK);
        ASSERT_EQ(content->put_Content(bstr(writer).get()), S_OK);
        LONG version = 0;
        ASSERT_EQ(session.UpdateObject(bstr(shared).get(), content.get(), &version), S_OK);
        // The content object is used twice in a round: first with the writer's name for the
        // update, then with the version number as text for the record.
        ASSERT_EQ(content->put_Content(bstr(std::to_wstring(version)).get()), S_OK);
        Bstr id;
        // Gives names such as "other 0" and "this 149". The reading side tells the writers apart
        // by the part up to the space.
        const std::wstring name = writer + L' ' + std::to_wstring(write);
        ASSERT_EQ(
            session.AddObject(bstr(top).get(), bstr(functionKind).get(), bstr(name).get(), content.get(), id.put()),
            S_OK);
        Sleep(pauseMs);
    }
}

/// A command object that counts its references and is never deleted by them.
class CountedCommand final : public IUnknown
{
public:
    // Refuses each interface it is asked for, IUnknown included, and so can stand for a command
    // that is not of the repository's class.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** result) override
    {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    // Starts at 1 for the test's own reference. The object lives on the stack, so Release must
    // only count; a value of 1 after a call means that the call's references are balanced.
    ULONG references = 1;
};

class RepositorySessionTest : public testing::Test
{
protected:
    // gtest runs this before it destroys the fixture's members, so the held session is let go
    // before the folder with its file is removed.
    void TearDown() override { releaseRepositorySession(); }

    TempFolder m_folder;
};

TEST_F(RepositorySessionTest, WithoutTheSettingEveryRequestIsRefusedAsAccessDenied)
{
    ComPtr<IRepositorySession> session;
    // Asked twice, so that a first refusal is shown not to leave something behind that a second
    // request would be given.
    for (int request = 0; request < 2; ++request) {
        EXPECT_EQ(getRepositorySession(session.put()), E_ACCESSDENIED);
        EXPECT_EQ(session, nullptr);
        EXPECT_EQ(statusFromHResult(E_ACCESSDENIED), ForeignError::accessDenied);
    }
    EXPECT_EQ(getHeldRepositorySession(session), E_NOTIMPL);
    EXPECT_EQ(getRepositorySession(nullptr), E_POINTER);
    // Nor is there a repository that the reports share.
    CountedCommand other;
    // Starts as a non-null pointer, so that the null afterwards proves that the refusal wrote to
    // the output.
    IUnknown* shared = &other;
    EXPECT_EQ(getSharedRepositoryObject(&shared), E_NOTIMPL);
    EXPECT_EQ(shared, nullptr);
    // Without the setting, the missing repository is reported before the null pointer; with it,
    // the same call gives E_POINTER, as the next test shows. getRepositorySession answers a null
    // pointer with E_POINTER even without the setting.
    EXPECT_EQ(getSharedRepositoryObject(nullptr), E_NOTIMPL);
    EXPECT_EQ(statusFromHResult(E_NOTIMPL), Status::notImplemented);
    EXPECT_FALSE(isRepositorySessionAvailable());
    // The id display needs the module only.
    ComPtr<IRepositoryIdDisplay> display;
    ASSERT_EQ(makeRepositoryIdDisplay(display), S_OK);
    ASSERT_EQ(display->put_ObjectId(bstr(L"{1}").get()), S_OK);
    Bstr text;
    // With no session to look the object up in, the display text is the id itself.
    ASSERT_EQ(display->GetDisplayText(nullptr, text.put()), S_OK);
    EXPECT_EQ(text.str(), L"{1}");
}

TEST_F(RepositorySessionTest, TheSettingsFileGivesOneSessionUntilItNamesAnother)
{
    nameRepositoryFile(m_folder.file(L"first.repository"));
    // Kept to the end of the test. While this reference lives, no new object can have the same
    // address, so the later comparison with the second session is meaningful.
    const ComPtr<IRepositorySession> first = heldSession();
    ASSERT_TRUE(first);
    EXPECT_TRUE(isSameObject(first.get(), heldSession().get()));
    const std::wstring firstTop = topFolderOf(*first);
    // A separate session on the same path finds the same top folder, which proves that the held
    // session really uses the file named in the settings.
    EXPECT_EQ(firstTop, RepositoryFile(m_folder.file(L"first.repository")).topFolder());
    // The repository that the reports share is that session, with a reference of the asker's.
    ComPtr<IUnknown> shared;
    ASSERT_EQ(getSharedRepositoryObject(shared.put()), S_OK);
    EXPECT_TRUE(isSameObject(shared.get(), first.get()));
    EXPECT_EQ(getSharedRepositoryObject(nullptr), E_POINTER);

    // The changed setting takes effect at the next request, with no release in between.
    nameRepositoryFile(m_folder.file(L"second.repository"));
    const ComPtr<IRepositorySession> second = heldSession();
    ASSERT_TRUE(second);
    EXPECT_FALSE(isSameObject(first.get(), second.get()));
    EXPECT_NE(topFolderOf(*second), firstTop);
}

TEST_F(RepositorySessionTest, AFileThatCannotBeARepositoryIsReportedWithTheModulesReason)
{
    const std::wstring path = m_folder.file(L"notes.txt");
    // 4096 bytes of 'x' lack the header that a SQLite file begins with, so the file opens but
    // cannot be read as a database.
    writeFileBytes(path, std::vector<std::uint8_t>(4096, 'x'));
    nameRepositoryFile(path);
    ComPtr<IRepositorySession> session;
    const HRESULT result = getRepositorySession(session.put());
    EXPECT_EQ(result, RepositoryResult::storeFailed);
    EXPECT_EQ(session, nullptr);
    EXPECT_EQ(statusFromHResult(result), ForeignError::repositoryAccess);
    const CSErrorRef error = getCurrentError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ForeignError::repositoryAccess);
    const std::wstring& message = error->insertText();
    // This is SQLite's own text for SQLITE_NOTADB. Finding it in the error's insert shows that the
    // cause survives the mapping to repositoryAccess.
    EXPECT_NE(message.find(L"file is not a database"), std::wstring::npos) << toUtf8(message);
}

TEST_F(RepositorySessionTest, AddingACommandTakesItsReferenceAndIsRefusedOrCancelled)
{
    CountedCommand command;
    const Bstr place(L"somewhere"), name(L"Orders"), first(L"author"), second(L"description");
    BSTR placeText = place.get(), nameText = name.get(), firstText = first.get(), secondText = second.get();
    // addRepositoryCommand consumes one reference, so one is added for it here: the count goes
    // from 1 to 2 and must be back at 1 after the call, whether the command was refused or failed.
    // The last argument is a new string for each call, while the other four are passed by address.
    const auto add = [&](IUnknown* what) {
        if (what)
            what->AddRef();
        return addRepositoryCommand(what, &placeText, &nameText, &firstText, &secondText, SysAllocString(L"Command"));
    };

    // A null command records nothing.
    ignoreStatus(reportError(ForeignError::aborted));
    EXPECT_EQ(add(nullptr), E_INVALIDARG);
    EXPECT_EQ(getCurrentErrorCode(), ForeignError::aborted);

    EXPECT_EQ(add(&command), E_ACCESSDENIED);
    EXPECT_EQ(getCurrentErrorCode(), ForeignError::accessDenied);
    EXPECT_EQ(command.references, 1u);

    nameRepositoryFile(m_folder.file(L"commands.repository"));
    clearCurrentError();
    // With a repository available, the call gets as far as asking the command for an interface,
    // and CountedCommand refuses that.
    EXPECT_EQ(add(&command), E_NOINTERFACE) << "only a command of the repository's class is published";
    EXPECT_EQ(command.references, 1u);

    // These compare BSTR pointers and not characters: the call received the addresses of the four
    // variables and must not have replaced the strings in them.
    EXPECT_EQ(nameText, name.get());
    EXPECT_EQ(firstText, first.get());
    EXPECT_EQ(secondText, second.get());
    EXPECT_EQ(placeText, place.get());
}

// The writer that the test below starts, in a process of its own.
TEST(RepositoryTwoProcesses, DISABLED_Writer)
{
    const std::wstring path = environmentText(sharedFileVariable);
    // Stops here when the variable is not set, before the settings are written.
    ASSERT_FALSE(path.empty());
    nameRepositoryFile(path);
    writeVersions(*heldSession(), environmentText(sharedObjectVariable), L"other");
    // This test has no fixture whose TearDown would do it.
    releaseRepositorySession();
}

TEST_F(RepositorySessionTest, TwoProcessesOnOneFileLoseNoChange)
{
    const std::wstring path = m_folder.file(L"shared.repository");
    nameRepositoryFile(path);
    const ComPtr<IRepositorySession> session = heldSession();
    ASSERT_TRUE(session);
    const std::wstring top = topFolderOf(*session);
    const RepositoryFile file(path);
    // Adding gives the shared object version 1, so the updates that follow start at version 2. It
    // is also the first child of the top folder.
    const std::wstring shared = file.add(top, functionKind, L"Shared", L"none");

    // A new process receives a copy of the environment as it is when it starts, so both variables
    // must be set before that.
    SetEnvironmentVariableW(sharedFileVariable, path.c_str());
    SetEnvironmentVariableW(sharedObjectVariable, shared.c_str());
    const KernelHandle writer = startTestProcess(L"RepositoryTwoProcesses.DISABLED_Writer");
    ASSERT_TRUE(writer);

    // This process writes once the other has begun.
    const auto children = [&] {
        ComPtr<IRepositoryItems> items;
        EXPECT_EQ(session->ListChildren(bstr(top).get(), nullptr, items.put()), S_OK);
        return items;
    };
    const auto countOf = [](IRepositoryItems& items) {
        LONG count = 0;
        EXPECT_EQ(items.get_Count(&count), S_OK);
        return count;
    };
    const ULONGLONG giveUp = GetTickCount64() + writerTimeLimitMs;
    // One child is the shared object; a second is the other writer's first record. The wait of 10
    // ms is the pause between looks and also ends the loop if the writer exits early.
    while (countOf(*children()) < 2 && WaitForSingleObject(writer.get(), 10) == WAIT_TIMEOUT &&
           GetTickCount64() < giveUp) {
    }
    writeVersions(*session, shared, L"this");
    ASSERT_EQ(WaitForSingleObject(writer.get(), writerTimeLimitMs), WAIT_OBJECT_0);
    // Starts as a failure, so that 0 can only come from the process. A gtest program exits with 0
    // when its tests pass.
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeProcess(writer.get(), &exitCode));
    ASSERT_EQ(exitCode, 0u) << "the other process's writes failed";

    // Every update got a version of its own, and together they are all the versions there are.
    const ComPtr<IRepositoryItems> items = children();
    // The shared object and 300 records: 301 children.
    ASSERT_EQ(countOf(*items), 1 + 2 * writesEach);
    std::vector<LONG> versions;
    std::vector<LONG> others;
    // Children are listed in the order added, so index 0 is the shared object, whose content is no
    // number, and the records run from 1 to 300.
    for (LONG index = 1; index <= 2 * writesEach; ++index) {
        ComPtr<IRepositoryItem> item;
        ASSERT_EQ(items->get_Item(index, item.put()), S_OK);
        const ItemText text = describe(*item);
        versions.push_back(std::stol(text.content));
        if (text.name.starts_with(L"other "))
            others.push_back(versions.back());
    }
    std::ranges::sort(versions);
    std::vector<LONG> expected(2 * writesEach);
    // The expected versions are 2 to 301. After sorting, a lost update would show as a version
    // that appears twice, and a skipped one as a gap.
    for (std::size_t index = 0; index < expected.size(); ++index)
        expected[index] = static_cast<LONG>(index) + 2;
    EXPECT_EQ(versions, expected);
    ASSERT_EQ(others.size(), static_cast<std::size_t>(writesEach));
    // The two wrote at once: the other's versions are not one unbroken run.
    EXPECT_GT(std::ranges::max(others) - std::ranges::min(others) + 1, writesEach)
        << "the two processes did not write at the same time";

    ComPtr<IRepositoryItem> item;
    LONG version = 0;
    ASSERT_EQ(session->ReadObject(bstr(shared).get(), item.put(), &version), S_OK);
    // Version 1 from adding plus 300 updates gives 301, the highest version recorded.
    EXPECT_EQ(version, 1 + 2 * writesEach);
}

} // namespace
} // namespace zentyr::test
