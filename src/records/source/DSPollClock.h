// The clock by which data sources decide when to give the host's message loop a turn and when to report progress.
// Passes poll by time, never by counting records, so that a slow record and a fast one cost the host the same wait.
#pragma once

#include <cstdint>

namespace zentyr {

class DSPollClock
{
public:
    /// Milliseconds, wrapping like the system's tick count.
    virtual std::uint32_t now() const = 0;

    /// The system's tick count. Reading it takes no kernel object.
    static const DSPollClock& system();

protected:
    ~DSPollClock() = default;
};

/// Whether `interval` milliseconds have passed since `since`; a clock that wrapped counts as due.
constexpr bool isIntervalDue(std::uint32_t now, std::uint32_t since, std::uint32_t interval)
{
    return now < since || now - since > interval;
}

} // namespace zentyr
