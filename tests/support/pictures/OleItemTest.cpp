/*
 * Checks the life of a CSOleItem: made from a picture file, turned into a bitmap, stored, loaded
 * again and drawn. Metafiles are produced on the spot in a temporary folder, while the other
 * pictures come from the fixtures. In the storage tests storedItem() writes a record and commits
 * the object to a MemoryItemContainer, and readItem() loads a second item from those bytes and the
 * same container. The last tests put a ReentrantObject behind an item to see which drawing calls
 * reach the object.
 */
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/CSOleItem.h"
#include "support/pictures/PictureMessages.h"
#include "tests/harness/MemoryItemContainer.h"
#include "tests/harness/OleObjectStub.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include "framework/ComObject.h"

#include <cstring>

namespace zentyr::test {
namespace {

constexpr RECT metafileFrame{0, 0, 2540, 1270}; // HIMETRIC: one inch by half an inch

void writeEnhancedMetafile(const std::wstring& path)
{
    const HDC dc = CreateEnhMetaFileW(nullptr, path.c_str(), &metafileFrame, nullptr);
    Rectangle(dc, 0, 0, 96, 48);
    // Closing the device context finishes the file and returns a handle; deleting that handle
    // frees the memory but leaves the file on disk.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

std::vector<std::uint8_t> windowsMetafileBits()
{
    const HDC dc = CreateMetaFileW(nullptr);
    Rectangle(dc, 0, 0, 1440, 720);
    const MetafileHandle metafile(CloseMetaFile(dc));
    // The first call, without a buffer, only returns the size needed; the second copies the bits.
    std::vector<std::uint8_t> bits(GetMetaFileBitsEx(metafile.get(), 0, nullptr));
    GetMetaFileBitsEx(metafile.get(), static_cast<UINT>(bits.size()), bits.data());
    return bits;
}

// The 22-byte header of a placeable metafile, written out by hand, then the Windows metafile.
void writePlaceableMetafile(const std::wstring& path)
{
    // After the two words of the key and an empty handle come left, top, right and bottom, then
    // the units per inch. 1440 by 720 units at 1440 to the inch make a picture of one inch by half
    // an inch. Two reserved words follow.
    std::vector<std::uint16_t> header = {0xCDD7, 0x9AC6, 0, 0, 0, 1440, 720, 1440, 0, 0};
    std::uint16_t checksum = 0;
    for (const std::uint16_t word : header)
        checksum ^= word;
    // The checksum is the exclusive or of the ten words before it. The two 1440s cancel out, which
    // leaves 0xCDD7 ^ 0x9AC6 ^ 720 = 0x55C1. As the eleventh word it completes the 22 bytes.
    header.push_back(checksum);
    std::vector<std::uint8_t> bytes(header.size() * 2);
    std::memcpy(bytes.data(), header.data(), bytes.size());
    const std::vector<std::uint8_t> bits = windowsMetafileBits();
    bytes.insert(bytes.end(), bits.begin(), bits.end());
    writeFileBytes(path, bytes);
}

void writeWindowsMetafile(const std::wstring& path)
{
    const std::vector<std::uint8_t> bits = windowsMetafileBits();
    writeFileBytes(path, bits);
}

// One case of the parameterised test: a file and the format in which the item is expected to keep
// it, which need not be the format of the file.
struct PictureFile
{
    const char* name;
    OleStaticFormat format;
};

class OleItemPictureFiles : public testing::TestWithParam<PictureFile>
{};

// Makes the three drawings afresh in the folder and returns their path there; any other name is
// looked up among the fixtures. Widening character by character is enough because the names are
// plain ASCII. The folder must outlive the use of the path.
std::wstring pictureFile(TempFolder& folder, const std::string& name)
{
    const std::wstring wide(name.begin(), name.end());
    if (name == "drawing.emf")
        writeEnhancedMetafile(folder.file(wide));
    else if (name == "drawing.wmf")
        writeWindowsMetafile(folder.file(wide));
    else if (name == "placeable.wmf")
        writePlaceableMetafile(folder.file(wide));
    else
        return fixturePath(L"pictures\\" + wide);
    return folder.file(wide);
}

TEST_P(OleItemPictureFiles, APictureFileBecomesAStaticItemThatDraws)
{
    TempFolder folder;
    MemoryItemContainer container;
    CSOleItem item(container);
    ASSERT_OK(item.createFromPictureFile(pictureFile(folder, GetParam().name)));
    EXPECT_EQ(item.getType(), OleItemType::staticPicture);
    EXPECT_EQ(item.getStaticFormat(), GetParam().format);
    SIZE extent{};
    EXPECT_TRUE(item.getExtent(extent, DVASPECT_CONTENT));
    // A static picture has to know its size without a server to ask, so the extent must be there
    // as soon as the item is made.
    EXPECT_GT(extent.cx, 0);

    const DcHandle dc(CreateCompatibleDC(nullptr));
    const BitmapHandle bitmap(CreateCompatibleBitmap(dc.get(), 64, 32));
    SelectObject(dc.get(), bitmap.get());
    EXPECT_TRUE(item.draw(dc.get(), {0, 0, 64, 32}, DVASPECT_CONTENT));
}

// All three kinds of metafile are expected as enhanced metafiles, so the Windows ones are
// converted on the way in; the four raster formats all end up as a DIB.
INSTANTIATE_TEST_SUITE_P(CSOleItem, OleItemPictureFiles,
                         testing::Values(PictureFile{"drawing.emf", OleStaticFormat::enhancedMetafile},
                                         PictureFile{"drawing.wmf", OleStaticFormat::enhancedMetafile},
                                         PictureFile{"placeable.wmf", OleStaticFormat::enhancedMetafile},
                                         PictureFile{"colour.bmp", OleStaticFormat::dib},
                                         PictureFile{"colour.png", OleStaticFormat::dib},
                                         PictureFile{"colour.jpg", OleStaticFormat::dib},
                                         PictureFile{"colour.tif", OleStaticFormat::dib}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "drawing.emf" becomes "drawing_emf".
                             std::string name = info.param.name;
                             std::ranges::replace(name, '.', '_');
                             return name;
                         });

TEST(CSOleItem, AnItemsBitmapIsItsOwnOrItsPictureDrawnAtTheSizeAsked)
{
    TempFolder folder;
    MemoryItemContainer container;
    CSOleItem bitmap(container);
    ASSERT_OK(bitmap.createFromPictureFile(fixturePath(L"pictures\\colour.bmp")));
    // The size asked for has no effect here: an item that already holds a bitmap gives it
    // unscaled.
    const GlobalMemory own = bitmap.packedBitmap({1440, 1440});
    ASSERT_TRUE(own);
    EXPECT_EQ(GlobalSize(own.get()), bitmap.getStaticPicture().size()) << "the picture's own bitmap, as it is";

    CSOleItem drawing(container);
    ASSERT_OK(drawing.createFromPictureFile(pictureFile(folder, "drawing.emf")));
    // A metafile has no pixels of its own, so it is drawn into a new bitmap. 1440 by 720 twips at
    // 15 to a pixel give 96 by 48.
    const GlobalMemory drawn = drawing.packedBitmap({1440, 720});
    ASSERT_TRUE(drawn);
    const LockedGlobal<BITMAPINFOHEADER> header(drawn.get());
    EXPECT_EQ(header->biWidth, 96) << "an inch at the screen's 96 dots";
    EXPECT_EQ(header->biHeight, 48);
    EXPECT_EQ(header->biBitCount, 24);
}

TEST(CSOleItem, APictureThatCannotBeReadGivesItsStatusAsTheCurrentError)
{
    TempFolder folder;
    // Begins like a PNG file and goes on as text, so the file can be opened but not decoded. That
    // tells an unreadable picture from a missing file.
    const std::uint8_t text[] = {0x89, 'P', 'N', 'G', 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    writeFileBytes(folder.file(L"garbled.png"), text);
    const struct
    {
        const wchar_t* name;
        Status status;
    } cases[] = {{L"missing.png", FileError::fileNotFound}, {L"garbled.png", PictureError::unrecognizedFormat}};
    for (const auto& sample : cases) {
        MemoryItemContainer container;
        CSOleItem item(container);
        // Without this, the error left by the previous case could be taken for the one this case
        // sets.
        clearCurrentError();
        EXPECT_EQ(item.createFromPictureFile(folder.file(sample.name)), sample.status);
        EXPECT_EQ(setCurrentError(getCurrentError()), sample.status);
        EXPECT_EQ(item.getType(), OleItemType::empty);
    }
}

// The owner's record around the item's, as a report's OLE object writes it.
constexpr RecordType ownerRecord{189, defaultRecordVersion, LengthWidth::byte};

/// Tag and length.
constexpr std::size_t headerSize = 3;

// Opens the owner's record, lets the item read its part and closes the record. The first error
// leaves the lambda at once, so closeRecord() runs only after a successful read, and the status
// returned is that of the step that failed.
Status readItem(std::span<const std::byte> bytes, CSOleItem& item)
{
    return loadRecords(bytes, [&](CSRecordStream& stream) {
        RETURN_IF_ERROR(stream.openRecord(ownerRecord));
        RETURN_IF_ERROR(item.readRecords(stream));
        return stream.closeRecord();
    });
}

// Writes the item's record with the given number into the container, and closes the item.
std::vector<std::byte> storedItem(MemoryItemContainer& container, std::uint32_t number)
{
    CSOleItem item(container);
    CSGlobalMemory dib;
    EXPECT_OK(dib.decodePictureFile(fixturePath(L"pictures\\colour.bmp")));
    EXPECT_TRUE(item.createFromDIB(dib));
    item.setItemNumber(number);
    // The flag has to be down while the record is written and the item committed, and up again
    // before anything is loaded, because the later load looks for the storage in this same
    // container.
    container.sameAsLoad = false; // a new file: the item gets a storage under its number
    std::vector<std::byte> bytes = storedRecords([&](CSRecordStream& stream) {
        RETURN_IF_ERROR(stream.beginRecord(ownerRecord));
        RETURN_IF_ERROR(item.writeRecords(stream));
        return stream.endRecord();
    });
    // The record carries only number, moniker and aspect. The picture itself goes into the
    // container's storage with this commit, and without it the bytes returned would point to
    // nothing.
    EXPECT_HRESULT_SUCCEEDED(item.commitItem(true));
    container.sameAsLoad = true;
    return bytes;
}

TEST(CSOleItem, TheRecordHoldsNumberMonikerAndAspectAndTheObjectComesBack)
{
    MemoryItemContainer container;
    const std::vector<std::byte> bytes = storedItem(container, 12);
    // The record's tag and length, then big-endian: the number, no moniker, DVASPECT_CONTENT.
    EXPECT_TRUE(hasBytes(bytes, "40BD 0A 0000000C 0000 00000001"));

    // Starts below the stored number so that loading has to raise it: reading item 12 must leave
    // 13 as the next free number, or a new item could take the storage of a loaded one.
    container.nextNumber = 5;
    CSOleItem loaded(container);
    ASSERT_OK(readItem(bytes, loaded));
    EXPECT_EQ(loaded.getItemNumber(), 12u);
    EXPECT_EQ(loaded.getType(), OleItemType::staticPicture);
    EXPECT_EQ(loaded.getStaticFormat(), OleStaticFormat::dib);
    EXPECT_FALSE(loaded.hasAssignedMoniker());
    EXPECT_EQ(container.nextNumber, 13u);
}

TEST(CSOleItem, AnItemStoredWithAMonikerGetsItAgain)
{
    MemoryItemContainer container;
    std::vector<std::byte> bytes = storedItem(container, 3);
    // Four bytes of number come first, then the two of the moniker flag, so offset 5 is the flag's
    // low byte. Setting it to 1 turns "no moniker" into "has one".
    bytes[headerSize + 5] = std::byte{1};
    CSOleItem loaded(container);
    ASSERT_OK(readItem(bytes, loaded));
    EXPECT_TRUE(loaded.hasAssignedMoniker());
}

TEST(CSOleItem, AnItemWhoseStorageIsMissingCannotBeRead)
{
    MemoryItemContainer container;
    std::vector<std::byte> bytes = storedItem(container, 3);
    // Offset 3 is the low byte of the big-endian number, so item 3 now asks for the storage of
    // item 4. The record itself stays well formed, and the failure can only come from the
    // container.
    bytes[headerSize + 3] = std::byte{4}; // "Embedding 4" was never written
    CSOleItem loaded(container);
    EXPECT_EQ(readItem(bytes, loaded), Status::notSupported);
    EXPECT_EQ(loaded.getType(), OleItemType::empty);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

// An embedded object whose drawing calls back into its container's drawing, as some servers do.
class ReentrantObject final : public OleObjectStub<IViewObject>
{
public:
    // Not owned. While it is null, Draw() only records the call and does not call back.
    CSOleItem* item = nullptr;
    int draws = 0;
    // Starts as false, so finding it true proves that the inner call was made and succeeded.
    bool innerResult = false;
    DWORD aspectDrawn = 0;

    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        ++draws;
        aspectDrawn = aspect;
        // Asks the item to draw the same area with the same aspect while its outer draw() is still
        // running. If the item passed that on, the two would call each other without end.
        if (item)
            innerResult = item->draw(dc, {bounds->left, bounds->top, bounds->right, bounds->bottom}, aspect);
        return S_OK;
    }
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return E_NOTIMPL; }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink*) override { return S_OK; }
    STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
};

TEST(CSOleItem, DrawingFromInsideItsOwnDrawingDrawsNothingAndSucceeds)
{
    MemoryItemContainer container;
    CSOleItem item(container);
    const ComPtr<ReentrantObject> object = makeComObject<ReentrantObject>();
    object->item = &item;
    ASSERT_HRESULT_SUCCEEDED(item.attachLoadedObject(*object->identity()));
    ASSERT_TRUE(item.finishCreate(S_OK));

    const DcHandle dc(CreateCompatibleDC(nullptr));
    EXPECT_TRUE(item.draw(dc.get(), {0, 0, 10, 10}, DVASPECT_CONTENT));
    // One call only: the inner draw() returned true without reaching the object again.
    EXPECT_EQ(object->draws, 1);
    EXPECT_TRUE(object->innerResult);
    // The guard is down again afterwards.
    EXPECT_TRUE(item.draw(dc.get(), {0, 0, 10, 10}, DVASPECT_CONTENT));
    EXPECT_EQ(object->draws, 2);
    item.release();
}

TEST(CSOleItem, AnObjectAskedToDrawWithTheItemsOwnAspectIsDrawnWithTheAspectThatTheItemShows)
{
    MemoryItemContainer container;
    CSOleItem item(container);
    const ComPtr<ReentrantObject> object = makeComObject<ReentrantObject>();
    ASSERT_HRESULT_SUCCEEDED(item.attachLoadedObject(*object->identity()));
    ASSERT_TRUE(item.finishCreate(S_OK));
    item.setDrawAspect(DVASPECT_ICON);

    const DcHandle dc(CreateCompatibleDC(nullptr));
    // ownAspect is a request to the item and not an aspect an object could draw, so the item must
    // replace it with the one set above before it calls the object.
    EXPECT_TRUE(item.draw(dc.get(), {0, 0, 10, 10}, OleClientItem::ownAspect));
    EXPECT_EQ(object->aspectDrawn, static_cast<DWORD>(DVASPECT_ICON));
    item.release();
}

} // namespace
} // namespace zentyr::test
