/*
 * Lays a tracked tooltip over an item that is wider than the list. preTranslateMessage watches the
 * mouse on its way to the list, finds the item with itemFromPoint and hands a change of item to
 * showTipFor, which places the tip where getTipRect says or hides it. handleMessage puts the tip
 * away after the pointer leaves, with a timer while the pointer is still on the tip. m_tipItem
 * ties these together: it is the item last looked at, with or without a tip, and -1 when there is
 * none.
 */
#include "ui/controls/lists/CSListBox.h"

#include "framework/ResourceStrings.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace zentyr::ui {

namespace {

constexpr int textMargin = 4; ///< added to a text's width to give its room in the list
constexpr int tipGrowth = 2;  ///< the tip is this much taller above and below the item
constexpr int tipShiftLeft = 1;
// While the pointer rests on the part of a tip beyond the list, the list looks again this often whether it has left.
constexpr UINT_PTR leaveCheckTimer = 0x5A71;
constexpr UINT leaveCheckMilliseconds = 100;

bool isOwnerDrawn(HWND list)
{
    return (GetWindowLongPtrW(list, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

} // namespace

CSListBox::~CSListBox()
{
    if (m_tip)
        DestroyWindow(m_tip);
}

int CSListBox::itemFromPoint(int x, int y) const
{
    RECT client{};
    GetClientRect(handle(), &client);
    if (!PtInRect(&client, {x, y}))
        return -1;
    const LRESULT found = SendMessageW(handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
    if (HIWORD(found))
        return -1;
    RECT item{};
    const int index = LOWORD(found);
    // LB_ITEMFROMPOINT answers with the nearest item, so a point in the blank space below the last
    // one is turned away by the item's own rectangle.
    if (SendMessageW(handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR ||
        !PtInRect(&item, {x, y}))
        return -1;
    return index;
}

std::wstring CSListBox::itemText(int index) const
{
    const LRESULT length = SendMessageW(handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(handle(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

RECT CSListBox::getItemTextRect(int index) const
{
    RECT rect{};
    SendMessageW(handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    // Left unwidened, the rectangle equals the item's in getTipRect, so a list that draws its own
    // items gets no tip unless a derived class overrides this.
    if (isOwnerDrawn(handle()))
        return rect;
    const std::wstring text = itemText(index);
    HDC dc = GetDC(handle());
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(handle(), dc);
    // For an item from 0 to 100, a text 120 wide moves the right edge to 124, while one 90 wide
    // gives 94 and leaves it at 100.
    rect.right = std::max<LONG>(rect.right, rect.left + extent.cx + textMargin);
    return rect;
}

std::optional<RECT> CSListBox::getTipRect(int index) const
{
    if (index < 0)
        return std::nullopt;
    RECT item{};
    SendMessageW(handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    RECT tip = getItemTextRect(index);
    if (EqualRect(&tip, &item))
        return std::nullopt;
    SCROLLINFO scroll{sizeof scroll, SIF_RANGE | SIF_POS};
    if (GetScrollInfo(handle(), SB_HORZ, &scroll) && scroll.nMax > scroll.nMin) {
        // The scroll position's share of its range, taken of the extent, is how far the tip moves
        // left: position 25 in 0 to 100 with an extent of 400 gives 100 pixels.
        const auto extent = static_cast<int>(SendMessageW(handle(), LB_GETHORIZONTALEXTENT, 0, 0));
        OffsetRect(&tip, -MulDiv(scroll.nPos - scroll.nMin, extent, scroll.nMax - scroll.nMin), 0);
    }
    MapWindowPoints(handle(), nullptr, reinterpret_cast<POINT*>(&tip), 2);
    // The left edge is dealt with last, so a tip wider than the screen shows the beginning of its
    // text. With a width of 1920, a tip from 1900 to 2000 moves to 1820 to 1920.
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    if (tip.right > screenWidth)
        OffsetRect(&tip, screenWidth - tip.right, 0);
    if (tip.left < 0)
        OffsetRect(&tip, -tip.left, 0);
    return tip;
}

void CSListBox::createTip()
{
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, handle(),
                            nullptr, thisModule(), nullptr);
    if (!m_tip)
        return;
    SendMessageW(m_tip, WM_SETFONT, SendMessageW(handle(), WM_GETFONT, 0, 0), FALSE);
    // The list's handle and the id 0 name this tool; the later TOOLINFOW structures must carry the
    // same pair to reach it. TTF_TRACK leaves showing and hiding to TTM_TRACKACTIVATE.
    TOOLINFOW tool{sizeof tool, TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT, handle(), 0};
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CSListBox::showTipFor(int index)
{
    // Noted even when no tip follows, so that moves within an item whose text fits don't measure
    // it again.
    m_tipItem = index;
    const auto place = getTipRect(index);
    if (!place) {
        deactivateTip();
        return;
    }
    m_tipText = itemText(index);
    TOOLINFOW tool{sizeof tool, 0, handle(), 0};
    tool.lpszText = m_tipText.data();
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(place->left - tipShiftLeft, place->top - tipGrowth));
    SendMessageW(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    // Exactly over the item, whatever margins the system gives its tips.
    SetWindowPos(m_tip, HWND_TOPMOST, place->left - tipShiftLeft, place->top - tipGrowth, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    watchPointerLeaving();
}

void CSListBox::watchPointerLeaving()
{
    // A tracked tip stays until it is put away: the list puts it away when the pointer leaves, as a tip of the
    // system's own does when the pointer leaves its tool.
    TRACKMOUSEEVENT leaving{sizeof leaving, TME_LEAVE, handle(), 0};
    TrackMouseEvent(&leaving);
}

void CSListBox::pointerLeft()
{
    if (m_tipItem < 0)
        return;
    POINT pointer{};
    RECT tip{};
    if (m_tip && IsWindowVisible(m_tip) && GetCursorPos(&pointer) && GetWindowRect(m_tip, &tip) &&
        PtInRect(&tip, pointer)) {
        // Setting the timer again under the same id restarts it rather than adding another.
        SetTimer(handle(), leaveCheckTimer, leaveCheckMilliseconds, nullptr);
        return;
    }
    KillTimer(handle(), leaveCheckTimer);
    deactivateTip();
    m_tipItem = -1;
}

bool CSListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_MOUSELEAVE) {
        pointerLeft();
        result = defaultProcessing();
        return true;
    }
    if (message == WM_TIMER && wParam == leaveCheckTimer) {
        POINT pointer{};
        RECT list{};
        if (GetCursorPos(&pointer) && GetWindowRect(handle(), &list) && PtInRect(&list, pointer)) {
            // Back over the list, whose moves and leaving take over.
            KillTimer(handle(), leaveCheckTimer);
            // The leaving that started the timer used up the tracking request, so it has to be
            // made anew.
            watchPointerLeaving();
        } else {
            pointerLeft();
        }
        result = 0;
        return true;
    }
    return Window::handleMessage(message, wParam, lParam, result);
}

void CSListBox::deactivateTip()
{
    if (!m_tip)
        return;
    TOOLINFOW tool{sizeof tool, 0, handle(), 0};
    SendMessageW(m_tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

bool CSListBox::preTranslateMessage(MSG& message)
{
    if (message.hwnd != handle())
        return false;
    if (!m_tip)
        createTip();
    const UINT kind = message.message;
    // The MK_ flags are in wParam only for mouse messages, so buttonsUp counts only together with
    // WM_MOUSEMOVE.
    const bool buttonsUp = !(message.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
    if (kind == WM_MOUSEMOVE && buttonsUp) {
        const int index = itemFromPoint(GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam));
        if (index != m_tipItem) // moving within one item leaves its tip as it is
            showTipFor(index);
        else if (m_tipItem >= 0)
            watchPointerLeaving(); // the system forgets the request once it has told of a leaving
    } else if ((kind >= WM_KEYFIRST && kind <= WM_KEYLAST) || kind == WM_LBUTTONDOWN || kind == WM_RBUTTONDOWN ||
               kind == WM_MBUTTONDOWN || kind == WM_LBUTTONDBLCLK || kind == WM_RBUTTONDBLCLK ||
               kind == WM_NCLBUTTONDOWN || kind == WM_NCRBUTTONDOWN) {
        // Forgetting the item lets the next move with no button down show its tip again, even over
        // the same item.
        deactivateTip();
        m_tipItem = -1;
    }
    return false;
}

} // namespace zentyr::ui
