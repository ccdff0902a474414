/*
 * Opens, feeds and closes the progress window, and limits how often it is updated and the sink is
 * asked about cancelling. The two limits run on separate clocks, so showing progress does not
 * delay a cancel test. Without a window the texts and positions are dropped.
 */
#include "export/engine/ExportProgress.h"

#include "export/engine/ExportProgressStatusSink.h"

#include <algorithm>
#include <utility>

namespace zentyr {
namespace {

/// Progress is shown, and the sink asked whether it was cancelled, at most this often.
constexpr DWORD throttleMilliseconds = 1000;

} // namespace

void ExportProgress::open(HWND parent, std::wstring_view title)
{
    if (!m_shown)
        return;
    ExportProgressRequest request(parent, title, m_sink);
    m_window = openProgressWindow(DialogId::exportingProgress, request, title);
    m_statusSink = makeRef<ExportProgressStatusSink>(m_window.get());
}

void ExportProgress::close(bool complete)
{
    if (m_window && complete)
        m_window->setPosition(100, 100);
    // The status sink keeps a plain pointer to this window, so nobody may call it from here on.
    m_window.reset();
    m_statusSink.reset();
}

void ExportProgress::showText(std::wstring_view text)
{
    if (m_window)
        m_window->setText(text);
}

void ExportProgress::setTotal(std::uint32_t total)
{
    m_total = total;
    if (m_window)
        m_window->setPosition(0, m_total);
}

void ExportProgress::restartClocks()
{
    m_lastProgressTick = m_lastCancelTick = GetTickCount();
}

void ExportProgress::reportProgress(std::uint32_t count)
{
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000300
    // is 1024 ms.
    if (now - m_lastProgressTick <= throttleMilliseconds || !m_shown)
        return;
    const std::uint32_t shown = std::min(count + 1, m_total);
    m_sink.setRecordsExported(count + 1);
    if (m_window)
        m_window->setPosition(shown, m_total);
    m_lastProgressTick = now;
}

bool ExportProgress::testCancelled()
{
    const DWORD now = GetTickCount();
    if (now - m_lastCancelTick <= throttleMilliseconds)
        return false;
    // The clock stays put on a cancel, so the next call asks again instead of answering false.
    if (m_sink.isCancelledPumping())
        return true;
    m_lastCancelTick = now;
    return false;
}

} // namespace zentyr
