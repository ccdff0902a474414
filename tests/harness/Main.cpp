// The entry of every test program. It gives each test the same surroundings (an OLE apartment, the en-US locale, a
// user registry of its own, a private temporary folder) and ends a test that crashes or hangs with a backtrace, which
// scripts/lib/run_tests.py turns into source lines. Each test's name is written as it starts, unbuffered, so that a
// program that ends in the middle of a test by any road says which test it was in.

#include "tests/harness/Backtrace.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/StartOle.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestDeadline.h"

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

constexpr ULONGLONG testTimeLimitMs = 180'000;

std::atomic<const testing::TestInfo*> runningTest;
std::atomic<ULONGLONG> deadline;

std::string runningTestName()
{
    const testing::TestInfo* test = runningTest;
    return test ? std::string(test->test_suite_name()) + "." + test->name() : ".";
}

void watchForHangs(DWORD threadId)
{
    while (!runningTest || GetTickCount64() < deadline)
        Sleep(1000);
    stopThreadWithBacktrace(threadId, "Out of time", runningTestName().c_str());
}

class Surroundings : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo& test) override
    {
        restartTestTime();
        runningTest = &test;
        std::printf("[ STARTED  ] %s.%s\n", test.test_suite_name(), test.name());
        SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
        m_registry.emplace(HKEY_CURRENT_USER);
        if (std::getenv("ZENTYR_GUARD_PAGES"))
            m_guardPages.emplace();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        m_guardPages.reset();
        m_registry.reset();
        runningTest = nullptr;
    }

    std::optional<PrivateRegistry> m_registry;
    std::optional<GuardPages> m_guardPages;
};

} // namespace

void restartTestTime()
{
    deadline = GetTickCount64() + testTimeLimitMs;
}

} // namespace zentyr::test

int main(int argc, char** argv)
{
    using namespace zentyr::test;

    // Output to a file is otherwise held in a buffer that a process ended from outside, or by ExitProcess, never
    // writes.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    stopOnCrashes(runningTestName);
    std::thread(watchForHangs, GetCurrentThreadId()).detach();

    const TempFolder temporary;
    SetEnvironmentVariableW(L"TMP", temporary.path().c_str());
    SetEnvironmentVariableW(L"TEMP", temporary.path().c_str());
    if (!startOle())
        return 1;

    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Surroundings);
    return RUN_ALL_TESTS();
}
