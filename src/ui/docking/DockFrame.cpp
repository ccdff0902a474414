#include "ui/docking/DockFrame.h"

#include "ui/window/MessageLoop.h"
#include "ui/window/WindowClass.h"

#include <algorithm>
#include <array>

namespace zentyr::ui {
namespace {

constexpr const wchar_t* frameClass = L"ZentyrDockFrame";

constexpr std::uint8_t barStateVersion = 1;
constexpr std::size_t barStateSize = 29;
constexpr DockSide lastSide = DockSide::right;

constexpr DWORD floatingStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD dockedStyle = WS_CHILD | WS_CLIPCHILDREN;

void put32(std::uint8_t* at, std::int32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * byte));
}

void put16(std::uint8_t* at, LONG value)
{
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    at[0] = static_cast<std::uint8_t>(bits);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int32_t get32(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    for (int byte = 3; byte >= 0; --byte)
        value = (value << 8) | at[byte];
    return static_cast<std::int32_t>(value);
}

LONG get16(const std::uint8_t* at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

std::wstring valueName(UINT barId)
{
    return L"Bar" + std::to_wstring(barId);
}

} // namespace

DockFrame::~DockFrame()
{
    destroyWindow();
}

Status DockFrame::create(DWORD style, const RECT& rect, HWND parent, const std::wstring& title)
{
    registerPlainWindowClass(frameClass, 0, IDC_ARROW, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RETURN_IF_ERROR(createBound(0, frameClass, style | WS_CLIPCHILDREN, rect, parent, 0));
    SetWindowTextW(handle(), title.c_str());
    return Status::ok;
}

DockFrame::Bar* DockFrame::find(const CSECHostBar& bar)
{
    const auto found = std::ranges::find(m_bars, &bar, &Bar::bar);
    return found != m_bars.end() ? &*found : nullptr;
}

const DockFrame::Bar* DockFrame::find(const CSECHostBar& bar) const
{
    const auto found = std::ranges::find(m_bars, &bar, &Bar::bar);
    return found != m_bars.end() ? &*found : nullptr;
}

const DockedBar* DockFrame::placeOf(const CSECHostBar& bar) const
{
    const Bar* known = find(bar);
    return known ? &known->place : nullptr;
}

void DockFrame::addBar(CSECHostBar& bar, const DockedBar& place)
{
    if (Bar* known = find(bar))
        known->place = place;
    else
        m_bars.push_back({&bar, place, {100, 100, 300, 400}});
    applyPlace(*find(bar));
    recalcLayout();
}

void DockFrame::dockBar(CSECHostBar& bar, DockSide side, std::int32_t row)
{
    if (Bar* known = find(bar)) {
        known->place.side = side;
        known->place.row = row;
        known->place.floating = false;
        applyPlace(*known);
        recalcLayout();
    }
}

void DockFrame::floatBar(CSECHostBar& bar, const RECT& screen)
{
    if (Bar* known = find(bar)) {
        known->place.floating = true;
        known->floatRect = screen;
        applyPlace(*known);
        recalcLayout();
    }
}

void DockFrame::showBar(CSECHostBar& bar, bool show)
{
    if (Bar* known = find(bar)) {
        known->place.visible = show;
        applyPlace(*known);
        recalcLayout();
    }
}

bool DockFrame::isFloating(const CSECHostBar& bar) const
{
    const Bar* known = find(bar);
    return known && known->place.floating;
}

/// Makes the bar's window a child of the frame or a window of its own, as its place says, shown or hidden.
void DockFrame::applyPlace(Bar& bar)
{
    HWND window = bar.bar->handle();
    if (!window)
        return;
    const bool floating = bar.place.floating;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const bool isFloating = (style & WS_CHILD) == 0;
    if (floating != isFloating) {
        ShowWindow(window, SW_HIDE);
        if (floating) {
            SetParent(window, nullptr);
            SetWindowLongPtrW(window, GWL_STYLE, floatingStyle);
            SetWindowLongPtrW(window, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
            // A floating bar stays above its frame and goes with it.
            SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(handle()));
        } else {
            SetWindowLongPtrW(window, GWL_EXSTYLE, 0);
            SetWindowLongPtrW(window, GWL_STYLE, dockedStyle);
            SetParent(window, handle());
        }
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    if (floating) {
        const RECT& at = bar.floatRect;
        SetWindowPos(window, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window, bar.place.visible ? SW_SHOWNA : SW_HIDE);
}

void DockFrame::setView(HWND view)
{
    m_view = view;
    recalcLayout();
}

void DockFrame::recalcLayout()
{
    if (!handle())
        return;
    RECT client{};
    GetClientRect(handle(), &client);
    std::vector<DockedBar> places;
    places.reserve(m_bars.size());
    for (const Bar& bar : m_bars)
        places.push_back(bar.place);
    const DockLayout layout = layOutDockedBars(client, places);
    for (std::size_t index = 0; index < m_bars.size(); ++index) {
        const Bar& bar = m_bars[index];
        if (bar.place.floating || !bar.place.visible || !bar.bar->handle())
            continue;
        const RECT& at = layout.bars[index];
        SetWindowPos(bar.bar->handle(), nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_view)
        SetWindowPos(m_view, nullptr, layout.inner.left, layout.inner.top, layout.inner.right - layout.inner.left,
                     layout.inner.bottom - layout.inner.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DockFrame::saveBarState(HKEY root, const std::wstring& key) const
{
    HKEY opened = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return;
    for (const Bar& bar : m_bars) {
        std::array<std::uint8_t, barStateSize> bytes{};
        bytes[0] = barStateVersion;
        bytes[1] = static_cast<std::uint8_t>(bar.place.side);
        put32(&bytes[2], bar.place.row);
        put32(&bytes[6], bar.place.length);
        put32(&bytes[10], bar.place.thickness);
        bytes[14] = bar.place.visible ? 1 : 0;
        bytes[15] = bar.place.floating ? 1 : 0;
        put16(&bytes[16], bar.floatRect.left);
        put16(&bytes[18], bar.floatRect.top);
        put16(&bytes[20], bar.floatRect.right);
        put16(&bytes[22], bar.floatRect.bottom);
        // The last five bytes are kept for later versions and written as zeros.
        RegSetValueExW(opened, valueName(bar.bar->barId()).c_str(), 0, REG_BINARY, bytes.data(),
                       static_cast<DWORD>(bytes.size()));
    }
    RegCloseKey(opened);
}

void DockFrame::loadBarState(HKEY root, const std::wstring& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return;
    for (Bar& bar : m_bars) {
        std::array<std::uint8_t, barStateSize> bytes{};
        DWORD size = static_cast<DWORD>(bytes.size());
        DWORD type = 0;
        if (RegQueryValueExW(opened, valueName(bar.bar->barId()).c_str(), nullptr, &type, bytes.data(), &size) !=
                ERROR_SUCCESS ||
            type != REG_BINARY || size != barStateSize || bytes[0] != barStateVersion ||
            bytes[1] > static_cast<std::uint8_t>(lastSide))
            continue;
        bar.place.side = static_cast<DockSide>(bytes[1]);
        bar.place.row = std::max(get32(&bytes[2]), 0);
        bar.place.length = std::max(get32(&bytes[6]), 1);
        bar.place.thickness = std::max(get32(&bytes[10]), 0);
        bar.place.visible = bytes[14] != 0;
        bar.place.floating = bytes[15] != 0;
        bar.floatRect = {get16(&bytes[16]), get16(&bytes[18]), get16(&bytes[20]), get16(&bytes[22])};
        applyPlace(bar);
    }
    RegCloseKey(opened);
    recalcLayout();
}

bool DockFrame::preTranslateMessage(MSG& message)
{
    return message.message == WM_KEYDOWN && message.wParam == VK_F4 && (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

INT_PTR DockFrame::runModal(HWND owner)
{
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    m_closed = false;
    m_result = IDCANCEL;
    ShowWindow(handle(), SW_SHOW);
    runModalLoop(handle(), [this] { return !m_closed && handle(); });
    // The owner is enabled again before the frame goes, so that the activation passes back to it.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (handle())
        ShowWindow(handle(), SW_HIDE);
    return m_result;
}

bool DockFrame::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result)
{
    switch (message) {
    case WM_SIZE: recalcLayout(); return false;
    case WM_CLOSE:
        // A modal run ends; the frame's window stays for its owner to read and destroy.
        endModal(IDCANCEL);
        result = 0;
        return true;
    default: return false;
    }
}

} // namespace zentyr::ui
