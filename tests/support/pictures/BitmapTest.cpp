/*
 * Checks how packed bitmaps are validated, measured, drawn, copied and run-length encoded, with
 * images small enough to work out by hand. GreyDib builds header, colour table and pixels in one
 * byte vector, and attach() hands a copy to a CSGlobalMemory, so a test can still change the
 * original or compare with it. Drawing tests paint on a TestCanvas and read it back; rectangles
 * given to CSDrawContext are in twips, 15 to a pixel at 96 dots per inch.
 */
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorMessages.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/CSOlePicture.h"
#include "support/pictures/RunLengthEncoding.h"
#include "tests/harness/StatusChecks.h"
#include "tests/support/drawing/TestCanvas.h"

#include <cstring>
#include <functional>
#include <random>

namespace zentyr::test {
namespace {

/// A bitmap of 8 bits per pixel in shades of grey, black to begin with.
struct GreyDib
{
    static constexpr std::size_t bitsOffset = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

    // Rows are padded to a multiple of four bytes, so a width of 599 takes 600 a row. The absolute
    // height keeps the size right for a top-down bitmap, whose height is negative.
    GreyDib(LONG width, LONG height) : bytes(bitsOffset + (width + 3) / 4 * 4 * std::abs(height))
    {
        header() = makeDIBHeader(width, height, 8);
        for (std::size_t level = 0; level < 256; ++level)
            std::memset(&bytes[sizeof(BITMAPINFOHEADER) + level * sizeof(RGBQUAD)], static_cast<int>(level), 3);
    }

    BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
    std::span<std::byte> pixels() { return std::span(bytes).subspan(bitsOffset); }

    CSGlobalMemory attach() const
    {
        CSGlobalMemory holder;
        EXPECT_TRUE(holder.attachDIB(copyToGlobalMemory(bytes)));
        return holder;
    }

    std::vector<std::byte> bytes;
};

BITMAPINFOHEADER headerOf(const CSGlobalMemory& holder)
{
    // The header is returned as a copy, because the block is locked only until the end of this
    // expression.
    return *LockedGlobal<BITMAPINFOHEADER>(holder.handle()).get();
}

TEST(Bitmap, IsRefusedIfItsHeaderIsUnsoundOrPromisesTooMuch)
{
    // The sound bitmap has 64 bytes of pixels, while a height of 400 promises 3200. LONG_MIN has
    // no positive counterpart, and 0x40000000 colours of four bytes come to 2^32, which is zero in
    // 32 bits.
    const std::function<void(BITMAPINFOHEADER&)> faults[] = {
        [](auto& h) { h.biSize = 108; },
        [](auto& h) { h.biWidth = 0; },
        [](auto& h) { h.biPlanes = 2; },
        [](auto& h) { h.biBitCount = 2; },
        [](auto& h) { h.biCompression = BI_RLE4; },
        [](auto& h) { h.biHeight = 400; },
        [](auto& h) { h.biHeight = LONG_MIN; },
        [](auto& h) { h.biClrUsed = 0x40000000; },
        [](auto& h) { h.biCompression = BI_RLE8, h.biSizeImage = 5000; },
    };
    CSGlobalMemory holder = GreyDib(4, 4).attach();
    for (const auto& fault : faults) {
        GreyDib dib(8, 8);
        fault(dib.header());
        GlobalMemory block = copyToGlobalMemory(dib.bytes);
        // A refused block stays with the caller: std::move only offers it, and the next check
        // finds it still owned.
        EXPECT_FALSE(holder.attachDIB(std::move(block))) << &fault - faults;
        EXPECT_TRUE(block);
    }
    EXPECT_EQ(headerOf(holder).biWidth, 4);
}

TEST(Bitmap, TakesTheScreensResolutionWhereItHasNone)
{
    GreyDib dib(300, -150);
    dib.header().biXPelsPerMeter = 11811;
    const CSGlobalMemory holder = dib.attach();
    EXPECT_EQ(headerOf(holder).biXPelsPerMeter, 11811);
    EXPECT_EQ(headerOf(holder).biYPelsPerMeter, 3779);
    // 300 pixels at 11811 a metre (300 dots per inch) make 1440 twips. 150 rows at 96 dots per
    // inch make 2250, positive although the height is negative.
    EXPECT_EQ(holder.getSizeTwips(), (TwipsSize{1440, 2250}));
}

TEST(Bitmap, IsDrawnWhicheverWayItsRowsRun)
{
    for (const LONG height : {2, -2}) {
        TestCanvas canvas;
        CSDrawContext context(canvas.dc());
        const CSGlobalMemory holder = GreyDib(2, height).attach();
        // An empty rectangle counts as drawn but must leave no ink, or the bounds below would
        // grow.
        EXPECT_TRUE(context.drawDIB(holder, {600, 600, 600, 900}));
        EXPECT_TRUE(context.drawDIB(holder, {150, 300, 450, 600}));
        EXPECT_EQ(canvas.inkBounds(), (RECT{10, 20, 30, 40}));
        EXPECT_EQ(GetStretchBltMode(canvas.dc()), BLACKONWHITE);
    }
}

TEST(Bitmap, IsCopiedUprightFromASection)
{
    const RGBQUAD palette[] = {{0, 0, 255, 0}, {255, 0, 0, 0}};
    void* bits = nullptr;
    const BitmapHandle topDown = makeSection(1, -2, 4, bits, palette);
    // A row of one 4-bit pixel takes four bytes, so byte 4 begins the lower row. Its high half is
    // the left pixel, here colour 1, blue.
    static_cast<BYTE*>(bits)[4] = 0x10;

    CSGlobalMemory holder;
    ASSERT_OK(holder.createFromBitmap(topDown.get()));
    EXPECT_EQ(holder.getBitCount(), 4);
    TestCanvas canvas;
    ASSERT_TRUE(holder.stretchDraw(canvas.dc(), {0, 0, 1, 2}, 8));
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(0, 1), RGB(0, 0, 255));

    const BitmapHandle deviceDependent(CreateBitmap(2, 2, 1, 1, nullptr));
    EXPECT_EQ(holder.createFromBitmap(deviceDependent.get()), Status::notSupported);
}

TEST(RunLengthEncoding, WritesRunsSinglesAndLiterals)
{
    std::vector<BYTE> row(40, 9);
    row.insert(row.end(), {1, 2, 2, 3, 4, 5, 5, 1, 2, 3, 4, 5});
    // Runs are a count and a value. 0, 5 opens a literal of five bytes, padded with a zero to an
    // even length; 0, 0 ends the row and 0, 1 the bitmap. The 3 and 4 are runs of one, since 0, 2
    // would be an escape and not a literal of two.
    const BYTE expected[] = {40, 9, 1, 1, 2, 2, 1, 3, 1, 4, 2, 5, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 0, 1};
    const auto encoded = encodeRle8(std::as_bytes(std::span(row)), row.size());
    ASSERT_TRUE(encoded);
    EXPECT_TRUE(std::ranges::equal(*encoded, std::as_bytes(std::span(expected))));
    // Encoded, these 12 bytes would take 22, so there is no result.
    EXPECT_FALSE(encodeRle8(std::as_bytes(std::span(row)).last(12), 12));
}

TEST(RunLengthEncoding, IsUnderstoodByTheSystem)
{
    // Rows of one colour and rows of noise both pass the longest lengths that can be encoded.
    constexpr LONG width = 599;
    constexpr LONG height = 9;
    GreyDib dib(width, height);
    std::mt19937 random;
    for (LONG i = 0; i < width * height; ++i) {
        const unsigned shades[] = {1, 3, 256};
        // A row is width + 1 bytes long, and its padding byte stays zero so that whole rows can be
        // compared at the end.
        dib.pixels()[i / width * (width + 1) + i % width] = static_cast<std::byte>(random() % shades[i / width % 3]);
    }
    CSGlobalMemory holder = dib.attach();
    ASSERT_OK(holder.compressRLE8());
    // The second call must succeed and leave the data as it is; encoding it again would spoil the
    // comparison below.
    ASSERT_OK(holder.compressRLE8());
    ASSERT_EQ(headerOf(holder).biCompression, DWORD{BI_RLE8});

    void* bits = nullptr;
    const auto* palette = reinterpret_cast<const RGBQUAD*>(&dib.header() + 1);
    const BitmapHandle decoded = makeSection(width, height, 8, bits, {palette, 256});
    const LockedGlobal block(holder.handle());
    SetDIBits(nullptr, decoded.get(), 0, height, block.get() + GreyDib::bitsOffset,
              reinterpret_cast<const BITMAPINFO*>(block.get()), DIB_RGB_COLORS);
    EXPECT_EQ(std::memcmp(bits, dib.pixels().data(), dib.pixels().size()), 0);

    EXPECT_EQ(CSGlobalMemory().compressRLE8(), FileError::invalidFile);
}

TEST(OlePicture, ShowsWhatItsObjectHolds)
{
    ComPtr<IOleCache> cache;
    ASSERT_EQ(CreateDataCache(nullptr, CLSID_NULL, IID_IOleCache, cache.putVoid()), S_OK);
    const CSOlePicture picture(cache.as<IViewObject>());
    TestCanvas canvas;
    CSDrawContext context(canvas.dc());
    TwipsSize size;
    EXPECT_FALSE(picture.getSize(size));
    EXPECT_FALSE(picture.copyDIB());
    EXPECT_TRUE(picture.draw(context, {0, 0, 150, 300}));

    FORMATETC format{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // The first detach() takes the block from the holder, the second the bare handle from its
    // owner. SetData, called with TRUE, then makes the cache responsible for freeing it.
    STGMEDIUM medium{TYMED_HGLOBAL, {.hGlobal = GreyDib(96, 48).attach().detach().detach()}, nullptr};
    DWORD connection = 0;
    ASSERT_TRUE(SUCCEEDED(cache->Cache(&format, 0, &connection)));
    ASSERT_EQ(cache->SetData(&format, &medium, TRUE), S_OK);

    ASSERT_TRUE(picture.getSize(size));
    EXPECT_NEAR(size.width, 1440, 2);
    EXPECT_TRUE(isValidDIBHandle(picture.copyDIB().get()));
    EXPECT_FALSE(picture.isMetafile());
    EXPECT_TRUE(picture.draw(context, {0, 0, 150, 300}));
    EXPECT_EQ(canvas.inkBounds(), (RECT{0, 0, 10, 20}));
}

} // namespace
} // namespace zentyr::test
