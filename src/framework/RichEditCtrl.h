// CRichEditCtrl is our own small rich edit control: the window of one rich edit control, which it destroys with
// itself, and the messages that its users send it, each as a function. It knows nothing of the window's class; a
// derived control creates the window (CSRichEditCtrl creates the second generation of the control).
//
// Positions are character positions of the control's text, in which a paragraph ends with one carriage return.
#pragma once

#include <windows.h>

#include <richedit.h>

#include <string>
#include <string_view>

namespace zentyr {

class CRichEditCtrl
{
public:
    CRichEditCtrl() = default;
    CRichEditCtrl(const CRichEditCtrl&) = delete;
    CRichEditCtrl& operator=(const CRichEditCtrl&) = delete;
    virtual ~CRichEditCtrl();

    HWND getSafeHwnd() const { return m_window; }
    LRESULT sendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    /// Null when there is no window.
    void destroyWindow();

    // Text and selection

    /// The number of characters, paragraph ends included.
    long getTextLength() const;
    std::wstring getText() const;
    CHARRANGE getSel() const;
    /// An end of -1 selects to the end of the text; a start of -1 removes the selection.
    void setSel(long start, long end) const;
    /// Replaces the selection, which then lies after the new text.
    void replaceSel(std::wstring_view text, bool canUndo = false) const;

    DWORD getEventMask() const;
    DWORD setEventMask(DWORD mask) const;
    /// The format that text typed into an empty control gets.
    bool setDefaultCharFormat(CHARFORMAT2W& format) const;

    // Exchange of whole texts in the control's stream formats (SF_RTF, SF_TEXT, with SFF_SELECTION and SF_UNICODE)

    /// The characters that the control read; `failed` tells whether its stream reported an error.
    long streamIn(int format, std::string_view bytes, bool& failed) const;
    std::string streamOut(int format) const;

protected:
    bool createWindow(DWORD extendedStyle, const wchar_t* className, DWORD style, const RECT& rect, HWND parent,
                      UINT id);

private:
    HWND m_window = nullptr;
};

} // namespace zentyr
