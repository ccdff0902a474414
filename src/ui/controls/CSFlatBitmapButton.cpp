/*
 * Paints an owner-drawn button from two bitmaps that setBitmap prepares: a colour image that is
 * black where transparent, and a monochrome mask that is white there. The reflected WM_DRAWITEM
 * reaches draw, which paints frame and face and then has drawPicture combine mask and image over
 * them. Mouse messages only change m_hover and invalidate the window, and the next draw request
 * shows the result. Both bitmaps share m_size, so they have to be replaced together.
 */
#include "ui/controls/CSFlatBitmapButton.h"

#include "framework/ResourceStrings.h"

namespace zentyr::ui {

namespace {

// Paints the brush where the mask is black and leaves the rest (the pattern-and-source operation PSDPxax).
constexpr DWORD brushWhereMaskIsBlack = 0x00B8074A;

// The lower right colour owns both shared corners. In a 10 by 6 rectangle at the origin, the top
// line covers x 0 to 8 and the left line y 0 to 4, while the right and bottom lines run their full
// length.
void frame3d(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    auto line = [dc](int x, int y, int cx, int cy, COLORREF colour) {
        SetBkColor(dc, colour);
        const RECT part{x, y, x + cx, y + cy};
        // An opaque text call without text fills the rectangle with the background colour, so no
        // brush has to be made. The DC keeps that background colour afterwards.
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &part, nullptr, 0, nullptr);
    };
    line(rect.left, rect.top, width - 1, 1, topLeft);
    line(rect.left, rect.top, 1, height - 1, topLeft);
    line(rect.right - 1, rect.top, 1, height, bottomRight);
    line(rect.left, rect.bottom - 1, width, 1, bottomRight);
}

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

} // namespace

CSFlatBitmapButton::CSFlatBitmapButton()
    : m_shadow(GetSysColor(COLOR_BTNSHADOW)),
      m_face(GetSysColor(COLOR_BTNFACE)),
      m_highlight(GetSysColor(COLOR_BTNHIGHLIGHT))
{}

bool CSFlatBitmapButton::setBitmap(unsigned bitmapId)
{
    const BitmapHandle loaded(static_cast<HBITMAP>(
        LoadImageW(resourceModule(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    // The overload copies the pixels, so the loaded bitmap can be freed on return. When loading
    // fails, the overload is not reached and the former picture stays.
    return loaded && setBitmap(loaded.get());
}

bool CSFlatBitmapButton::setBitmap(HBITMAP bitmap)
{
    m_image.reset();
    m_mask.reset();
    BITMAP description{};
    if (!GetObjectW(bitmap, sizeof description, &description))
        return false;
    m_size = {description.bmWidth, description.bmHeight};
    HDC screen = GetDC(nullptr);
    const DcHandle source(CreateCompatibleDC(screen)), image(CreateCompatibleDC(screen)),
        mask(CreateCompatibleDC(screen));
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would have no colours.
    m_image.reset(CreateCompatibleBitmap(screen, m_size.cx, m_size.cy));
    m_mask.reset(CreateBitmap(m_size.cx, m_size.cy, 1, 1, nullptr));
    ReleaseDC(nullptr, screen);
    if (!m_image || !m_mask)
        return false;
    HGDIOBJ oldSource = SelectObject(source.get(), bitmap);
    HGDIOBJ oldImage = SelectObject(image.get(), m_image.get());
    HGDIOBJ oldMask = SelectObject(mask.get(), m_mask.get());
    BitBlt(image.get(), 0, 0, m_size.cx, m_size.cy, source.get(), 0, 0, SRCCOPY);
    // The first pixel of the first row stored, the bottom-left one, is the transparent colour.
    const COLORREF corner = GetPixel(image.get(), 0, m_size.cy - 1);
    // Has to be read before the transparent pixels are blackened below, or the colour would be
    // lost.
    const COLORREF transparent = corner == CLR_INVALID ? m_transparent : corner;
    // Copying colour to monochrome turns pixels of the source DC's background colour white and all
    // others black, which makes the mask.
    SetBkColor(image.get(), transparent);
    BitBlt(mask.get(), 0, 0, m_size.cx, m_size.cy, image.get(), 0, 0, SRCCOPY); // white where transparent
    // The transparent pixels of the image become black, so that OR leaves the background there.
    SetBkColor(image.get(), RGB(255, 255, 255));
    SetTextColor(image.get(), RGB(0, 0, 0));
    BitBlt(image.get(), 0, 0, m_size.cx, m_size.cy, mask.get(), 0, 0, 0x00220326); // DSna: image AND NOT mask
    // A bitmap can be selected into only one DC at a time and cannot be deleted while selected, so
    // the old objects go back before the DCs are destroyed.
    SelectObject(source.get(), oldSource);
    SelectObject(image.get(), oldImage);
    SelectObject(mask.get(), oldMask);
    if (handle())
        InvalidateRect(handle(), nullptr, FALSE);
    return true;
}

void CSFlatBitmapButton::drawPicture(HDC dc, RECT area, bool pressed, bool enabled) const
{
    if (!m_image)
        return;
    if (pressed)
        OffsetRect(&area, 1, 1);
    RECT target{};
    if (m_stretch) {
        target = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    } else {
        // A 16 pixel wide image in a 24 pixel area starts at 4 and ends at 20. An image wider than
        // the area gets a negative offset and sticks out on both sides: 30 in 24 starts at -3.
        const int left = area.left + (area.right - area.left - m_size.cx) / 2;
        const int top = area.top + (area.bottom - area.top - m_size.cy) / 2;
        target = {left, top, left + m_size.cx, top + m_size.cy};
    }
    const int width = target.right - target.left, height = target.bottom - target.top;
    const DcHandle memory(CreateCompatibleDC(dc));
    HGDIOBJ previous = SelectObject(memory.get(), m_mask.get());
    // These colours decide how the monochrome mask is expanded on the target: its white bits
    // become white and its black bits black. Other colours left in the DC by the fills would tint
    // the result.
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    if (enabled) {
        // The AND blackens the shape and keeps the background around it; the OR then puts the
        // image into the blackened shape. Neither step works without the other.
        StretchBlt(dc, target.left, target.top, width, height, memory.get(), 0, 0, m_size.cx, m_size.cy, SRCAND);
        SelectObject(memory.get(), m_image.get());
        StretchBlt(dc, target.left, target.top, width, height, memory.get(), 0, 0, m_size.cx, m_size.cy, SRCPAINT);
    } else {
        // Embossed: the shape in the highlight colour one pixel down and right, then in the shadow colour.
        for (const auto& [offset, colour] : {std::pair{1, COLOR_BTNHIGHLIGHT}, std::pair{0, COLOR_BTNSHADOW}}) {
            const BrushHandle brush(CreateSolidBrush(GetSysColor(colour)));
            HGDIOBJ oldBrush = SelectObject(dc, brush.get());
            StretchBlt(dc, target.left + offset, target.top + offset, width, height, memory.get(), 0, 0, m_size.cx,
                       m_size.cy, brushWhereMaskIsBlack);
            // The brush is deleted at the end of each pass, so it must be out of the DC by then.
            SelectObject(dc, oldBrush);
        }
    }
    SelectObject(memory.get(), previous);
}

void CSFlatBitmapButton::draw(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool enabled = !(item.itemState & ODS_DISABLED), pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    // Sends a disabled flat button into the frameless branch below, even with the mouse still over
    // it.
    if (!enabled)
        m_hover = false;
    if (!m_hover && m_flat) {
        fill(dc, rect, m_face);
        InflateRect(&rect, -1, -1);
        if (m_showFocus && focused)
            DrawFocusRect(dc, &rect);
    } else if (!pressed) {
        frame3d(dc, rect, m_highlight, m_shadow);
        InflateRect(&rect, -1, -1);
        fill(dc, rect, m_face);
        InflateRect(&rect, -1, -1);
        if (m_showFocus && focused)
            DrawFocusRect(dc, &rect);
    } else {
        frame3d(dc, rect, m_shadow, m_highlight);
        RECT inside = rect;
        InflateRect(&inside, -1, -1);
        fill(dc, inside, m_face);
        if (m_showFocus) {
            InflateRect(&rect, -1, -1);
            DrawFocusRect(dc, &rect);
        }
    }
    // Gets the full item rectangle, not the shrunken one, so the picture sits in the same place
    // with and without a frame.
    drawPicture(dc, item.rcItem, pressed, enabled);
}

bool CSFlatBitmapButton::reflectedMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result, bool& letParentSee)
{
    if (message != WM_DRAWITEM || !lParam)
        return false;
    draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    // The request is answered here, so the parent need not draw the item too.
    letParentSee = false;
    result = TRUE;
    return true;
}

bool CSFlatBitmapButton::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&)
{
    switch (message) {
    case WM_MOUSEMOVE:
        // Only the first move after entering repaints and asks for WM_MOUSELEAVE. That request
        // ends once the message is delivered, so it is made anew on each entry.
        if (!m_hover) {
            m_hover = true;
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle()};
            TrackMouseEvent(&track);
            InvalidateRect(handle(), nullptr, FALSE);
        }
        if (wParam & MK_LBUTTON)
            m_pressedByMouse = true;
        return false;
    case WM_MOUSELEAVE:
        m_hover = m_pressedByMouse = false;
        InvalidateRect(handle(), nullptr, FALSE);
        return false;
    case WM_SYSCOLORCHANGE:
        // With m_customColours set, colours that the owner assigned survive a change of the
        // system's colours.
        if (!m_customColours) {
            m_shadow = GetSysColor(COLOR_3DDKSHADOW);
            m_face = GetSysColor(COLOR_BTNFACE);
            m_highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        }
        return false;
    default: return false;
    }
}

} // namespace zentyr::ui
