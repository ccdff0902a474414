/*
 * Shows completion candidates in a small popup dialog while the editor frame keeps the keyboard
 * focus. New candidates refill the list box, select its first entry and size the window to the
 * texts again. The frame drives the selection through selectPrefix and navigate, and a choice goes
 * back to it as a posted message. The list box must exist before these calls, so create comes
 * first.
 */
#include "ui/workshop/VCompletionList.h"

#include "ui/workshop/WorkshopIds.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr int pageStep = 10;
constexpr int extraWidth = 20;
constexpr int rightMargin = 10;
constexpr int bottomMargin = 20;
constexpr int visibleEntries = 8;

} // namespace

VCompletionList::VCompletionList(HWND editorFrame, POINT screen, std::vector<std::wstring> candidates)
    : CSDialog(completionListTemplate, editorFrame),
      m_frame(editorFrame),
      m_position(screen),
      m_candidates(std::move(candidates))
{}

VCompletionList::~VCompletionList()
{
    destroyWindow();
}

BOOL VCompletionList::onInitDialog()
{
    CSDialog::onInitDialog();
    fill();
    // FALSE tells the dialog manager not to set the focus itself, which leaves it with the editor.
    return FALSE;
}

void VCompletionList::fill()
{
    HWND list = GetDlgItem(handle(), completionListBox);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& each : m_candidates)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(each.c_str()));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    place();
}

void VCompletionList::place()
{
    HWND list = GetDlgItem(handle(), completionListBox);
    HDC dc = GetDC(list);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
    // The text is measured in the list's own font, since a fresh device context would otherwise
    // measure with its default one. The old font is put back before the context is released.
    HGDIOBJ previous = SelectObject(dc, font);
    int widest = 0;
    for (const std::wstring& each : m_candidates) {
        SIZE size{};
        GetTextExtentPoint32W(dc, each.c_str(), static_cast<int>(each.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    const auto itemHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const int width = widest + extraWidth + GetSystemMetrics(SM_CXVSCROLL);
    // Three candidates give three rows and twenty give eight, the rest being reached by scrolling;
    // an empty list still has the height of one row.
    const int height = itemHeight * std::clamp(static_cast<int>(m_candidates.size()), 1, visibleEntries) +
                       2 * GetSystemMetrics(SM_CYBORDER);
    // Inside the screen, and never at negative places.
    const int left = std::max(0, std::min<int>(m_position.x, GetSystemMetrics(SM_CXSCREEN) - rightMargin - width));
    const int top = std::max(0, std::min<int>(m_position.y, GetSystemMetrics(SM_CYSCREEN) - bottomMargin - height));
    SetWindowPos(handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(list, nullptr, 0, 0, width - 2 * GetSystemMetrics(SM_CXBORDER),
                 height - 2 * GetSystemMetrics(SM_CYBORDER), SWP_NOZORDER | SWP_NOACTIVATE);
}

void VCompletionList::setCandidates(std::vector<std::wstring> candidates)
{
    m_candidates = std::move(candidates);
    fill();
}

void VCompletionList::selectPrefix(const std::wstring& prefix)
{
    HWND list = GetDlgItem(handle(), completionListBox);
    // Starting from -1 searches the whole list from its top, without regard to case. If no entry
    // begins with the prefix, the present selection stays.
    const LRESULT found =
        SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(prefix.c_str()));
    if (found != LB_ERR)
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void VCompletionList::navigate(WPARAM key)
{
    HWND list = GetDlgItem(handle(), completionListBox);
    const int last = static_cast<int>(m_candidates.size()) - 1;
    int at = selectedIndex();
    switch (key) {
    case VK_UP: at -= 1; break;
    case VK_DOWN: at += 1; break;
    case VK_PRIOR: at -= pageStep; break;
    case VK_NEXT: at += pageStep; break;
    default: return;
    }
    // The selection stops at both ends instead of wrapping: Page Down from index 3 of 8 entries
    // gives 13, which becomes 7. With nothing selected, Down turns -1 into 0. The inner max keeps
    // the upper bound at 0 for an empty list, as clamp needs bounds in order.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(std::clamp(at, 0, std::max(last, 0))), 0);
}

int VCompletionList::selectedIndex() const
{
    const LRESULT selected = SendDlgItemMessageW(handle(), completionListBox, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void VCompletionList::onOK()
{
    // Posted rather than sent, so this handler has returned before the frame acts on the choice.
    PostMessageW(m_frame, completionCommitMessage, 0, 0);
}

bool VCompletionList::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == completionListBox) {
        if (HIWORD(wParam) == LBN_DBLCLK)
            onOK();
        // The editor keeps the focus while the list shows.
        if (HIWORD(wParam) == LBN_SETFOCUS)
            SetFocus(m_frame);
        return true;
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
