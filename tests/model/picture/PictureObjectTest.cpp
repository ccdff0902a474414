/*
 * Exercises the two picture objects of a report, the blob field object and the OLE object, inside
 * real sections and documents. The tests place an object through the fixture, change its crops,
 * size or data, and then send it through a save, the clipboard or a drawing and compare what comes
 * out. Several go below the object and look into the saved compound file itself, to see how a
 * picture is packed and how often it is stored. Saved files are inspected as copies, because the
 * document keeps its own file open.
 */
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/picture/RDOleObject.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/drawing/CSDrawContext.h"
#include "support/pictures/Dib.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/FileSystem.h"
#include "support/files/Storage.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"
#include "tests/model/objects/ObjectFixture.h"
#include "tests/support/drawing/TestCanvas.h"

namespace zentyr::test {
namespace {

/// The size of a picture file as the decoders see it.
TwipsSize sizeOfPictureFile(const std::wstring& name)
{
    CSGlobalMemory dib;
    EXPECT_OK(dib.decodePictureFile(fixturePath(L"pictures\\" + name)));
    return dib.getSizeTwips();
}

// The constructor adds the blob column that photo() looks up, and makes the detail section 4000
// twips high so that the frames used here fit into it.
class PictureObjectTest : public ObjectFixture
{
protected:
    PictureObjectTest()
    {
        report.database.columns.push_back({L"Orders", L"Photo", ValueType::blob, 0});
        detail.setHeight(4000);
    }

    RDDatabaseFieldDefinition& photo() { return report.column(L"Orders.Photo"); }

    RDBlobFieldObject& placeBlob(const TwipsRect& rect = {100, 100, 1540, 1540})
    {
        return report.place(std::make_unique<RDBlobFieldObject>(&detail, &photo()), detail, rect);
    }

    // The object takes over the item, and its frame is set to the natural size at scale 1000.
    // Should the item give no natural size, a square of 360 twips stands in for it.
    RDOleObject& placePicture(const std::wstring& name, TwipsPoint at = {200, 300})
    {
        auto item = std::make_unique<RDOleItem>(*report.document);
        EXPECT_OK(item->createFromPictureFile(fixturePath(L"pictures\\" + name)));
        auto object = std::make_unique<RDOleObject>(&detail, std::move(item));
        const TwipsSize size = object->getNaturalSize().value_or(TwipsSize{360, 360});
        return report.place(std::move(object), detail, TwipsRect::at(at, size));
    }
};

TEST_F(PictureObjectTest, ResizingAPictureWithANaturalSizeRescalesItAndOneWithoutKeepsItsScale)
{
    RDBlobFieldObject& blob = placeBlob();
    blob.setNaturalSize({3000, 1440});
    // The frame follows from the crops: (3000 - 500 - 500) * 500 / 1000 = 1000 twips wide.
    ASSERT_OK(blob.setCropAndScaling({500, 0, 500, 0, 500, 1000}));
    EXPECT_EQ(blob.getWidth(), 1000);
    // The same 2000 visible twips now fill 4000, so the scale has to go from 500 to 2000.
    blob.setSize({4000, blob.getHeight()});
    EXPECT_EQ(blob.getCropping().scaleX, 2000);

    // Crops that would leave less than 180 twips visible are cut back as the frame is resized.
    blob.setNaturalSize({1000, 1440});
    // 900 and 100 together hide the whole width of 1000. The resize allows 1000 - 180 = 820, which
    // the left crop uses up, leaving 0 for the right one.
    ASSERT_OK(blob.setCropAndScaling({900, 0, 100, 0, 1000, 1000}));
    blob.setSize({500, 500});
    EXPECT_EQ(blob.getCropping().cropLeft, 820);
    EXPECT_EQ(blob.getCropping().cropRight, 0);

    // No natural size is set on this object, so a resize has nothing to measure a new scale
    // against.
    RDGraphicObject plain(&detail);
    plain.setRect({0, 0, 1000, 1000});
    // The natural size is taken from the frame at the scales there were, here the frame itself.
    ASSERT_OK(plain.setCropAndScaling({0, 0, 0, 0, 500, 500}));
    EXPECT_EQ(plain.getSize(), (TwipsSize{500, 500}));
    // The width grows sixfold, from 500 to 3000, and the scale still stays at 500.
    plain.setSize({3000, 200});
    EXPECT_EQ(plain.getCropping().scaleX, 500);
}

TEST_F(PictureObjectTest, ABlobFieldObjectKeepsItsFieldSizeAndCropsThroughItsRecordsAndTheClipboard)
{
    RDBlobFieldObject& blob = placeBlob();
    blob.setNaturalSize({2880, 1440});
    // The crops and the scales differ from side to side and from axis to axis, so values swapped
    // on the way through a record would show.
    ASSERT_OK(blob.setCropAndScaling({-60, 30, 90, 0, 750, 1250}));
    const std::wstring name = blob.getName();

    // The result owns the reopened report, and the reference taken from it below is good only
    // while it lives.
    const auto reopened = report.roundTrip();
    const auto& read = objectAt<RDBlobFieldObject>(reopened->detail());
    EXPECT_EQ(read.getFieldDefinition()->getName(), photo().getName());
    EXPECT_EQ(read.getNaturalSize(), (TwipsSize{2880, 1440}));
    EXPECT_EQ(read.getCropping(), blob.getCropping()) << "a negative crop survives beside the compact rectangle";
    EXPECT_EQ(read.getName(), name);
    EXPECT_EQ(read.getRect(), blob.getRect());

    const auto pasted = copyAndPaste(blob, detail);
    ASSERT_TRUE(pasted);
    // Pasting into the same report has to find the very same field definition, so pointers are
    // compared; the reopened report has definitions of its own, and there the names are compared.
    EXPECT_EQ(pasted->getFieldDefinition(), &photo());
    EXPECT_EQ(pasted->getCropping(), blob.getCropping());
    EXPECT_NE(pasted->getBlobId(), blob.getBlobId()) << "each sample picture has a stream of its own";
}

TEST_F(PictureObjectTest, ABlobFieldObjectsPageRecordNamesItsField)
{
    RDBlobFieldObject& blob = placeBlob();
    const std::vector<std::byte> bytes = pageRecordOf(blob);
    RecordHeader header;
    // Peeking reads the header of the first record, whose tag tells which kind of object the page
    // holds.
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return stream.peekRecordHeader(header); }));
    EXPECT_EQ(header.tag, 41);
    const std::wstring field = photo().getName();
    const std::string narrow(field.begin(), field.end());
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The name is searched for in both spellings, one byte a letter and two bytes a letter with a
    // zero after each, so the check does not depend on how the record stores its text. This works
    // for names in plain ASCII.
    std::string wide;
    for (const char letter : narrow)
        wide += std::string{letter, '\0'};
    EXPECT_TRUE(text.find(wide) != std::string::npos || text.find(narrow) != std::string::npos);
}

TEST_F(PictureObjectTest, ABlobFieldObjectGoesAwayWithItsField)
{
    placeBlob();
    ASSERT_EQ(detail.getObjectCount(), 1u);
    // The object is not touched directly: removing the field must by itself take it out of the
    // section.
    report.fields().removeField(photo());
    EXPECT_EQ(detail.getObjectCount(), 0u);
}

TEST_F(PictureObjectTest, InTheDesignerABlobFieldObjectShowsItsSamplePictureOrElseItsFieldsName)
{
    RDBlobFieldObject& blob = placeBlob({0, 0, 3000, 3000});
    // Gives the blob a copy of the sample, since setPictureData takes over the memory passed to it
    // and the caller still owns the original. A null sample passes empty memory, which stands for
    // having no picture. A new canvas for each call keeps the ink of one drawing out of the next,
    // and the result is the bounds of the ink together with the pixel at (5, 5).
    const auto inkOf = [&](HGLOBAL sample) {
        GlobalMemory copy;
        if (sample)
            copy = copyToGlobalMemory(LockedGlobal<>(sample).span());
        blob.setPictureData(std::move(copy));
        const TestCanvas canvas;
        CSDrawContext context{DeviceContext(canvas.dc())};
        // Opaque is set before drawing so that a mode changed while the name is written, and not
        // put back, would be seen below.
        SetBkMode(canvas.dc(), OPAQUE);
        EXPECT_OK(blob.drawContent(context, {}, std::nullopt));
        EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE) << "the device context's mode comes back as it was";
        return std::pair(canvas.inkBounds(), canvas.pixel(5, 5));
    };

    // The name is written along the frame's top, in its middle.
    const RECT named = inkOf(nullptr).first;
    // A right edge beyond the left one shows that something was drawn at all. The limit on the
    // bottom keeps the ink near the top of the frame, and a left edge beyond 10 tells centred text
    // from text that starts at the corner.
    EXPECT_GT(named.right, named.left);
    EXPECT_LT(named.bottom, 40);
    EXPECT_GT(named.left, 10);
    const std::string notAPicture = "no picture at all";
    // The bytes are valid memory but hold no bitmap header, so drawing has to fall back to the
    // name and give exactly the same bounds.
    GlobalMemory text = copyToGlobalMemory(std::as_bytes(std::span(notAPicture)));
    EXPECT_EQ(inkOf(text.get()).first, named) << "data that is no picture shows the name too";

    // A sample picture fills the frame, from its corner.
    CSGlobalMemory dib;
    ASSERT_OK(dib.decodePictureFile(fixturePath(L"pictures\\colour.bmp")));
    // The ink reaches the corner (0, 0), where the name does not, and the pixel at (5, 5) is no
    // longer the canvas's white.
    const auto [drawn, topLeft] = inkOf(dib.handle());
    EXPECT_EQ(drawn.left, 0);
    EXPECT_EQ(drawn.top, 0);
    EXPECT_NE(topLeft, TestCanvas::white);
}

TEST_F(PictureObjectTest, ASamplePictureIsPackedIntoAStreamOfItsOwn)
{
    RDBlobFieldObject& blob = placeBlob();
    CSGlobalMemory dib;
    ASSERT_OK(dib.decodePictureFile(fixturePath(L"pictures\\colour.png")));
    // The size is taken before detach hands the memory to the blob. The lock is a temporary and is
    // gone by the end of this statement.
    const std::size_t sampleSize = LockedGlobal<>(dib.handle()).span().size();
    blob.setPictureData(dib.detach());
    TempFolder folder;
    const std::wstring path = folder.file(L"sample.rpt");
    ASSERT_OK(report.document->saveDocument(path));

    // The stream "BLOB <number>l" holds the picture in the implode format: binary, with the largest dictionary. The
    // report holds its file: look at a copy.
    const std::wstring copy = folder.file(L"copy.rpt");
    ASSERT_TRUE(CopyFileW(path.c_str(), copy.c_str(), FALSE));
    ComPtr<IStorage> storage;
    ASSERT_OK(openCompoundFile(copy, storage));
    CSOleStreamFile stream;
    // The stream's name is built from the blob's number, so for number 7 it would be "BLOB 7l".
    ASSERT_OK(stream.openStream(*storage, L"BLOB " + std::to_wstring(blob.getBlobId()) + L"l"));
    std::uint8_t header[2] = {};
    ASSERT_OK(stream.readExactly(header, sizeof header));
    EXPECT_EQ(header[0], 0);
    EXPECT_EQ(header[1], 6);
    // The unpacked size measured earlier is the yardstick: a picture stored as it is would not be
    // shorter.
    EXPECT_LT(stream.getLength(), sampleSize);
}

TEST_F(PictureObjectTest, ASamplePictureThatCannotBeStoredPackedFailsTheSave)
{
    // A document whose new streams take no bytes: each is made, then handed out for reading only.
    struct ReadOnlyStreams : MemoryStreamDocument
    {
        // The base class first makes the stream and the result is dropped at once, so the stream
        // exists and is closed before it is opened again. The mode asked for is then replaced by a
        // reading one, so opening can succeed and the trouble starts when the picture is written.
        std::unique_ptr<CSOleStreamFile> openStream(std::uint32_t id, DWORD mode, const wchar_t* baseName,
                                                    IStorage* within) override
        {
            if (mode & STGM_CREATE)
                MemoryStreamDocument::openStream(id, mode, baseName, within).reset();
            return MemoryStreamDocument::openStream(id, STGM_READ | STGM_SHARE_EXCLUSIVE, baseName, within);
        }
    } document;
    // Writes the blob's records to a file in memory and gives back the status. The document has to
    // be set on the record stream, because that is what leads the blob's picture to the streams of
    // this document.
    const auto written = [&](const RDBlobFieldObject& blob) {
        CSMemFile file;
        CSRecordStream stream(file, defaultRecordVersion);
        stream.setDocument(&document);
        return blob.writeRecords(stream);
    };

    RDBlobFieldObject& blob = placeBlob();
    // This passing case shows that the document alone does not make the write fail; what differs
    // below is the sample picture.
    EXPECT_OK(written(blob)) << "without a sample picture there is nothing to store";
    CSGlobalMemory dib;
    ASSERT_OK(dib.decodePictureFile(fixturePath(L"pictures\\colour.png")));
    blob.setPictureData(dib.detach());
    EXPECT_NE(written(blob), Status::ok) << "the report would open again without its picture";
}

TEST_F(PictureObjectTest, APictureFromAFileIsAStaticOleObjectOfItsSizeAfterASaveAndReopen)
{
    // Each format gets a report of its own, so no picture or item number carries over from one
    // round to the next.
    for (const wchar_t* name : {L"colour.png", L"colour.jpg", L"colour.tif", L"colour.bmp"}) {
        TestReport fresh;
        fresh.detail().setHeight(4000);
        auto item = std::make_unique<RDOleItem>(*fresh.document);
        ASSERT_OK(item->createFromPictureFile(fixturePath(std::wstring(L"pictures\\") + name)));
        auto object = std::make_unique<RDOleObject>(&fresh.detail(), std::move(item));
        // A missing natural size becomes 0 by 0 here, which then fails the comparison with the
        // size the decoder gives. The margin of 2 twips leaves room for rounding between units.
        const TwipsSize natural = object->getNaturalSize().value_or(TwipsSize{});
        const TwipsSize expected = sizeOfPictureFile(name);
        EXPECT_NEAR(natural.width, expected.width, 2) << name;
        EXPECT_NEAR(natural.height, expected.height, 2) << name;
        RDOleObject& placed = fresh.place(std::move(object), fresh.detail(), TwipsRect::at({200, 300}, natural));
        // A crop and scales other than the defaults make sure that values lost in the file are
        // noticed: the frame becomes (width - 30) * 2 by height * 2.
        ASSERT_OK(placed.setCropAndScaling({30, 0, 0, 0, 2000, 2000}));

        TempFolder folder;
        const std::wstring path = folder.file(L"picture.rpt");
        ASSERT_OK(fresh.document->saveDocument(path));
        RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(path)) << name;
        // The section belongs to the reopened document, which has to stay alive as long as this
        // reference is used.
        RDSection& section = *reopened->getReportDefinition()->getSection(AreaPairKind::detail, 0, 0, true);
        const auto& read = objectAt<RDOleObject>(section);
        ASSERT_TRUE(read.getItem());
        EXPECT_EQ(read.getItem()->getType(), OleItemType::staticPicture) << name;
        // Whichever of the four formats the file had, the item holds its picture as a DIB.
        EXPECT_EQ(read.getItem()->getStaticFormat(), OleStaticFormat::dib);
        EXPECT_EQ(read.getNaturalSize(), placed.getNaturalSize()) << name;
        EXPECT_EQ(read.getCropping(), placed.getCropping());
        EXPECT_EQ(read.getSize(), placed.getSize());

        // The first report still holds its file. The reopened one, saved twice, still holds the picture.
        const std::wstring second = folder.file(L"again.rpt");
        ASSERT_OK(reopened->saveDocument(second));
        // The second save goes to the path that the first has just written, so the item must still
        // be able to supply its picture when its own file is the one being replaced.
        ASSERT_OK(reopened->saveDocument(second));
        RefPtr<RDReportDocument> again = RDReportDocument::create();
        ASSERT_OK(again->openDocument(second)) << name;
        RDSection& last = *again->getReportDefinition()->getSection(AreaPairKind::detail, 0, 0, true);
        EXPECT_EQ(objectAt<RDOleObject>(last).getItem()->getStaticPicture().size(),
                  read.getItem()->getStaticPicture().size());
    }
}

/// A bitmap file of 640 × 480 pixels of 24 bits, some 900 KB, in a pattern of colours.
void writeLargeBitmapFile(const std::wstring& path)
{
    constexpr int width = 640;
    constexpr int height = 480;
    // Rows of a bitmap must be a multiple of 4 bytes long. 640 * 3 = 1920 is one already, so no
    // padding is needed and the pixels take 1920 * 480 = 921600 bytes.
    constexpr std::uint32_t rowSize = width * 3;
    const BITMAPINFOHEADER info{sizeof info, width, height, 1, 24, BI_RGB, 0, 3780, 3780, 0, 0};
    const BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof file + sizeof info + rowSize * height), 0, 0,
                                sizeof file + sizeof info};
    // The whole file is 14 + 40 + 921600 = 921654 bytes: file header, info header, pixels. The two
    // headers are copied in that order, and the loop starts at bfOffBits, 54, so it does not
    // overwrite them.
    std::vector<std::uint8_t> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    for (std::size_t i = file.bfOffBits; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 / 3);
    writeFileBytes(path, bytes);
}

/// The length of a saved report's file and that of the stream in which its item keeps its picture.
std::pair<std::uint64_t, std::uint64_t> fileAndPictureSizes(const std::wstring& path, const std::wstring& itemName)
{
    // The report holds its file: look at a copy.
    const std::wstring copy = path + L".copy";
    EXPECT_TRUE(CopyFileW(path.c_str(), copy.c_str(), FALSE));
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    EXPECT_TRUE(GetFileAttributesExW(copy.c_str(), GetFileExInfoStandard, &attributes));
    // Windows gives the length in two halves of 32 bits; the high one has to be widened before the
    // shift or its bits would be lost.
    const std::uint64_t fileSize = (std::uint64_t{attributes.nFileSizeHigh} << 32) | attributes.nFileSizeLow;
    ComPtr<IStorage> root;
    ComPtr<IStorage> item;
    ComPtr<IStream> contents;
    // Zeroed, so a storage or stream that cannot be opened yields a picture size of 0, and the
    // caller's comparison with the real size fails.
    STATSTG status{};
    EXPECT_OK(openCompoundFile(copy, root));
    // The conditions run in order and stop at the first failure, so no step uses a pointer that
    // the one before did not fill.
    if (root &&
        SUCCEEDED(
            root->OpenStorage(itemName.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, item.put())) &&
        SUCCEEDED(item->OpenStream(L"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.put())))
        EXPECT_HRESULT_SUCCEEDED(contents->Stat(&status, STATFLAG_NONAME));
    return {fileSize, status.cbSize.QuadPart};
}

TEST_F(PictureObjectTest, ASavedReportHoldsItsPictureOnceAsAnotherReportSavedFromItDoes)
{
    TempFolder folder;
    const std::wstring picture = folder.file(L"large.bmp");
    writeLargeBitmapFile(picture);
    auto item = std::make_unique<RDOleItem>(*report.document);
    ASSERT_OK(item->createFromPictureFile(picture));
    // Size and name are read here because the item is moved into the object just below.
    const std::size_t pictureSize = item->getStaticPicture().size();
    const std::wstring itemName = item->getItemName();
    report.place(std::make_unique<RDOleObject>(&detail, std::move(item)), detail, TwipsRect::at({0, 0}, {1440, 1440}));

    // Beside the picture a report this small takes a few sectors; a second copy would take as many as the first.
    constexpr std::uint64_t rest = 64 * 1024;
    const std::wstring first = folder.file(L"first.rpt");
    ASSERT_OK(report.document->saveDocument(first));
    const auto [firstFile, firstPicture] = fileAndPictureSizes(first, itemName);
    // The stream is longer than the picture by a bitmap file header, 14 bytes, which is stored in
    // front of the DIB.
    EXPECT_EQ(firstPicture, sizeof(BITMAPFILEHEADER) + pictureSize) << "the item's stream holds the picture";
    EXPECT_LT(firstFile, firstPicture + rest) << "and nothing else in the file does";

    RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(first));
    const std::wstring second = folder.file(L"second.rpt");
    // The reopened report took its picture from the first file, so this save has to carry it over
    // from there, once and under the same item name.
    ASSERT_OK(reopened->saveDocument(second));
    const auto [secondFile, secondPicture] = fileAndPictureSizes(second, itemName);
    EXPECT_EQ(secondPicture, firstPicture);
    EXPECT_LT(secondFile, secondPicture + rest);
}

TEST_F(PictureObjectTest, PastingOnlyABitmapMakesAStaticPicture)
{
    CSGlobalMemory dib;
    ASSERT_OK(dib.decodePictureFile(fixturePath(L"pictures\\colour.bmp")));
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    // The lock lasts until the end of the test, so the bytes offered stay in place while the paste
    // reads them.
    const LockedGlobal<> bytes(dib.handle());
    data->offer(CF_DIB, bytes.span());

    std::unique_ptr<RDReportObject> pasted;
    ASSERT_OK(createFromClipboardData(*data, detail, pasted));
    const auto* ole = objectCast<RDOleObject>(pasted.get());
    ASSERT_TRUE(ole);
    EXPECT_EQ(ole->getItem()->getType(), OleItemType::staticPicture);
    // Pasting has to make the new object the owner of its item, or changes of the item would not
    // reach it.
    EXPECT_EQ(ole->getItem()->getOwner(), ole);
    // The test holds the pasted object itself, so it also takes it down: the item lets go of its
    // owner first, then the resources are released, and the pointer destroys the object last.
    ole->getItem()->setOwner(nullptr);
    pasted->releaseResources();
}

TEST_F(PictureObjectTest, ACopiedPictureIsPastedAsAStaticPictureWithItsCropsAndScales)
{
    RDOleObject& picture = placePicture(L"colour.bmp");
    // The negative crop adds 30 twips on the left, so the frame is (width + 30) * 3 by height * 2,
    // and the pasted object must come out at the same size.
    ASSERT_OK(picture.setCropAndScaling({-30, 0, 0, 0, 3000, 2000}));
    const auto pasted = copyAndPaste(picture, detail);
    ASSERT_TRUE(pasted);
    ASSERT_TRUE(pasted->getItem());
    EXPECT_EQ(pasted->getItem()->getType(), OleItemType::staticPicture);
    EXPECT_EQ(pasted->getItem()->getStaticPicture().size(), picture.getItem()->getStaticPicture().size());
    EXPECT_EQ(pasted->getCropping(), picture.getCropping());
    EXPECT_EQ(pasted->getSize(), picture.getSize());
    pasted->getItem()->setOwner(nullptr);
    pasted->releaseResources();
}

TEST_F(PictureObjectTest, ACopiedOleObjectOffersItsObjectAndItsDescriptorForAnotherDocumentToEmbed)
{
    RDOleObject& picture = placePicture(L"colour.bmp");
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(picture, *data, POINT{144, 72}));

    // A copy of the object's storage, of the class of a static bitmap.
    FORMATETC embedded{OleClientItem::embeddedObjectFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&embedded, &medium), S_OK);
    ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ISTORAGE));
    CLSID copied = CLSID_NULL;
    EXPECT_EQ(ReadClassStg(medium.pstg, &copied), S_OK);
    // GetData hands the medium to the caller, who has to release it. The class is read first,
    // because the storage goes with it.
    ReleaseStgMedium(&medium);
    EXPECT_NE(copied, CLSID_NULL);

    // The descriptor names that class and gives the design size and the drag point, through the screen's pixels.
    const std::optional<std::vector<std::byte>> block = getGlobalData(*data, getOleObjectDescriptorFormat());
    // The block may be longer than the structure, since the strings it refers to follow in the
    // same memory.
    ASSERT_TRUE(block && block->size() >= sizeof(OBJECTDESCRIPTOR));
    OBJECTDESCRIPTOR descriptor{};
    std::memcpy(&descriptor, block->data(), sizeof descriptor);
    EXPECT_EQ(descriptor.cbSize, block->size());
    EXPECT_EQ(descriptor.clsid, copied);
    EXPECT_EQ(descriptor.dwDrawAspect, static_cast<DWORD>(DVASPECT_CONTENT));
    // A pixel at 96 dots per inch is 15 twips, so a margin of 30 allows for two pixels of
    // rounding.
    EXPECT_NEAR(descriptor.sizel.cx, picture.getWidth(), 30);
    EXPECT_NEAR(descriptor.sizel.cy, picture.getHeight(), 30);
    EXPECT_NEAR(descriptor.pointl.x, 144, 30);
    EXPECT_NEAR(descriptor.pointl.y, 72, 30);
    // The value is an offset in bytes from the start of the block. 0 means that there is no text,
    // and the reading below would then start at the structure itself.
    ASSERT_NE(descriptor.dwSrcOfCopy, 0u);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(block->data() + descriptor.dwSrcOfCopy)),
              sourceOfCopy(picture));

    // Another document embeds it from those formats and shows the same picture.
    TestReport other;
    RDOleItem item(*other.document);
    ASSERT_TRUE(item.createFromData(*data)) << std::hex << item.getLastError();
    EXPECT_EQ(item.getType(), OleItemType::staticPicture);
    // The bytes themselves are compared here, not just their number.
    EXPECT_TRUE(std::ranges::equal(item.getStaticPicture(), picture.getItem()->getStaticPicture()));
    // The original still shows its picture.
    EXPECT_FALSE(picture.getItem()->getStaticPicture().empty());
}

TEST_F(PictureObjectTest, AServersNewExtentResizesTheFrameAndKeepsTheCrops)
{
    // 200 pixels at the screen's 96 dots per inch: 3000 twips.
    const BITMAPINFOHEADER header = makeDIBHeader(200, 100, 24);
    // The pixels follow the header and stay zero; what matters here is the extent, 200 by 100
    // pixels.
    std::vector<std::byte> bytes(sizeof header + getDIBImageSize(header));
    std::memcpy(bytes.data(), &header, sizeof header);
    CSGlobalMemory dib;
    ASSERT_TRUE(dib.attachDIB(copyToGlobalMemory(bytes)));
    auto item = std::make_unique<RDOleItem>(*report.document);
    ASSERT_TRUE(item->createFromDIB(dib));
    // The frame runs from (200, 300) to (3200, 1800), which is 3000 by 1500 twips, the picture's
    // natural size at scale 1000.
    RDOleObject& picture =
        report.place(std::make_unique<RDOleObject>(&detail, std::move(item)), detail, {200, 300, 3200, 1800});
    ASSERT_OK(picture.setCropAndScaling({60, 0, 0, 0, 1000, 1000}));
    // Copied before the frame is disturbed, so the expected size comes from the earlier crops and
    // scales: 3000 - 60 = 2940 wide and 1500 high.
    const CSPictureCropping crops = picture.getCropping();
    // As if the server had changed the object's extent under the frame.
    picture.setWidth(2000);
    picture.setHeight(2000);
    // -1 is the aspect an owner is told when the object or its state has changed. The frame must
    // return to the size that follows from the crops, and its top left corner must not move.
    picture.resizeToItemExtent(-1);
    EXPECT_EQ(picture.getSize(), crops.frameSize(*picture.getNaturalSize()));
    EXPECT_EQ(picture.getCropping().cropLeft, 60);
    EXPECT_EQ(picture.getPosition(), (TwipsPoint{200, 300}));
}

TEST_F(PictureObjectTest, RuntimePicturesAreRefusedOutsideFormattingAndOnlyStaticItemsGoToTheRepository)
{
    RDOleObject& picture = placePicture(L"colour.png");
    const ComPtr<DataObject> someObject = makeComObject<DataObject>();
    EXPECT_EQ(picture.setRuntimePicture(someObject.get()), E_FAIL);
    EXPECT_EQ(picture.setRuntimeItem(nullptr), E_FAIL);
    // The refused calls must leave nothing behind that would count as an override.
    EXPECT_FALSE(picture.hasRuntimeOverrides());
    // The picture is static and could be stored, so what is refused here is the null target.
    EXPECT_EQ(picture.fillRepositoryObject(nullptr), E_INVALIDARG);

    // An item with nothing in it is not a static picture. The target is a real object this time,
    // so the different result comes from the item.
    RDOleObject empty(&detail, std::make_unique<RDOleItem>(*report.document));
    EXPECT_EQ(empty.fillRepositoryObject(someObject.get()), E_NOTIMPL);
    // Setting the current error to the value it already has changes nothing; the call's result
    // shows that the refusal left 31942 behind.
    EXPECT_EQ(setCurrentError(getCurrentError()), static_cast<Status>(31942));
    empty.releaseResources();
}

} // namespace
} // namespace zentyr::test
