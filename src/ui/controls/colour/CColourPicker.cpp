/*
 * Puts a colour popup in place of a combo box's drop-down list and paints the current colour as
 * the combo box's face. Keys and the drop-down notification lead to openPopup, which gives the
 * popup its place, starting colour and owner window. The popup's answers arrive as messages to
 * that window: handleMessage updates the colour that the selection mode edits and passes the news
 * to the parent. m_popupOpen and m_popup record whether a popup is up, and are reset before the
 * parent hears that it closed.
 */
#include "ui/controls/colour/CColourPicker.h"

#include "support/drawing/GdiHelpers.h"
#include "ui/controls/colour/ColourPickerMessages.h"

namespace zentyr::ui {
namespace {

/// How much of the grey-text colour a disabled swatch keeps, the rest being white.
constexpr float disabledGreyShare = 0.3f;
constexpr int nameGap = 5;

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    const BrushHandle brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

} // namespace

CColourPicker::CColourPicker() : m_backgroundColour(GetSysColor(COLOR_WINDOW)), m_textColour(GetSysColor(COLOR_BTNTEXT))
{}

CColourPicker::~CColourPicker()
{
    closePopup();
}

// Runs from the destructor and after the window's last message, whichever comes first; the later
// call finds m_popup null. The pointer is cleared before abandon, so code running during that call
// already sees no popup.
void CColourPicker::closePopup()
{
    if (CColourPickerPopup* popup = std::exchange(m_popup, nullptr))
        popup->abandon();
    m_popupOpen = false;
}

void CColourPicker::afterLastMessage()
{
    closePopup();
}

Status CColourPicker::create(DWORD style, const RECT& rect, HWND parent, int id)
{
    return createBound(0, L"COMBOBOX", pickerStyle(style), rect, parent, id);
}

void CColourPicker::afterSubclass()
{
    // Without the owner-draw bit the combo box would send no WM_DRAWITEM and drawItem would not
    // run.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_STYLE));
    if ((style & CBS_OWNERDRAWVARIABLE) == 0)
        SetWindowLongPtrW(handle(), GWL_STYLE, static_cast<LONG_PTR>(pickerStyle(style)));
}

void CColourPicker::repaint() const
{
    // Colours may be set before the window exists; the face then simply shows them at its first
    // painting.
    if (handle()) {
        InvalidateRect(handle(), nullptr, TRUE);
        UpdateWindow(handle());
    }
}

void CColourPicker::setColour(COLORREF colour)
{
    if (colour == noPickerColour) {
        m_noColour = true;
        return;
    }
    m_noColour = false;
    m_backgroundColour = colour;
    repaint();
}

void CColourPicker::setTextColour(COLORREF colour)
{
    m_textColour = colour;
    repaint();
}

void CColourPicker::storeColour(COLORREF colour)
{
    if (m_selectionMode == PickerSelection::textColour)
        setTextColour(colour);
    else
        setColour(colour);
}

void CColourPicker::tellParent(ColourPickerMessage message, COLORREF colour) const
{
    // The message is sent, not posted: the parent's handler finishes before this returns, so state
    // it may read has to be up to date beforehand.
    if (HWND parent = handle() ? GetParent(handle()) : nullptr)
        SendMessageW(parent, messageNumber(message), colour, GetDlgCtrlID(handle()));
}

void CColourPicker::openPopup()
{
    if (m_popupOpen || !handle())
        return;
    // Set before the popup is created, so that a message arriving meanwhile cannot open a second
    // one.
    m_popupOpen = true;
    RECT rect{};
    GetWindowRect(handle(), &rect);
    ColourPopupOptions options;
    options.topLeft = {rect.left, rect.bottom};
    options.initial = colour();
    options.owner = handle();
    options.ownerRect = rect;
    options.ignoreFirstButtonUp = true;
    options.markChosen = !m_noColour;
    m_popup = CColourPickerPopup::open(options);
    if (GetParent(handle()))
        tellParent(ColourPickerMessage::dropDown, colour());
    // Only the popup shows: the combo box's own list closes again.
    PostMessageW(handle(), CB_SHOWDROPDOWN, FALSE, 0);
}

bool CColourPicker::preTranslateMessage(MSG& message)
{
    // Taken before dispatch, so the combo box does not also move its own list selection.
    if (message.hwnd == handle() && message.message == WM_KEYDOWN &&
        (message.wParam == VK_DOWN || message.wParam == VK_RIGHT)) {
        openPopup();
        return true;
    }
    return CSComboBox::preTranslateMessage(message);
}

bool CColourPicker::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_KEYDOWN:
        // The combo box sees the key first. If its own F4 handling has already opened the popup
        // through CBN_DROPDOWN, the call below does nothing.
        result = defaultProcessing();
        if (wParam == VK_F4)
            openPopup();
        return true;
    case messageNumber(ColourPickerMessage::selectionChanged):
        if (m_trackSelection)
            storeColour(static_cast<COLORREF>(wParam));
        tellParent(ColourPickerMessage::selectionChanged, static_cast<COLORREF>(wParam));
        result = 0;
        return true;
    case messageNumber(ColourPickerMessage::selectionEnded): {
        // A colour chosen while the picker has none is a change even when the face showed it from before: the
        // owner's objects differ and all are to get it.
        const bool choseForNone = m_noColour && m_popup && m_popup->choseColour();
        // Cleared only after choseColour was asked, yet before the parent is told, so a handler
        // there can open a new popup.
        m_popupOpen = false;
        m_popup = nullptr;
        const auto chosen = static_cast<COLORREF>(wParam);
        // With tracking off, going from red to blue sends selectionChanged, colourChanged, closeUp
        // and selectionEnded; choosing red again sends only the last two.
        if (chosen != colour() || choseForNone) {
            storeColour(chosen);
            tellParent(ColourPickerMessage::selectionChanged, chosen);
            tellParent(ColourPickerMessage::colourChanged, colour());
        }
        tellParent(ColourPickerMessage::closeUp, chosen);
        tellParent(ColourPickerMessage::selectionEnded, chosen);
        repaint();
        result = 0;
        return true;
    }
    case messageNumber(ColourPickerMessage::selectionCancelled): {
        m_popupOpen = false;
        m_popup = nullptr;
        // What the hovering showed is put back; a picker without a colour keeps having none.
        const auto restored = static_cast<COLORREF>(wParam);
        // The fields are written directly because setColour would also clear m_noColour.
        if (m_selectionMode == PickerSelection::textColour)
            m_textColour = restored;
        else
            m_backgroundColour = restored;
        repaint();
        tellParent(ColourPickerMessage::closeUp, restored);
        tellParent(ColourPickerMessage::selectionCancelled, restored);
        result = 0;
        return true;
    }
    default: return CSComboBox::handleMessage(message, wParam, lParam, result);
    }
}

bool CColourPicker::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
        openPopup();
        return true;
    }
    // The CB_SHOWDROPDOWN that openPopup posts closes the list and so brings this notification;
    // the popup then takes the mouse capture, which the list held while it was down.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) {
        if (m_popup && m_popup->handle())
            SetCapture(m_popup->handle());
        return true;
    }
    if (message == WM_DRAWITEM) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    return CSComboBox::reflectedMessage(message, wParam, lParam, result, letParentSee);
}

void CColourPicker::drawItem(const DRAWITEMSTRUCT& item) const
{
    HDC dc = item.hDC;
    const RECT& whole = item.rcItem;
    const int height = whole.bottom - whole.top;
    // The swatch is one and a half times as wide as high: at a height of 20 it takes 30 pixels,
    // and the name starts at 35.
    RECT swatch{whole.left, whole.top, whole.left + height * 3 / 2, whole.bottom};
    RECT name{swatch.right + nameGap, whole.top, whole.right, whole.bottom};

    const COLORREF previousText = GetTextColor(dc);
    const COLORREF previousBack = GetBkColor(dc);
    COLORREF swatchColour = colour();
    if (item.itemState & ODS_DISABLED) {
        swatchColour = blendColors(GetSysColor(COLOR_GRAYTEXT), disabledGreyShare, RGB(255, 255, 255));
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        // A swatch in the window colour would vanish against the background, so it gets a
        // one-pixel border: the dark fill stays visible around the shrunken rectangle that is
        // painted last.
        if (swatchColour == GetSysColor(COLOR_WINDOW)) {
            fill(dc, swatch, GetSysColor(COLOR_WINDOWTEXT));
            InflateRect(&swatch, -1, -1);
        }
        if (item.itemState & ODS_SELECTED) {
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        }
    }
    // Uses the background colour chosen above, so a selected item's name stands on the highlight
    // colour.
    fill(dc, name, GetBkColor(dc));
    const std::wstring text = pickerColourName(colour());
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    fill(dc, swatch, swatchColour);
    // The device context belongs to the sender of the request, so its colours are put back.
    SetTextColor(dc, previousText);
    SetBkColor(dc, previousBack);
}

} // namespace zentyr::ui
