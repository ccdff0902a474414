/*
 * Small red pictures are built byte by byte as bitmaps, metafiles and an OLE object field, copied
 * to global memory and handed to loadPictureFile. Sound ones must be recognised by isPicture and
 * load, and all but the OLE object must also report a size and draw red in the middle. The same
 * builders then supply damaged input: data cut short has to give no picture, and data with a
 * changed byte may load but must survive measuring and drawing.
 */
#include "support/pictures/PictureLoader.h"

#include "framework/ComPtr.h"
#include "support/drawing/CSDrawContext.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/Dib.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

using Bytes = std::vector<std::byte>;

constexpr COLORREF red = RGB(255, 0, 0);

/// Values and runs of bytes, one after the other.
template <class... Pieces>
Bytes join(const Pieces&... pieces)
{
    Bytes bytes;
    // Bytes are appended by their content, anything else by its memory. A string literal therefore
    // brings its closing null: "PBrush" adds seven bytes and an empty literal one.
    const auto append = [&]<class Piece>(const Piece& piece) {
        if constexpr (std::is_same_v<Piece, Bytes>)
            std::ranges::copy(piece, std::back_inserter(bytes));
        else
            std::ranges::copy(std::as_bytes(std::span(&piece, 1)), std::back_inserter(bytes));
    };
    (append(pieces), ...);
    return bytes;
}

/// One red pixel at 72 dots per inch.
Bytes redBitmap(std::size_t gapBeforePixels = 0)
{
    BITMAPINFOHEADER header = makeDIBHeader(1, 1, 24);
    // 72 dots per inch is about 2835 per metre. One pixel is then 1/72 inch, or 20 twips, the size
    // that the tests expect.
    header.biXPelsPerMeter = header.biYPelsPerMeter = 2835;
    // A row of one 24-bit pixel takes three bytes, padded to four. RGBQUAD has that size and
    // starts with blue, so red is its third value.
    header.biSizeImage = sizeof(RGBQUAD);
    return join(header, Bytes(gapBeforePixels), RGBQUAD{0, 0, 255, 0});
}

Bytes redBitmapFile(DWORD gap)
{
    // The file header takes 14 bytes and the bitmap header 40, so the pixels start at 54 and the
    // file ends at 58; a gap moves both by its length.
    return join(BITMAPFILEHEADER{MAKEWORD('B', 'M'), 58 + gap, 0, 0, 54 + gap}, redBitmap(gap));
}

void paintRed(HDC dc)
{
    // Declared before the selection, so the brush is not deleted until the selection has ended.
    const BrushHandle brush(CreateSolidBrush(red));
    const DcSelection selection(dc, brush.get());
    Rectangle(dc, 0, 0, 400, 400);
}

/// Records that hold counts and offsets, none of which reaches the middle of the picture.
void paintRedWithDetails(HDC dc)
{
    // Polygon takes the first three points; PolyPolygon takes all six as two triangles of three.
    const POINT points[] = {{0, 0}, {4, 0}, {4, 4}, {0, 1}, {3, 1}, {3, 3}};
    const int counts[] = {3, 3};
    const int advances[] = {2, 2};
    const Bytes bitmap = redBitmap();
    Polygon(dc, points, 3);
    PolyPolygon(dc, points, counts, 2);
    TextOutA(dc, 0, 0, "a", 1);
    ExtTextOutA(dc, 0, 0, 0, nullptr, "ab", 2, advances);
    StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 1, 1, &bitmap[sizeof(BITMAPINFOHEADER)],
                  reinterpret_cast<const BITMAPINFO*>(bitmap.data()), DIB_RGB_COLORS, SRCCOPY);
    PatBlt(dc, 0, 0, 2, 2, BLACKNESS);
    paintRed(dc);
}

/// Two centimetres by one.
Bytes redEnhancedMetafile()
{
    // The frame is in hundredths of a millimetre. 20 mm is 20 / 25.4 * 1440, about 1134 twips, and
    // 10 mm about 567.
    const RECT frame{0, 0, 2000, 1000};
    const HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    paintRedWithDetails(recorder);
    const EnhancedMetafileHandle metafile(CloseEnhMetaFile(recorder));
    // The first call, without a buffer, returns only the size needed; the second fills the bytes.
    Bytes bytes(GetEnhMetaFileBits(metafile.get(), 0, nullptr));
    GetEnhMetaFileBits(metafile.get(), static_cast<UINT>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
    return bytes;
}

Bytes redPlainMetafile()
{
    const HDC recorder = CreateMetaFileW(nullptr);
    // Makes the 400 units painted by paintRed span the whole picture.
    SetWindowExtEx(recorder, 400, 400, nullptr);
    paintRedWithDetails(recorder);
    const MetafileHandle metafile(CloseMetaFile(recorder));
    Bytes bytes(GetMetaFileBitsEx(metafile.get(), 0, nullptr));
    GetMetaFileBitsEx(metafile.get(), static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

Bytes redPlaceableMetafile(WORD unitsPerInch)
{
    // The words are the two halves of the placeable key, a handle, the box from 0, 0 to 400, 400,
    // the units per inch, two reserved words and the checksum. The checksum stays 0, and such a
    // picture is still expected to load. At 400 units per inch the box is one inch square.
    const WORD header[] = {0xCDD7, 0x9AC6, 0, 0, 0, 400, 400, unitsPerInch, 0, 0, 0};
    return join(header, redPlainMetafile());
}

Bytes emptyCompoundFile()
{
    ComPtr<ILockBytes> memory;
    CreateILockBytesOnHGlobal(nullptr, TRUE, memory.put());
    ComPtr<IStorage> storage;
    StgCreateDocfileOnILockBytes(memory.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put());
    // The storage is released before the memory is read, so that the compound file is complete.
    storage.reset();
    HGLOBAL block = nullptr;
    GetHGlobalFromILockBytes(memory.get(), &block);
    const LockedGlobal locked(block);
    // The bytes are copied out here because the block is freed together with the ILockBytes
    // object.
    return {locked.get(), locked.get() + locked.span().size()};
}

/// An embedded object whose server is not installed, with a metafile as its presentation.
Bytes redOleObjectField()
{
    constexpr DWORD version = 0x0501;
    const Bytes metafile = redPlainMetafile();
    // The header takes 20 bytes. The two strings start at 20 and 21 and are 1 and 7 bytes long
    // with their nulls, so the object starts at 28.
    const WORD header[] = {0x1C15, 28, 2, 0, 1, 7, 20, 21, 0xFFFF, 0xFFFF};
    const Bytes native = emptyCompoundFile();
    const Bytes object =
        join(version, DWORD{2}, DWORD{7}, "PBrush", DWORD{0}, DWORD{0}, static_cast<DWORD>(native.size()), native);
    // These eight bytes come before the metafile and are counted in the presentation's length.
    const WORD extent[] = {MM_ANISOTROPIC, 2000, 1000, 0};
    const Bytes presentation = join(version, DWORD{5}, DWORD{13}, "METAFILEPICT", LONG{2000}, LONG{-1000},
                                    static_cast<DWORD>(sizeof extent + metafile.size()), extent, metafile);
    return join(header, "", "PBrush", object, presentation, DWORD{0});
}

COLORREF colourDrawnBy(const CSPicture& picture)
{
    // The surface starts out black, so red in the middle shows that the picture was drawn there.
    const BITMAPINFO info{makeDIBHeader(96, 96, 24), {}};
    const DcHandle dc(CreateCompatibleDC(nullptr));
    const BitmapHandle surface(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
    const DcSelection selection(dc.get(), surface.get());
    CSDrawContext context(dc.get());
    EXPECT_TRUE(picture.draw(context, {0, 0, twipsPerInch, twipsPerInch}));
    return GetPixel(dc.get(), 48, 48);
}

TEST(PictureLoader, EachKindIsMeasuredAndDrawnAfterItsBlockIsGone)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        bool isMetafile;
        std::optional<TwipsSize> size;
    } cases[] = {
        {"bitmap", redBitmap(), false, TwipsSize{20, 20}},
        {"bitmap file", redBitmapFile(0), false, TwipsSize{20, 20}},
        {"bitmap file with a gap", redBitmapFile(10), false, TwipsSize{20, 20}},
        {"enhanced", redEnhancedMetafile(), true, TwipsSize{1134, 567}},
        {"placeable", redPlaceableMetafile(400), true, std::nullopt},
        {"plain", redPlainMetafile(), true, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        GlobalMemory block = copyToGlobalMemory(each.bytes);
        EXPECT_TRUE(isPicture(block.get()));
        const std::unique_ptr<CSPicture> picture = loadPictureFile(block.get());
        // The block goes before measuring and drawing, so the picture must not depend on it.
        block.reset();
        ASSERT_NE(picture, nullptr);

        EXPECT_EQ(picture->isMetafile(), each.isMetafile);
        EXPECT_EQ(colourDrawnBy(*picture), red);
        TwipsSize size;
        EXPECT_TRUE(picture->getSize(size));
        if (each.size)
            EXPECT_EQ(size, *each.size);
    }
}

// Wine gives the converted object neither a size nor anything to draw, so only the loading can be checked.
TEST(PictureLoader, AnOleObjectFieldIsLoadedWithItsPresentation)
{
    const GlobalMemory block = copyToGlobalMemory(redOleObjectField());
    EXPECT_TRUE(isPicture(block.get()));
    const std::unique_ptr<CSPicture> picture = loadPictureFile(block.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isMetafile());
}

TEST(PictureLoader, ABitmapFileBecomesAPackedBitmapInPlace)
{
    const GlobalMemory block = copyToGlobalMemory(redBitmapFile(0));
    ASSERT_NE(loadPictureFile(block.get()), nullptr);
    // Loading rewrites the caller's block: the file header is gone and the bitmap header now
    // stands at the front. Only the front is compared, as the block may be longer than the bitmap.
    EXPECT_TRUE(std::ranges::equal(LockedGlobal(block.get()).span().first(redBitmap().size()), redBitmap()));
}

TEST(PictureLoader, DamagedDataGivesNoPicture)
{
    EXPECT_FALSE(isPicture(nullptr));
    EXPECT_EQ(loadPictureFile(nullptr), nullptr);
    // The key of a placeable metafile with nothing after it is not enough.
    EXPECT_FALSE(isPicture(copyToGlobalMemory(join(DWORD{0x9AC6CDD7})).get()));
    // With zero units per inch the picture has no size that could be worked out.
    EXPECT_EQ(loadPictureFile(copyToGlobalMemory(redPlaceableMetafile(0)).get()), nullptr);

    for (const Bytes& whole : {redBitmapFile(0), redOleObjectField()}) {
        // The longest cut, 47 bytes, ends inside the bitmap's headers, and in the OLE field just
        // after the object's class name: 28 + 4 + 4 + 4 + 7.
        for (std::size_t size = 1; size < 48; ++size) {
            const GlobalMemory block = copyToGlobalMemory(std::span(whole).first(size));
            EXPECT_EQ(loadPictureFile(block.get()), nullptr) << size << " of " << whole.size();
        }
    }
}

void measureAndDraw(std::span<const std::byte> bytes)
{
    // The block is a temporary that is freed at the end of this statement, before the picture is
    // used.
    const std::unique_ptr<CSPicture> picture = loadPictureFile(copyToGlobalMemory(bytes).get());
    if (!picture)
        return;
    const BITMAPINFO info{makeDIBHeader(8, 8, 24), {}};
    const DcHandle dc(CreateCompatibleDC(nullptr));
    const BitmapHandle surface(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
    const DcSelection selection(dc.get(), surface.get());
    CSDrawContext context(dc.get());
    TwipsSize size;
    // The results are ignored, since damaged data may fail here; it only has to return.
    picture->getSize(size);
    picture->draw(context, {0, 0, 120, 120});
}

TEST(PictureLoader, AMetafileThatIsCutShortGivesNoPicture)
{
    for (const Bytes& whole : {redEnhancedMetafile(), redPlainMetafile(), redPlaceableMetafile(400)}) {
        // Tries each length short of the whole, so that a cut falls inside every header and
        // record.
        for (std::size_t size = 1; size < whole.size(); ++size) {
            const GlobalMemory block = copyToGlobalMemory(std::span(whole).first(size));
            EXPECT_EQ(loadPictureFile(block.get()), nullptr) << size << " of " << whole.size();
        }
    }
}

// What is loaded may look like anything; a fault shows as a crash or a hang.
TEST(PictureLoader, GarbledDataIsRefusedOrCanBeDrawn)
{
    // Changes one byte at a time, in the given range or up to the end of the data, and starts from
    // a whole copy each time.
    const auto garble = [](const Bytes& whole, std::size_t first = 0, std::size_t count = 10000) {
        for (std::size_t at = first; at < std::min(first + count, whole.size()); ++at) {
            // In the high byte of a count or offset these give a small, a very large positive and
            // a negative number.
            for (const std::byte value : {std::byte{0}, std::byte{0x7F}, std::byte{0xFF}}) {
                Bytes garbled = whole;
                garbled[at] = value;
                measureAndDraw(garbled);
            }
        }
    };
    for (const Bytes& whole : {redBitmapFile(0), redEnhancedMetafile(), redPlainMetafile(), redPlaceableMetafile(400)})
        garble(whole);

    // The lengths on either side of the object's own data.
    const Bytes field = redOleObjectField();
    // Version, kind and name length take 12 bytes, the name 13, the two extents and the data
    // length 12, and the four words before the metafile 8.
    constexpr std::size_t presentationHeaderSize = 45;
    // Covers the field's header of 28 bytes and the 31 bytes that come before the object's own
    // data.
    garble(field, 0, 60);
    // Counts back from the end over the closing DWORD, the metafile and the presentation's header.
    // The 70 bytes cover that header and the first 25 of the metafile.
    garble(field, field.size() - sizeof(DWORD) - redPlainMetafile().size() - presentationHeaderSize, 70);
}

} // namespace
} // namespace zentyr
