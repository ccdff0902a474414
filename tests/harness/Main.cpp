// The entry of every test program. It gives each test the same surroundings (an OLE apartment, the en-US locale, an
// empty user registry, a private temporary folder) and ends a test that crashes or hangs with a backtrace, which
// scripts/lib/run_tests.py turns into source lines.

#include "tests/harness/GuardPages.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/TempFolder.h"

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

constexpr ULONGLONG testTimeLimitMs = 180'000;
constexpr int mostFrames = 24;

std::atomic<const testing::TestInfo*> runningTest;
std::atomic<ULONGLONG> deadline;

void printFrame(DWORD64 address)
{
    HMODULE module = nullptr;
    char path[MAX_PATH] = "\\?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const char*>(address), &module))
        GetModuleFileNameA(module, path, MAX_PATH);
    std::printf("    at %s+0x%llx\n", std::strrchr(path, '\\') + 1, address - reinterpret_cast<DWORD64>(module));
}

[[noreturn]] void stopWithBacktrace(const char* reason, CONTEXT context)
{
    const testing::TestInfo* test = runningTest;
    std::printf("%s in %s.%s\n", reason, test ? test->test_suite_name() : "", test ? test->name() : "");
    for (int frame = 0; frame < mostFrames && (context.Rip || frame == 0); ++frame) {
        // A return address lies just past the call that is of interest.
        printFrame(context.Rip - (frame > 0));
        std::fflush(stdout);
        DWORD64 base = 0;
        if (RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(context.Rip, &base, nullptr)) {
            void* handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(0, base, context.Rip, function, &context, &handlerData, &establisher, nullptr);
        } else {
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += sizeof(DWORD64);
        }
    }
    TerminateProcess(GetCurrentProcess(), 3);
    __builtin_unreachable();
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* exception)
{
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    char reason[40];
    std::snprintf(reason, sizeof reason, "Exception %08lx", code);
    stopWithBacktrace(code == EXCEPTION_ILLEGAL_INSTRUCTION ? "Undefined behaviour" : reason,
                      *exception->ContextRecord);
}

void onAbort(int)
{
    CONTEXT context;
    RtlCaptureContext(&context);
    stopWithBacktrace("Aborted", context);
}

void watchForHangs(DWORD threadId)
{
    while (!runningTest || GetTickCount64() < deadline)
        Sleep(1000);
    const HANDLE thread = OpenThread(THREAD_ALL_ACCESS, FALSE, threadId);
    SuspendThread(thread);
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    GetThreadContext(thread, &context);
    stopWithBacktrace("Out of time", context);
}

class Surroundings : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo& test) override
    {
        deadline = GetTickCount64() + testTimeLimitMs;
        runningTest = &test;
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
} // namespace zentyr::test

int main(int argc, char** argv)
{
    using namespace zentyr::test;

    SetUnhandledExceptionFilter(onCrash);
    std::signal(SIGABRT, onAbort);
    ULONG stackForBacktrace = 64 * 1024;
    SetThreadStackGuarantee(&stackForBacktrace);
    std::thread(watchForHangs, GetCurrentThreadId()).detach();

    const TempFolder temporary;
    SetEnvironmentVariableW(L"TMP", temporary.path().c_str());
    SetEnvironmentVariableW(L"TEMP", temporary.path().c_str());
    if (FAILED(OleInitialize(nullptr)))
        return 1;

    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Surroundings);
    return RUN_ALL_TESTS();
}
