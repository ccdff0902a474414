// The sinks that show progress in a window: the status bar of the preview, and the controls of the print and the
// export progress dialogs. Each shows only what its window has room for; without a window they show nothing.
#pragma once

#include "records/source/DSStatusSink.h"

#include <windows.h>

#include <string>

namespace zentyr {

/// Shows the page being generated or formatted in the first pane of a status bar, after up to two prefixes.
class DSStatusBarStatusSink final : public DSStatusSink
{
public:
    void setStatusBar(HWND statusBar) { m_statusBar = statusBar; }
    /// An empty prefix is not shown.
    void setPrefixes(std::wstring first, std::wstring second);
    /// Text is shown only while the mode is 0.
    void setMode(std::uint32_t mode) { m_mode = mode; }
    const std::wstring& getText() const { return m_text; }

    /// False when nothing was shown.
    bool showGeneratingPage(std::uint32_t page) override;
    bool showFormattingPage(std::uint32_t page) override;

private:
    bool show(std::wstring text);

    HWND m_statusBar = nullptr;
    std::wstring m_text;
    std::uint32_t m_mode = 0;
    std::wstring m_firstPrefix;
    std::wstring m_secondPrefix;
};

/// The print progress dialog: the page, and the copy being printed.
class DSPrintProgressStatusSink final : public DSStatusSink
{
public:
    explicit DSPrintProgressStatusSink(HWND dialog) : m_dialog(dialog) {}

    bool showGeneratingPage(std::uint32_t page) override;
    bool showFormattingPage(std::uint32_t page) override;
    /// Called by the print job itself.
    void showPrintingPage(std::uint32_t page);
    void showCopy(std::uint32_t copy);

private:
    void setControl(int control, const std::wstring& text) const;

    HWND m_dialog;
};

/// The export progress dialog: records read, their total, and a percentage.
class DSExportProgressStatusSink final : public DSStatusSink
{
public:
    explicit DSExportProgressStatusSink(HWND dialog) : m_dialog(dialog) {}

    bool showReadingRecords(std::uint32_t count, std::uint32_t total, bool converting, bool fromSavedRecords) override;
    bool setTotal(std::uint32_t total) override;
    /// Nothing for a total of 0; at most 100 percent.
    bool setProgress(std::uint32_t current, std::uint32_t total) override;

    // Called by the export job itself.
    void showTotalCount(std::uint32_t total);
    void showRecordCount(std::uint32_t count);
    void showPercentage(std::uint16_t percent);

private:
    void setControl(int control, const std::wstring& text) const;

    HWND m_dialog;
};

} // namespace zentyr
