// The driver of scripts/stress: damaged report files, saves that are killed, and many runs of one report.
//
//     stress files SEED FIRST COUNT SEED_FILE... [--keep FILE] [--last FILE]
//     stress saves SEED ROUNDS REPORT
//     stress exports CYCLES REPORT
//     stress layout REPORT
//     stress probe NAME
//     stress seed FILE
//
// Each case of "files" is made from the seed and its own number alone, so that one case can be run again by itself.

#include "framework/Handles.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/StartOle.h"
#include "tests/harness/TempFolder.h"
#include "tests/stress/Rounds.h"
#include "tests/stress/SeedReports.h"
#include "tests/stress/Watchdog.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cwchar>
#include <shellapi.h>
#include <string>
#include <vector>

namespace {

using namespace zentyr;

int usage()
{
    std::printf("usage: stress files SEED FIRST COUNT SEED_FILE... [--keep FILE] [--last FILE]\n"
                "       stress saves SEED ROUNDS REPORT\n"
                "       stress exports CYCLES REPORT\n"
                "       stress layout REPORT\n"
                "       stress probe NAME\n"
                "       stress seed FILE\n");
    return 2;
}

std::uint64_t number(const std::wstring& text)
{
    return std::wcstoull(text.c_str(), nullptr, 0);
}

int run(const std::vector<std::wstring>& arguments)
{
    const std::size_t count = arguments.size();
    const std::wstring mode = count > 1 ? arguments[1] : L"";
    if (mode == L"files" && count >= 6) {
        std::vector<std::wstring> seeds(arguments.begin() + 5, arguments.end());
        stress::KeptFiles kept;
        for (bool found = true; found && seeds.size() >= 2;) {
            const std::wstring& option = seeds[seeds.size() - 2];
            found = option == L"--keep" || option == L"--last";
            if (found) {
                (option == L"--keep" ? kept.first : kept.last) = seeds.back();
                seeds.resize(seeds.size() - 2);
            }
        }
        return stress::runMutatedFiles(number(arguments[2]), number(arguments[3]), number(arguments[4]), seeds, kept);
    }
    if (mode == L"saves" && count == 5)
        return stress::runInterruptedSaves(number(arguments[2]), static_cast<int>(number(arguments[3])), arguments[4],
                                           arguments[0]);
    if (mode == L"saver" && count == 4)
        return stress::saveWithTitle(arguments[2], arguments[3]);
    if (mode == L"exports" && count == 4)
        return stress::runRepeatedExports(static_cast<int>(number(arguments[2])), arguments[3]);
    if (mode == L"seed" && count == 3)
        return stress::makeGroupedSalesReport(arguments[2]) ? 0 : 1;
    if (mode == L"probe" && count == 3)
        return stress::runProbe(arguments[2]);
    if (mode == L"layout" && count == 3)
        return stress::printLayouts(arguments[2]);
    return usage();
}

} // namespace

int main()
{
    // What the program has said stays said when it is killed or stopped: its output is written as it goes.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    int count = 0;
    wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments(given, given + count);
    LocalFree(given);
    // The program that the rounds start again needs its whole path.
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    arguments[0] = program;

    stress::startWatchdog();
    const test::GuardPages guardPages;
    const test::TempFolder temporary;
    SetEnvironmentVariableW(L"TMP", temporary.path().c_str());
    SetEnvironmentVariableW(L"TEMP", temporary.path().c_str());
    // Where the checked-in report of every kind finds its database. The folder is left before it is removed.
    wchar_t previousFolder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previousFolder);
    const ScopeExit leaveFolder([&] { SetCurrentDirectoryW(previousFolder); });
    SetCurrentDirectoryW(temporary.path().c_str());
    if (!stress::makeSalesDatabase(temporary.file(L"sales.db"))) {
        std::printf("The sales database was not made in %ls\n", temporary.path().c_str());
        std::fflush(stdout);
        return 1;
    }
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
    const test::PrivateRegistry registry(HKEY_CURRENT_USER);
    if (!test::startOle())
        return 1;
    const int code = run(arguments);
    std::fflush(stdout);
    OleUninitialize();
    return code;
}
