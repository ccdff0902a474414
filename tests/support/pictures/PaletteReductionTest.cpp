#include "support/pictures/Dib.h"
#include "support/pictures/PaletteReduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace zentyr::test {
namespace {

/// A 24-bit packed bitmap whose pixel (x, y) has the colour `colourAt` gives, as 0xRRGGBB.
std::vector<std::byte> trueColourDib(LONG width, LONG height, const std::function<std::uint32_t(LONG, LONG)>& colourAt)
{
    const std::size_t stride = getDIBStride(width, 24);
    std::vector<std::byte> bytes(sizeof(BITMAPINFOHEADER) + stride * height);
    const BITMAPINFOHEADER header = makeDIBHeader(width, height, 24);
    std::memcpy(bytes.data(), &header, sizeof header);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            const std::uint32_t colour = colourAt(x, y);
            std::byte* pixel = bytes.data() + sizeof header + y * stride + 3 * x;
            pixel[0] = static_cast<std::byte>(colour);
            pixel[1] = static_cast<std::byte>(colour >> 8);
            pixel[2] = static_cast<std::byte>(colour >> 16);
        }
    return bytes;
}

/// The colour that an 8-bit packed bitmap shows at (x, y).
std::uint32_t colourIn(std::span<const std::byte> dib, LONG x, LONG y)
{
    const BITMAPINFOHEADER* header = getDIBInfoHeader(dib);
    const auto* table = reinterpret_cast<const RGBQUAD*>(dib.data() + header->biSize);
    const auto index =
        std::to_integer<std::uint8_t>(dib[getDIBBitsOffset(*header) + y * getDIBStride(header->biWidth, 8) + x]);
    EXPECT_LT(index, header->biClrUsed);
    const RGBQUAD& entry = table[index];
    return std::uint32_t{entry.rgbRed} << 16 | std::uint32_t{entry.rgbGreen} << 8 | entry.rgbBlue;
}

std::vector<std::byte> reduced(std::span<const std::byte> dib)
{
    GlobalMemory block = reduceToPalette(dib);
    if (!block)
        return {};
    const LockedGlobal<std::byte> bytes(block.get());
    return {bytes.span().begin(), bytes.span().end()};
}

TEST(PaletteReduction, ABitmapOfFewColoursKeepsThemExactly)
{
    // 230 colours, and an odd width so that rows are padded.
    const auto colourAt = [](LONG x, LONG y) { return static_cast<std::uint32_t>((x * 7 + y * 3) % 230) * 0x010305; };
    const std::vector<std::byte> dib = trueColourDib(37, 21, colourAt);
    const std::vector<std::byte> palette = reduced(dib);
    ASSERT_TRUE(isValidDIB(palette));
    const BITMAPINFOHEADER& header = *getDIBInfoHeader(palette);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biClrUsed, 230u);
    for (LONG y = 0; y < 21; ++y)
        for (LONG x = 0; x < 37; ++x)
            ASSERT_EQ(colourIn(palette, x, y), colourAt(x, y)) << x << ", " << y;
}

TEST(PaletteReduction, ABitmapOfManyColoursGetsAtMostTheLimitAndStaysClose)
{
    // Every red and green level over a fixed blue: 65,536 colours.
    const auto colourAt = [](LONG x, LONG y) { return static_cast<std::uint32_t>(x << 16 | y << 8 | 0x40); };
    const std::vector<std::byte> dib = trueColourDib(256, 256, colourAt);
    const std::vector<std::byte> palette = reduced(dib);
    ASSERT_TRUE(isValidDIB(palette));
    EXPECT_LE(getDIBInfoHeader(palette)->biClrUsed, reducedPaletteColours);
    EXPECT_GT(getDIBInfoHeader(palette)->biClrUsed, 200u);

    double squares = 0;
    std::set<std::uint32_t> used;
    for (LONG y = 0; y < 256; ++y)
        for (LONG x = 0; x < 256; ++x) {
            const std::uint32_t shown = colourIn(palette, x, y);
            used.insert(shown);
            const int red = static_cast<int>(shown >> 16) - x, green = static_cast<int>(shown >> 8 & 0xFF) - y;
            squares += red * red + green * green;
        }
    // 236 colours over a square of 256 levels a side leave cells of about 17 levels: about 7 levels off on average.
    EXPECT_LT(std::sqrt(squares / 65536), 10.0);
    EXPECT_GT(used.size(), 200u);
}

TEST(PaletteReduction, RunsOfOneColourTakeTheColourOfTheirFirstPixelAcrossRowEnds)
{
    // Runs of 1 to 5 pixels that go on past the end of a row, under the limit of colours and over it.
    for (const std::uint32_t colours : {40u, 5000u}) {
        const auto colourAt = [&](LONG x, LONG y) {
            const LONG at = y * 37 + x;
            const LONG run = at / 3 + (at % 11 == 0 ? 1 : 0);
            return static_cast<std::uint32_t>(run * 2654435761u % colours) * 0x010101 ^ 0x3050;
        };
        const std::vector<std::byte> dib = trueColourDib(37, 90, colourAt);
        const std::vector<std::byte> palette = reduced(dib);
        ASSERT_TRUE(isValidDIB(palette));
        // The nearest entry of the palette to each colour, which every pixel of that colour must show.
        const BITMAPINFOHEADER& header = *getDIBInfoHeader(palette);
        std::map<std::uint32_t, std::uint32_t> shownFor;
        for (LONG y = 0; y < 90; ++y)
            for (LONG x = 0; x < 37; ++x) {
                const std::uint32_t shown = colourIn(palette, x, y);
                if (colours <= reducedPaletteColours)
                    ASSERT_EQ(shown, colourAt(x, y)) << x << ", " << y;
                const auto [kept, added] = shownFor.try_emplace(colourAt(x, y), shown);
                ASSERT_EQ(kept->second, shown) << "one colour, one entry: " << x << ", " << y;
            }
        EXPECT_LE(header.biClrUsed, reducedPaletteColours);
    }
}

TEST(PaletteReduction, RefusesWhatIsNotAnUncompressedTrueColourBitmap)
{
    std::vector<std::byte> dib = trueColourDib(4, 4, [](LONG, LONG) { return 0xFFFFFFu; });
    auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header.biBitCount = 32;
    EXPECT_TRUE(reduced(dib).empty());
    EXPECT_TRUE(reduced(std::span(dib).first(20)).empty());
}

} // namespace
} // namespace zentyr::test
