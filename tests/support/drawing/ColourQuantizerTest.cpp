/*
 * Writes pixels straight into the memory of small bitmap sections and checks the colour table the
 * quantizer derives from them. The quantize helper makes a fresh quantizer for its bitmap, so no
 * colours carry over between calls.
 */
#include "support/drawing/CSColourQuantizer.h"
#include "tests/support/drawing/TestCanvas.h"

#include <gmock/gmock.h>

#include <cstring>
#include <random>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

std::vector<COLORREF> quantize(const BitmapHandle& bitmap, std::size_t maxColours = 236)
{
    CSColourQuantizer quantizer(maxColours, 6);
    EXPECT_TRUE(quantizer.processImage(bitmap.get()));
    std::vector<COLORREF> colours;
    for (const RGBQUAD& colour : quantizer.getColourTable())
        colours.push_back(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
    EXPECT_EQ(colours.size(), quantizer.getColourCount());
    return colours;
}

TEST(ColourQuantizer, SamplesDeepBitmapsAndAveragesWhatItMerges)
{
    void* bits = nullptr;
    const BitmapHandle bitmap = makeSection(4, 4, 32, bits);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill_n(pixels, 16, 0xFFFFFF);
    pixels[0] = 0xF00000;
    pixels[3] = 0x0000F0;
    pixels[3 * 4 + 1] = 0x00F000;
    // White is absent because none of the thirteen white pixels is sampled.
    EXPECT_THAT(quantize(bitmap), ElementsAre(RGB(0, 0, 240), RGB(0, 240, 0), RGB(240, 0, 0)));
    // All three colours merge together, leaving one entry although 2 are allowed: 240 / 3 = 80 in
    // each channel.
    EXPECT_THAT(quantize(bitmap, 2), ElementsAre(RGB(80, 80, 80)));
}

TEST(ColourQuantizer, WidensShortChannelsAndReadsPalettes)
{
    void* bits = nullptr;
    const BitmapHandle highColour = makeSection(1, 1, 16, bits);
    *static_cast<std::uint16_t*>(bits) = 31 << 10 | 2 << 5 | 1;
    // Five-bit channels are shifted up by three: 31, 2 and 1 become 248, 16 and 8, so full red
    // does not reach 255.
    EXPECT_THAT(quantize(highColour), ElementsAre(RGB(248, 16, 8)));

    const RGBQUAD palette[] = {{1, 2, 3, 0}, {200, 100, 50, 0}};
    const BitmapHandle twoColours = makeSection(7, 2, 1, bits, palette);
    // Rows are padded to four bytes, so byte 4 starts the second row, and bit 0x02 is its seventh
    // and last pixel.
    static_cast<BYTE*>(bits)[4] = 0x02;
    EXPECT_THAT(quantize(twoColours), ElementsAre(RGB(3, 2, 1), RGB(50, 100, 200)));
}

TEST(ColourQuantizer, StaysWithinItsMaximum)
{
    void* bits = nullptr;
    const BitmapHandle noise = makeSection(200, 200, 24, bits);
    // A row of 600 bytes needs no padding, and the default seed gives the same noise on every run.
    std::generate_n(static_cast<BYTE*>(bits), 200 * 200 * 3, std::mt19937());
    EXPECT_THAT(quantize(noise).size(), testing::AllOf(testing::Gt(200u), testing::Le(236u)));
    EXPECT_FALSE(CSColourQuantizer(236, 6).processImage(nullptr));
}

} // namespace
} // namespace zentyr::test
