/*
 * Compares the clock with the ticks of the last message turn and the last progress report to tell
 * when the next is due. The way in is poll: the messages it lets run can set the cancelled flag in
 * the shared state, and resolveCancel then settles, by the owner's answers, whether that flag
 * stays or becomes stopReading.
 */
#include "records/source/DSBackgroundPoll.h"

#include "document/RDReportDocument.h"

#include <utility>

namespace zentyr {

std::uint32_t DSBackgroundPoll::setInterval(std::uint32_t milliseconds)
{
    return std::exchange(m_interval, milliseconds);
}

bool DSBackgroundPoll::isStatusDue() const
{
    return !m_reportedYet || isIntervalDue(m_clock->now(), m_lastStatusTick, statusInterval);
}

void DSBackgroundPoll::noteStatusReported()
{
    m_lastStatusTick = m_clock->now();
    m_reportedYet = true;
}

void DSBackgroundPoll::pumpMessages(const RDReportDocument* document)
{
    ++m_state.pumpNesting;
    ++m_pumpCount;
    // The interval runs from the tick that poll took, not from the end of the messages, and a turn
    // counts even without a document.
    m_lastPumpTick = m_currentTick;
    m_pumpedYet = true;
    if (document && document->getPumpMessages()) {
        // A message may cancel or halt the work: then the rest wait for the host's own loop.
        while (!m_state.cancelled && !m_state.halted && document->pumpMessagesOnce()) {
        }
    }
    --m_state.pumpNesting;
}

bool DSBackgroundPoll::poll(bool force, const RDReportDocument* document)
{
    m_currentTick = m_clock->now();
    if (force || !m_pumpedYet || isIntervalDue(m_currentTick, m_lastPumpTick, m_interval))
        pumpMessages(document);
    if (m_state.cancelled)
        return resolveCancel(false);
    m_state.cancelled = m_owner.checkProcessingLimits(m_owner.getRecordCount(), false, false);
    return m_state.cancelled && resolveCancel(true);
}

bool DSBackgroundPoll::resolveCancel(bool force)
{
    if (!m_state.cancelled || m_owner.isComplete() || m_owner.hasRecords(false))
        return m_state.cancelled;
    if (!m_owner.isTwoPass()) {
        // What was read so far is a whole one-pass report.
        if (!m_state.cancelAborts) {
            m_state.cancelled = false;
            m_state.stopReading = true;
        }
        return m_state.cancelled;
    }
    if (m_state.mayPrompt && m_owner.confirmUsePartialData()) {
        m_state.cancelled = false;
        m_state.stopReading = true;
    }
    // Cleared after either answer, so that later polls do not ask again unless the flag is set
    // anew.
    m_state.mayPrompt = false;
    if (force)
        m_state.stopReading = true;
    return m_state.cancelled;
}

} // namespace zentyr
