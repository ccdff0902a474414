/*
 * Turns trace entries into text and sends them to the debugger, a file or both. write() has the
 * derived class format the entry for each destination that is switched on; file text then goes
 * through appendEntry(), which under the file lock puts the header first and opens, extends and
 * closes the file for every piece of text. A failed append is described in a second file beside
 * the log and is not reported to the caller.
 */
#include "support/tracing/CSTraceLog.h"

#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "support/strings/PathText.h"
#include "support/strings/Strings.h"
#include "support/system/Profile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cwchar>
#include <iterator>
#include <optional>
#include <utility>

namespace zentyr {

namespace {

constexpr std::wstring_view logExtension = L".log";

// `operation` points to a string literal, so the struct owns nothing. An errorNumber of 0 goes
// with a failed conversion, which has no errno to report.
struct FileFailure
{
    const wchar_t* operation;
    int errorNumber;
};

/// Someone who is reading the log may hold it for a moment: tries twice at once, then again after short pauses.
template <class Attempt>
bool tryPatiently(Attempt attempt)
{
    // At most twelve attempts with ten pauses, so a file that stays locked costs at least about
    // 100 ms. appendEntry() holds the file lock meanwhile, and other threads that write to the
    // file wait as long.
    constexpr int pausedAttempts = 10;
    constexpr DWORD pauseMilliseconds = 10;

    bool done = attempt() || attempt();
    for (int i = 0; !done && i < pausedAttempts; ++i) {
        Sleep(pauseMilliseconds);
        done = attempt();
    }
    return done;
}

/// Nothing stays open between entries, so the log is complete even after a crash.
std::optional<FileFailure> appendTextToFile(const std::wstring& path, std::wstring_view text)
{
    // Callers pass text that is not empty, so an empty result means that the conversion failed.
    const std::string bytes = toMultiByte(text);
    if (bytes.empty())
        return FileFailure{L"MakeMBCS", 0};

    int file = -1;
    const auto open = [&] {
        // _O_APPEND moves to the end before each write, _O_BINARY keeps "\n" a single byte, and
        // _O_NOINHERIT keeps the descriptor from child processes.
        file = _wopen(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
        return file != -1;
    };
    if (!tryPatiently(open))
        return FileFailure{L"open", errno};

    std::string_view unwritten = bytes;
    // A partial write drops what was written from the front, so the next attempt goes on from
    // there and repeats no bytes.
    const auto write = [&] {
        if (const int count = _write(file, unwritten.data(), static_cast<unsigned>(unwritten.size())); count > 0)
            unwritten.remove_prefix(count);
        return unwritten.empty();
    };
    std::optional<FileFailure> failure;
    if (!tryPatiently(write))
        failure = FileFailure{L"write", errno};

    // Closed once only: even after a failure the descriptor is free, and another thread may have taken it.
    if (_close(file) != 0 && !failure)
        failure = FileFailure{L"close", errno};
    return failure;
}

std::wstring temporaryFolder()
{
    // GetTempPathW returns 0 on failure, which leaves the zeroed buffer as an empty string, and
    // the size it needs when the buffer is too small, which fails the comparison.
    wchar_t folder[MAX_PATH + 1] = {};
    return GetTempPathW(std::size(folder), folder) < std::size(folder) ? folder : L"";
}

std::wstring threadText(DWORD threadId)
{
    // The literal's size counts its terminating zero, so the longest 32-bit id just fits.
    wchar_t text[sizeof "0xffffffff"] = {};
    std::swprintf(text, std::size(text), L"0x%lx", threadId);
    return text;
}

// Text longer than the width is kept whole and pushes the following columns to the right.
std::wstring padded(std::wstring_view text, std::size_t width)
{
    std::wstring column(text);
    if (column.size() < width)
        column.resize(width, L' ');
    return column;
}

} // namespace

// pathInFolder() reads both names, so m_path must stay declared after them: members are
// initialised in the order of their declaration.
CSTraceLog::CSTraceLog(std::wstring componentName, std::wstring subName)
    : m_componentName(std::move(componentName)), m_subName(std::move(subName)), m_path(pathInFolder(temporaryFolder()))
{}

// A value that is missing leaves the current setting as it is, and so does a missing key, which
// reads as one without values.
void CSTraceLog::readSettings()
{
    const SettingsKey key = openMachineProfileSection(L"Logging\\" + m_componentName + L'.' + m_subName);
    if (const auto destinations = key.readInteger(L"Destinations"))
        m_settings.destinations = *destinations;
    // A zero is ignored too, so the registry cannot switch off both the start and the elapsed
    // time.
    if (const auto position = key.readInteger(L"Position"); position && *position != 0)
        m_settings.position = *position;
    if (const auto errorsOnly = key.readInteger(L"LogErrorsOnly"))
        m_settings.errorsOnly = *errorsOnly != 0;
}

// The path and the header flag change together under the lock, so no entry lands in the new file
// on the strength of the old file's header.
void CSTraceLog::setLogFileName(std::wstring_view name, bool nameIsFolder)
{
    const std::scoped_lock lock(m_fileLock);
    m_path = nameIsFolder ? pathInFolder(name) : pathFromName(name);
    m_headerWritten = false;
}

void CSTraceLog::write(const TraceEntry& entry)
{
    // The traced code may be about to ask for these.
    const ScopeExit restoreErrors([lastError = GetLastError(), errorNumber = errno] {
        errno = errorNumber;
        SetLastError(lastError);
    });

    if (m_settings.has(TraceDestination::debugger)) {
        if (const std::wstring text = formatForDebugger(entry); !text.empty())
            OutputDebugStringW(text.c_str());
    }
    if (m_settings.has(TraceDestination::file)) {
        if (const std::wstring text = formatForFile(entry); !text.empty())
            appendEntry(text);
    }
}

// Joins the host program's name, the component and the sub-name with dots. With host name `app`,
// folder `C:\Temp` gives `C:\Temp/app.ztrunrt.Diagnostics.log` for the module's log.
std::wstring CSTraceLog::pathInFolder(std::wstring_view folder) const
{
    std::wstring path(folder);
    if (!path.ends_with(L'\\') && !path.ends_with(L'/'))
        path += L'/';

    const std::wstring hostPath = modulePath(nullptr);
    const std::wstring_view component = m_componentName.empty() ? std::wstring_view(L"unknown") : m_componentName;
    // Each piece brings its own trailing dot, so an empty one leaves no double dot and "log" can
    // follow directly.
    for (const std::wstring_view piece : {splitPath(hostPath).name, component, std::wstring_view(m_subName)}) {
        if (!piece.empty())
            path.append(piece).push_back(L'.');
    }
    return path + L"log";
}

// With sub-name `Diagnostics`, both `trace` and `trace.log` give `trace_Diagnostics.log`. Without
// a sub-name, a name of up to four characters is used exactly as given, with no extension added.
std::wstring CSTraceLog::pathFromName(std::wstring_view name) const
{
    // A name no longer than the extension is not stripped, so `.log` does not become empty.
    const bool isShort = name.size() <= logExtension.size();
    if (!isShort && name.ends_with(logExtension))
        name.remove_suffix(logExtension.size());

    std::wstring path(name);
    if (!m_subName.empty())
        path += L'_' + m_subName;
    else if (isShort)
        return path;
    return path.append(logExtension);
}

void CSTraceLog::appendEntry(const std::wstring& text)
{
    const std::scoped_lock lock(m_fileLock);
    if (!m_headerWritten) {
        const std::wstring header = headerText();
        // An empty header counts as written. One that fails leaves the flag unset and is tried
        // again before the next entry. The flag covers only this object's writes, so a file left
        // by an earlier run gets another header.
        m_headerWritten = header.empty() || !appendTextToFile(m_path, header);
    }
    if (const auto failure = appendTextToFile(m_path, text)) {
        const std::wstring complaint = std::wstring(L"Unexpected failure in file operation [") + failure->operation +
                                       L"], errno is [" + std::to_wstring(failure->errorNumber) +
                                       L"], log entry string is [" + text + L']';
        // The result is dropped: a complaint that cannot be written either has nowhere else to go.
        appendTextToFile(m_path + L".FAILED", complaint);
    }
}

// The two names decide both the registry key, `Logging\ztrunrt.Diagnostics`, and the default file
// name.
CSModuleTraceLog::CSModuleTraceLog() : CSTraceLog(L"ztrunrt", L"Diagnostics") {}

std::wstring CSModuleTraceLog::headerText() const
{
    // The columns must match the order in which formatForFile() appends the fields.
    return L"Thread,Event,Data,Value\n";
}

std::wstring CSModuleTraceLog::formatForFile(const TraceEntry& entry) const
{
    std::wstring line = threadText(entry.threadId);
    line.append(L",").append(entry.event).append(L",").append(entry.dataName);
    return line.append(L",\"").append(entry.value).append(L"\"\n");
}

std::wstring CSModuleTraceLog::formatForDebugger(const TraceEntry& entry) const
{
    constexpr std::size_t eventWidth = 35;
    constexpr std::size_t dataNameWidth = 30;
    std::wstring line = L"Thread: " + threadText(entry.threadId) + L"\t Event: " + padded(entry.event, eventWidth) +
                        L' ' + padded(entry.dataName, dataNameWidth);
    return line.append(L": ").append(entry.value).append(L"\n");
}

CSTraceLog& moduleTraceLog()
{
    // Built on the first call, which the language makes thread-safe. It starts with no
    // destinations, so tracing is off until settings are applied.
    static CSModuleTraceLog log;
    return log;
}

void readTraceSettings()
{
    moduleTraceLog().readSettings();
}

} // namespace zentyr
