/*
 * Turns progress reports into text in windows: the first pane of a status bar, and the numbered
 * controls of the print and export dialogs. The status bar methods go through show, which adds the
 * prefixes and says whether anything appeared. The dialog methods go through setDialogText, which
 * does nothing without a dialog, yet the dialog sinks' overrides still answer true.
 */
#include "records/source/DSProgressStatusSinks.h"

#include "framework/ResourceStrings.h"
#include "records/source/SourceMessages.h"
#include "support/strings/StringTable.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr {
namespace {

using namespace DataSourceText;

// The controls of the progress dialogs.
constexpr int printPageControl = 17057;
constexpr int printCopyControl = 17154;
constexpr int exportRecordCountControl = 17008;
constexpr int exportTotalControl = 17009;
constexpr int exportPercentControl = 17176;

constexpr std::uint64_t fullPercent = 100;

void setDialogText(HWND dialog, int control, const std::wstring& text)
{
    if (dialog)
        SetDlgItemTextW(dialog, control, text.c_str());
}

} // namespace

// Status bar

void DSStatusBarStatusSink::setPrefixes(std::wstring first, std::wstring second)
{
    m_firstPrefix = std::move(first);
    m_secondPrefix = std::move(second);
}

bool DSStatusBarStatusSink::show(std::wstring text)
{
    // The text is kept even when nothing is shown, so that getText gives the latest message in any
    // mode.
    m_text = std::move(text);
    if (m_mode != 0 || !m_statusBar)
        return false;
    std::wstring shown = m_text;
    if (!m_firstPrefix.empty())
        shown = m_firstPrefix + L": " + shown;
    // The second prefix ends up in front: first prefix A, second prefix B and text T give "B  A:
    // T".
    if (!m_secondPrefix.empty())
        shown = m_secondPrefix + L"  " + shown;
    SendMessageW(m_statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    // Repaints at once, since a busy thread may not get back to its message loop for a while.
    UpdateWindow(m_statusBar);
    return true;
}

bool DSStatusBarStatusSink::showGeneratingPage(std::uint32_t page)
{
    return show(formatMessageText(generatingPage, page));
}

bool DSStatusBarStatusSink::showFormattingPage(std::uint32_t page)
{
    return show(formatMessageText(formattingPage, page));
}

// Print progress

void DSPrintProgressStatusSink::setControl(int control, const std::wstring& text) const
{
    setDialogText(m_dialog, control, text);
}

bool DSPrintProgressStatusSink::showGeneratingPage(std::uint32_t page)
{
    setControl(printPageControl, formatMessageText(generatingPage, page));
    return true;
}

bool DSPrintProgressStatusSink::showFormattingPage(std::uint32_t page)
{
    setControl(printPageControl, formatMessageText(formattingPage, page));
    return true;
}

void DSPrintProgressStatusSink::showPrintingPage(std::uint32_t page)
{
    setControl(printPageControl, formatMessageText(printingPage, page));
}

void DSPrintProgressStatusSink::showCopy(std::uint32_t copy)
{
    // The parameter hides the message of the same name, hence the qualified name.
    setControl(printCopyControl, formatMessageText(DataSourceText::copy, copy));
}

// Export progress

void DSExportProgressStatusSink::setControl(int control, const std::wstring& text) const
{
    setDialogText(m_dialog, control, text);
}

bool DSExportProgressStatusSink::showReadingRecords(std::uint32_t count, std::uint32_t /*total*/, bool /*converting*/,
                                                    bool /*fromSavedRecords*/)
{
    showRecordCount(count);
    return true;
}

bool DSExportProgressStatusSink::setTotal(std::uint32_t total)
{
    showTotalCount(total);
    return true;
}

bool DSExportProgressStatusSink::setProgress(std::uint32_t current, std::uint32_t total)
{
    // Avoids a division by zero; the percentage shown before stays.
    if (total == 0)
        return true;
    // One is added to current, so 49 of 200 shows 25. The 64-bit product cannot overflow, and the
    // cap keeps a current that has reached the total at 100.
    const std::uint64_t percent = std::min((std::uint64_t{current} + 1) * fullPercent / total, fullPercent);
    showPercentage(static_cast<std::uint16_t>(percent));
    return true;
}

void DSExportProgressStatusSink::showTotalCount(std::uint32_t total)
{
    setControl(exportTotalControl, std::to_wstring(total));
}

void DSExportProgressStatusSink::showRecordCount(std::uint32_t count)
{
    setControl(exportRecordCountControl, std::to_wstring(count));
}

void DSExportProgressStatusSink::showPercentage(std::uint16_t percent)
{
    setControl(exportPercentControl, std::to_wstring(percent));
}

} // namespace zentyr
