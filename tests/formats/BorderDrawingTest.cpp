// Painting borders into a bitmap, one twip in fifteen to a pixel, and reading the pixels back.
#include "formats/object/RDAdornmentType.h"
#include "tests/formats/Canvas.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

const TwipsRect box{600, 600, 2100, 1500};

TEST(BorderDrawing, ADefaultBorderPaintsNothingAndCoversOnlyItsObject)
{
    Canvas canvas;
    const RDAdornmentTypeInstance border;
    EXPECT_EQ(border.getOuterRect(box), box);
    border.draw(box, canvas.context());
    for (Twips y = 0; y < side * perPixel; y += perPixel * 4)
        for (Twips x = 0; x < side * perPixel; x += perPixel * 4)
            ASSERT_FALSE(canvas.painted(x, y)) << x << ", " << y;
}

TEST(BorderDrawing, SingleLinesLieOutsideTheGapAndAShadowBesideAndBelow)
{
    Canvas canvas;
    RDAdornmentTypeInstance border;
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = LineStyle::singleLine;
    border.lineWidth = 30;
    border.dropShadow = true;
    // The gap of 30 and the line of 30 on each side, and the shadow of 60 to the right and below.
    EXPECT_EQ(border.getOuterRect(box), (TwipsRect{540, 540, 2220, 1620}));
    border.draw(box, canvas.context());
    EXPECT_TRUE(canvas.painted(box.left - 45, 1000)) << "the left line";
    EXPECT_FALSE(canvas.painted(box.left + 150, 1000)) << "inside the box";
    EXPECT_TRUE(canvas.painted(1300, box.top - 45)) << "the top line";
    EXPECT_TRUE(canvas.painted(box.right + 75, 1100)) << "the shadow at the right";
    EXPECT_TRUE(canvas.painted(1300, box.bottom + 75)) << "the shadow below";
    EXPECT_FALSE(canvas.painted(box.right + 300, 1100));
}

TEST(BorderDrawing, ABackColourFillsTheFrameAndAnOpenEdgeHasNoLineNorShadowBelow)
{
    Canvas canvas;
    RDAdornmentTypeInstance border;
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = LineStyle::singleLine;
    border.bottomLineStyle = LineStyle::openEdge;
    border.dropShadow = true;
    border.backColour = RGB(200, 0, 0);
    border.draw(box, canvas.context());
    EXPECT_TRUE(canvas.painted(1300, 1000)) << "the background";
    EXPECT_FALSE(canvas.painted(1300, box.bottom + 75)) << "no shadow below an open edge";
}

TEST(BorderDrawing, ADoubleLineIsTwoLinesWithTheGapBetweenThem)
{
    // Lines and gaps of 30 twips, two pixels each. x runs along the left edge, y along the top edge; "before" is
    // the stretch between the lines and the object that stays white.
    struct Case
    {
        BorderPlacement placement;
        Twips outerLine, between, innerLine, before;
    };
    const Case cases[] = {
        // Outside, after the gap: outer line 480..510, gap 510..540, inner line 540..570, gap 570..600.
        {BorderPlacement::outside, 495, 525, 555, 585},
        // Inside, after the gap 600..630: a line along the frame 630..660, gap 660..690, the other line 690..720.
        {BorderPlacement::inside, 705, 675, 645, 615},
        // Mirrored, without a gap: outer line 510..540, gap 540..570, inner line 570..600.
        {BorderPlacement::outsideMirrored, 525, 555, 585, 615},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.placement));
        Canvas canvas;
        RDAdornmentTypeInstance border;
        border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle =
            LineStyle::doubleLine;
        border.lineWidth = 30;
        border.placement = c.placement;
        border.draw(box, canvas.context());
        for (const Twips at : {c.outerLine - 7, c.outerLine + 7, c.innerLine - 7, c.innerLine + 7}) {
            EXPECT_TRUE(canvas.painted(at, 1000)) << "the left edge's line at " << at;
            EXPECT_TRUE(canvas.painted(1300, at)) << "the top edge's line at " << at;
        }
        for (const Twips at : {c.between - 7, c.between + 7, c.before}) {
            EXPECT_FALSE(canvas.painted(at, 1000)) << "the left edge at " << at;
            EXPECT_FALSE(canvas.painted(1300, at)) << "the top edge at " << at;
        }
        // The right and bottom edges mirror the left and top ones.
        const Twips rightOuter = box.left + box.right - c.outerLine, rightInner = box.left + box.right - c.innerLine;
        const Twips bottomOuter = box.top + box.bottom - c.outerLine, bottomInner = box.top + box.bottom - c.innerLine;
        EXPECT_TRUE(canvas.painted(rightOuter, 1000) && canvas.painted(rightInner, 1000)) << "the right edge";
        EXPECT_FALSE(canvas.painted(box.left + box.right - c.between, 1000)) << "the right edge's gap";
        EXPECT_TRUE(canvas.painted(1300, bottomOuter) && canvas.painted(1300, bottomInner)) << "the bottom edge";
        EXPECT_FALSE(canvas.painted(1300, box.top + box.bottom - c.between)) << "the bottom edge's gap";
    }
}

TEST(BorderDrawing, APatternedEdgeLeavesTheGapsOfLaterHatchedFillsInTheBackgroundColour)
{
    for (const LineStyle style : {LineStyle::dashedLine, LineStyle::dottedLine}) {
        SCOPED_TRACE(static_cast<int>(style));
        Canvas canvas;
        expectLaterHatchGapsInBackgroundColour(canvas, [&] {
            RDAdornmentTypeInstance patterned;
            patterned.leftLineStyle = patterned.rightLineStyle = patterned.topLineStyle = patterned.bottomLineStyle =
                style;
            patterned.draw({300, 300, 1200, 1200}, canvas.context());
            bool lined = false;
            for (Twips y = 200; y < 300; y += perPixel)
                for (Twips x = 450; x < 1050; x += perPixel)
                    lined = lined || canvas.painted(x, y);
            ASSERT_TRUE(lined) << "the top edge's line";
        });
    }
}

} // namespace
} // namespace zentyr
