#include "tests/stress/Watchdog.h"

#include "tests/harness/Backtrace.h"
#include "tests/harness/GuardPages.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace zentyr::stress {
namespace {

// A report file of a few kilobytes has no business with more than these.
constexpr std::size_t largestBlock = std::size_t{256} << 20;
constexpr SIZE_T mostPrivateBytes = SIZE_T{2} << 30;
constexpr DWORD watchIntervalMs = 200;

std::mutex descriptionLock;
std::string description = "starting";
std::atomic<ULONGLONG> deadline;
std::atomic<bool> watching;

std::string currentDescription()
{
    const std::lock_guard lock(descriptionLock);
    return description;
}

void onLargeBlock(std::size_t requested)
{
    char reason[64];
    std::snprintf(reason, sizeof reason, "A block of %zu bytes asked for", requested);
    test::stopHereWithBacktrace(reason, currentDescription().c_str());
}

void watch(DWORD threadId)
{
    for (;;) {
        Sleep(watchIntervalMs);
        if (!watching)
            continue;
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
        if (memory.PrivateUsage > mostPrivateBytes)
            test::stopThreadWithBacktrace(threadId, "Grown past 2 GiB", currentDescription().c_str());
        if (GetTickCount64() > deadline)
            test::stopThreadWithBacktrace(threadId, "Out of time", currentDescription().c_str());
    }
}

} // namespace

void startWatchdog()
{
    test::stopOnCrashes(currentDescription);
    test::GuardPages::limitBlocks(largestBlock, onLargeBlock);
    std::thread(watch, GetCurrentThreadId()).detach();
}

void beginCase(std::string text, unsigned seconds)
{
    {
        const std::lock_guard lock(descriptionLock);
        description = std::move(text);
    }
    deadline = GetTickCount64() + seconds * ULONGLONG{1000};
    watching = true;
}

void endCase()
{
    watching = false;
}

} // namespace zentyr::stress
