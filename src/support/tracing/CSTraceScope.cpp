/*
 * Gathers the entries of one traced operation under a shared event name. start() sets the name and
 * the error flag, and every entry then passes through writeLine(), which drops it unless the log
 * wants it and otherwise adds the thread id. The destructor adds the elapsed time, unless stop()
 * or logEvent() has ended the operation first.
 */
#include "support/tracing/CSTraceScope.h"

#include <iterator>
#include <new>

namespace zentyr {

namespace {

/// Tracing must not change the outcome of what it traces, so an entry that finds no memory is dropped.
template <class Work>
void unlessOutOfMemory(Work work) noexcept
{
    // Only a lack of memory is absorbed. Any other exception would leave a noexcept function and
    // end the program.
    try {
        work();
    } catch (const std::bad_alloc&) {
        return;
    }
}

std::wstring_view boolText(bool value)
{
    return value ? L"TRUE" : L"FALSE";
}

} // namespace

CSTraceScope::CSTraceScope(CSTraceLog& log) : m_log(log)
{
    // Decided once: a scope made while the log is off has no timer and writes no elapsed time,
    // even if the log is switched on later.
    if (m_log.isEnabled())
        m_timer.emplace();
}

CSTraceScope::~CSTraceScope()
{
    if (m_started && m_timer && m_log.settings().has(TracePosition::elapsedTime))
        writeNumber(L"Elapsed Time", m_timer->elapsedMilliseconds());
}

void CSTraceScope::start(std::wstring_view event, bool isError)
{
    if (!m_log.isEnabled())
        return;
    setEvent(event, isError);
    m_started = true;
    if (m_log.settings().has(TracePosition::startTime)) {
        // Zeroed, so a failed call gives an empty time. The eight characters and their terminator
        // fit.
        wchar_t time[16] = {};
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, L"HH':'mm':'ss", time, std::size(time));
        writeLine(L"Start Time", time);
    }
}

void CSTraceScope::stop(std::wstring_view value)
{
    writeLine(L"STOP", value);
    m_started = false;
}

void CSTraceScope::logText(std::wstring_view dataName, std::wstring_view value)
{
    writeLine(dataName, value);
}

void CSTraceScope::logLong(std::wstring_view dataName, std::int32_t value)
{
    writeNumber(dataName, value);
}

void CSTraceScope::logShort(std::wstring_view dataName, std::uint16_t value)
{
    writeNumber(dataName, value);
}

void CSTraceScope::logBool(std::wstring_view dataName, bool value)
{
    writeLine(dataName, boolText(value));
}

// The new event replaces the one from start() for later entries too. It is not an error, so a log
// set to errors only drops it.
void CSTraceScope::logEvent(std::wstring_view event, std::wstring_view dataName, std::wstring_view value)
{
    if (!m_log.isEnabled())
        return;
    setEvent(event, false);
    m_started = false;
    writeLine(dataName, value);
}

void CSTraceScope::logEventBool(std::wstring_view event, std::wstring_view dataName, bool value)
{
    logEvent(event, dataName, boolText(value));
}

void CSTraceScope::writeLine(std::wstring_view dataName, std::wstring_view value) noexcept
{
    if (isWanted())
        unlessOutOfMemory([&] { m_log.write({GetCurrentThreadId(), m_event, dataName, value}); });
}

// Tests before formatting, so an unwanted number costs no string. The guard here covers making the
// string; writeLine() has its own for the rest.
void CSTraceScope::writeNumber(std::wstring_view dataName, std::int64_t value) noexcept
{
    if (isWanted())
        unlessOutOfMemory([&] { writeLine(dataName, std::to_wstring(value)); });
}

void CSTraceScope::setEvent(std::wstring_view event, bool isError) noexcept
{
    // Set outside the guard, so the flag takes effect even when there is no memory to copy the
    // name.
    m_isError = isError;
    unlessOutOfMemory([&] { m_event = event; });
}

} // namespace zentyr
