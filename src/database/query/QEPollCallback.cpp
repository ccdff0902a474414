#include "database/query/QEPollCallback.h"

#include "support/system/CSWinApp.h"

namespace zentyr {

bool QEPollCallback::poll() const
{
    // Short, because a query that finishes meanwhile waits for the rest of it.
    constexpr DWORD pauseMilliseconds = 20;

    if (!m_isActive)
        return false;
    CSWinApp* application = CSWinApp::instance();
    while (!m_isStopRequested && application && application->pumpOnce()) {
    }
    if (!m_isStopRequested)
        Sleep(pauseMilliseconds);
    return m_isStopRequested;
}

} // namespace zentyr
