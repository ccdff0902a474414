/*
 * Colours a static control by answering the reflected WM_CTLCOLORSTATIC with its stored font,
 * colours and brush. The setters store a value and repaint at once if the window exists, so they
 * can also be called before binding.
 */
#include "ui/controls/CSStatic.h"

namespace zentyr::ui {

namespace {

constexpr int twipsPerInch = 1440;

} // namespace

int twipsToDisplayPixels(int twips)
{
    WindowDc screen;
    const int pixelsPerInch = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    // At 96 pixels per inch, 240 twips give 240 * 96 / 1440 = 16 pixels; MulDiv rounds to the
    // nearest.
    return MulDiv(twips, pixelsPerInch, twipsPerInch);
}

CSStatic::CSStatic()
    : m_background(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))), m_backgroundColour(GetSysColor(COLOR_BTNFACE))
{}

void CSStatic::setFont(LOGFONTW description)
{
    // Either sign is accepted. The negative result asks for a character height, without internal
    // leading.
    description.lfHeight =
        -twipsToDisplayPixels(description.lfHeight < 0 ? -description.lfHeight : description.lfHeight);
    m_font.reset(CreateFontIndirectW(&description));
    redraw();
}

void CSStatic::setTextColor(COLORREF colour)
{
    m_textColour = colour;
    redraw();
}

void CSStatic::redraw()
{
    if (handle())
        RedrawWindow(handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool CSStatic::reflectedMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result, bool& letParentSee)
{
    if (message != WM_CTLCOLORSTATIC)
        return false;
    auto dc = reinterpret_cast<HDC>(wParam);
    if (m_font)
        SelectObject(dc, m_font.get());
    SetBkColor(dc, m_backgroundColour);
    SetTextColor(dc, m_textColour);
    result = reinterpret_cast<LRESULT>(m_background.get());
    letParentSee = false;
    return true;
}

} // namespace zentyr::ui
