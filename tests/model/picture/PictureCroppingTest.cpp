/*
 * Works through the arithmetic that ties a picture's natural size, crops and scales to its frame:
 * the frame from the natural size, the natural size from the frame, crops cut back to a limit, and
 * scales fitted to a new frame. Sizes are in twips, scales in thousandths, and the two axes are
 * worked out separately.
 */
#include "model/objects/picture/CSPictureCropping.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

CSPictureCropping cropping(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                           std::int32_t scaleX = 1000, std::int32_t scaleY = 1000)
{
    return {left, top, right, bottom, scaleX, scaleY};
}

TEST(PictureCropping, TheFrameIsTheCroppedNaturalSizeAtItsScaleRoundedHalfUp)
{
    // Width: (3000 - 500 - 500) * 500 / 1000 = 1000. In the next check 1.5 and 2.5 become 2 and 3.
    EXPECT_EQ(cropping(500, 0, 500, 0, 500).frameSize({3000, 1440}), (TwipsSize{1000, 1440}));
    EXPECT_EQ(cropping(0, 0, 0, 0, 500, 500).frameSize({3, 5}), (TwipsSize{2, 3}));
    // Negative crops add room around the picture.
    EXPECT_EQ(cropping(-100, -50, 0, -50).frameSize({1000, 1000}), (TwipsSize{1100, 1100}));
}

TEST(PictureCropping, TheNaturalSizeFromTheFrameUndoesTheScaleAndAddsTheCrops)
{
    EXPECT_EQ(cropping(0, 0, 0, 0).naturalSizeFromFrame({1234, 567}), (TwipsSize{1234, 567}));
    // Width: 1000 * 1000 / 500 + 100 + 200 = 2300. Height: 1000 * 1000 / 2000 + 10 + 20 = 530.
    EXPECT_EQ(cropping(100, 10, 200, 20, 500, 2000).naturalSizeFromFrame({1000, 1000}), (TwipsSize{2300, 530}));
    // A stored scale of 0 would divide by zero: it counts as the natural scale.
    EXPECT_EQ(cropping(0, 0, 0, 0, 0, -5).naturalSizeFromFrame({700, 800}), (TwipsSize{700, 800}));
}

TEST(PictureCropping, CropsAreCutBackToLeave180TwipsOfEachAxis)
{
    // Of 1000 twips 820 may be cropped, and the left crop is served first: 300 stays, so 700
    // becomes 520. A negative crop is kept but gives the opposite side no extra room. An axis of
    // 180 or less allows no positive crop.
    const struct
    {
        CSPictureCropping before;
        TwipsSize natural;
        CSPictureCropping after;
    } cases[] = {
        {cropping(900, 0, 100, 0), {1000, 1000}, cropping(820, 0, 0, 0)},
        {cropping(300, 0, 700, 0), {1000, 1000}, cropping(300, 0, 520, 0)},
        {cropping(900, 0, -50, 0), {1000, 1000}, cropping(820, 0, -50, 0)},
        {cropping(-50, 0, 900, 0), {1000, 1000}, cropping(-50, 0, 820, 0)},
        {cropping(10, 20, 30, -40), {180, 100}, cropping(0, 0, 0, -40)},
        {cropping(100, 100, 100, 100), {1000, 1000}, cropping(100, 100, 100, 100)},
    };
    for (const auto& sample : cases) {
        CSPictureCropping clamped = sample.before;
        clamped.clampTo(sample.natural);
        EXPECT_EQ(clamped, sample.after) << sample.before.cropLeft << ", " << sample.before.cropRight;
    }
}

TEST(PictureCropping, TheScaleFitsTheCroppedPictureToTheNewFrame)
{
    CSPictureCropping fitted = cropping(500, 0, 500, 0, 500);
    // The 2000 twips that the crops leave must fill 4000, so the scale becomes 2000; the old 500
    // plays no part.
    fitted.scaleToFit({3000, 1440}, {4000, 720});
    EXPECT_EQ(fitted.scaleX, 2000);
    EXPECT_EQ(fitted.scaleY, 500);
    EXPECT_EQ(fitted.frameSize({3000, 1440}), (TwipsSize{4000, 720}));

    // Without a natural extent the new one stands for it; with nothing visible the scale stays.
    CSPictureCropping unknown = cropping(0, 0, 0, 0, 700, 800);
    // The height takes 500 as its natural size, which gives 1000; the width of 0 leaves 700 alone.
    unknown.scaleToFit({0, 0}, {0, 500});
    EXPECT_EQ(unknown.scaleX, 700);
    EXPECT_EQ(unknown.scaleY, 1000);
}

} // namespace
} // namespace zentyr
