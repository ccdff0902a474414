/*
 * Draws and measures through the draw context, then reads the ink, the selected font and the clip
 * back from the device. Positions and sizes mostly go in as twips and are checked in pixels, 15
 * twips to a pixel at 96 dpi. Each fixture test has one canvas, font and context, so ink and clip
 * carry over from step to step unless put back. Scaling, rotation and the GDI helpers are also
 * tested on their own.
 */
#include "support/drawing/CSDrawContext.h"
#include "support/drawing/ComplexText.h"
#include "support/drawing/GdiHelpers.h"
#include "tests/harness/GuardPages.h"
#include "tests/support/drawing/TestCanvas.h"

#include <gmock/gmock.h>

#include <cmath>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

constexpr Twips pixel = 15;
constexpr TwipsRect everywhere{0, 0, unboundedTwips, unboundedTwips};

// The handle is 7 pixels high but getLogFont reports 20 (300 twips), so the selected height tells
// which of the two a context used.
class TestFont : public DrawableFont
{
public:
    HFONT getHandle() const override { return m_handle.get(); }

    void getLogFont(LOGFONTW& logFont, bool) const override
    {
        logFont = {};
        logFont.lfHeight = -20 * pixel;
        wcscpy(logFont.lfFaceName, L"Arial");
    }

private:
    FontHandle m_handle{CreateFontW(-7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial")};
};

LOGFONTW selectedFont(HDC dc)
{
    LOGFONTW logFont{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof logFont, &logFont);
    return logFont;
}

// Members are destroyed in reverse order, so context goes while the canvas and font it uses still
// exist.
struct DrawContext : testing::Test
{
    TestCanvas canvas;
    TestFont font;
    CSDrawContext context{canvas.dc()};
};

TEST(AxisScale, KeepsTheRoundingOfAdvancesFromAddingUp)
{
    AxisScale scale;
    scale.setRatio(96, twipsPerInch);
    const Twips widths[] = {10, 10, 10};
    int scaled[3];
    scale.scaleAdvances(widths, 0, scaled);
    // Running totals are rounded, not single advances: 0.67, 1.33 and 2 pixels become 1, 1 and 2,
    // hence steps of 1, 0 and 1. scaleWidths rounds each width alone, and its total drifts to 3.
    EXPECT_THAT(scaled, ElementsAre(1, 0, 1));
    scale.scaleWidths(widths, scaled);
    EXPECT_THAT(scaled, ElementsAre(1, 1, 1));
}

TEST(RotationRecord, TurnsAndTurnsBack)
{
    EXPECT_EQ((RotationRecord{{0, 0, 100, 50}, 90}.rotatePoint({0, 0})), (TwipsPoint{-50, 100}));
    const TwipsRect rect{12, 25, 42, 35};
    for (const std::uint16_t angle : {90, 270}) {
        const RotationRecord rotation{{10, 20, 100, 50}, angle};
        EXPECT_EQ(rotation.rotateRect(rect).size(), (TwipsSize{10, 30}));
        EXPECT_EQ(rotation.unrotateRect(rotation.rotateRect(rect)), rect);
        // Unbounded sides must not wrap round into an empty rectangle when turned.
        EXPECT_FALSE(rotation.rotateRect(everywhere).isEmpty());
    }
}

TEST_F(DrawContext, MapsWithZoomOriginAndMappingMode)
{
    context.attach(canvas.dc(), {3, 2}, {150, -150});
    // 1440 twips are 96 pixels, or 144 at zoom 3/2, and the origin adds 150 / 15 * 3/2 = 15.
    // Unbounded sides pass through unchanged, and scalePoint leaves the origin out.
    EXPECT_EQ(context.mapRect({1440, 1440, unboundedTwips, 0}), (RECT{159, 129, unboundedTwips, -15}));
    EXPECT_EQ(context.unmapRect({159, 129, unboundedTwips, -15}), (TwipsRect{1440, 1440, unboundedTwips, 0}));
    EXPECT_EQ(context.scalePoint({1440, 0}).x, 144);

    setTwipsMapping(canvas.dc());
    context.attach(canvas.dc());
    EXPECT_EQ(context.mapPoint({1440, 0}).x, 1440);
    EXPECT_EQ(context.mapPoint({1440, 0}, DeviceUnits::pixels).x, 96);
    EXPECT_EQ(context.unmapPoint({96, 0}, DeviceUnits::pixels).x, 1440);

    context.detach();
    EXPECT_EQ(context.getPrintableAreaSize(), (TwipsSize{1440, 1440}));
}

TEST_F(DrawContext, FillsWithinTheClipAndRestoresIt)
{
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RegionHandle whole = context.getClipRegion();
    context.intersectClipRect({0, 0, 20 * pixel, 30 * pixel});
    context.fillRect({5 * pixel, 6 * pixel, 1440, 1440}, black);
    EXPECT_EQ(canvas.inkBounds(), (RECT{5, 6, 20, 30}));

    ASSERT_TRUE(context.selectClipRegion(whole.get()));
    context.moveTo({5 * pixel, 40 * pixel});
    context.lineTo({50 * pixel, 40 * pixel});
    EXPECT_EQ(canvas.inkBounds(), (RECT{5, 6, 50, 41}));
    EXPECT_EQ(context.moveTo({}), (TwipsPoint{50 * pixel, 40 * pixel}));
}

TEST_F(DrawContext, MakesAFontOnceAndDeletesItAfterwards)
{
    ASSERT_TRUE(context.setFont(&font, 90));
    const HGDIOBJ made = GetCurrentObject(canvas.dc(), OBJ_FONT);
    EXPECT_EQ(selectedFont(canvas.dc()).lfHeight, -20);
    EXPECT_EQ(selectedFont(canvas.dc()).lfEscapement, 900);
    ASSERT_TRUE(context.setFont(&font, 90));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), made);

    context.attach(canvas.dc(), {2, 1});
    // Attaching at another zoom discards the font made for the old one, whose height of 20 no
    // longer fits; GetObjectType returns 0 for a deleted handle.
    EXPECT_EQ(GetObjectType(made), 0u);
    ASSERT_TRUE(context.setFont(&font, 90));
    EXPECT_EQ(selectedFont(canvas.dc()).lfHeight, -40);
}

TEST_F(DrawContext, SelectsNativeFontsAtTheirOwnSize)
{
    context.setNativeFonts(true);
    ASSERT_TRUE(context.setFont(&font));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), font.getHandle());
    // The font's own handle is not rotated, so another font has to be made, with the handle's 7
    // pixels and not the 20 of getLogFont.
    ASSERT_TRUE(context.setFont(&font, 270));
    EXPECT_EQ(selectedFont(canvas.dc()).lfHeight, -7);
    EXPECT_EQ(selectedFont(canvas.dc()).lfOrientation, 2700);
}

TEST_F(DrawContext, MeasuresOnTheReferenceContext)
{
    TestCanvas printerCanvas;
    // At zoom 15 a pixel stands for one twip, so widths are rounded 15 times more finely than on
    // the screen.
    CSDrawContext printer(printerCanvas.dc(), {15, 1});
    context.setFont(&font);
    const Twips onScreen = context.getTextExtent(L"iiiiiiiiii").width;
    context.setReferenceContext(&printer);

    // An i is 0.222 of the font's size wide, which the screen can only round to whole pixels.
    const Twips onPrinter = context.getTextExtent(L"iiiiiiiiii").width;
    EXPECT_NEAR(onPrinter, 666, 5);
    EXPECT_NE(onPrinter, onScreen);

    const auto fit = context.fitCharacters(L"iiiiiiiiii", onPrinter / 2 + 1);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->count, 5u);
    EXPECT_NEAR(fit->width, onPrinter / 2, 1);
    EXPECT_EQ(context.fitCharacters(L"i", 1)->width, 0);

    CSDrawContext::CharPositions widths;
    ASSERT_TRUE(context.getCharPositions(std::wstring(3000, L'i'), CSDrawContext::PositionForm::widths, widths));
    EXPECT_NEAR(widths.values[2999], 67, 1);
    // The whole text is about 200,000 twips wide: widths are given up to the last of the 3000
    // characters, while the fit count stops near a total of 32767.
    EXPECT_NEAR(widths.fitCount, 32767 / 67, 4);
    context.setReferenceContext(nullptr);
}

TEST_F(DrawContext, LeavesNoPointerBehindInEitherContext)
{
    const GuardPages guard;
    auto first = std::make_unique<CSDrawContext>(canvas.dc());
    auto second = std::make_unique<CSDrawContext>(canvas.dc());
    second->setNativeFonts(true);
    // The link runs both ways: choosing another reference must take context off the first one's
    // list, and a reference being destroyed must clear the pointer its dependents hold.
    context.setReferenceContext(first.get());
    context.setReferenceContext(second.get());
    EXPECT_TRUE(first->dependents().empty());
    second.reset();
    EXPECT_EQ(context.referenceContext(), nullptr);
}

TEST_F(DrawContext, DrawsTextInPlaceAndRestoresTheDevice)
{
    context.setFont(&font);
    EXPECT_TRUE(context.drawText({}, L""));
    ASSERT_TRUE(context.drawText({{100 * pixel, 50 * pixel}, everywhere, 0, TA_BASELINE}, L"HH"));
    const RECT ink = canvas.inkBounds();
    EXPECT_NEAR(ink.left, 101, 2);
    EXPECT_NEAR(ink.right, 128, 2);
    EXPECT_NEAR(ink.bottom, 50, 1);
    EXPECT_EQ(GetTextAlign(canvas.dc()), UINT{TA_LEFT | TA_TOP});

    // A dash makes the text complex, and such text is clipped even without being asked.
    ASSERT_TRUE(context.drawText({{0, 50 * pixel}, {0, 0, 1440, 60 * pixel}}, L"H\u2014H"));
    // Unclipped, 20-pixel text starting at 50 would reach below 60.
    EXPECT_EQ(canvas.inkBounds().bottom, 60);
    TwipsRect clip;
    ASSERT_TRUE(context.getClipBox(clip));
    EXPECT_EQ(clip.bottom, TestCanvas::side * pixel);
}

// A text wider than its clip, at either end of it, leaves no ink outside the clip when clipping is asked for.
TEST_F(DrawContext, ClipsPlainTextWhenAsked)
{
    context.setFont(&font);
    for (const UINT alignment : {UINT{TA_LEFT}, UINT{TA_RIGHT}, UINT{TA_CENTER}}) {
        SCOPED_TRACE(alignment);
        // Ink left from the previous alignment would otherwise be measured again.
        PatBlt(canvas.dc(), 0, 0, TestCanvas::side, TestCanvas::side, WHITENESS);
        const TwipsRect clip{60 * pixel, 0, 90 * pixel, 60 * pixel};
        // Ten letters need about 144 pixels against a clip of 30, so the text overflows at the
        // right, at the left, or at both ends when centred.
        const Twips x = alignment == TA_LEFT ? clip.left : alignment == TA_RIGHT ? clip.right : 75 * pixel;
        ASSERT_TRUE(context.drawText({{x, 10 * pixel}, clip, ETO_CLIPPED, alignment}, L"HHHHHHHHHH"));
        const RECT ink = canvas.inkBounds();
        EXPECT_GE(ink.left, 60);
        EXPECT_LE(ink.right, 90);
        EXPECT_GT(ink.right - ink.left, 20) << "the text fills the clip";
    }
    TwipsRect clip;
    ASSERT_TRUE(context.getClipBox(clip));
    EXPECT_EQ(clip.right, TestCanvas::side * pixel) << "the device's clip is given back";
}

TEST_F(DrawContext, DrawsRotatedTextUpItsFrame)
{
    const RotationRecord rotation{{0, 0, 100 * pixel, 30 * pixel}, RotationRecord::upwards};
    // Turned upwards, the frame covers x from -30 to 0 pixels, so the origin moves it onto the
    // canvas. The text then starts near y = 100 and climbs its 28 pixels to about 72.
    context.setOrigin({50 * pixel, 0});
    context.setFont(&font, rotation.angle);
    ASSERT_TRUE(context.drawText({.position = {}, .clip = rotation.frame, .rotation = &rotation}, L"HH"));
    const RECT ink = canvas.inkBounds();
    EXPECT_NEAR(ink.bottom, 99, 2);
    EXPECT_NEAR(ink.top, 72, 2);
    EXPECT_NEAR(ink.left, 24, 2);
}

TEST_F(DrawContext, ExpandsTabsToTheirStops)
{
    context.setFont(&font);
    const int stops[] = {100};
    const int width = getTabbedTextExtentComplex(canvas.dc(), L"H\tH", stops).cx;
    EXPECT_NEAR(width, 114, 1);
    // Stops count from the start of the text, not from x = 0: drawn at 10, the second H starts at
    // 110 and ends near 124.
    EXPECT_EQ(tabbedTextOutComplex(canvas.dc(), {10, 0}, L"H\tH", stops), width);
    EXPECT_NEAR(canvas.inkBounds().right, 10 + width, 3);
}

TEST(GdiHelpers, BlendsColours)
{
    // The weight belongs to the first colour, and results are cut, not rounded: 63.75 gives 63 and
    // 191.25 gives 191.
    EXPECT_EQ(blendColors(RGB(255, 0, 0), 0.25f, RGB(0, 0, 255)), RGB(63, 0, 191));
    // Cutting must not darken a blend of equal colours, where 7 * 0.3 + 7 * 0.7 may fall just
    // short of 7 in floating point.
    EXPECT_EQ(blendColors(RGB(255, 7, 99), 0.3f, RGB(255, 7, 99)), RGB(255, 7, 99));
    for (const float weight : {-0.1f, 1.1f, NAN})
        EXPECT_EQ(blendColors(1, weight, 200), 1u);
}

TEST(GdiHelpers, ConvertsThroughTheDisplay)
{
    EXPECT_EQ(twipsToPixels({1440, 720}).y, 48);
    // A negative size becomes 0 instead of negative twips.
    EXPECT_EQ(pixelsToTwips({-3, 2}), (TwipsSize{0, 30}));
    for (const int pixels : {0, 1, 5, 6})
        EXPECT_EQ(pixelsToTwipsY(pixels), pixels * pixel);
}

} // namespace
} // namespace zentyr::test
