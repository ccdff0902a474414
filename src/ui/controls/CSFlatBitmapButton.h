// An owner-drawn push button that shows one bitmap with a transparent background (the colour of the bitmap's
// bottom-left pixel). A flat button draws a raised frame only while the mouse is over it, any button a sunken one
// while pressed, and a disabled one an embossed picture. Bind it to a template button of style BS_OWNERDRAW.
//
//     CSFlatBitmapButton arrow;
//     RETURN_IF_ERROR(arrow.subclassItem(dialog, arrowId));
//     arrow.setBitmap(arrowBitmapId);
#pragma once

#include "framework/Handles.h"
#include "ui/window/Window.h"

namespace zentyr::ui {

class CSFlatBitmapButton : public Window
{
public:
    CSFlatBitmapButton();

    /// Loads the module's bitmap; false when it cannot be loaded.
    bool setBitmap(unsigned bitmapId);
    /// Builds the image and its mask from a bitmap, which stays the caller's.
    bool setBitmap(HBITMAP bitmap);

    bool m_stretch = false; ///< stretched to the button less a 1-pixel border, else centred
    bool m_showFocus = false;
    bool m_flat = true; ///< the frame only while the mouse is over the button
    bool m_customColours = false;
    COLORREF m_shadow;
    COLORREF m_face;
    COLORREF m_highlight;
    COLORREF m_transparent = RGB(255, 255, 255); ///< when the bitmap's corner pixel cannot be read

    bool isHovering() const { return m_hover; }

    /// Draws the button as its owner-draw request asks.
    void draw(const DRAWITEMSTRUCT& item);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    void drawPicture(HDC dc, RECT area, bool pressed, bool enabled) const;

    bool m_hover = false;
    bool m_pressedByMouse = false;
    BitmapHandle m_image;
    BitmapHandle m_mask;
    SIZE m_size{};
};

} // namespace zentyr::ui
