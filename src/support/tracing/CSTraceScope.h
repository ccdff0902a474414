// Traces one operation; usually a local variable. With tracing off, every member costs one test.
//
//     CSTraceScope trace;
//     trace.start(L"OpenReport");
//     trace.logText(L"File", path);      // and "Elapsed Time" when `trace` goes out of scope
#pragma once

#include "support/system/CSHighResTimer.h"
#include "support/tracing/CSTraceLog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

class CSTraceScope
{
public:
    explicit CSTraceScope(CSTraceLog& log = moduleTraceLog());
    CSTraceScope(const CSTraceScope&) = delete;
    CSTraceScope& operator=(const CSTraceScope&) = delete;
    ~CSTraceScope();

    /// Names the event of the entries that follow. A log set to errors only takes them when `isError` is set.
    void start(std::wstring_view event, bool isError = false);

    /// Writes `value` under "STOP"; no elapsed time follows.
    void stop(std::wstring_view value);

    void logText(std::wstring_view dataName, std::wstring_view value);
    void logLong(std::wstring_view dataName, std::int32_t value);
    void logShort(std::wstring_view dataName, std::uint16_t value);
    void logBool(std::wstring_view dataName, bool value);

    /// A single entry of a new event, without start or elapsed time.
    void logEvent(std::wstring_view event, std::wstring_view dataName, std::wstring_view value);
    void logEventBool(std::wstring_view event, std::wstring_view dataName, bool value);

private:
    bool isWanted() const { return m_log.isEnabled() && (m_isError || !m_log.settings().errorsOnly); }
    void writeLine(std::wstring_view dataName, std::wstring_view value) noexcept;
    void writeNumber(std::wstring_view dataName, std::int64_t value) noexcept;
    void setEvent(std::wstring_view event, bool isError) noexcept;

    CSTraceLog& m_log;
    std::optional<CSHighResTimer> m_timer; ///< Runs only while tracing is on.
    std::wstring m_event;
    bool m_started = false;
    bool m_isError = false;
};

} // namespace zentyr
