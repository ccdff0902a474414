#include "ui/controls/colour/CColourPickerPopup.h"

#include "ui/controls/colour/ColourPickerMessages.h"
#include "ui/controls/colour/PickerColours.h"
#include "ui/dialogs/CSColourDialog.h"
#include "ui/window/WindowClass.h"

#include <commctrl.h>
#include <windowsx.h>

#include <vector>

namespace zentyr::ui {
namespace {

constexpr wchar_t popupClassName[] = L"ZentyrColourPickerPopup";
constexpr int defaultCellSize = 18;
/// The least width of a cell's colour inside its frame, below which cells grow.
constexpr int smallestSwatch = 5;
constexpr WORD paletteVersion = 0x300;

/// The top-level window above a picker, whose caption must not look inactive while the popup is in front.
HWND topParentOf(HWND window)
{
    HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
    return top && top != window ? top : nullptr;
}

RECT deflated(RECT rect, int by)
{
    InflateRect(&rect, -by, -by);
    return rect;
}

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const BrushHandle brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

void horizontalLine(HDC dc, int left, int width, int y, COLORREF colour)
{
    const PenHandle pen(CreatePen(PS_SOLID, 1, colour));
    const DcSelection selected(dc, pen.get());
    MoveToEx(dc, left, y, nullptr);
    LineTo(dc, left + width, y);
}

} // namespace

CColourPickerPopup* CColourPickerPopup::open(const ColourPopupOptions& options)
{
    std::unique_ptr<CColourPickerPopup> popup(new CColourPickerPopup(options));
    if (!popup->create(options))
        return nullptr;
    CColourPickerPopup* shown = popup.get();
    shown->m_self = std::move(popup);
    return shown;
}

CColourPickerPopup::CColourPickerPopup(const ColourPopupOptions& options)
    : m_customText(options.customText ? *options.customText : loadString(ColourPickerText::more)),
      m_owner(options.owner),
      m_initial(options.initial),
      m_current(options.initial),
      m_ignoreNextButtonUp(options.ignoreFirstButtonUp),
      m_markChosen(options.markChosen)
{
    const auto& colours = pickerColours();
    for (std::size_t index = 0; index < colours.size(); ++index)
        m_entries[index] = {colours[index].colour, loadString(colours[index].name)};
    m_rows = static_cast<int>((m_entries.size() + columns - 1) / columns);
    m_border = GetSystemMetrics(SM_CXEDGE);
    m_cellSize = defaultCellSize;
    if (m_cellSize - 2 * m_border - 2 < smallestSwatch)
        m_cellSize = 2 * m_border + 7;

    NONCLIENTMETRICSW metrics{sizeof metrics};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        m_font = FontHandle(CreateFontIndirectW(&metrics.lfMessageFont));

    std::vector<std::byte> storage(sizeof(LOGPALETTE) + m_entries.size() * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = paletteVersion;
    palette->palNumEntries = static_cast<WORD>(m_entries.size());
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const COLORREF colour = m_entries[index].colour;
        palette->palPalEntry[index] = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 0};
    }
    m_palette = PaletteHandle(CreatePalette(palette));
}

CColourPickerPopup::~CColourPickerPopup() = default;

bool CColourPickerPopup::create(const ColourPopupOptions& options)
{
    registerPlainWindowClass(popupClassName, CS_VREDRAW | CS_HREDRAW | CS_CLASSDC | CS_SAVEBITS, IDC_ARROW,
                             static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // The dialog under the picker is not repainted while the popup comes up over it.
    HWND top = topParentOf(m_owner);
    if (top)
        SendMessageW(top, WM_SETREDRAW, FALSE, 0);
    const Status made = createBound(0, popupClassName, WS_VISIBLE | WS_POPUP, RECT{}, m_owner, 0);
    if (top)
        SendMessageW(top, WM_SETREDRAW, TRUE, 0);
    if (failed(made))
        return false;
    m_ownsWindow = true;
    if (top)
        SendMessageW(top, WM_NCACTIVATE, TRUE, 0); // its caption stays active

    placeWindow(options);
    addTips();
    if (m_markChosen)
        if (const auto index = findPickerColour(m_initial))
            m_chosen = {static_cast<int>(*index) / columns, static_cast<int>(*index) % columns};
    SetCapture(handle());
    return true;
}

void CColourPickerPopup::placeWindow(const ColourPopupOptions& options)
{
    SIZE text{};
    {
        const WindowDc dc(handle());
        const DcSelection font(dc.get(), m_font.get());
        GetTextExtentPoint32W(dc.get(), m_customText.c_str(), static_cast<int>(m_customText.size()), &text);
    }
    const int buttonWidth = text.cx + 2 * m_border;
    const int buttonHeight = text.cy + 4 * m_border + 2;

    int width = m_cellSize * columns + 2 * m_border;
    const int height = m_cellSize * m_rows + 2 * m_border + buttonHeight + m_border;
    if (buttonWidth > width)
        width = buttonWidth;
    RECT window{options.topLeft.x, options.topLeft.y, options.topLeft.x + width, options.topLeft.y + height};
    m_buttonRect = {m_border, m_border, width - m_border, buttonHeight + m_border};

    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (window.right > screenWidth)
        OffsetRect(&window, screenWidth - window.right, 0);
    if (window.left < 0)
        OffsetRect(&window, -window.left, 0);
    if (window.bottom > screenHeight)
        OffsetRect(&window, 0, options.ownerRect.top - window.bottom);
    m_windowRect = window;
    MoveWindow(handle(), window.left, window.top, width, height, TRUE);
}

void CColourPickerPopup::addTips()
{
    m_tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, handle(), nullptr,
                             thisModule(), nullptr);
    if (!m_tips)
        return;
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        TOOLINFOW tool{sizeof tool, TTF_SUBCLASS, handle(), static_cast<UINT_PTR>(index + 1)};
        tool.rect = cellRect({index / columns, index % columns});
        tool.lpszText = m_entries[static_cast<std::size_t>(index)].name.data();
        SendMessageW(m_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

RECT CColourPickerPopup::cellRect(PopupCell cell) const
{
    const int left = cell.column * m_cellSize + m_border;
    const int top = cell.row * m_cellSize + m_border + (m_buttonRect.bottom - m_buttonRect.top) + m_border;
    return {left, top, left + m_cellSize, top + m_cellSize};
}

std::optional<std::size_t> CColourPickerPopup::entryOf(PopupCell cell) const
{
    if (cell.row < 0 || cell.column < 0 || cell.row >= m_rows || cell.column >= columns)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(cell.row * columns + cell.column);
    return index < m_entries.size() ? std::optional(index) : std::nullopt;
}

PopupCell CColourPickerPopup::cellAt(POINT client) const
{
    if (PtInRect(&m_buttonRect, client))
        return popupButtonCell;
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const RECT rect = cellRect({row, column});
            if (PtInRect(&rect, client) && entryOf({row, column}))
                return {row, column};
        }
    return m_hot; // between the cells and outside, the hot cell stays
}

PopupCell CColourPickerPopup::keyTarget(WPARAM key) const
{
    const bool onCell = !m_hot.isNone() && !m_hot.isButton();
    const int lastRow = m_rows - 1, lastColumn = columns - 1;
    switch (key) {
    case VK_DOWN:
        if (!onCell)
            return {0, 0};
        return m_hot.row < lastRow ? PopupCell{m_hot.row + 1, m_hot.column} : popupButtonCell;
    case VK_UP:
        if (!onCell)
            return {lastRow, 0};
        return m_hot.row > 0 ? PopupCell{m_hot.row - 1, m_hot.column} : popupButtonCell;
    case VK_RIGHT:
        if (!onCell)
            return {0, 0};
        return {m_hot.row, m_hot.column < lastColumn ? m_hot.column + 1 : 0};
    case VK_LEFT:
        if (!onCell)
            return {lastRow, lastColumn};
        return {m_hot.row, m_hot.column > 0 ? m_hot.column - 1 : lastColumn};
    default: return m_hot;
    }
}

void CColourPickerPopup::changeHot(PopupCell cell)
{
    if (cell == m_hot)
        return;
    const PopupCell old = m_hot;
    m_hot = cell;
    redraw(old);
    redraw(m_hot);
    const auto entry = entryOf(m_hot);
    m_current = entry ? m_entries[*entry].colour : m_initial;
    SendMessageW(m_owner, messageNumber(ColourPickerMessage::selectionChanged), m_current, 0);
}

void CColourPickerPopup::redraw(PopupCell cell) const
{
    if (cell.isNone() || !handle())
        return;
    const WindowDc dc(handle());
    const DcSelection font(dc.get(), m_font.get());
    if (cell.isButton())
        drawButton(dc.get());
    else if (entryOf(cell))
        drawCell(dc.get(), cell);
}

void CColourPickerPopup::endChoice(bool accept)
{
    if (m_ending)
        return;
    m_ending = true;
    // The object goes at the end of this call, after the owner has been told.
    std::unique_ptr<CColourPickerPopup> self = std::move(m_self);
    ReleaseCapture();
    destroyWindow();

    if (!accept) {
        m_current = m_initial;
    } else if (m_hot.isButton()) {
        CSColourDialog colours(m_initial, CC_FULLOPEN | CC_ANYCOLOR, m_owner);
        m_choseColour = colours.doModal() == IDOK;
        m_current = m_choseColour ? colours.colour() : m_initial;
    } else if (const auto entry = entryOf(m_hot)) {
        m_choseColour = true;
        m_current = m_entries[*entry].colour;
    } else {
        m_current = m_initial;
    }
    const auto ended = accept ? ColourPickerMessage::selectionEnded : ColourPickerMessage::selectionCancelled;
    if (m_owner && IsWindow(m_owner))
        SendMessageW(m_owner, messageNumber(ended), m_current, 0);
}

void CColourPickerPopup::abandon()
{
    if (m_ending)
        return;
    m_ending = true;
    std::unique_ptr<CColourPickerPopup> self = std::move(m_self);
    if (GetCapture() == handle())
        ReleaseCapture();
    destroyWindow();
}

bool CColourPickerPopup::preTranslateMessage(MSG& message)
{
    if (m_tips)
        SendMessageW(m_tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        endChoice(false);
        return true;
    }
    return Window::preTranslateMessage(message);
}

bool CColourPickerPopup::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paintInfo{};
        HDC dc = BeginPaint(handle(), &paintInfo);
        paint(dc);
        EndPaint(handle(), &paintInfo);
        result = 0;
        return true;
    }
    case WM_MOUSEMOVE:
        changeHot(cellAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        result = 0;
        return true;
    case WM_LBUTTONUP: {
        result = 0;
        if (m_ignoreNextButtonUp) {
            m_ignoreNextButtonUp = false;
            return true;
        }
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(handle(), &point);
        endChoice(PtInRect(&m_windowRect, point) != FALSE);
        return true;
    }
    case WM_KEYDOWN:
        result = 0;
        if (wParam == VK_RETURN)
            endChoice(true);
        else if (wParam == VK_ESCAPE)
            endChoice(false);
        else
            changeHot(keyTarget(wParam));
        return true;
    case WM_QUERYNEWPALETTE:
        InvalidateRect(handle(), nullptr, FALSE);
        result = defaultProcessing();
        return true;
    case WM_PALETTECHANGED:
        result = defaultProcessing();
        if (reinterpret_cast<HWND>(wParam) != handle())
            InvalidateRect(handle(), nullptr, FALSE);
        return true;
    default: return false;
    }
}

void CColourPickerPopup::paint(HDC dc) const
{
    const DcSelection font(dc, m_font.get());
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (entryOf({row, column}))
                drawCell(dc, {row, column});
    drawButton(dc);
    RECT client{};
    GetClientRect(handle(), &client);
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
}

void CColourPickerPopup::drawCell(HDC dc, PopupCell cell) const
{
    HPALETTE previousPalette = nullptr;
    const bool paletteDevice = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
    if (paletteDevice && m_palette) {
        previousPalette = SelectPalette(dc, m_palette.get(), FALSE);
        RealizePalette(dc);
    }
    RECT rect = cellRect(cell);
    const bool hot = cell == m_hot, chosen = cell == m_chosen;
    fill(dc, rect, GetSysColor(chosen && !hot ? COLOR_3DHIGHLIGHT : COLOR_3DFACE));
    if (hot)
        DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
    else if (chosen)
        DrawEdge(dc, &rect, BDR_SUNKENINNER, BF_RECT);

    const COLORREF colour = m_entries[*entryOf(cell)].colour;
    const RECT swatch = deflated(rect, m_border + 1);
    const BrushHandle brush(CreateSolidBrush(PALETTERGB(GetRValue(colour), GetGValue(colour), GetBValue(colour))));
    const PenHandle pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW)));
    {
        const DcSelection selectedBrush(dc, brush.get());
        const DcSelection selectedPen(dc, pen.get());
        Rectangle(dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
    }
    if (previousPalette)
        SelectPalette(dc, previousPalette, FALSE);
}

void CColourPickerPopup::drawButton(HDC dc) const
{
    RECT face = m_buttonRect;
    face.bottom -= 2 * m_border + 2;
    fill(dc, face, GetSysColor(COLOR_3DFACE));
    if (m_hot.isButton())
        DrawEdge(dc, &face, BDR_RAISEDINNER, BF_RECT);
    {
        const DcBackgroundMode transparent(dc, TRANSPARENT);
        const COLORREF previousText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, m_customText.c_str(), static_cast<int>(m_customText.size()), &face,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetTextColor(dc, previousText);
    }
    const int left = m_buttonRect.left + 2 * m_border;
    const int width = (m_buttonRect.right - m_buttonRect.left) - 4 * m_border;
    horizontalLine(dc, left, width, m_buttonRect.bottom - m_border - 2, GetSysColor(COLOR_3DSHADOW));
    horizontalLine(dc, left, width, m_buttonRect.bottom - m_border - 1, GetSysColor(COLOR_3DHIGHLIGHT));
}

} // namespace zentyr::ui
