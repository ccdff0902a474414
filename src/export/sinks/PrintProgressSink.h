// PrintProgressSink shows in a print's progress window the page being formatted or printed and the copy, and says
// when the window's Cancel was pressed. The print sink makes one over its window and installs it as its status sink
// for the time of the print; the window stays the print sink's.
#pragma once

#include "export/sinks/PrintProgressOpener.h"
#include "records/source/DSStatusSink.h"
#include "records/source/SourceMessages.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"

#include <cstdint>
#include <string>

namespace zentyr {

/// Shows in the progress window the page being formatted or printed and the copy, and says when it was cancelled.
class PrintProgressSink final : public DSStatusSink
{
public:
    explicit PrintProgressSink(ProgressWindow* window)
        : m_window(window), m_copyLine(dynamic_cast<PrintProgressWindow*>(window))
    {}

    bool showGeneratingPage(std::uint32_t page) override
    {
        return show(formatMessageText(DataSourceText::generatingPage, page));
    }
    bool showFormattingPage(std::uint32_t page) override
    {
        return show(formatMessageText(DataSourceText::formattingPage, page));
    }
    void showPrintingPage(std::uint32_t page) { show(formatMessageText(DataSourceText::printingPage, page)); }
    /// On the window's copy line where it has one.
    void showCopy(std::uint32_t copy)
    {
        if (m_copyLine)
            m_copyLine->setCopyText(formatMessageText(DataSourceText::copy, copy));
        else
            show(formatMessageText(DataSourceText::copy, copy));
    }
    bool isCancelled() const { return m_window && m_window->isCancelled(); }

private:
    bool show(const std::wstring& text)
    {
        if (!m_window)
            return false;
        m_window->setText(text);
        return true;
    }

    ProgressWindow* m_window;
    PrintProgressWindow* m_copyLine;
};

} // namespace zentyr
