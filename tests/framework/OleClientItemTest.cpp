/*
 * Takes static OLE items, which hold only a picture, through creation from a data object, drawing,
 * saving and loading. The helpers build a metafile and a packed bitmap, wrap each in a data
 * object, and draw an item into a memory bitmap, where two pixels tell whether the picture came
 * through. A save runs in a fixed order: saveInto writes, Commit on the storage makes that
 * lasting, and commitItem ends it with the flag that saveInto was given. The item and its storages
 * are released before loadBack opens the same storage again.
 */
#include "framework/OleClientItem.h"
#include "framework/PictureDataObject.h"
#include "tests/harness/MemoryItemContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zentyr {
namespace {

using MemoryContainer = test::MemoryItemContainer;

// A COLORREF keeps red in its low byte, so this is 0x000000FF, while the 32-bit pixels of
// twoColourDib keep blue there and write red as 0x00FF0000.
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// The picture's left half is red and its right half blue, so that a picture drawn the wrong way round shows.
EnhancedMetafileHandle twoColourMetafile()
{
    // The frame, not the rectangles filled below, fixes the picture's size: 20 mm by 10 mm, the
    // extent that the metafile case expects back.
    const RECT frame{0, 0, 2000, 1000}; // HIMETRIC
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    const BrushHandle redBrush(CreateSolidBrush(red));
    const BrushHandle blueBrush(CreateSolidBrush(blue));
    const RECT left{0, 0, 50, 50};
    const RECT right{50, 0, 100, 50};
    FillRect(dc, &left, redBrush.get());
    FillRect(dc, &right, blueBrush.get());
    // Closing ends the recording and uses up the device context, so dc is invalid from here on and
    // only the metafile handle is left to own.
    return EnhancedMetafileHandle(CloseEnhMetaFile(dc));
}

GlobalMemory twoColourDib()
{
    constexpr int width = 4;
    constexpr int height = 2;
    // At 3780 pixels a metre, 4 pixels are 105.8 hundredths of a millimetre and 2 are 52.9, which
    // the bitmap case expects rounded to 106 and 53. The positive height means that rows run from
    // the bottom up; both rows are alike, so their order cannot show.
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 3780, 3780, 0, 0};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(x < width / 2 ? 0x00FF0000u : 0x000000FFu); // BGRA: red, then blue
    // A moveable block is reached through a lock, not by its handle, which is why the bytes are
    // copied through LockedGlobal.
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, sizeof header + pixels.size() * 4));
    const LockedGlobal bytes(block.get());
    std::memcpy(bytes.get(), &header, sizeof header);
    std::memcpy(bytes.get() + sizeof header, pixels.data(), pixels.size() * 4);
    return block;
}

// Draws the item into a white bitmap and gives the colours at a quarter and three quarters of its width.
std::pair<COLORREF, COLORREF> drawnColours(const OleClientItem& item, HRESULT* result = nullptr)
{
    const DcHandle dc(CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    // The negative height puts row 0 at the top. The size equals the rectangle drawn below, so the
    // picture fills the bitmap.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 100, -50, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const BitmapHandle bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    SelectObject(dc.get(), bitmap.get());
    const RECT all{0, 0, 100, 50};
    // White is neither of the picture's colours, so an item that draws nothing is told apart from
    // one that draws wrongly.
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HRESULT drawn = item.drawPresentation(dc.get(), all, DVASPECT_CONTENT);
    if (result)
        *result = drawn;
    // GDI may hold drawing calls back in a batch; the flush carries them out before the pixels are
    // read.
    GdiFlush();
    return {GetPixel(dc.get(), 25, 25), GetPixel(dc.get(), 75, 25)};
}

ComPtr<IDataObject> metafileData()
{
    return makeComObject<PictureDataObject>(twoColourMetafile());
}

ComPtr<IDataObject> dibData()
{
    return makeComObject<PictureDataObject>(twoColourDib());
}

// Loads the item that `saved` wrote into the container's storage, as a document that opens the file does.
bool loadBack(MemoryContainer& container, std::uint32_t number, OleClientItem& loaded)
{
    // The number comes first because the name that finds the storage is made from it: 7 gives
    // "Embedding 7".
    loaded.setItemNumber(number);
    ComPtr<IStorage> storage;
    if (FAILED(container.getItemRootStorage()->OpenStorage(loaded.getItemName().c_str(), nullptr,
                                                           STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                                           nullptr, 0, storage.put())))
        return false;
    // OleLoad is handed this item's client site, so the item already has its number and storage
    // when the object first meets it.
    loaded.setStorage(storage);
    ComPtr<IUnknown> object;
    if (FAILED(OleLoad(storage.get(), IID_IUnknown, loaded.getClientSite(), object.putVoid())))
        return false;
    // finishCreate runs only if the object could be attached; a failure of either makes the whole
    // load fail.
    return SUCCEEDED(loaded.attachLoadedObject(*object)) && loaded.finishCreate(S_OK);
}

// One picture format: what makes its data, and the format and extent that the item must then
// report.
struct StaticCase
{
    const char* name;
    // A function rather than a ready object, so that each test makes its own data when it runs and
    // not when the cases are registered.
    ComPtr<IDataObject> (*data)();
    OleStaticFormat format;
    SIZE extent; // HIMETRIC
};

class StaticItems : public testing::TestWithParam<StaticCase>
{};

TEST_P(StaticItems, AStaticItemDrawsItsPictureBeforeAndAfterASaveAndLoad)
{
    MemoryContainer container;
    // The item takes its number from the container, and its name and storage follow from that, so
    // 7 must turn up in all of them.
    container.nextNumber = 7;
    OleClientItem item(container);
    ASSERT_TRUE(item.createStaticFromData(*GetParam().data())) << std::hex << item.getLastError();
    EXPECT_EQ(item.getType(), OleItemType::staticPicture);
    EXPECT_EQ(item.getStaticFormat(), GetParam().format);
    EXPECT_EQ(item.getItemNumber(), 7u);
    EXPECT_EQ(item.getItemName(), L"Embedding 7");
    SIZE extent{};
    ASSERT_TRUE(item.getExtent(extent, DVASPECT_CONTENT));
    EXPECT_EQ(extent.cx, GetParam().extent.cx);
    EXPECT_EQ(extent.cy, GetParam().extent.cy);
    EXPECT_EQ(drawnColours(item), std::pair(red, blue));

    // The flag is true when the target is the item's own storage and false when it is another one,
    // as for the copy below.
    ASSERT_HRESULT_SUCCEEDED(item.saveInto(*item.getStorage(), true));
    ASSERT_HRESULT_SUCCEEDED(item.getStorage()->Commit(STGC_ONLYIFCURRENT));
    ASSERT_HRESULT_SUCCEEDED(item.commitItem(true));

    // Saved as a document saves into another file: OLE writes the object there, and the item its picture.
    MemoryContainer copy;
    ComPtr<IStorage> target;
    ASSERT_HRESULT_SUCCEEDED(copy.getItemRootStorage()->CreateStorage(
        L"Embedding 7", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED, 0, 0, target.put()));
    ASSERT_HRESULT_SUCCEEDED(item.saveInto(*target.get(), false));
    // The storage was created as transacted, so nothing written to it reaches its parent until
    // this commit.
    ASSERT_HRESULT_SUCCEEDED(target->Commit(STGC_ONLYIFCURRENT));
    ASSERT_HRESULT_SUCCEEDED(item.commitItem(false));
    // The storages are opened for exclusive use, so the holders here must let go before loadBack
    // can open the same elements again.
    target = nullptr;
    item.release();
    item.releaseStorages();

    // Wine's cache draws no presentation that it loaded; the item draws its picture itself, in both documents.
    for (MemoryContainer* document : {&container, &copy}) {
        OleClientItem loaded(*document);
        ASSERT_TRUE(loadBack(*document, 7, loaded));
        EXPECT_EQ(loaded.getType(), OleItemType::staticPicture);
        EXPECT_EQ(loaded.getStaticFormat(), GetParam().format);
        HRESULT drawn = E_FAIL;
        EXPECT_EQ(drawnColours(loaded, &drawn), std::pair(red, blue));
        EXPECT_HRESULT_SUCCEEDED(drawn);
        ASSERT_TRUE(loaded.getExtent(extent, DVASPECT_CONTENT));
        EXPECT_EQ(extent.cx, GetParam().extent.cx);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OleClientItem, StaticItems,
    testing::Values(StaticCase{"metafile", metafileData, OleStaticFormat::enhancedMetafile, {2000, 1000}},
                    // 4 × 2 pixels at 3780 a metre: 1.058 mm × 0.529 mm.
                    StaticCase{"bitmap", dibData, OleStaticFormat::dib, {106, 53}}),
    [](const auto& info) { return info.param.name; });

TEST(OleClientItem, AStaticBitmapSavedAsAnotherDocumentIsStoredOnce)
{
    // A megabyte of pixels, which a second copy left in the file as free space would show at once.
    constexpr int width = 512;
    constexpr int height = 512;
    const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 3780, 3780, 0, 0};
    // 40 bytes of header and 512 * 512 * 4 = 1048576 of pixels make 1048616.
    const std::size_t dibSize = sizeof header + std::size_t{width} * height * 4;
    GlobalMemory dib(GlobalAlloc(GMEM_MOVEABLE, dibSize));
    {
        const LockedGlobal bytes(dib.get());
        std::memcpy(bytes.get(), &header, sizeof header);
        // The cast keeps the low eight bits: byte 40 is 93, and byte 120 is 280 - 256 = 24. Varied
        // bytes let the comparison at the end notice shifted or missing data, which a single
        // colour would hide.
        for (std::size_t i = sizeof header; i < dibSize; ++i)
            bytes.get()[i] = static_cast<std::byte>(i * 7 / 3);
    }
    MemoryContainer container;
    OleClientItem item(container);
    ASSERT_TRUE(item.createStaticFromData(*makeComObject<PictureDataObject>(std::move(dib))));
    // A copy, because the comparison at the end comes after the item has been released.
    const std::vector<std::byte> picture(item.getStaticPicture().begin(), item.getStaticPicture().end());
    ASSERT_EQ(picture.size(), dibSize);

    // As a document saves into a new file: the item's storage there is transacted, and committed once.
    ComPtr<IStorage> previous = container.beginSaveAs();
    ComPtr<IStorage> target;
    ASSERT_HRESULT_SUCCEEDED(container.getItemRootStorage()->CreateStorage(
        item.getItemName().c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED, 0, 0,
        target.put()));
    ASSERT_HRESULT_SUCCEEDED(item.saveInto(*target, false));
    ASSERT_HRESULT_SUCCEEDED(target->Commit(STGC_ONLYIFCURRENT));
    ASSERT_HRESULT_SUCCEEDED(item.commitItem(false));
    ComPtr<IStream> contents;
    ASSERT_HRESULT_SUCCEEDED(
        target->OpenStream(L"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.put()));
    STATSTG status{};
    ASSERT_HRESULT_SUCCEEDED(contents->Stat(&status, STATFLAG_NONAME));
    // The stream holds the 14-byte file header before the packed bitmap: 14 + 1048616 = 1048630
    // bytes.
    EXPECT_EQ(status.cbSize.QuadPart, sizeof(BITMAPFILEHEADER) + dibSize) << "a bitmap file of the picture";
    // The stream and its storage are closed before the file is measured and before loadBack opens
    // the element again.
    contents = nullptr;
    target = nullptr;
    // The 64 KB allow for the file's own structure; a second copy of the picture would exceed them
    // sixteen times over.
    EXPECT_LT(container.fileSize(), status.cbSize.QuadPart + 64 * 1024) << "the file holds the picture once";

    item.release();
    item.releaseStorages();
    OleClientItem loaded(container);
    ASSERT_TRUE(loadBack(container, 1, loaded));
    EXPECT_TRUE(std::ranges::equal(loaded.getStaticPicture(), picture));
}

TEST(OleClientItem, ABitmapHandleBecomesAStaticBitmap)
{
    MemoryContainer container;
    OleClientItem item(container);
    // For a width or height of zero, Windows gives a 1 by 1 monochrome bitmap, so the handle is
    // valid and the picture as small as can be.
    BitmapHandle bitmap(CreateBitmap(0, 0, 1, 1, nullptr));
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(item.createStaticFromData(*makeComObject<PictureDataObject>(std::move(bitmap))))
        << std::hex << item.getLastError();
    EXPECT_EQ(item.getType(), OleItemType::staticPicture);
    EXPECT_EQ(item.getStaticFormat(), OleStaticFormat::dib);
}

TEST(OleClientItem, DataWithoutAPictureMakesNoStaticItem)
{
    MemoryContainer container;
    OleClientItem item(container);
    // A packed bitmap that claims more pixels than it holds.
    GlobalMemory dib = twoColourDib();
    {
        const LockedGlobal bytes(dib.get());
        // The header now claims 4000 rows of 16 bytes, 64000 in all, while the block holds 32
        // bytes of pixels.
        reinterpret_cast<BITMAPINFOHEADER*>(bytes.get())->biHeight = 4000;
    }
    EXPECT_FALSE(item.createStaticFromData(*makeComObject<PictureDataObject>(std::move(dib))));
    // A refused picture must leave the item as it was before: empty, without an object, and with
    // the reason in getLastError.
    EXPECT_EQ(item.getType(), OleItemType::empty);
    EXPECT_FALSE(item.getObject());
    EXPECT_HRESULT_FAILED(item.getLastError());
    // Starts as success, so that OLE_E_BLANK below can only come from the drawing.
    HRESULT drawn = S_OK;
    EXPECT_EQ(drawnColours(item, &drawn).first, RGB(255, 255, 255));
    EXPECT_EQ(drawn, OLE_E_BLANK);
}

TEST(OleClientItem, APackedBitmapIsTakenOnlyWithTheWholeColourTableThatItsHeaderNames)
{
    // 4 × 2 pixels of 8 bits, in rows of 4 bytes, after the header and as many colours as given.
    const auto bitmapWith = [](WORD bitCount, DWORD coloursNamed, std::size_t coloursGiven) {
        const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 4, 2, 1, bitCount, BI_RGB, 0, 0, 0, coloursNamed, 0};
        // The 8 are two rows of 4 pixels. Two colours make 40 + 8 + 8 = 56 bytes; a header that
        // names 200 would need 40 + 800 + 8 = 848, so the same 56 must be refused.
        const std::size_t size = sizeof header + coloursGiven * sizeof(RGBQUAD) + 8;
        GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
        // The temporary lock lasts until the end of the full expression, and so through the copy.
        std::memcpy(LockedGlobal(block.get()).get(), &header, sizeof header);
        return block;
    };
    const struct
    {
        WORD bitCount;
        DWORD coloursNamed;
        std::size_t coloursGiven;
        bool taken;
    } cases[] = {
        {8, 2, 2, true},    // a table of the two colours that the header names
        {8, 0, 256, true},  // none named: a whole table of 256
        {8, 0, 0, false},   // the whole table is missing, and drawing would read past the bytes
        {8, 200, 2, false}, // fewer colours than named
        {7, 2, 2, false},   // no such depth
    };
    for (const auto& sample : cases) {
        // A fresh container and item for each row, so that a refused bitmap cannot affect the next
        // one.
        MemoryContainer container;
        OleClientItem item(container);
        const bool taken = item.createStaticFromData(
            *makeComObject<PictureDataObject>(bitmapWith(sample.bitCount, sample.coloursNamed, sample.coloursGiven)));
        EXPECT_EQ(taken, sample.taken) << sample.bitCount << " bits, " << sample.coloursNamed << " colours named, "
                                       << sample.coloursGiven << " given";
        item.release();
    }
}

TEST(OleClientItem, SavingAnUnchangedItemIntoItsOwnStorageWritesNothing)
{
    MemoryContainer container;
    OleClientItem item(container);
    ASSERT_TRUE(item.createStaticFromData(*metafileData()));
    ASSERT_HRESULT_SUCCEEDED(item.saveInto(*item.getStorage(), true));
    ASSERT_HRESULT_SUCCEEDED(item.commitItem(true));
    // S_FALSE is a success code too, so the exact value is compared: SUCCEEDED could not tell a
    // skipped write from a real one.
    EXPECT_EQ(item.saveInto(*item.getStorage(), true), S_FALSE);
    EXPECT_FALSE(item.needsCommit());
}

TEST(OleClientItem, TheSiteGivesAMonikerRelativeToTheDocument)
{
    MemoryContainer container;
    container.nextNumber = 3;
    OleClientItem item(container);
    ASSERT_TRUE(item.createStaticFromData(*metafileData()));
    EXPECT_FALSE(item.hasAssignedMoniker());
    ComPtr<IMoniker> moniker;
    // The container's moniker alone is refused even with FORCEASSIGN, whereas the one relative to
    // it can be had and counts as assigned from then on.
    EXPECT_EQ(item.getClientSite()->GetMoniker(OLEGETMONIKER_FORCEASSIGN, OLEWHICHMK_CONTAINER, moniker.put()),
              MK_E_UNAVAILABLE);
    ASSERT_HRESULT_SUCCEEDED(
        item.getClientSite()->GetMoniker(OLEGETMONIKER_FORCEASSIGN, OLEWHICHMK_OBJREL, moniker.put()));
    EXPECT_TRUE(item.hasAssignedMoniker());
    ComPtr<IBindCtx> context;
    ASSERT_HRESULT_SUCCEEDED(CreateBindCtx(0, context.put()));
    LPOLESTR name = nullptr;
    ASSERT_HRESULT_SUCCEEDED(moniker->GetDisplayName(context.get(), nullptr, &name));
    // The display name is the item moniker's delimiter, "!", followed by the item's name.
    EXPECT_STREQ(name, L"!Embedding 3");
    // GetDisplayName allocates the string with COM's task allocator and leaves it to the caller to
    // free.
    CoTaskMemFree(name);
}

} // namespace
} // namespace zentyr
