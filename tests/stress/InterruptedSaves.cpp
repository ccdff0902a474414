// A save killed at a random moment: the file must be the report as it was, or as the save made it. Beside it may stay
// only an empty file, or the new report whole where the report is still the old one.

#include "framework/Bstr.h"
#include "framework/ErrorInfo.h"
#include "framework/Handles.h"
#include "tests/harness/TempFolder.h"
#include "tests/stress/Mutator.h"
#include "tests/stress/ReportRun.h"
#include "tests/stress/Rounds.h"
#include "tests/stress/Watchdog.h"

#include <cstdio>
#include <cstring>

namespace zentyr::stress {
namespace {

constexpr unsigned roundTimeLimitSeconds = 120;
constexpr char savingLine[] = "saving";
constexpr char savedLine[] = "saved";
constexpr char failedLine[] = "The save failed";
// The saver's code when it is killed, which none of its own endings gives.
constexpr UINT killedExitCode = 9;
constexpr double killWindowFactor = 1.2;
// How often one round starts a saver that ended before it began.
constexpr int restartsPerRound = 3;

double secondsNow()
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

/// The saving process, with its output in a pipe. It is killed, if it still runs, when this goes.
class Saver
{
public:
    Saver(const std::wstring& program, const std::wstring& file, const std::wstring& title)
    {
        SECURITY_ATTRIBUTES inherited{.nLength = sizeof(SECURITY_ATTRIBUTES), .bInheritHandle = TRUE};
        KernelHandle writeEnd;
        if (!CreatePipe(m_output.put(), writeEnd.put(), &inherited, 0))
            return;
        SetHandleInformation(m_output.get(), HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW), .dwFlags = STARTF_USESTDHANDLES};
        startup.hStdOutput = writeEnd.get();
        startup.hStdError = writeEnd.get();
        std::wstring command = L"\"" + program + L"\" saver \"" + file + L"\" \"" + title + L"\"";
        PROCESS_INFORMATION started{};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
            m_process.reset(started.hProcess);
            const KernelHandle unneeded(started.hThread);
        }
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;
    ~Saver() { kill(); }

    /// Reads until the saver has said `line`; false if it ended first.
    bool waitFor(const char* line)
    {
        char byte = 0;
        DWORD done = 0;
        while (m_text.find(line) == std::string::npos) {
            if (!m_process || !ReadFile(m_output.get(), &byte, 1, &done, nullptr) || done != 1)
                return false;
            m_text += byte;
        }
        return true;
    }

    /// All that the saver said, once it has ended.
    const std::string& text() const { return m_text; }

    /// Kills the saver unless it has ended, and waits until it has.
    void kill()
    {
        if (!m_process)
            return;
        TerminateProcess(m_process.get(), killedExitCode);
        WaitForSingleObject(m_process.get(), INFINITE);
    }

    DWORD exitCode()
    {
        DWORD code = 1;
        if (m_process) {
            WaitForSingleObject(m_process.get(), INFINITE);
            GetExitCodeProcess(m_process.get(), &code);
        }
        return code;
    }

private:
    KernelHandle m_output;
    KernelHandle m_process;
    std::string m_text;
};

std::wstring titleOf(ReportHost& host, const std::wstring& file)
{
    const ComPtr<IReport> report = host.open(file);
    Bstr title;
    if (!report || FAILED(report->get_ReportTitle(title.put())))
        return L"(does not open)";
    return title.str();
}

} // namespace

int saveWithTitle(const std::wstring& file, const std::wstring& title)
{
    ReportHost host;
    const ComPtr<IReport> report = host.open(file, true);
    if (!report) {
        std::printf("The report did not open: %ls\n", host.lastError().c_str());
        std::fflush(stdout);
        return 1;
    }
    if (const HRESULT result = report->put_ReportTitle(Bstr(title).get()); FAILED(result)) {
        std::printf("The title was not taken (%08lx)\n", static_cast<unsigned long>(result));
        std::fflush(stdout);
        return 1;
    }
    std::printf("%s\n", savingLine);
    std::fflush(stdout);
    const HRESULT result = report->SaveAs(Bstr(file).get(), ztDefaultFileFormat);
    if (FAILED(result)) {
        const std::optional<ErrorInfo> error = takeErrorInfo();
        std::printf("%s (%08lx): %ls\n", failedLine, static_cast<unsigned long>(result),
                    error ? error->description.c_str() : L"");
        return 1;
    }
    std::printf("%s\n", savedLine);
    std::fflush(stdout);
    return 0;
}

int runInterruptedSaves(std::uint64_t seed, int rounds, const std::wstring& report, const std::wstring& program)
{
    ReportHost host;
    const test::TempFolder folder;
    const std::wstring file = folder.file(L"report.rpt");
    // Elsewhere, since nothing but the report may stay in its folder.
    const test::TempFolder outputs;
    const std::wstring exported = outputs.file(L"report.csv");
    if (!CopyFileW(report.c_str(), file.c_str(), FALSE))
        return 1;
    Random random(seed);
    std::wstring before = titleOf(host, file);

    // The first save is left to finish, and the time from its start to its end, without the process's start and end,
    // gives the window in which the others are killed.
    double saveSeconds = 0;
    int failures = 0;
    int kept = 0;
    int replaced = 0;
    int leftBehind = 0;
    int leftEmpty = 0;
    int leftFinished = 0;
    int killedMidway = 0;
    int failedByThemselves = 0;
    int notStarted = 0;
    int restarts = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::wstring title = L"Round " + std::to_wstring(round);
        char where[48];
        std::snprintf(where, sizeof where, "save %d of seed %llu", round, static_cast<unsigned long long>(seed));
        beginCase(where, roundTimeLimitSeconds);
        Saver saver(program, file, title);
        if (!saver.waitFor(savingLine)) {
            const DWORD code = saver.exitCode();
            // Now and then, a few times in some thousands, a process that Wine starts ends with code 1 before any of
            // the program runs, and says nothing. That process touched no file: the round is started again.
            if (code == 1 && saver.text().empty() && restarts < restartsPerRound) {
                ++restarts;
                ++notStarted;
                std::printf("%s: the saver ended with code 1 before it began, and is started again\n", where);
                endCase();
                --round;
                continue;
            }
            std::printf("%s: the saver ended with code %lu before it saved: %s\n", where, code, saver.text().c_str());
            return 1;
        }
        restarts = 0;
        const double start = secondsNow();
        if (round == 0) {
            const bool saved = saver.waitFor(savedLine);
            saveSeconds = secondsNow() - start;
            if (!saved || saver.exitCode() != 0) {
                std::printf("The first save failed: %s\n", saver.text().c_str());
                return 1;
            }
        } else {
            const double delay = std::uniform_real_distribution<double>(0, saveSeconds * killWindowFactor)(random);
            while (secondsNow() - start < delay)
                continue;
            saver.kill();
            // Killed midway if it had not yet said that the save was done; the pipe keeps what it said before.
            killedMidway += !saver.waitFor(savedLine);
            // A save that failed or crashed by itself leaves the old report too, and must not pass for one that was
            // killed, even if it was killed as it closed.
            if (const DWORD code = saver.exitCode();
                (code != 0 && code != killedExitCode) || saver.text().find(failedLine) != std::string::npos) {
                ++failedByThemselves;
                std::printf("%s: the saver ended with code %lu: %s\n", where, code, saver.text().c_str());
            }
        }
        endCase();

        const std::wstring after = titleOf(host, file);
        if (after != title && after != before) {
            ++failures;
            std::printf("%s: the file holds \"%ls\", neither \"%ls\" nor \"%ls\"\n", where, after.c_str(),
                        before.c_str(), title.c_str());
        } else if (host.openAndExport(file, ztEFTCommaSeparatedValues, exported) != RunOutcome::report) {
            // A report whose title is right may still have lost what was written after it, such as its records.
            ++failures;
            std::printf("%s: the file holds \"%ls\" but is not exported: %ls\n", where, after.c_str(),
                        host.lastError().c_str());
        } else {
            ++(after == title ? replaced : kept);
        }
        DeleteFileW(exported.c_str());
        before = after;
        // The file that a save writes goes with the process that writes it, however that ends, except at two moments
        // that this system cannot close: between making the file and marking it for deletion, which leaves it empty,
        // and between unmarking the finished file and renaming it onto the report, which leaves the new report whole
        // beside the old one. Anything else left is a fault.
        for (const std::wstring& name : folder.contents()) {
            if (name == L"report.rpt")
                continue;
            const std::wstring path = folder.file(name);
            WIN32_FILE_ATTRIBUTE_DATA attributes{};
            const bool empty = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes) &&
                               attributes.nFileSizeHigh == 0 && attributes.nFileSizeLow == 0;
            const bool finished = !empty && after != title && titleOf(host, path) == title;
            ++(empty ? leftEmpty : finished ? leftFinished : leftBehind);
            std::printf("%s: it left \"%ls\"%s beside the report\n", where, name.c_str(),
                        empty      ? ", empty,"
                        : finished ? ", the new report whole,"
                                   : "");
            DeleteFileW(path.c_str());
        }
    }
    std::printf("%d saves, the first taking %.0f ms, %d killed midway, %d failed by themselves: %d kept the old "
                "report, %d the new, %d neither; %d left an empty file beside it, %d the new report whole, %d another "
                "file; %d savers started again\n",
                rounds, saveSeconds * 1000, killedMidway, failedByThemselves, kept, replaced, failures, leftEmpty,
                leftFinished, leftBehind, notStarted);
    return failures || failedByThemselves || leftBehind ? 1 : 0;
}

} // namespace zentyr::stress
