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
    // For a program of this machine's own, Wine can leave the two handles as whatever the stack held: closing such a
    // value closed a file that the test still had open. Only handles that are the process and thread they claim to be
    // are closed.
    if (process.dwThreadId && GetThreadId(process.hThread) == process.dwThreadId)
        CloseHandle(process.hThread);
    if (process.dwProcessId && GetProcessId(process.hProcess) == process.dwProcessId)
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

/// This machine's own path of a file that Wine names on drive Z.
inline std::wstring unixPath(std::wstring path)
{
    if (path.starts_with(L"Z:") || path.starts_with(L"z:"))
        path.erase(0, 2);
    for (wchar_t& c : path)
        if (c == L'\\')
            c = L'/';
    return path;
}

/// What tests/harness/check_html.py, an independent judge of web pages, says of this HTML: "well-formed", or its
/// faults.
inline std::string judgeHtml(const std::string& html)
{
    const wchar_t* source = _wgetenv(L"ZENTYR_SOURCE_FOLDER");
    const std::wstring judge = unixPath(std::wstring(source ? source : L".") + L"\\tests\\harness\\check_html.py");
    const std::wstring file = L"/tmp/zentyr-html-test-" + std::to_wstring(GetCurrentProcessId());
    std::ofstream((L"Z:" + file + L".html").c_str(), std::ios::binary)
        .write(html.data(), static_cast<std::streamsize>(html.size()));
    const bool ran = runShell(L"python3 " + judge + L" " + file + L".html > " + file + L".out 2>&1", file + L".done");
    std::string verdict = ran ? fileText(L"Z:" + file + L".out") : std::string("the judge did not run");
    for (const wchar_t* extension : {L".html", L".out", L".done"})
        DeleteFileW((L"Z:" + file + extension).c_str());
    while (!verdict.empty() && (verdict.back() == '\n' || verdict.back() == '\r'))
        verdict.pop_back();
    return verdict;
}

} // namespace zentyr::test
