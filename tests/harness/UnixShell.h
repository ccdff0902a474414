// Runs programs of the machine that the tests run on (python3, pdftotext, qpdf) as independent judges.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace zentyr::test {

/// Runs a shell command line of this machine's own, which marks its end by making `done` (a path of this machine's
/// own). Wine starts such a program detached, with neither its end nor its exit code to wait for, so the mark is
/// awaited instead.
inline bool runShell(const std::wstring& command, const std::wstring& done)
{
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW)};
    PROCESS_INFORMATION process{};
    std::wstring line = L"Z:\\bin\\sh -c \"" + command + L"; touch " + done + L"\"";
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    constexpr int waitSteps = 300;
    for (int step = 0; step < waitSteps; ++step) {
        if (GetFileAttributesW((L"Z:" + done).c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(50);
    }
    return false;
}

/// The whole of a file, or nothing.
inline std::string fileText(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace zentyr::test
