// The flat bitmap button drawn into a bitmap of the test's and read back pixel by pixel: the transparent colour of the
// picture's corner, the frame only while hovering, sunken while pressed, and the embossed picture when disabled.

#include "framework/Handles.h"
#include "ui/controls/CSFlatBitmapButton.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

constexpr COLORREF magenta = RGB(255, 0, 255), blue = RGB(0, 0, 255);
constexpr int pictureSize = 8, buttonSize = 20;

/// 8 by 8 pixels: magenta but for a blue square of 4 in the middle.
BitmapHandle picture()
{
    HDC screen = GetDC(nullptr);
    BitmapHandle bitmap(CreateCompatibleBitmap(screen, pictureSize, pictureSize));
    const DcHandle dc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc.get(), bitmap.get());
    for (int y = 0; y < pictureSize; ++y)
        for (int x = 0; x < pictureSize; ++x)
            SetPixel(dc.get(), x, y, x >= 2 && x < 6 && y >= 2 && y < 6 ? blue : magenta);
    SelectObject(dc.get(), previous);
    return bitmap;
}

struct Drawn
{
    COLORREF corner;     ///< the button's top-left pixel: its frame, or the face
    COLORREF background; ///< a pixel of the picture's transparent part
    COLORREF middle;     ///< a pixel of the picture's blue square
};

/// Draws the button in the state given into a white bitmap and reads three pixels back.
Drawn drawButton(CSFlatBitmapButton& button, UINT state)
{
    HDC screen = GetDC(nullptr);
    const BitmapHandle target(CreateCompatibleBitmap(screen, buttonSize, buttonSize));
    const DcHandle dc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc.get(), target.get());
    PatBlt(dc.get(), 0, 0, buttonSize, buttonSize, WHITENESS);
    DRAWITEMSTRUCT item{ODT_BUTTON, 1, 0, ODA_DRAWENTIRE, state, nullptr, dc.get(), {0, 0, buttonSize, buttonSize}};
    button.draw(item);
    // The picture is centred: its top-left pixel is at 6, 6; pressed, at 7, 7.
    const int at = (buttonSize - pictureSize) / 2 + ((state & ODS_SELECTED) ? 1 : 0);
    const Drawn drawn{GetPixel(dc.get(), 0, 0), GetPixel(dc.get(), at, at), GetPixel(dc.get(), at + 3, at + 3)};
    SelectObject(dc.get(), previous);
    return drawn;
}

TEST(FlatBitmapButton, ShowsAFrameOnlyWhileHoveringAndKeepsTheCornerColourTransparent)
{
    CSFlatBitmapButton button;
    button.m_customColours = true;
    button.m_face = RGB(200, 200, 200);
    button.m_highlight = RGB(255, 255, 255);
    button.m_shadow = RGB(64, 64, 64);
    const BitmapHandle source = picture();
    ASSERT_TRUE(button.setBitmap(source.get()));

    const Drawn resting = drawButton(button, 0);
    EXPECT_EQ(resting.corner, button.m_face);
    EXPECT_EQ(resting.background, button.m_face); // magenta is transparent
    EXPECT_EQ(resting.middle, blue);

    button.m_flat = false; // as while hovering: raised
    const Drawn raised = drawButton(button, 0);
    EXPECT_EQ(raised.corner, button.m_highlight);
    EXPECT_EQ(raised.middle, blue);

    const Drawn pressed = drawButton(button, ODS_SELECTED);
    EXPECT_EQ(pressed.corner, button.m_shadow);
    EXPECT_EQ(pressed.background, button.m_face);
    EXPECT_EQ(pressed.middle, blue);

    button.m_flat = true;
    const Drawn disabled = drawButton(button, ODS_DISABLED);
    EXPECT_EQ(disabled.corner, button.m_face);
    EXPECT_NE(disabled.middle, blue); // embossed in the system's shadow colour
    EXPECT_EQ(disabled.middle, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(disabled.background, button.m_face);
}

TEST(FlatBitmapButton, AMissingBitmapIsRefused)
{
    CSFlatBitmapButton button;
    EXPECT_FALSE(button.setBitmap(60999u));
    EXPECT_FALSE(button.setBitmap(static_cast<HBITMAP>(nullptr)));
}

} // namespace
} // namespace zentyr::ui
