// The three rounds of scripts/stress. Each gives the program's exit code: 0 if nothing was wrong, 1 if a check failed;
// a crash, hang or huge block ends the program at once with exit code 3 (Watchdog.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::stress {

/// Where the damaged files of a run of cases are copied.
struct KeptFiles
{
    std::wstring first; ///< The first case's file, and each case's outcome is printed.
    /// Each case's file before it is run, so that a case that ends the program leaves its file there. The seed reports
    /// that the program makes differ by a few bytes from one run to the next, and so may a case made again from them.
    std::wstring last;
};

/// Damages the seed reports in cases first .. first + count - 1 of `seed`, and opens, runs and exports each. It may
/// stop early to start afresh, and then prints "next N".
int runMutatedFiles(std::uint64_t seed, std::uint64_t first, std::uint64_t count,
                    const std::vector<std::wstring>& seedFiles, const KeptFiles& kept);

/// Saves a report again and again in a second process of this program, which is killed at a random moment of each
/// save; the file must then be the report as it was before the save or as the save left it, alone in its folder.
int runInterruptedSaves(std::uint64_t seed, int rounds, const std::wstring& report, const std::wstring& program);

/// The second process of runInterruptedSaves: opens `file`, gives it the title, says "saving" and saves it.
int saveWithTitle(const std::wstring& file, const std::wstring& title);

/// Opens, exports and closes a report `cycles` times, and checks that the process does not grow.
int runRepeatedExports(int cycles, const std::wstring& report);

/// Does on purpose one thing that a case must not do (crash, new, global, malloc, growth or hang), which must end the
/// program as a fault.
int runProbe(const std::wstring& name);

/// Prints the records of each stream of a report as the damaged files see them, with their offsets, so that a fault's
/// description can be read against them.
int printLayouts(const std::wstring& report);

} // namespace zentyr::stress
