// A static text with its own background colour, text colour and font. It answers its own colour request, which its
// parent reflects to it. Bind it to a template control with `subclassItem`.
#pragma once

#include "framework/Handles.h"
#include "ui/window/Window.h"

namespace zentyr::ui {

class CSStatic : public Window
{
public:
    CSStatic();

    /// The height is in twips, as a positive number; the font is made at the display's resolution.
    void setFont(LOGFONTW description);
    void setTextColor(COLORREF colour);
    COLORREF textColor() const { return m_textColour; }
    COLORREF backgroundColor() const { return m_backgroundColour; }
    HBRUSH backgroundBrush() const { return m_background.get(); }
    HFONT font() const { return m_font.get(); }

protected:
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    void redraw();

    BrushHandle m_background;
    COLORREF m_backgroundColour;
    COLORREF m_textColour = 0;
    FontHandle m_font;
};

/// Twips of a font height in display pixels at 100 %.
int twipsToDisplayPixels(int twips);

} // namespace zentyr::ui
