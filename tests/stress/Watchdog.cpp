#include "tests/stress/Watchdog.h"

#include "tests/harness/Backtrace.h"
#include "tests/harness/GuardPages.h"
#include "tests/stress/SystemBlockLimit.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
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
// A shared machine may give the program little of its time, so the limit is on the time that the watched thread spends
// working; the wall clock has a limit too, many times longer, for a thread that waits for ever.
constexpr ULONGLONG wallClockFactor = 10;
constexpr ULONGLONG hundredNanosecondsPerMillisecond = 10'000;

HANDLE watchedThread;
std::atomic<ULONGLONG> cpuDeadline;
std::atomic<ULONGLONG> wallDeadline;
std::atomic<bool> watching;

/// The time that the watched thread has worked, in milliseconds.
ULONGLONG workedMs()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(watchedThread, &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](FILETIME time) { return (ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / hundredNanosecondsPerMillisecond;
}

/// The process's private memory. Wine 8 leaves the private usage at 0 and gives, as the page file usage, the private
/// memory that the process has touched; Windows gives both as the memory that it has committed.
SIZE_T privateBytes(const PROCESS_MEMORY_COUNTERS_EX& memory)
{
    return std::max(memory.PrivateUsage, memory.PagefileUsage);
}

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
        if (privateBytes(memory) > mostPrivateBytes)
            test::stopThreadWithBacktrace(threadId, "Grown past 2 GiB", currentDescription().c_str());
        if (workedMs() > cpuDeadline || GetTickCount64() > wallDeadline)
            test::stopThreadWithBacktrace(threadId, "Out of time", currentDescription().c_str());
    }
}

} // namespace

void startWatchdog()
{
    test::stopOnCrashes(currentDescription);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &watchedThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    test::GuardPages::limitBlocks(largestBlock, onLargeBlock);
    limitSystemBlocks(largestBlock, onLargeBlock);
    std::thread(watch, GetCurrentThreadId()).detach();
}

void beginCase(std::string text, unsigned seconds)
{
    {
        const std::lock_guard lock(descriptionLock);
        description = std::move(text);
    }
    const ULONGLONG limitMs = seconds * ULONGLONG{1000};
    cpuDeadline = workedMs() + limitMs;
    wallDeadline = GetTickCount64() + wallClockFactor * limitMs;
    watching = true;
}

void endCase()
{
    watching = false;
}

} // namespace zentyr::stress
