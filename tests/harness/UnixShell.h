// Runs programs of the machine that the tests run on (python3, pdftotext, qpdf) as independent judges.
#pragma once

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace zentyr::test {

/// Runs a shell command line of this machine's own, which marks its end by making `done` (a path of this machine's
/// own). Wine starts such a program detached, with neither its end nor its exit code to wait for, so the mark is
/// awaited instead, for `seconds` at most (a reader that starts an office suite takes longer than most).
inline bool runShell(const std::wstring& command, const std::wstring& done, int seconds = 15)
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
    constexpr int stepsASecond = 20;
    for (int step = 0; step < seconds * stepsASecond; ++step) {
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

/// A new, empty folder in this machine's /tmp, removed with everything in it when this goes. Its name is taken by
/// making it, so that no other process, whatever its process id, can share it; `hostPath` is this machine's own path of
/// a file in it, `drivePath` the same on drive Z.
class UnixScratch
{
public:
    explicit UnixScratch(const std::wstring& stem)
    {
        static std::atomic<unsigned> counter;
        const std::wstring base = L"/tmp/" + stem + L'-' + std::to_wstring(GetCurrentProcessId()) + L'-' +
                                  std::to_wstring(GetTickCount()) + L'-';
        do
            m_folder = base + std::to_wstring(++counter);
        while (!CreateDirectoryW(drivePath().c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    }
    ~UnixScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(drivePath()), ignored);
    }
    UnixScratch(const UnixScratch&) = delete;
    UnixScratch& operator=(const UnixScratch&) = delete;

    /// This machine's own path of a file in the folder, and the same on drive Z.
    std::wstring hostPath(const std::wstring& name) const { return m_folder + L'/' + name; }
    std::wstring drivePath(const std::wstring& name = {}) const
    {
        return L"Z:" + (name.empty() ? m_folder : hostPath(name));
    }

private:
    std::wstring m_folder;
};

/// What tests/harness/check_html.py, an independent judge of web pages, says of this HTML: "well-formed", or its
/// faults.
inline std::string judgeHtml(const std::string& html)
{
    const wchar_t* source = _wgetenv(L"ZENTYR_SOURCE_FOLDER");
    const std::wstring judge = unixPath(std::wstring(source ? source : L".") + L"\\tests\\harness\\check_html.py");
    const UnixScratch scratch(L"zentyr-html-test");
    std::ofstream(scratch.drivePath(L"page.html").c_str(), std::ios::binary)
        .write(html.data(), static_cast<std::streamsize>(html.size()));
    const bool ran = runShell(L"python3 " + judge + L" " + scratch.hostPath(L"page.html") + L" > " +
                                  scratch.hostPath(L"page.out") + L" 2>&1",
                              scratch.hostPath(L"page.done"));
    std::string verdict = ran ? fileText(scratch.drivePath(L"page.out")) : std::string("the judge did not run");
    while (!verdict.empty() && (verdict.back() == '\n' || verdict.back() == '\r'))
        verdict.pop_back();
    return verdict;
}

} // namespace zentyr::test
