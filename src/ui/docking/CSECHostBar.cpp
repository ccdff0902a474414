#include "ui/docking/CSECHostBar.h"

#include "ui/window/WindowClass.h"

#include <commctrl.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

constexpr const wchar_t* barClass = L"ZentyrDockBar";
/// The band's edge takes a pixel above the title and one below it.
constexpr int bandEdges = 2;

} // namespace

CSECHostBar::CSECHostBar(HWND ownerFrame, UINT barId, HWND hostedWindow)
    : m_owner(ownerFrame), m_barId(barId), m_hosted(hostedWindow)
{}

BOOL CSECHostBar::createBar(const std::wstring& title)
{
    registerPlainWindowClass(barClass, CS_DBLCLKS, IDC_ARROW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    m_title = title;
    if (failed(createBound(0, barClass, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 0, 0}, m_owner,
                           static_cast<int>(m_barId))))
        return FALSE;
    SetWindowTextW(handle(), m_title.c_str());
    addToolTip();
    if (m_hosted && m_owner)
        SetWindowLongPtrW(m_hosted, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_owner));
    return TRUE;
}

CSECHostBar::~CSECHostBar()
{
    if (m_tip)
        DestroyWindow(m_tip);
}

/// The gripper's tool tip is the bar's title, for a bar too narrow to show it whole.
void CSECHostBar::addToolTip()
{
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, handle(),
                            nullptr, thisModule(), nullptr);
    if (!m_tip)
        return;
    TTTOOLINFOW tool{sizeof tool};
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = handle();
    tool.uId = 1;
    tool.lpszText = m_title.data();
    SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

HFONT CSECHostBar::titleFont() const
{
    return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int CSECHostBar::gripperHeightFor(HFONT font)
{
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC screen = GetDC(nullptr);
    if (!screen)
        return minimumGripperHeight;
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    const bool measured = GetTextMetricsW(screen, &metrics) != FALSE;
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return measured ? std::max(minimumGripperHeight, static_cast<int>(metrics.tmHeight) + bandEdges)
                    : minimumGripperHeight;
}

void CSECHostBar::placeToolTip() const
{
    if (!m_tip)
        return;
    RECT client{};
    GetClientRect(handle(), &client);
    TTTOOLINFOW tool{sizeof tool};
    tool.hwnd = handle();
    tool.uId = 1;
    tool.rect = {client.left, client.top, client.right, client.top + border + gripperHeight()};
    SendMessageW(m_tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CSECHostBar::setHostedWindow(HWND window)
{
    m_hosted = window;
    fitHostedWindow();
}

RECT CSECHostBar::innerRect() const
{
    RECT client{};
    GetClientRect(handle(), &client);
    // A floating bar shows its title in its caption, and has no gripper.
    const bool floating = (GetWindowLongPtrW(handle(), GWL_STYLE) & WS_CHILD) == 0;
    InflateRect(&client, -border, -border);
    if (!floating)
        client.top += gripperHeight();
    if (client.bottom < client.top)
        client.bottom = client.top;
    if (client.right < client.left)
        client.right = client.left;
    return client;
}

void CSECHostBar::fitHostedWindow() const
{
    if (!m_hosted || !handle())
        return;
    const RECT inner = innerRect();
    SetWindowPos(m_hosted, nullptr, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSECHostBar::notifyOwner(LPARAM value) const
{
    SendMessageW(m_owner, hostBarEventMessage, m_barId, value);
}

void CSECHostBar::notifyOwner(WPARAM first, LPARAM second) const
{
    SendMessageW(m_owner, hostBarMenuMessage, first, second);
}

void CSECHostBar::paintGripper() const
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(handle(), &paint);
    RECT client{};
    GetClientRect(handle(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (GetWindowLongPtrW(handle(), GWL_STYLE) & WS_CHILD) {
        RECT band{client.left + border, client.top + border, client.right - border,
                  client.top + border + gripperHeight()};
        DrawEdge(dc, &band, BDR_RAISEDINNER, BF_RECT);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ previous = SelectObject(dc, titleFont());
        band.left += border * 2;
        DrawTextW(dc, m_title.c_str(), static_cast<int>(m_title.size()), &band,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(dc, previous);
    }
    EndPaint(handle(), &paint);
}

bool CSECHostBar::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SIZE: fitHostedWindow(); return false;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        fitHostedWindow();
        placeToolTip();
        if (LOWORD(lParam))
            InvalidateRect(handle(), nullptr, TRUE);
        result = 0;
        return true;
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(m_font); return true;
    case WM_PAINT:
        paintGripper();
        result = 0;
        return true;
    case WM_CLOSE:
        // The bar goes, as a window does, with nothing of the docking's own closing.
        result = DefWindowProcW(handle(), message, wParam, lParam);
        return true;
    case WM_INITMENUPOPUP: notifyOwner(wParam, lParam); return false;
    case WM_COMMAND:
    case WM_NOTIFY:
        // What the hosted window tells its parent is meant for the frame: a toolbar's buttons, a tree's selection.
        if (!m_owner)
            return false;
        result = SendMessageW(m_owner, message, wParam, lParam);
        return true;
    default:
        // So are the private messages of the hosted controls, as a tree's.
        if (message < WM_USER || message >= WM_APP || !m_owner)
            return false;
        result = SendMessageW(m_owner, message, wParam, lParam);
        return true;
    }
}

} // namespace zentyr::ui
