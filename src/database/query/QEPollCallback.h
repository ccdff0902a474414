// Keeps the host's windows alive while an asynchronous query runs, and tells when the user wants it stopped. Each
// database definition has one. It also carries the limits of a run, which the record engine reads.
#pragma once

#include <cstdint>

namespace zentyr {

/// How many records a run may read and pass on; 0 for no limit.
struct ReadingLimits
{
    std::uint32_t fromDatabase = 0;
    std::uint32_t throughFirstPass = 0;
    /// Whether going beyond a limit fails the run, rather than ending its reading quietly.
    bool isExceedingAnError = false;
};

class QEPollCallback
{
public:
    /// Handles the thread's messages for a moment. Gives whether a stop has been requested. An inactive callback
    /// returns at once.
    bool poll() const;

    /// May be called from a message that `poll` handles.
    void requestStop() { m_isStopRequested = true; }
    void clearStopRequest() { m_isStopRequested = false; }
    /// Asks without handling messages, so that a loop over records may ask each time.
    bool isStopRequested() const { return m_isStopRequested; }

    bool isActive() const { return m_isActive; }
    void setActive(bool active) { m_isActive = active; }
    /// While a query's execution waits on it.
    bool isWaiting() const { return m_isWaiting; }
    void setWaiting(bool waiting) { m_isWaiting = waiting; }

    const ReadingLimits& getLimits() const { return m_limits; }
    void setLimits(const ReadingLimits& limits) { m_limits = limits; }

private:
    ReadingLimits m_limits;
    bool m_isActive = true;
    bool m_isWaiting = false;
    bool m_isStopRequested = false;
};

} // namespace zentyr
