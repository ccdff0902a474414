// Pictures on a page: an OLE object drawn cut and scaled as its report object says, and how each kind of picture goes
// into an encapsulated page.

#include "pages/pagefile/EpfPageWriter.h"
#include "fields/values/DSFieldDataValue.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "pages/formatted/PFFormattedBlobFieldObject.h"
#include "pages/formatted/PFFormattedOleObject.h"
#include "pages/formatted/PFFormattedReportObjectState.h"
#include "pages/generator/PFPageStartState.h"
#include "support/drawing/CSDrawContext.h"
#include "support/files/CSMemFile.h"
#include "support/options/ExportOptions.h"
#include "support/pictures/CSGlobalMemory.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"
#include "tests/support/drawing/TestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr::test {
namespace {

constexpr COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);

/// 200 × 100 pixels at the screen's 96 dots per inch, so 3000 × 1500 twips, each coloured as `colour` says (x and
/// y from the top left).
std::unique_ptr<RDOleItem> bitmapItem(OleItemContainer& container, COLORREF (*colour)(std::size_t x, std::size_t y))
{
    const BITMAPINFOHEADER header = makeDIBHeader(200, 100, 24);
    std::vector<std::byte> bytes(sizeof header + getDIBImageSize(header));
    std::memcpy(bytes.data(), &header, sizeof header);
    const std::size_t stride = getDIBStride(200, 24);
    for (std::size_t y = 0; y < 100; ++y)
        for (std::size_t x = 0; x < 200; ++x) {
            // Rows run upwards; pixels are blue, green, red.
            std::byte* pixel = bytes.data() + sizeof header + (99 - y) * stride + x * 3;
            const COLORREF rgb = colour(x, y);
            pixel[0] = std::byte{GetBValue(rgb)};
            pixel[1] = std::byte{GetGValue(rgb)};
            pixel[2] = std::byte{GetRValue(rgb)};
        }
    CSGlobalMemory dib;
    EXPECT_TRUE(dib.attachDIB(copyToGlobalMemory(bytes)));
    auto item = std::make_unique<RDOleItem>(container);
    EXPECT_TRUE(item->createFromDIB(dib));
    return item;
}

/// The left half red, the right half blue.
std::unique_ptr<RDOleItem> halfRedItem(OleItemContainer& container)
{
    return bitmapItem(container, [](std::size_t x, std::size_t) { return x < 100 ? red : blue; });
}

/// The bitmap of record 72 that a page writes for the picture alone, at full colour.
std::vector<std::byte> writtenBitmap(const PFFormattedGraphicObject& picture)
{
    CSMemFile file;
    const auto writer = EpfPageWriter::create(file);
    writer->setOption(EpfOption::objectPictures, 1);
    writer->registerPicture(picture);
    EXPECT_OK(writer->writeClosingRecords());
    EXPECT_OK(writer->stream().flushBuffer());
    std::vector<std::byte> dib;
    const std::vector<std::byte> bytes = file.detach();
    EXPECT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
        RecordHeader header;
        for (;;) {
            RETURN_IF_ERROR(stream.readRecordHeader(header));
            if (header.tag == 72)
                break;
            RETURN_IF_ERROR(stream.closeRecord());
        }
        std::uint16_t index = 99;
        RETURN_IF_ERROR(stream.readCompactWord(index));
        EXPECT_EQ(index, 0);
        return stream.readBytes(dib, stream.moreInRecord());
    }));
    return dib;
}

/// The colour of a pixel of a 24-bit packed bitmap, x and y from the top left.
COLORREF pixelOf(const std::vector<std::byte>& dib, int x, int y)
{
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    EXPECT_EQ(header->biBitCount, 24);
    const int row = header->biHeight > 0 ? header->biHeight - 1 - y : y;
    const std::byte* pixel =
        dib.data() + getDIBBitsOffset(*header) + std::size_t(row) * getDIBStride(header->biWidth, 24) + x * 3;
    return RGB(std::to_integer<int>(pixel[2]), std::to_integer<int>(pixel[1]), std::to_integer<int>(pixel[0]));
}

class PictureObjects : public testing::Test
{
protected:
    PictureObjects() { report.detail().setHeight(4000); }

    RDOleObject& placePicture()
    {
        auto object = std::make_unique<RDOleObject>(&report.detail(), halfRedItem(*report.document));
        return report.place(std::move(object), report.detail(), {0, 0, 3000, 1500});
    }

    /// A rectangle drawn into an enhanced metafile: a picture that is a metafile.
    RDOleObject& placeDrawing()
    {
        const HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        Rectangle(recorder, 0, 0, 96, 48);
        auto item = std::make_unique<RDOleItem>(*report.document);
        EXPECT_TRUE(item->createFromEnhMetaFile(EnhancedMetafileHandle(CloseEnhMetaFile(recorder))));
        return report.place(std::make_unique<RDOleObject>(&report.detail(), std::move(item)), report.detail(),
                            {0, 2000, 1440, 2720});
    }

    static std::unique_ptr<PFFormattedOleObject> formatted(const RDOleObject& object)
    {
        auto page = std::make_unique<PFFormattedOleObject>(object, nullptr);
        bool dropped = false;
        EXPECT_OK(page->format({.room = {0, 20000}}, dropped));
        return page;
    }

    TestReport report;
};

TEST_F(PictureObjects, AnOleObjectIsDrawnCutAndScaledInItsFrame)
{
    RDOleObject& picture = placePicture();
    ASSERT_EQ(picture.getNaturalSize(), (TwipsSize{3000, 1500}));
    {
        const TestCanvas canvas;
        CSDrawContext context{DeviceContext(canvas.dc())};
        ASSERT_OK(formatted(picture)->draw(context, 0, 0, 0, 0));
        EXPECT_EQ(canvas.pixel(50, 50), red);
        EXPECT_EQ(canvas.pixel(150, 50), blue);
        EXPECT_EQ(canvas.pixel(50, 150), TestCanvas::white);
    }

    // Cut to its right half and shown at half its size: a blue frame of 50 × 50 pixels at the section's corner.
    ASSERT_OK(picture.setCropAndScaling({1500, 0, 0, 0, 500, 1000}));
    ASSERT_EQ(picture.getSize(), (TwipsSize{750, 1500}));
    const TestCanvas canvas;
    CSDrawContext context{DeviceContext(canvas.dc())};
    ASSERT_OK(formatted(picture)->draw(context, 0, 0, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 50), blue) << "the red half is cropped away";
    EXPECT_EQ(canvas.pixel(40, 50), blue);
    EXPECT_EQ(canvas.pixel(60, 50), TestCanvas::white) << "nothing is drawn beyond the frame";
}

TEST_F(PictureObjects, APictureDrawnThroughABitmapIsDrawnEvenWhenTheBitmapWouldBeTooLarge)
{
    constexpr int throughBitmap = PFFormattedGraphicObject::drawsThroughBitmap;
    RDOleObject& picture = placePicture();
    {
        const TestCanvas canvas;
        CSDrawContext context{DeviceContext(canvas.dc())};
        ASSERT_OK(formatted(picture)->draw(context, throughBitmap, 0, 0, 0));
        EXPECT_EQ(canvas.pixel(50, 50), red);
        EXPECT_EQ(canvas.pixel(150, 50), blue);
        EXPECT_EQ(canvas.pixel(50, 150), TestCanvas::white);
    }
    // Six times its size: 1200 × 600 pixels of 32 bits are more than a drawing bitmap may have.
    report.detail().setHeight(10000);
    ASSERT_OK(picture.setCropAndScaling({0, 0, 0, 0, 6000, 6000}));
    ASSERT_EQ(picture.getSize(), (TwipsSize{18000, 9000}));
    const TestCanvas canvas;
    CSDrawContext context{DeviceContext(canvas.dc())};
    ASSERT_OK(formatted(picture)->draw(context, throughBitmap, 0, 0, 0));
    EXPECT_EQ(canvas.pixel(50, 50), red) << "the picture is drawn, not left out";
    EXPECT_EQ(canvas.pixel(199, 199), red);
}

TEST_F(PictureObjects, APictureContinuedFromTheLastPageStartsBelowWhatThatPagePrinted)
{
    RDOleObject& picture = placePicture();
    PFPageStartState* resume = PFPageStartState::firstPage(1, nullptr, 0, nullptr, nullptr, 1);
    resume->addRef();
    resume->setObjectState(std::make_unique<PFFormattedReportObjectState>(&picture, 600));
    PFFormattedOleObject page(picture, nullptr);
    page.setContinuedFromPreviousPage(true);
    bool dropped = false;
    EXPECT_OK(page.format({.room = {0, 20000}, .resumeState = resume}, dropped));
    resume->release();
    EXPECT_EQ(page.getPrintedHeight(), 600);
    EXPECT_EQ(page.getHeight(), 900) << "the rest of the picture, which would otherwise be split again and again";
}

TEST_F(PictureObjects, APagesBitmapOfAPictureShowsWhatItsFrameShowsOfItCutAtThePageAndCropped)
{
    constexpr COLORREF green = RGB(0, 255, 0);
    // The top half red; the bottom half green on the left and blue on the right.
    RDOleObject& picture = report.place(
        std::make_unique<RDOleObject>(&report.detail(), bitmapItem(*report.document,
                                                                   [](std::size_t x, std::size_t y) {
                                                                       return y < 50 ? red : x < 100 ? green : blue;
                                                                   })),
        report.detail(), {0, 0, 3000, 1500});
    report->settings().retainImageColourDepth = true;
    const auto expectColours = [](const std::vector<std::byte>& dib, COLORREF left, COLORREF right, const char* what) {
        ASSERT_TRUE(isValidDIB(dib)) << what;
        const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
        const int height = std::abs(header.biHeight);
        for (const int y : {1, height / 2, height - 2}) {
            EXPECT_EQ(pixelOf(dib, 10, y), left) << what << ", row " << y;
            EXPECT_EQ(pixelOf(dib, header.biWidth - 10, y), right) << what << ", row " << y;
        }
    };

    // The first page has room for the top half only, and the next page goes on below it.
    PFPageStartState* next = PFPageStartState::firstPage(1, nullptr, 0, nullptr, nullptr, 1);
    next->addRef();
    const auto first = formatted(picture);
    bool done = false;
    ASSERT_OK(first->split({.limit = {0, 750}, .nextState = next}, done));
    ASSERT_TRUE(first->continuesOnNextPage());
    expectColours(writtenBitmap(*first), red, red, "the part on the first page");

    PFFormattedOleObject rest(picture, nullptr);
    rest.setContinuedFromPreviousPage(true);
    bool dropped = false;
    ASSERT_OK(rest.format({.room = {0, 20000}, .resumeState = next}, dropped));
    next->release();
    ASSERT_EQ(rest.getHeight(), 750);
    expectColours(writtenBitmap(rest), green, blue, "the rest on the next page");
    // Drawn on a device the same: 3000 × 750 twips are 200 × 50 pixels at the screen's resolution.
    const TestCanvas canvas;
    CSDrawContext context{DeviceContext(canvas.dc())};
    ASSERT_OK(rest.draw(context, 0, 0, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 5), green);
    EXPECT_EQ(canvas.pixel(190, 45), blue);
    EXPECT_EQ(canvas.pixel(10, 55), TestCanvas::white);

    // A crop is taken off, not drawn into the frame with the rest.
    ASSERT_OK(picture.setCropAndScaling({0, 750, 0, 0, 1000, 1000}));
    expectColours(writtenBitmap(*formatted(picture)), green, blue, "the picture less its top half");
}

TEST_F(PictureObjects, TheEncapsulationOptionChoosesBitmapsMetafilesOrBoth)
{
    // A drawing, which is a metafile, beside the bitmap.
    const RDOleObject& drawing = placeDrawing();
    const auto bitmap = formatted(placePicture());
    const auto metafile = formatted(drawing);
    ASSERT_FALSE(bitmap->isMetafile());
    ASSERT_TRUE(metafile->isMetafile());

    // 1 bitmaps, 2 metafiles, 3 a bitmap and, for a metafile, the metafile too, 4 the picture's own form; none is 3.
    const struct
    {
        std::optional<std::uint32_t> mode;
        bool bitmapWanted[2]; ///< of the bitmap, then of the metafile
        bool metafileWanted[2];
    } cases[] = {
        {std::nullopt, {true, true}, {false, true}}, {1, {true, true}, {false, false}},
        {2, {false, false}, {true, true}},           {3, {true, true}, {false, true}},
        {4, {true, false}, {false, true}},           {0, {false, false}, {false, false}},
    };
    for (const auto& sample : cases) {
        CSMemFile file;
        const auto writer = EpfPageWriter::create(file);
        if (sample.mode)
            writer->setOption(EpfOption::objectPictures, *sample.mode);
        const int mode = static_cast<int>(sample.mode.value_or(99));
        EXPECT_EQ(bitmap->wantsBitmap(*writer), sample.bitmapWanted[0]) << mode;
        EXPECT_EQ(metafile->wantsBitmap(*writer), sample.bitmapWanted[1]) << mode;
        EXPECT_EQ(bitmap->wantsMetafile(*writer), sample.metafileWanted[0]) << mode;
        EXPECT_EQ(metafile->wantsMetafile(*writer), sample.metafileWanted[1]) << mode;
    }

    // Either can hand over a bitmap: the picture's own, or the drawing drawn.
    for (const auto* page : {bitmap.get(), metafile.get()}) {
        GlobalMemory dib;
        ASSERT_OK(page->getDeviceIndependentBitmap(dib));
        EXPECT_TRUE(CSGlobalMemory().attachDIB(std::move(dib)));
    }
}

TEST_F(PictureObjects, APageCarriesEachPictureAtItsEndInTheFormsThatItsOptionAsksFor)
{
    const RDOleObject& drawing = placeDrawing();
    const auto bitmap = formatted(placePicture());
    const auto metafile = formatted(drawing);

    // Records 70, then for each picture its records 106 and 72, led by its number, then 71.
    const auto tagsWritten = [&](std::optional<std::uint32_t> mode) {
        CSMemFile file;
        const auto writer = EpfPageWriter::create(file);
        if (mode)
            writer->setOption(EpfOption::objectPictures, *mode);
        writer->registerPicture(*bitmap);
        writer->registerPicture(*metafile);
        writer->registerPicture(*bitmap);
        EXPECT_EQ(writer->pictureIndex(*metafile), 1);
        EXPECT_OK(writer->writeClosingRecords());
        EXPECT_OK(writer->stream().flushBuffer());
        std::vector<int> tags;
        const std::vector<std::byte> bytes = file.detach();
        EXPECT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
            RecordHeader header;
            while (tags.empty() || tags.back() != 71) {
                RETURN_IF_ERROR(stream.readRecordHeader(header));
                tags.push_back(header.tag);
                RETURN_IF_ERROR(stream.closeRecord());
            }
            return Status::ok;
        }));
        return tags;
    };
    EXPECT_EQ(tagsWritten(std::nullopt), (std::vector<int>{70, 72, 106, 72, 71}));
    EXPECT_EQ(tagsWritten(2), (std::vector<int>{70, 106, 106, 71}));
    EXPECT_EQ(tagsWritten(1), (std::vector<int>{70, 72, 72, 71}));
}

TEST_F(PictureObjects, ABitmapIsDrawnAtThePrintersMagnifiedResolutionAndCutToAPaletteUnlessItsReportKeepsDepth)
{
    const auto picture = formatted(placePicture());
    const auto bitmapWritten = [&] { return writtenBitmap(*picture); };
    const auto headerOf = [](const std::vector<std::byte>& dib) {
        EXPECT_TRUE(isValidDIB(dib));
        return dib.size() >= sizeof(BITMAPINFOHEADER) ? *reinterpret_cast<const BITMAPINFOHEADER*>(dib.data())
                                                      : BITMAPINFOHEADER{};
    };

    // Without a printer the report measures on the screen, at 96 dots per inch: 3000 twips are 200 pixels. Its two
    // colours stay as they are in the palette.
    ASSERT_FALSE(report->settings().retainImageColourDepth);
    const std::vector<std::byte> reduced = bitmapWritten();
    const BITMAPINFOHEADER header = headerOf(reduced);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biClrUsed, 2u);
    EXPECT_EQ(header.biWidth, MulDiv(3000, GetDeviceCaps(WindowDc().get(), LOGPIXELSX), 1440));
    const auto* table = reinterpret_cast<const RGBQUAD*>(reduced.data() + sizeof header);
    const auto firstPixel = std::to_integer<std::uint8_t>(reduced[getDIBBitsOffset(header)]);
    EXPECT_EQ(table[firstPixel].rgbRed, 0xFF) << "the left half is red";
    EXPECT_EQ(table[firstPixel].rgbBlue, 0);

    // The export options magnify it.
    ExportOptions& options = getExportOptions();
    options.bitmapMagnificationNumerator = 3;
    options.bitmapMagnificationDenominator = 2;
    const BITMAPINFOHEADER magnified = headerOf(bitmapWritten());
    options.bitmapMagnificationNumerator = options.bitmapMagnificationDenominator = 1;
    EXPECT_EQ(magnified.biWidth, header.biWidth * 3 / 2);

    // A report that keeps colour depth hands over the picture's own bitmap.
    report->settings().retainImageColourDepth = true;
    const BITMAPINFOHEADER own = headerOf(bitmapWritten());
    EXPECT_EQ(own.biBitCount, 24);
    EXPECT_EQ(own.biWidth, 200);
}

TEST_F(PictureObjects, AnItemWithoutAnExtentFillsTheFrameThatTheFormatEventGaveIt)
{
    // A metafile that records nothing knows no size of its own.
    const auto extentless = [&] {
        auto item = std::make_unique<RDOleItem>(*report.document);
        const HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(item->createFromEnhMetaFile(EnhancedMetafileHandle(CloseEnhMetaFile(recorder))));
        return item;
    };
    RDOleObject& object =
        report.place(std::make_unique<RDOleObject>(&report.detail(), extentless()), report.detail(), {0, 0, 1440, 720});
    ASSERT_EQ(object.getNaturalSize(), std::nullopt);
    // The report's own item, and one that the host gives for the record; either way the host makes the frame larger.
    for (const bool hostsItem : {false, true}) {
        report.detail().beginFormatting();
        if (hostsItem)
            ASSERT_HRESULT_SUCCEEDED(object.setRuntimeItem(extentless()));
        object.setSize({2880, 2160});
        const auto page = formatted(object);
        report.detail().endFormatting();
        ASSERT_EQ(object.getSize(), (TwipsSize{1440, 720})) << "the design stays as it was";
        EXPECT_EQ(page->getWidth(), 2880);
        EXPECT_EQ(page->pictureRect({0, 0}, 0), (TwipsRect{0, 0, 2880, 2160})) << "the host's item: " << hostsItem;
    }
}

TEST_F(PictureObjects, AnEmptyBlobValueIsAPlainGraphicAndAnOleObjectSaysWhetherAHostGaveItsPicture)
{
    report.database.columns.push_back({L"Orders", L"Photo", ValueType::blob, 0});
    const RDBlobFieldObject& blob =
        report.place(std::make_unique<RDBlobFieldObject>(&report.detail(), &report.column(L"Orders.Photo")),
                     report.detail(), {0, 0, 1440, 1440});
    const auto empty = PFFormattedBlobFieldObject::createFormattedBlobObject(blob, nullptr, nullptr);
    EXPECT_EQ(objectCast<PFFormattedBlobFieldObject>(empty.get()), nullptr);
    const auto page = formatted(placePicture());

    // The tag of each record, and the last word of the OLE object's, which has no hyperlink after it.
    CSMemFile file;
    const auto writer = EpfPageWriter::create(file);
    writer->registerPicture(*page);
    ASSERT_OK(empty->writeToEpf(*writer, 0, 0));
    ASSERT_OK(page->writeToEpf(*writer, 0, 0));
    ASSERT_OK(writer->stream().flushBuffer());
    const std::vector<std::byte> bytes = file.detach();
    std::vector<int> tags;
    std::uint16_t lastWord = 0xFFFF;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
        for (int record = 0; record < 2; ++record) {
            RecordHeader header;
            RETURN_IF_ERROR(stream.readRecordHeader(header));
            tags.push_back(header.tag);
            std::vector<std::byte> body(stream.moreInRecord());
            RETURN_IF_ERROR(stream.readBytes(body.data(), body.size()));
            if (body.size() >= 2)
                lastWord = static_cast<std::uint16_t>(std::to_integer<int>(body[body.size() - 2]) << 8 |
                                                      std::to_integer<int>(body.back()));
            RETURN_IF_ERROR(stream.closeRecord());
        }
        return Status::ok;
    }));
    EXPECT_EQ(tags, (std::vector<int>{62, 69}));
    EXPECT_EQ(lastWord, 0) << "no picture of a host's";
}

} // namespace
} // namespace zentyr::test
