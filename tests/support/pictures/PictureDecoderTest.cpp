/*
 * Decodes a table of small picture files and compares their colours, depth and physical width with
 * the values written beside each name. The same table then feeds two tests of damaged input, one
 * cutting the files short and one changing bytes near their start. The last test reads through
 * CSGlobalMemory by path and tells path errors from format errors. A sample added to the table
 * enters the first three tests at once, so it must keep the common size and layout.
 */
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorMessages.h"
#include "support/pictures/CSDecodedPicture.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/PictureMessages.h"
#include "support/pictures/decoding/PictureDecoder.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/support/drawing/TestCanvas.h"

#include <random>

namespace zentyr::test {
namespace {

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = TestCanvas::white;

/// Each file is 30 by 32 pixels: its top left quarter is of one colour, and the rest of another.
struct Sample
{
    const char* name;
    WORD bitCount;
    COLORREF corner;
    COLORREF rest;
    Twips width;
};

// Widths of 30 pixels in twips, 1,440 to the inch: 30 * 1440 / 96 is 450, and 30 * 1440 / 300 is
// 144.
constexpr Twips at96 = 450;
constexpr Twips at300 = 144;

constexpr Sample samples[] = {
    {"colour.png", 24, red, blue, at300},   {"transparent.png", 24, red, white, at96},
    {"palette.png", 4, red, white, at96},   {"grey.png", 8, RGB(85, 85, 85), white, at96},
    {"colour.jpg", 24, red, blue, at300},   {"grey.jpg", 8, black, white, at96},
    {"inks.jpg", 24, red, black, at96},     {"colour.tif", 24, red, blue, at300},
    {"bilevel.tif", 1, black, white, at96}, {"palette.tif", 4, red, blue, at96},
    {"colour.bmp", 24, red, blue, at300},   {"core.bmp", 1, red, blue, at96},
    {"masks.bmp", 16, red, blue, at96},
};

std::wstring samplePath(std::string_view name)
{
    return fixturePath(L"pictures\\" + std::wstring(name.begin(), name.end()));
}

std::vector<std::byte> readSample(const Sample& sample)
{
    const std::vector<std::uint8_t> file = readFileBytes(samplePath(sample.name));
    const auto bytes = std::as_bytes(std::span(file));
    return {bytes.begin(), bytes.end()};
}

void expectNear(COLORREF actual, COLORREF expected)
{
    // Red, green and blue are compared apart, each within 3 levels, because lossy compression such
    // as JPEG's does not give exact colours back.
    for (const int shift : {0, 8, 16})
        EXPECT_NEAR(LOBYTE(actual >> shift), LOBYTE(expected >> shift), 3) << std::hex << actual;
}

TEST(PictureDecoder, KeepsColoursDepthAndResolution)
{
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        const GlobalMemory file = copyToGlobalMemory(readSample(sample));
        EXPECT_TRUE(isDecodablePicture(file.get()));
        const auto picture = createDecodedPicture(file.get());
        ASSERT_TRUE(picture);

        TwipsSize size;
        ASSERT_TRUE(picture->getSize(size));
        EXPECT_EQ(size.width, sample.width);
        CSGlobalMemory bitmap;
        ASSERT_TRUE(bitmap.attachDIB(picture->copyDIB()));
        EXPECT_EQ(bitmap.getBitCount(), sample.bitCount);

        TestCanvas canvas;
        CSDrawContext context(canvas.dc());
        // 450 by 480 twips is 15 twips for each of the 30 by 32 pixels, whatever resolution the
        // file gives. The three points checked lie well inside the corner, to the right of it and
        // below it, away from the blurred edges.
        ASSERT_TRUE(picture->draw(context, {0, 0, 450, 480}));
        expectNear(canvas.pixel(4, 4), sample.corner);
        expectNear(canvas.pixel(26, 4), sample.rest);
        expectNear(canvas.pixel(4, 28), sample.rest);
    }
}

TEST(PictureDecoder, RefusesTruncatedFiles)
{
    for (const Sample& sample : samples) {
        const std::vector<std::byte> file = readSample(sample);
        std::vector<std::byte> dib;
        // What follows the last pixel is not needed.
        constexpr std::size_t longestTrailer = 20;
        // Tries each length from nothing up to 21 bytes short of the whole: a file of 100 bytes is
        // cut to 0 through 79.
        for (std::size_t size = 0; size + longestTrailer < file.size(); ++size)
            ASSERT_EQ(decodePicture(std::span(file).first(size), dib), PictureError::unrecognizedFormat)
                << sample.name << " cut to " << size;
    }
}

TEST(PictureDecoder, GivesAStatusOrASoundBitmapForGarbledFiles)
{
    const GuardPages guard;
    // Left at its default seed, the generator gives the same bytes on each run, so a failure named
    // by sample and round can be repeated.
    std::mt19937 random;
    for (const Sample& sample : samples) {
        const std::vector<std::byte> intact = readSample(sample);
        for (int round = 0; round < 100; ++round) {
            std::vector<std::byte> file = intact;
            for (int i = 0; i < 2; ++i)
                file[random() % std::min<std::size_t>(file.size(), 250)] = static_cast<std::byte>(random());
            std::vector<std::byte> dib;
            // A changed byte may do no harm to the format, so success is accepted too, but then
            // the bitmap must be valid.
            EXPECT_TRUE(failed(decodePicture(file, dib)) || isValidDIB(dib)) << sample.name << ", round " << round;
        }
    }
}

TEST(PictureDecoder, TellsWhyAFileCannotBeRead)
{
    const TempFolder folder;
    const std::uint8_t text[] = "Plain text";
    writeFileBytes(folder.file(L"text.png"), text);

    CSGlobalMemory bitmap;
    ASSERT_OK(bitmap.decodePictureFile(samplePath("colour.tif")));
    // A missing folder and a missing file in an existing folder are told apart.
    EXPECT_EQ(bitmap.decodePictureFile(folder.file(L"none\\a.png")), FileError::badPath);
    EXPECT_EQ(bitmap.decodePictureFile(folder.file(L"a.png")), FileError::fileNotFound);
    EXPECT_EQ(bitmap.decodePictureFile(folder.file(L"text.png")), PictureError::unrecognizedFormat);
    // The width is still that of colour.tif: the three failed calls left the picture already held
    // in place.
    EXPECT_EQ(bitmap.getSizeTwips().width, at300);
}

} // namespace
} // namespace zentyr::test
