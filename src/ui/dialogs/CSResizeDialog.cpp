#include "ui/dialogs/CSResizeDialog.h"

#include "framework/ResourceStrings.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/dialogs/DialogPlacement.h"

namespace zentyr::ui {

namespace {

// The icon of the designer's resizable windows, in the resource module.
constexpr unsigned resizableDialogIcon = 2;
constexpr int sizeGripBitmap = 32766; // OBM_SIZE

bool sameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

} // namespace

HWND createSizeGrip(HWND owner, bool visible)
{
    HWND grip = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | SS_BITMAP | (visible ? WS_VISIBLE : 0), 0, 0, 4, 4,
                                owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(sizeGripId)), nullptr, nullptr);
    if (!grip)
        return nullptr;
    // The system's bitmaps are shared: the static control shows it, and nobody deletes it.
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(sizeGripBitmap));
    SendMessageW(grip, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    RECT client{}, size{};
    GetClientRect(owner, &client);
    GetClientRect(grip, &size);
    SetWindowPos(grip, HWND_TOP, client.right - size.right, client.bottom - size.bottom, 0, 0, SWP_NOSIZE);
    return grip;
}

CSResizeDialog::CSResizeDialog(unsigned templateId, HWND parent, bool showGrip, bool rememberPlacement,
                               std::wstring section, std::wstring entry)
    : CSDialog(templateId, parent),
      m_showGrip(showGrip),
      m_rememberPlacement(rememberPlacement),
      m_section(std::move(section)),
      m_entry(std::move(entry))
{}

CSResizeDialog::CSResizeDialog(const DLGTEMPLATE* dialogTemplate, HWND parent, bool showGrip, bool rememberPlacement,
                               std::wstring section, std::wstring entry)
    : CSDialog(dialogTemplate, parent),
      m_showGrip(showGrip),
      m_rememberPlacement(rememberPlacement),
      m_section(std::move(section)),
      m_entry(std::move(entry))
{}

void CSResizeDialog::addControl(unsigned controlId, ResizeShares shares, bool keepOutOfErase)
{
    m_layout.add(controlId, shares, keepOutOfErase);
}

void CSResizeDialog::addControl(HWND control, ResizeShares shares, bool keepOutOfErase, const RECT* base)
{
    m_layout.add(control, shares, keepOutOfErase, base);
}

BOOL CSResizeDialog::onInitDialog()
{
    if (m_rememberPlacement)
        ShowWindow(handle(), SW_HIDE); // so that the restore does not flicker
    static_cast<void>(CSDialog::onInitDialog());
    if (HICON icon = LoadIconW(resourceModule(), MAKEINTRESOURCEW(resizableDialogIcon)))
        SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    GetWindowRect(handle(), &m_initialRect);
    m_initialWidth = m_initialRect.right - m_initialRect.left;
    m_initialHeight = m_initialRect.bottom - m_initialRect.top;
    m_layout.setOwner(handle());
    if (m_showGrip && m_resizable)
        createGrip();
    m_lastRect = m_initialRect;
    if (m_rememberPlacement) {
        if (m_section.empty())
            m_section = defaultPlacementSection;
        if (m_entry.empty())
            m_entry = windowText(handle());
        PostMessageW(handle(), WM_SIZE, restorePlacementSizeType, 0);
        RECT stored{};
        if (readPlacement(m_section, m_entry, stored))
            MoveWindow(handle(), stored.left, stored.top, m_initialWidth, m_initialHeight, FALSE);
    }
    m_initialised = true;
    return TRUE;
}

void CSResizeDialog::createGrip()
{
    m_grip = createSizeGrip(handle(), true);
    if (m_grip)
        m_layout.add(m_grip, {0, 0, 1, 1}, true);
}

void CSResizeDialog::onSize(WPARAM type)
{
    if (type == restorePlacementSizeType) {
        RECT stored{};
        if (readPlacement(m_section, m_entry, stored)) {
            UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (m_resizable ? 0 : SWP_NOSIZE);
            SetWindowPos(handle(), nullptr, stored.left, stored.top, stored.right - stored.left,
                         stored.bottom - stored.top, flags);
        }
        ShowWindow(handle(), SW_SHOW);
        return;
    }
    defaultProcessing();
    if (!m_initialised || !m_resizable)
        return;
    GetWindowRect(handle(), &m_lastRect);
    m_layout.apply((m_lastRect.right - m_lastRect.left) - m_initialWidth,
                   (m_lastRect.bottom - m_lastRect.top) - m_initialHeight, false);
}

void CSResizeDialog::onGetMinMaxInfo(MINMAXINFO& limits) const
{
    if (!m_initialised || !m_resizable)
        return;
    limits.ptMinTrackSize = {m_initialWidth, m_initialHeight};
    if (!m_widthMayChange)
        limits.ptMaxSize.x = limits.ptMaxTrackSize.x = m_initialWidth;
    if (!m_heightMayChange)
        limits.ptMaxSize.y = limits.ptMaxTrackSize.y = m_initialHeight;
}

LRESULT CSResizeDialog::onEraseBackground(HDC dc)
{
    const int saved = SaveDC(dc);
    if (m_resizable)
        m_layout.excludeFromErase(dc);
    const LRESULT result = defaultProcessing();
    RestoreDC(dc, saved);
    return result;
}

void CSResizeDialog::savePlacement()
{
    if (!m_rememberPlacement || !handle())
        return;
    GetWindowRect(handle(), &m_lastRect);
    if (!sameRect(m_lastRect, m_initialRect))
        static_cast<void>(writePlacement(m_section, m_entry, m_lastRect));
}

bool CSResizeDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SIZE:
        onSize(wParam);
        result = 0;
        return true;
    case WM_GETMINMAXINFO:
        result = defaultProcessing();
        onGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return true;
    case WM_ERASEBKGND: result = onEraseBackground(reinterpret_cast<HDC>(wParam)); return true;
    case WM_DESTROY:
        savePlacement();
        result = defaultProcessing();
        return true;
    default: return CSDialog::handleMessage(message, wParam, lParam, result);
    }
}

} // namespace zentyr::ui
