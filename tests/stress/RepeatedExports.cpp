// One report opened, exported and closed many times: what the process holds must not grow with the count.

#include "framework/Handles.h"
#include "tests/harness/ProcessMemory.h"
#include "tests/harness/TempFolder.h"
#include "tests/stress/ReportRun.h"
#include "tests/stress/Rounds.h"
#include "tests/stress/Watchdog.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zentyr::stress {
namespace {

constexpr unsigned cycleTimeLimitSeconds = 120;

// Caches, pools and the first use of each module fill up in the first cycles; growth is measured after them.
constexpr int warmUpCycles = 20;

struct Holdings
{
    SIZE_T privateBytes = 0;
    DWORD handles = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
    std::size_t temporaryFiles = 0;
};

std::size_t filesBelow(const std::wstring& folder)
{
    std::size_t count = 0;
    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search)
        return 0;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        count += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? filesBelow(folder + L"\\" + name) : 1;
    } while (FindNextFileW(search.get(), &found));
    return count;
}

/// The open handles, found one by one where the system does not count them (Wine 8 gives 0). Handles are multiples of
/// four, and a table of this many is far more than a process of this kind holds.
DWORD handleCount()
{
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count)
        return count;
    constexpr std::uintptr_t mostHandles = 1 << 16;
    DWORD flags = 0;
    for (std::uintptr_t value = 4; value < 4 * mostHandles; value += 4)
        count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    return count;
}

/// The live GDI objects, where the system does not count them (Wine 8 gives 0). The table of GDI handles gives a new
/// object the lowest free slot, so of this many new brushes the highest slot lies this many past the live objects.
DWORD gdiObjectCount()
{
    if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return count;
    constexpr DWORD probes = 4096;
    std::vector<HBRUSH> brushes;
    DWORD highest = 0;
    for (DWORD each = 0; each < probes; ++each) {
        const HBRUSH brush = CreateSolidBrush(RGB(each % 256, 0, 0));
        if (!brush)
            break;
        brushes.push_back(brush);
        highest = std::max<DWORD>(highest, LOWORD(reinterpret_cast<std::uintptr_t>(brush)));
    }
    for (const HBRUSH brush : brushes)
        DeleteObject(brush);
    return highest > brushes.size() ? highest - static_cast<DWORD>(brushes.size()) : 0;
}

/// What the process holds, with the files in the temporary folder and beside the report, where the system makes the
/// files of a report's saves.
Holdings measure(const std::wstring& report)
{
    Holdings now;
    now.privateBytes = test::privateBytes();
    now.handles = handleCount();
    now.gdiObjects = gdiObjectCount();
    now.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    wchar_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temporary);
    now.temporaryFiles = filesBelow(temporary) + filesBelow(report.substr(0, report.find_last_of(L"\\/")));
    return now;
}

} // namespace

int runRepeatedExports(int cycles, const std::wstring& report)
{
    ReportHost host;
    const test::TempFolder folder;
    const std::wstring output = folder.file(L"export.out");
    Holdings start;
    int failures = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        if (cycle == warmUpCycles)
            start = measure(report);
        char where[40];
        std::snprintf(where, sizeof where, "export cycle %d", cycle);
        beginCase(where, cycleTimeLimitSeconds);
        const int format = ReportHost::exportFormats[cycle % std::size(ReportHost::exportFormats)];
        if (host.openAndExport(report, format, output) != RunOutcome::report) {
            ++failures;
            std::printf("Cycle %d did not export the report in format %d.\n", cycle, format);
        }
        endCase();
        DeleteFileW(output.c_str());
    }
    const Holdings end = measure(report);

    // Pages of the heap come and go in steps: a thousand cycles of a sound report moved them by 4 KiB. Under guard
    // pages each block takes a page of its own, so that a block left behind each cycle grows a thousand cycles by
    // 4 MB, and one every tenth cycle by more than this.
    const SIZE_T memorySlack = SIZE_T{256} << 10;
    const bool grew = end.privateBytes > start.privateBytes + memorySlack || end.handles > start.handles ||
                      end.gdiObjects > start.gdiObjects || end.userObjects > start.userObjects ||
                      end.temporaryFiles > start.temporaryFiles;
    std::printf(
        "after cycle %d and after cycle %d: private bytes %llu and %llu, handles %lu and %lu, GDI objects %lu "
        "and %lu, user objects %lu and %lu, files in the temporary folder and beside the report %llu and %llu%s\n",
        warmUpCycles, cycles, static_cast<unsigned long long>(start.privateBytes),
        static_cast<unsigned long long>(end.privateBytes), start.handles, end.handles, start.gdiObjects, end.gdiObjects,
        start.userObjects, end.userObjects, static_cast<unsigned long long>(start.temporaryFiles),
        static_cast<unsigned long long>(end.temporaryFiles), grew ? ": grown" : "");
    return grew || failures || cycles <= warmUpCycles ? 1 : 0;
}

} // namespace zentyr::stress
