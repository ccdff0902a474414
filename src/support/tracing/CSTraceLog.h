// The diagnostics log that support staff switch on in the registry: a comma-separated file in the temporary folder,
// the debugger output, or both. The module owns one log, `moduleTraceLog()`; code writes to it through CSTraceScope.
//
// Tracing never reports a failure. Entries may be written from any thread; the settings are changed only at start-up.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace zentyr {

/// Bits of the registry value "Destinations".
enum class TraceDestination : std::uint32_t { file = 1, debugger = 2 };

/// Bits of the registry value "Position": the ends of a scope that write an entry of their own.
enum class TracePosition : std::uint32_t { startTime = 1, elapsedTime = 2 };

struct TraceSettings
{
    std::uint32_t destinations = 0;
    std::uint32_t position = static_cast<std::uint32_t>(TracePosition::elapsedTime);
    bool errorsOnly = false;

    bool has(TraceDestination bit) const { return (destinations & static_cast<std::uint32_t>(bit)) != 0; }
    bool has(TracePosition bit) const { return (position & static_cast<std::uint32_t>(bit)) != 0; }
};

struct TraceEntry
{
    DWORD threadId;
    std::wstring_view event;
    std::wstring_view dataName;
    std::wstring_view value;
};

/// Where entries go. A derived class says how they look.
class CSTraceLog
{
public:
    CSTraceLog(std::wstring componentName, std::wstring subName);
    virtual ~CSTraceLog() = default;

    bool isEnabled() const { return m_settings.destinations != 0; }
    const TraceSettings& settings() const { return m_settings; }
    void setSettings(const TraceSettings& settings) { m_settings = settings; }
    void addDestinations(TraceDestination bits) { m_settings.destinations |= static_cast<std::uint32_t>(bits); }

    /// Takes over the values found under the machine-wide key `Logging\<component>.<sub-name>`.
    void readSettings();

    const std::wstring& logFileName() const { return m_path; }

    /// Starts a new file: the usual name in the folder `name`, or the file `name` marked with the sub-name.
    void setLogFileName(std::wstring_view name, bool nameIsFolder);

    void write(const TraceEntry& entry);

protected:
    /// An empty text is not written.
    virtual std::wstring headerText() const { return {}; }
    virtual std::wstring formatForFile(const TraceEntry&) const { return {}; }
    virtual std::wstring formatForDebugger(const TraceEntry&) const { return {}; }

private:
    std::wstring pathInFolder(std::wstring_view folder) const;
    std::wstring pathFromName(std::wstring_view name) const;
    void appendEntry(const std::wstring& text);

    std::wstring m_componentName;
    std::wstring m_subName;
    TraceSettings m_settings;

    std::mutex m_fileLock; ///< Keeps the lines of different threads whole, and the header first.
    std::wstring m_path;
    bool m_headerWritten = false;
};

class CSModuleTraceLog final : public CSTraceLog
{
public:
    CSModuleTraceLog();

protected:
    std::wstring headerText() const override;
    std::wstring formatForFile(const TraceEntry& entry) const override;
    std::wstring formatForDebugger(const TraceEntry& entry) const override;
};

CSTraceLog& moduleTraceLog();

/// Lets a caller skip preparing a value that would not be written.
inline bool isTracing()
{
    return moduleTraceLog().isEnabled();
}

/// Reads the module log's settings; called once at start-up.
void readTraceSettings();

} // namespace zentyr
