// Cases that do on purpose what a damaged file must not make the system do, so that the round can see that each still
// ends the program as a fault: a watchdog that misses them would pass every case.

#include "tests/stress/Rounds.h"
#include "tests/stress/Watchdog.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace zentyr::stress {
namespace {

// Past the largest block allowed, and past the most memory, in pieces that are each allowed.
constexpr std::size_t largeBlock = std::size_t{1} << 30;
constexpr std::size_t growthPiece = std::size_t{64} << 20;
constexpr std::size_t growthPieces = 40;
constexpr std::size_t pageSize = 4096;
constexpr unsigned probeSeconds = 30;
constexpr unsigned hangSeconds = 1;

void crash()
{
    *static_cast<volatile int*>(nullptr) = 0;
}

void askNew()
{
    std::printf("%p\n", static_cast<void*>(std::make_unique<char[]>(largeBlock).get()));
}

void askGlobal()
{
    std::printf("%p\n", static_cast<void*>(GlobalAlloc(GMEM_MOVEABLE, largeBlock)));
}

void askMalloc()
{
    void* block = std::malloc(largeBlock);
    std::printf("%p\n", block);
    std::free(block);
}

void grow()
{
    std::vector<std::unique_ptr<char[]>> pieces;
    for (std::size_t each = 0; each < growthPieces; ++each) {
        pieces.push_back(std::make_unique_for_overwrite<char[]>(growthPiece));
        for (std::size_t at = 0; at < growthPiece; at += pageSize)
            pieces.back()[at] = 1;
    }
    // The watchdog looks every so often.
    Sleep(2 * probeSeconds * 1000);
}

void hang()
{
    for (volatile bool forever = true; forever;)
        continue;
}

struct Probe
{
    const wchar_t* name;
    void (*run)();
    unsigned seconds;
};

constexpr Probe probes[] = {
    {L"crash", crash, probeSeconds},      {L"new", askNew, probeSeconds},  {L"global", askGlobal, probeSeconds},
    {L"malloc", askMalloc, probeSeconds}, {L"growth", grow, probeSeconds}, {L"hang", hang, hangSeconds},
};

} // namespace

int runProbe(const std::wstring& name)
{
    for (const Probe& probe : probes) {
        if (name != probe.name)
            continue;
        char where[40];
        std::snprintf(where, sizeof where, "probe %ls", probe.name);
        beginCase(where, probe.seconds);
        probe.run();
        endCase();
        std::printf("The probe %ls was not stopped.\n", probe.name);
        return 1;
    }
    std::printf("There is no probe %ls.\n", name.c_str());
    return 2;
}

} // namespace zentyr::stress
