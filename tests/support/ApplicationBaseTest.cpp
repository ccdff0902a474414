/*
 * Tests how libraries are loaded, refused and unloaded, and what the application base does with
 * them, with localized settings and with the message queue. TestLibrary gives a chosen verdict on
 * its own loading and notes its unloading; TestApplication records the messages and idle calls
 * that reach it. Both act through the protected hooks that the base classes call, so the tests
 * drive only the public methods and then read the records.
 */
#include "support/system/CSWinApp.h"

#include "support/errors/ErrorChain.h"
#include "support/system/CSLibrary.h"
#include "support/system/ImplodeLibrary.h"
#include "support/system/SettingsKey.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/StatusChecks.h"

#include <gmock/gmock.h>

namespace zentyr {
namespace {

using testing::ElementsAre;

class TestApplication final : public CSWinApp
{
public:
    TestApplication() : CSWinApp(L"Software\\Help") {}

    std::wstring getResourceModulePrefix() const override { return L"test_"; }
    const GUID& getTypeLibID() const override { return GUID_NULL; }

    std::vector<UINT> messages;
    int idleCalls = 0;

protected:
    // Asks for more idle time at counts 0 and 1 and declines at 2, so one full idle round makes
    // three calls.
    bool onIdle(int count) override
    {
        ++idleCalls;
        return count < 2;
    }

    // Returning true marks the message as handled, so it is recorded here and goes no further.
    bool preTranslateMessage(MSG& message) override
    {
        messages.push_back(message.message);
        return true;
    }
};

class TestLibrary final : public CSLibrary
{
public:
    // The verdict is what onLoaded answers once the module is in. The list, if given, must outlive
    // the library, which appends itself to it when unloaded.
    explicit TestLibrary(Status verdict = Status::ok, std::vector<const CSLibrary*>* unloaded = nullptr)
        : CSLibrary(L"Version.DLL"), m_verdict(verdict), m_unloaded(unloaded)
    {}

    int loads = 0;

protected:
    Status onLoaded() override
    {
        ++loads;
        return m_verdict;
    }

    Status onUnloading() override
    {
        if (m_unloaded)
            m_unloaded->push_back(this);
        return Status::ok;
    }

private:
    Status m_verdict;
    std::vector<const CSLibrary*>* m_unloaded;
};

TEST(Library, LoadsOnceAndBindsEntryPoints)
{
    TestLibrary library;
    ASSERT_OK(library.load());
    // A second load succeeds without calling onLoaded again, which the count of 1 below shows.
    ASSERT_OK(library.load());
    EXPECT_EQ(library.loads, 1);
    EXPECT_EQ(library.getLibraryBaseName(), L"version");

    void (*entry)() = nullptr;
    EXPECT_TRUE(library.bindEntryPoint("VerQueryValueW", entry));
    ASSERT_OK(library.unload());
    EXPECT_FALSE(library.bindEntryPoint("VerQueryValueW", entry));
}

// A module that is not there gives notFound each time, while one that onLoaded turned down is
// remembered: the first load gives invalid with the verdict in the error chain, the second gives
// refused and does not ask onLoaded again.
TEST(Library, AMissingOneIsLookedForAgainAndARefusedOneIsNot)
{
    CSLibrary missing(L"no such library.dll");
    EXPECT_EQ(missing.load(), LibraryError::notFound);
    EXPECT_EQ(missing.load(), LibraryError::notFound);
    EXPECT_EQ(getCurrentError()->insertText(), L"no such library.dll");

    TestLibrary refused(Status::notSupported);
    EXPECT_EQ(refused.load(), LibraryError::invalid);
    EXPECT_TRUE(getCurrentError()->hasCode(Status::notSupported));
    EXPECT_EQ(refused.load(), LibraryError::refused);
    EXPECT_EQ(refused.loads, 1);
    EXPECT_EQ(refused.handle(), nullptr);

    // A verdict of refused comes back as it is, not as invalid, and puts nothing in the error
    // chain; the chain is cleared first so that the earlier failures do not hide this.
    clearCurrentError();
    EXPECT_EQ(TestLibrary(LibraryError::refused).load(), LibraryError::refused);
    EXPECT_EQ(getCurrentError(), nullptr);
}

TEST(Library, TheCompressionModuleIsFoundBesideThisModuleWithoutTheRegistry)
{
    // An earlier test may have loaded the module, so it is released to make the first call meet
    // the unloaded state.
    releaseImplodeLibrary();
    EXPECT_EQ(callExplode(nullptr, nullptr, nullptr, nullptr), implodeUnavailable) << "not loaded before first use";
    const test::PrivateRegistry machineHive(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(loadImplodeLibrary());
    EXPECT_EQ(getCurrentError(), nullptr);
    EXPECT_TRUE(loadImplodeLibrary()) << "once loaded, it stays";
}

TEST(ApplicationBase, ExitUnloadsTheRemainingLibrariesLatestFirst)
{
    TestApplication application;
    ASSERT_TRUE(application.InitInstance());
    std::vector<const CSLibrary*> unloaded;
    TestLibrary first(Status::ok, &unloaded);
    auto destroyed = std::make_unique<TestLibrary>();
    TestLibrary last(Status::ok, &unloaded);
    ASSERT_OK(first.load());
    ASSERT_OK(destroyed->load());
    ASSERT_OK(last.load());
    // This library is destroyed while loaded. The exit must then pass over it and still unload the
    // other two, the last loaded first.
    destroyed.reset();

    application.ExitInstance();
    EXPECT_THAT(unloaded, ElementsAre(&last, &first));
    EXPECT_FALSE(first.isLoaded());
}

TEST(ApplicationBase, LocalizedValuePrefersTheFullAbbreviation)
{
    const test::PrivateRegistry machineHive(HKEY_LOCAL_MACHINE);
    const SettingsKey key = SettingsKey::create(HKEY_LOCAL_MACHINE, L"Software\\Help");
    const TestApplication application;
    std::wstring value;
    EXPECT_FALSE(application.getLocalizedValue(value));

    key.writeText(L"EN", L"english.chm");
    // With 127 characters under ENU the lookup falls back to EN, the first two letters of the
    // abbreviation; a shorter text under ENU is preferred again below.
    key.writeText(L"ENU", std::wstring(127, L'x'));
    EXPECT_TRUE(application.getLocalizedValue(value));
    EXPECT_EQ(value, L"english.chm");

    key.writeText(L"ENU", L"american.chm");
    EXPECT_TRUE(application.getLocalizedValue(value));
    EXPECT_EQ(value, L"american.chm");
}

TEST(ApplicationBase, PumpingDeliversMessagesAndLeavesQuitForTheHost)
{
    TestApplication application;
    // Empties the queue of whatever earlier tests left, so that the counts start from a known
    // state.
    application.runIdleAndPump();
    application.messages.clear();
    application.idleCalls = 0;
    EXPECT_FALSE(application.pumpOnce());
    EXPECT_EQ(application.idleCalls, 3);

    // The middle message is posted like the others but must not reach preTranslateMessage, so only
    // the outer two are recorded.
    for (const UINT message : {WM_APP, 0x036A, WM_APP + 1})
        PostThreadMessageW(GetCurrentThreadId(), message, 0, 0);
    PostQuitMessage(7);
    EXPECT_TRUE(application.pumpOnce());
    application.runIdleAndPump();
    EXPECT_FALSE(application.pumpOnce());
    EXPECT_THAT(application.messages, ElementsAre(WM_APP, WM_APP + 1));

    // The quit message is still in the queue with its exit code of 7. Removing it here also keeps
    // it from later tests on this thread.
    MSG quit{};
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(quit.message, UINT{WM_QUIT});
    EXPECT_EQ(quit.wParam, 7u);
}

} // namespace
} // namespace zentyr
