/*
 * Runs an owner-drawn button whose window text carries option letters, a bitmap name and a
 * caption. attach reads the window's styles and text, applies the options and loads the bitmap,
 * which triggers the layout. The layout works out rectangles relative to the button's frame and
 * may resize the window; drawItem later shifts copies of them to the place being painted. Input is
 * left to the system's button unless the style asks for the class's own handling, and clicks reach
 * the parent as ordinary button commands. Hover is tracked in either case.
 */
#include "ui/controls/buttons/CSImageButton.h"

#include "framework/ResourceStrings.h"
#include "support/user/MessageBoxes.h"
#include "ui/tracking/CSTrackerPainterFactory.h"

#include <windowsx.h>

#include <algorithm>
#include <cwctype>

namespace zentyr::ui {
namespace {

namespace S = ImageButtonStyle;

constexpr int sideMargin = 6; ///< between the button's edge and its content
constexpr int contentGap = 2; ///< between picture and caption
constexpr int edgeGrowth = 2; ///< the edge around the content of a button that sizes itself
constexpr int imageFrameGrowth = 5;
constexpr int focusInset = 3;
constexpr int maximumCellNumbers = 5;

/// One option letter and the style bit that it sets.
struct OptionBit
{
    wchar_t letter;
    std::uint32_t bit;
};
// Letters here only set bits. I, M, Z and P do more and are handled by applyOptions itself.
constexpr OptionBit optionBits[] = {
    {L'L', S::imageLeft},        {L'R', S::imageRight},     {L'T', S::imageAbove}, {L'B', S::imageBelow},
    {L'D', S::keepCaptionSpace}, {L'U', S::frameImageOnly}, {L'X', S::plain},      {L'A', S::ownInput},
    {L'C', S::roundedCorners},   {L'W', S::widerFrame},     {L'N', S::noEdge},     {L'F', S::noFill},
    {L'O', S::outline},
};

std::wstring trimmed(std::wstring_view text)
{
    const auto first = std::find_if_not(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(c); });
    // For a text of spaces only, the reverse search ends at the beginning, so last lies before
    // first and the result is empty.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), [](wchar_t c) { return std::iswspace(c); }).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

int width(const RECT& rect)
{
    return rect.right - rect.left;
}
int height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

void placeAt(RECT& rect, int left, int top)
{
    // Moves the rectangle without changing its size, which the layout steps rely on.
    OffsetRect(&rect, left - rect.left, top - rect.top);
}

/// Reads up to five comma-separated numbers after the option P.
BitmapCell readCell(std::wstring_view numbers, bool& given)
{
    std::uint16_t values[maximumCellNumbers]{};
    int count = 0;
    std::size_t at = 0;
    while (count < maximumCellNumbers && at < numbers.size() && std::iswdigit(numbers[at])) {
        unsigned value = 0;
        // The value is capped at 65535 after each digit, so a long run of digits neither overflows
        // nor wraps in 16 bits.
        while (at < numbers.size() && std::iswdigit(numbers[at]))
            value = std::min(value * 10 + static_cast<unsigned>(numbers[at++] - L'0'), 0xFFFFu);
        values[count++] = static_cast<std::uint16_t>(value);
        if (at < numbers.size() && numbers[at] == L',')
            ++at;
        else
            break;
    }
    // Mode, width, height and first index are required, the column is optional: "1,16,16,6"
    // selects index 6 among cells of 16 by 16. With fewer numbers the caller keeps its old cell.
    given = count >= 4;
    return {static_cast<BitmapCell::Mode>(std::min<std::uint16_t>(values[0], 2)), values[1], values[2], values[3],
            values[4]};
}

} // namespace

ImageButtonText splitImageButtonText(std::wstring_view text)
{
    ImageButtonText parts;
    // "LI;OPEN;Open file" gives the options LI, the bitmap OPEN and the caption "Open file". Text
    // without a semicolon is all options, and further semicolons after the second stay in the
    // caption.
    const std::size_t first = text.find(L';');
    if (first == std::wstring_view::npos) {
        parts.options = text;
        return parts;
    }
    parts.options = text.substr(0, first);
    const std::size_t second = text.find(L';', first + 1);
    if (second == std::wstring_view::npos) {
        parts.bitmapName = text.substr(first + 1);
        return parts;
    }
    parts.bitmapName = text.substr(first + 1, second - first - 1);
    parts.caption = text.substr(second + 1);
    return parts;
}

CSImageButton::CSImageButton(std::uint32_t style, const ButtonColours* colours) : m_style(style)
{
    m_colours = colours ? *colours : systemButtonColours();
}

void CSImageButton::setStyle(std::uint32_t style, const ButtonColours* colours)
{
    // Replaces the whole style, including bits that option letters have set before.
    m_style = style;
    m_colours = colours ? *colours : systemButtonColours();
}

BitmapHandle CSImageButton::loadButtonBitmap(std::wstring_view name) const
{
    const std::wstring resource(name);
    // Type 2 is the bitmap resource type. A name that is absent returns empty without a word; the
    // message box is for a resource that exists but does not load.
    if (resource.empty() || !FindResourceW(resourceModule(), resource.c_str(), MAKEINTRESOURCEW(2)))
        return {};
    // The standard light grey, grey and white of a button picture become the system's face, shadow and highlight.
    BitmapHandle bitmap(static_cast<HBITMAP>(
        LoadImageW(resourceModule(), resource.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION)));
    if (!bitmap)
        showMessageBox(handle(), resource, L"Could not load bitmap", MB_OK | MB_ICONEXCLAMATION);
    return bitmap;
}

bool CSImageButton::loadBitmap(std::wstring_view name)
{
    // The old picture goes first, so after a failed load the button has none and drawItem paints
    // nothing.
    m_bitmap.reset();
    BitmapHandle bitmap = loadButtonBitmap(name);
    if (!bitmap)
        return false;
    m_bitmap = std::move(bitmap);
    m_bitmapName = name;
    // Measuring only asks the bitmap for its size, so no device context is needed.
    CSBitmapPainter measuring(nullptr, m_colours);
    measuring.setCell(m_cell);
    m_image = measuring.measure(m_bitmap.get());
    // The picture's size must be set before this call. It is virtual, so a derived button also
    // places its own parts here.
    recalcLayout();
    return true;
}

void CSImageButton::applyOptions(std::wstring_view options)
{
    for (std::size_t at = 0; at < options.size(); ++at) {
        // Letters work in either case, and characters that match no option are ignored. That also
        // lets the loop run over the digits and commas that follow P.
        const wchar_t letter = static_cast<wchar_t>(std::towupper(options[at]));
        if (letter == L'I')
            m_transparent = true;
        else if (letter == L'M')
            m_transparent = false;
        else if (letter == L'Z')
            m_style &= ~S::keepSize;
        else if (letter == L'P') {
            bool given = false;
            const BitmapCell cell = readCell(options.substr(at + 1), given);
            if (given)
                m_cell = cell;
        } else
            for (const OptionBit& option : optionBits)
                if (option.letter == letter)
                    m_style |= option.bit;
    }
}

bool CSImageButton::attach(int controlId, HWND parent)
{
    // Without a parent the object must already have its window; the check below refuses to go on
    // otherwise.
    if (parent && subclassItem(parent, controlId) != Status::ok)
        return false;
    if (!handle())
        return false;
    // The styles are read before the type bits are replaced by owner drawing, because the original
    // type decides about transparency.
    m_windowStyle = static_cast<DWORD>(GetWindowLongW(handle(), GWL_STYLE));
    m_extendedStyle = static_cast<DWORD>(GetWindowLongW(handle(), GWL_EXSTYLE));
    // This assigns the whole style, so it has to come before applyOptions or the letters' bits
    // would be lost.
    if ((m_style & S::lookMask) == 0)
        m_style = (m_windowStyle & BS_FLAT) ? S::flatLook : S::initial;
    if (m_windowStyle & BS_ICON)
        m_transparent = true;
    else if (m_windowStyle & BS_BITMAP)
        m_transparent = false;
    const int length = GetWindowTextLengthW(handle());
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The buffer has room for the terminator, and resizing to the number of characters copied
    // drops it again.
    text.resize(static_cast<std::size_t>(GetWindowTextW(handle(), text.data(), length + 1)));
    // Holds the full text until loadBitmap succeeds and stores the plain resource name.
    m_bitmapName = text;
    const ImageButtonText parts = splitImageButtonText(text);
    applyOptions(parts.options);
    m_caption = (m_style & S::keepCaptionSpace) ? parts.caption : trimmed(parts.caption);
    // The system draws nothing of an owner-drawn button: the drawing request comes back to us.
    SetWindowLongW(handle(), GWL_STYLE,
                   static_cast<LONG>((m_windowStyle & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW));
    // Last, because loading runs the layout, which needs the final style, caption and cell.
    return loadBitmap(trimmed(parts.bitmapName));
}

bool CSImageButton::attachWithStyle(int controlId, HWND parent, std::uint32_t style, const ButtonColours* colours)
{
    setStyle(style, colours);
    return attach(controlId, parent);
}

void CSImageButton::recalcLayout()
{
    layout(0);
}

void CSImageButton::layoutHorizontally(SIZE image, SIZE text)
{
    // This step sets horizontal positions and the button's width only. Vertical positions are
    // carried over for layoutVertically.
    const bool keep = (m_style & S::keepSize) != 0;
    const int top = m_image.top, textTop = m_text.top;
    if (m_style & S::imageLeft) {
        placeAt(m_image, sideMargin, top);
        placeAt(m_text, m_image.left + image.cx + contentGap, textTop);
        // Centres the caption in the space right of the picture. In a button 100 wide with a
        // picture of 16 and a text of 40, it starts at 22 + (100 - 22 - 40) / 2 = 41.
        if (keep)
            placeAt(m_text, m_image.right + (m_button.right - m_image.right - text.cx) / 2, textTop);
        else
            m_button.right = m_text.right + sideMargin;
    } else if (m_style & S::imageRight) {
        // A fixed width places the picture from the right edge first and centres the text in what
        // is left; otherwise both are laid out from the left and the width follows.
        if (keep) {
            placeAt(m_image, m_button.right - sideMargin - image.cx, top);
            placeAt(m_text, m_button.left + (m_image.left - m_button.left - text.cx) / 2, textTop);
        } else {
            placeAt(m_text, sideMargin, textTop);
            placeAt(m_image, m_text.right + contentGap, top);
            m_button.right = m_image.right + sideMargin;
        }
    } else if (keep) {
        placeAt(m_image, m_button.left + (width(m_button) - image.cx) / 2, top);
        placeAt(m_text, m_button.left + (width(m_button) - text.cx) / 2, textTop);
    } else {
        // Without a side option, picture and caption share one centre line and the wider of them
        // sets the width.
        const int widest = std::max(image.cx, text.cx);
        m_button.right = m_button.left + widest;
        placeAt(m_image, m_button.left + (widest - image.cx) / 2, top);
        placeAt(m_text, m_button.left + (widest - text.cx) / 2, textTop);
    }
}

void CSImageButton::layoutVertically(SIZE image, SIZE text)
{
    const bool keep = (m_style & S::keepSize) != 0;
    const bool above = (m_style & S::imageAbove) != 0, below = (m_style & S::imageBelow) != 0;
    if (above || below) {
        // The block of both is centred in a button that keeps its size.
        const int block = image.cy + text.cy;
        // A picture of 16 over a text of 13 makes a block of 29; in a button 40 high it starts at
        // 5 and the text at 21.
        const int start = keep ? m_button.top + (height(m_button) - block) / 2 : m_button.top;
        const int firstHeight = above ? image.cy : text.cy;
        placeAt(above ? m_image : m_text, (above ? m_image : m_text).left, start);
        placeAt(above ? m_text : m_image, (above ? m_text : m_image).left, start + firstHeight);
        if (!keep)
            m_button.bottom = m_button.top + block;
        return;
    }
    // Side by side, both are centred on the same height, with the text one pixel lower.
    const int tallest = keep ? height(m_button) : std::max(image.cy, text.cy);
    if (!keep)
        m_button.bottom = m_button.top + tallest;
    placeAt(m_image, m_image.left, m_button.top + (tallest - image.cy) / 2);
    placeAt(m_text, m_text.left, m_button.top + (tallest - text.cy) / 2 + 1);
}

void CSImageButton::layoutFrames()
{
    const bool keep = (m_style & S::keepSize) != 0;
    int extra = 0;
    if (m_style & S::outline)
        extra += 1;
    if (m_style & S::widerFrame)
        extra += 2;
    // A button that sizes itself grows outwards, so its content may get negative coordinates for a
    // moment; the shift below brings everything back to zero.
    if (!keep)
        InflateRect(&m_button, edgeGrowth + extra, edgeGrowth + extra);
    m_frame = m_button;
    // The edge then surrounds the picture alone while the frame still covers the whole button. The
    // union is needed because the enlarged picture rectangle can stick out of it.
    if (m_style & S::frameImageOnly) {
        const int grow = imageFrameGrowth + (keep ? 0 : edgeGrowth) + extra;
        m_button = m_image;
        InflateRect(&m_button, grow, grow);
        if (!keep)
            UnionRect(&m_frame, &m_frame, &m_button);
    }
    // Taken after the choice above, so the focus mark follows the edge, around the picture or the
    // whole button.
    m_focus = m_button;
    InflateRect(&m_focus, -focusInset, -focusInset);
    // Everything relative to the frame's top left.
    const int dx = -m_frame.left, dy = -m_frame.top;
    // One common shift keeps the parts' distances. A content of 70 by 16 grown by 2 spans -2 to 72
    // and becomes a frame of 74 by 20.
    for (RECT* rect : {&m_frame, &m_button, &m_focus, &m_image, &m_text})
        OffsetRect(rect, dx, dy);
    const int border = (m_extendedStyle & WS_EX_CLIENTEDGE)      ? 2
                       : (m_extendedStyle & WS_EX_STATICEDGE)    ? 1
                       : (m_extendedStyle & WS_EX_DLGMODALFRAME) ? 3
                                                                 : 0;
    // The layout counts client pixels but SetWindowPos takes the outer size, so the window's
    // border is added on both sides: with a client edge 74 becomes 78.
    m_frame.right += 2 * border;
    m_frame.bottom += 2 * border;
}

void CSImageButton::layout(int extraImageWidth)
{
    if (!handle())
        return;
    GetClientRect(handle(), &m_button);
    // Room for a derived class's arrow is counted as part of the picture, so centring and width
    // take it in.
    const SIZE image{width(m_image) + extraImageWidth, height(m_image)};
    m_image = {0, 0, image.cx, image.cy};
    m_text = {};
    // The caption is measured only when a position option is set; otherwise its rectangle stays
    // empty.
    if (!m_caption.empty() && (m_style & S::positions)) {
        const WindowDc dc(handle());
        const DcSelection font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0)));
        DrawTextW(dc.get(), m_caption.c_str(), static_cast<int>(m_caption.size()), &m_text,
                  DT_CALCRECT | DT_SINGLELINE);
    }
    const SIZE text{width(m_text), height(m_text)};
    m_text = {0, 0, text.cx, text.cy};
    // Positions first, frames last: layoutFrames shifts all rectangles together and needs them
    // final.
    layoutHorizontally(image, text);
    layoutVertically(image, text);
    layoutFrames();
    // The picture gets its own width back, so a repeated layout does not add the extra again and
    // the drop-down's arrow can start at this edge.
    m_image.right -= extraImageWidth;
    if (!(m_style & S::keepSize))
        SetWindowPos(handle(), nullptr, 0, 0, width(m_frame), height(m_frame),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CSImageButton::drawItem(const DRAWITEMSTRUCT& item)
{
    if (!m_bitmap)
        return;
    // Copies are shifted, so the stored layout stays relative to the frame from one painting to
    // the next.
    RECT frame = m_frame, button = m_button, focus = m_focus, image = m_image, text = m_text;
    for (RECT* rect : {&frame, &button, &focus, &image, &text})
        OffsetRect(rect, item.rcItem.left, item.rcItem.top);
    CSBitmapPainter painter(item.hDC, m_colours);
    painter.setCell(m_cell);
    const bool plain = (m_style & S::plain) != 0;
    const bool held = (item.itemState & ODS_SELECTED) != 0;
    // A checked toggle button looks pressed without being held, but only a held one moves its
    // content by a pixel.
    const bool pressed = !plain && (held || (m_toggle && m_checked));
    const bool disabled = !plain && (item.itemState & ODS_DISABLED);
    const bool offset = held && !(m_style & (S::noPressedOffset | S::plain));
    // A mere focus change skips the fill, picture and edge.
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        if (!(m_style & S::noFill))
            painter.fillAndEdge(frame, 0, pressed ? PaintFill::pressedFace : PaintFill::face);
        if (offset)
            OffsetRect(&image, 1, 1);
        const unsigned look = disabled ? BitmapLook::transparent | BitmapLook::disabled
                                       : (m_transparent ? BitmapLook::transparent : BitmapLook::opaque);
        painter.drawBitmap(m_bitmap.get(), image, look);
        if (!(m_style & S::noEdge)) {
            const bool flat = (m_style & S::lookMask) == S::flatLook;
            // Etched and bump pair a sunken edge with a raised one, which gives the flat look; the
            // normal look uses two edges of the same kind.
            const unsigned edges = flat ? (pressed ? EDGE_ETCHED : EDGE_BUMP) : (pressed ? EDGE_SUNKEN : EDGE_RAISED);
            unsigned flags = PaintSide::all;
            if (m_style & S::outline)
                flags |= PaintFill::outline;
            if (m_style & S::roundedCorners)
                flags |= PaintFill::freeCorners;
            // No fill flag is passed, since a fill at this point would cover the picture just
            // drawn.
            painter.fillAndEdge(button, edges, flags);
        }
    }
    if (!m_caption.empty()) {
        if (offset)
            OffsetRect(&text, 1, 1);
        const DcBackgroundMode mode(item.hDC, TRANSPARENT);
        const UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP;
        if (disabled) {
            // Embossed: the highlight one pixel down and right under the shadow.
            RECT below = text;
            OffsetRect(&below, 1, 1);
            const COLORREF previous = SetTextColor(item.hDC, colourOf(ButtonColour::highlight));
            DrawTextW(item.hDC, m_caption.c_str(), -1, &below, format);
            SetTextColor(item.hDC, colourOf(ButtonColour::shadow));
            DrawTextW(item.hDC, m_caption.c_str(), -1, &text, format);
            SetTextColor(item.hDC, previous);
        } else {
            const COLORREF previous = SetTextColor(item.hDC, colourOf(ButtonColour::text));
            DrawTextW(item.hDC, m_caption.c_str(), -1, &text, format);
            SetTextColor(item.hDC, previous);
        }
    }
    if ((item.itemState & ODS_FOCUS) && !(m_style & (S::noFocusRect | S::plain)) && (!pressed || m_toggle))
        DrawFocusRect(item.hDC, &focus);
    // The repaint has covered the mark that onMouseMove drew, so it is drawn again while the
    // pointer is over the button.
    if (m_hover) {
        const auto hover =
            getTrackerPainterFactory().createPainter(item.hDC, defaultTrackerColour, defaultTrackerColour);
        hover->drawFocus(item.rcItem);
    }
}

void CSImageButton::notifyClicked() const
{
    // The same message a standard button sends, so the parent need not tell the two apart.
    SendMessageW(GetParent(handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(handle()));
}

void CSImageButton::pressWithMouse()
{
    SendMessageW(handle(), BM_SETSTATE, TRUE, 0);
    // A toggle button captures the mouse so that it also receives a release outside its area,
    // which releaseMouse then sorts out.
    if (m_toggle)
        SetCapture(handle());
}

void CSImageButton::releaseMouse(LPARAM point, WPARAM keys)
{
    if (GetCapture() == handle())
        ReleaseCapture();
    // Without capture the release arrives only when the pointer is over the button, so the point
    // is not tested.
    if (!m_toggle) {
        notifyClicked();
        return;
    }
    // The coordinates are signed, because a captured mouse can be left of or above the button.
    POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    RECT client{};
    GetClientRect(handle(), &client);
    if (PtInRect(&client, at)) {
        notifyClicked();
        return;
    }
    HWND parent = GetParent(handle());
    // The parent gets the release in its own coordinates: for a button at (100, 50), the point
    // (-10, 5) becomes (90, 55).
    MapWindowPoints(handle(), parent, &at, 1);
    SendMessageW(parent, WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
}

void CSImageButton::onMouseMove()
{
    // Moves come in a stream, but the mark and the request to track are needed once per visit.
    // Leaving clears the flag, and as a leave request works only once, the next visit asks again.
    if (m_hover)
        return;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle(), 0};
    TrackMouseEvent(&track);
    m_hover = true;
    const WindowDc dc(handle());
    RECT client{};
    GetClientRect(handle(), &client);
    const auto painter = getTrackerPainterFactory().createPainter(dc.get(), defaultTrackerColour, defaultTrackerColour);
    painter->drawFocus(client);
}

bool CSImageButton::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    // Hover messages are noted but reported as not handled, so normal processing continues.
    case WM_MOUSEMOVE: onMouseMove(); return false;
    case WM_MOUSELEAVE:
        m_hover = false;
        InvalidateRect(handle(), nullptr, TRUE);
        return false;
    default: break;
    }
    // Without own input nothing further is taken here and the system's button does the pressing
    // and clicking.
    if (!(m_style & S::ownInput))
        return false;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(handle());
        pressWithMouse();
        result = 0;
        return true;
    case WM_LBUTTONUP:
        releaseMouse(lParam, wParam);
        result = 0;
        return true;
    case WM_KEYDOWN:
        // Other keys stay unhandled, so that the window's default processing gets them.
        if (wParam != VK_SPACE)
            return false;
        SendMessageW(handle(), BM_SETSTATE, TRUE, 0);
        result = 0;
        return true;
    case WM_KEYUP:
        if (wParam != VK_SPACE)
            return false;
        notifyClicked();
        result = 0;
        return true;
    default: return false;
    }
}

bool CSImageButton::reflectedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    // The system sends the drawing request to the parent, which passes it back here. Clearing
    // letParentSee keeps the parent from handling it as well.
    if (message != WM_DRAWITEM)
        return false;
    drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    letParentSee = false;
    result = TRUE;
    return true;
}

bool CSImageButton::preTranslateMessage(MSG& message)
{
    // Enter clicks the focused button itself instead of leaving the key to the dialog's default
    // button. A toggle button does not react to it.
    if (message.hwnd == handle() && message.message == WM_KEYDOWN && message.wParam == VK_RETURN && !m_toggle) {
        notifyClicked();
        return true;
    }
    return Window::preTranslateMessage(message);
}

} // namespace zentyr::ui
