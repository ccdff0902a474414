// Keeps the host's windows alive while an asynchronous query runs, and tells when the user wants it stopped. Each
// database definition has one.
#pragma once

namespace zentyr {

class QEPollCallback
{
public:
    /// Handles the thread's messages for a moment. Gives whether a stop has been requested.
    bool poll() const;

    /// May be called from a message that `poll` handles.
    void requestStop() { m_isStopRequested = true; }
    void clearStopRequest() { m_isStopRequested = false; }
    /// Asks without handling messages, so that a loop over records may ask each time.
    bool isStopRequested() const { return m_isStopRequested; }

private:
    bool m_isStopRequested = false;
};

} // namespace zentyr
