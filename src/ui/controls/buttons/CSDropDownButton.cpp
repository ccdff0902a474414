/*
 * Adds an arrow, drawn and hit-tested separately, to the image button and opens a popup menu from
 * it. Attaching loads the arrow first, because the base class then loads the picture and calls the
 * overridden layout, which needs the arrow's size. Mouse input is split at the arrow's left edge:
 * the arrow side opens the menu, while the rest goes on to the base button. Both a completed click
 * and a menu command end in the same notification to the parent.
 */
#include "ui/controls/buttons/CSDropDownButton.h"

#include "framework/ResourceStrings.h"

#include <windowsx.h>

namespace zentyr::ui {
namespace {

/// The arrow's distance from the right edge of a button with a caption.
constexpr int arrowMargin = 3;

} // namespace

CSDropDownButton::CSDropDownButton(unsigned menuId, std::wstring arrowBitmapName)
    : CSImageButton(ImageButtonStyle::initial, nullptr),
      m_menu(LoadMenuW(resourceModule(), MAKEINTRESOURCEW(menuId))),
      m_arrowName(std::move(arrowBitmapName))
{}

bool CSDropDownButton::attach(int controlId, HWND parent)
{
    // Loaded before the window is taken over, so a missing arrow fails without touching the
    // control.
    m_arrowBitmap = loadButtonBitmap(m_arrowName);
    if (!m_arrowBitmap)
        return false;
    BITMAP info{};
    GetObjectW(m_arrowBitmap.get(), sizeof info, &info);
    m_arrow = {0, 0, info.bmWidth, info.bmHeight};
    return CSImageButton::attach(controlId, parent);
}

void CSDropDownButton::recalcLayout()
{
    // The old rectangle is read only for its size, which each layout keeps while setting a new
    // position.
    const int arrowWidth = m_arrow.right - m_arrow.left, arrowHeight = m_arrow.bottom - m_arrow.top;
    layout(arrowWidth);
    if (!caption().empty() && handle()) {
        RECT client{};
        GetClientRect(handle(), &client);
        // With a client area of 100 by 24 and an arrow of 9 by 5, the arrow spans 88 to 97 across
        // and 9 to 14 down.
        m_arrow = {client.right - arrowMargin - arrowWidth, (client.bottom - arrowHeight) / 2,
                   client.right - arrowMargin, (client.bottom - arrowHeight) / 2 + arrowHeight};
    } else
        m_arrow = {m_image.right, m_image.top, m_image.right + arrowWidth, m_image.top + arrowHeight};
}

void CSDropDownButton::drawItem(const DRAWITEMSTRUCT& item)
{
    CSImageButton::drawItem(item);
    if (!bitmap() || !m_arrowBitmap)
        return;
    RECT arrow = m_arrow;
    OffsetRect(&arrow, item.rcItem.left, item.rcItem.top);
    // A fresh painter has no cell set, so the arrow is drawn whole even when the button's picture
    // is one cell of many.
    CSBitmapPainter painter(item.hDC, systemButtonColours());
    const bool disabled = !(style() & ImageButtonStyle::plain) && (item.itemState & ODS_DISABLED);
    painter.drawBitmap(m_arrowBitmap.get(), arrow,
                       disabled ? BitmapLook::transparent | BitmapLook::disabled
                                : (isTransparent() ? BitmapLook::transparent : BitmapLook::opaque));
}

void CSDropDownButton::removeMenuItem(unsigned command)
{
    if (HMENU popup = m_menu ? GetSubMenu(m_menu.get(), 0) : nullptr)
        RemoveMenu(popup, command, MF_BYCOMMAND);
}

void CSDropDownButton::notify(bool fromMenu, int command) const
{
    DropDownButtonNotify message{{handle(), static_cast<UINT_PTR>(GetDlgCtrlID(handle())), dropDownButtonNotification},
                                 fromMenu ? 1 : 0,
                                 command};
    // The call returns after the parent has handled the message, so the structure may live on the
    // stack.
    SendMessageW(GetParent(handle()), WM_NOTIFY, message.header.idFrom, reinterpret_cast<LPARAM>(&message));
}

void CSDropDownButton::openMenu()
{
    HMENU popup = m_menu ? GetSubMenu(m_menu.get(), 0) : nullptr;
    if (!popup)
        return;
    RECT place{};
    GetWindowRect(handle(), &place);
    // The button is named as the menu's owner, so the chosen command comes back to handleMessage
    // as WM_COMMAND.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, place.left, place.bottom, 0, handle(),
                   nullptr);
}

bool CSDropDownButton::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Only the horizontal position counts, so the margin to the right of the arrow opens the
        // menu as well.
        if (GET_X_LPARAM(lParam) >= m_arrow.left) {
            m_buttonPartPressed = false;
            openMenu();
            result = 0;
            return true;
        }
        m_buttonPartPressed = true;
        break;
    case WM_LBUTTONUP: {
        // The flag is taken and cleared before the base class or the system acts, since both may
        // send messages to the parent.
        const bool wasPressed = m_buttonPartPressed;
        m_buttonPartPressed = false;
        if (!CSImageButton::handleMessage(message, wParam, lParam, result))
            result = defaultProcessing();
        RECT client{};
        GetClientRect(handle(), &client);
        // The click counts only if it began on the button part and ended inside the client area.
        if (wasPressed && PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            notify(false, -1);
        return true;
    }
    case WM_COMMAND:
        // A command of the menu, which the button owns.
        if (lParam == 0) {
            notify(true, LOWORD(wParam));
            result = 0;
            return true;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_DOWN) {
            openMenu();
            result = 0;
            return true;
        }
        break;
    default: break;
    }
    return CSImageButton::handleMessage(message, wParam, lParam, result);
}

bool CSDropDownButton::preTranslateMessage(MSG& message)
{
    // Caught before dispatch, because a dialog would use the Down key to move the focus.
    // handleMessage covers a key that arrives without this step.
    if (message.hwnd == handle() && message.message == WM_KEYDOWN && message.wParam == VK_DOWN) {
        openMenu();
        return true;
    }
    return CSImageButton::preTranslateMessage(message);
}

} // namespace zentyr::ui
