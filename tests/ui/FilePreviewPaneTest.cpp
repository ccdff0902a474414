// The side pane of the file dialog over report files written here: the properties text of their summaries, the
// thumbnail fitted to the pane, and what it says of files that it cannot show.

#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "support/propertysets/CSSummaryInfo.h"
#include "tests/harness/TempFolder.h"
#include "ui/controls/filedialog/CSFilePreviewPane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zentyr::ui {
namespace {

/// A metafile picture of 200 by 100 units, black all over, as a report keeps its thumbnail.
std::vector<std::uint8_t> blackThumbnail(std::uint16_t width = 200, std::uint16_t height = 100)
{
    // With no file name the metafile is recorded in memory, and its bits can be read back below.
    HDC recorder = CreateMetaFileW(nullptr);
    const RECT all{0, 0, width, height};
    FillRect(recorder, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Closing ends the recording and uses up the device context; from here on the metafile handle
    // is what must be freed.
    const MetafileHandle metafile(CloseMetaFile(recorder));
    // A first call without a buffer only returns the size, so that the vector can be made large
    // enough for the second call.
    const UINT size = GetMetaFileBitsEx(metafile.get(), 0, nullptr);
    // The first 16 bytes are two headers of 8 bytes each: two 32-bit values, then four 16-bit
    // ones. The metafile bits follow directly.
    std::vector<std::uint8_t> data(16 + size);
    // The -1 says that a standard clipboard format number comes next.
    const std::int32_t head[2] = {-1, CF_METAFILEPICT};
    // The 16-bit form of a metafile picture: mapping mode, width, height and a handle slot, which
    // means nothing in a file and stays 0.
    const std::uint16_t picture[4] = {MM_ANISOTROPIC, width, height, 0};
    std::memcpy(data.data(), head, sizeof head);
    std::memcpy(data.data() + 8, picture, sizeof picture);
    GetMetaFileBitsEx(metafile.get(), size, data.data() + 16);
    return data;
}

struct PreviewPane : testing::Test
{
    void SetUp() override
    {
        parent = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 30, 30, 320, 320, nullptr, nullptr, nullptr,
                                 nullptr);
        // Its sunken edge takes a pixel on each side: the client area is 300 by 300.
        ASSERT_EQ(pane.create(WS_CHILD | WS_VISIBLE, {0, 0, 302, 302}, parent, 99), Status::ok);
    }
    // Destroys the pane's window along with its parent, while the pane object itself lives on
    // until the fixture is destroyed.
    void TearDown() override { DestroyWindow(parent); }

    /// A compound file with a summary of the given title and comments and, if given, a thumbnail.
    std::wstring report(const wchar_t* name, const wchar_t* title, const wchar_t* comments,
                        const std::vector<std::uint8_t>& thumbnail = {})
    {
        const std::wstring path = folder.file(name);
        ComPtr<IStorage> storage;
        // Opened for exclusive use. The storage is released when this function returns, and only
        // then can the pane open the file.
        EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()),
                  S_OK);
        CSSummaryInfo summary;
        summary.initForNewDocument();
        summary.setTitle(title);
        summary.setComments(comments);
        // Without a thumbnail the property is not written at all, which is the case that the
        // preview answers with its message.
        if (!thumbnail.empty())
            summary.setThumbnail(thumbnail);
        EXPECT_TRUE(summary.writeToStorage(*storage));
        return path;
    }
    std::wstring paneText() const
    {
        wchar_t text[256]{};
        GetWindowTextW(pane.handle(), text, 256);
        return text;
    }
    std::wstring summaryShown() const
    {
        wchar_t text[512]{};
        GetWindowTextW(pane.summaryEdit(), text, 512);
        return text;
    }

    test::TempFolder folder;
    HWND parent = nullptr;
    CSFilePreviewPane pane;
};

TEST(ThumbnailFit, KeepsThePicturesProportionsInsideTheBox)
{
    const SIZE wide = fitToAspect(300, 300, 200, 100);
    // The wide picture is limited by the width: 300 * 100 / 200 gives a height of 150. The tall
    // one is limited by the height: 300 * 100 / 300 gives a width of 100.
    EXPECT_EQ(wide.cx, 300);
    EXPECT_EQ(wide.cy, 150);
    const SIZE tall = fitToAspect(300, 300, 100, 300);
    EXPECT_EQ(tall.cx, 100);
    EXPECT_EQ(tall.cy, 300);
    // A picture without width has no proportions to keep, so the box comes back unchanged.
    const SIZE none = fitToAspect(120, 80, 0, 100);
    EXPECT_EQ(none.cx, 120);
    EXPECT_EQ(none.cy, 80);
}

TEST(ThumbnailFit, TakesOnlyAMetafilePicture)
{
    std::vector<std::uint8_t> data = blackThumbnail();
    EXPECT_TRUE(readThumbnailMetafile(std::as_bytes(std::span(data))));
    // Byte 4 is the low byte of the format number that follows the -1, so this turns the picture
    // into another clipboard format and nothing else.
    data[4] = CF_DIB;
    EXPECT_FALSE(readThumbnailMetafile(std::as_bytes(std::span(data))));
    data.resize(16);
    EXPECT_FALSE(readThumbnailMetafile(std::as_bytes(std::span(data))));
}

TEST_F(PreviewPane, ShowsTheItemsOfASummaryThatAreNotEmpty)
{
    const std::wstring path = report(L"Orders.rpt", L"Orders", L"By region");
    pane.setMode(PreviewPaneMode::properties);
    pane.setFile(path);
    EXPECT_EQ(summaryShown(), L"-- Title --\r\nOrders\r\n\r\n-- Comments --\r\nBy region\r\n\r\n");
    EXPECT_TRUE(IsWindowVisible(pane.summaryEdit()));
    EXPECT_FALSE(IsWindowVisible(pane.previewWindow().handle()));
    // Taken as a base, so the test does not depend on how often the pane refreshed while it was
    // being set up.
    const int refreshes = pane.refreshCount();
    pane.setFile(path);
    EXPECT_EQ(pane.refreshCount(), refreshes); // the same file is not read again
    pane.setMode(PreviewPaneMode::preview);
    // A change of mode does read the same file again, because each mode shows another part of it.
    EXPECT_EQ(pane.refreshCount(), refreshes + 1);
    EXPECT_EQ(paneText(), L"Preview not available."); // no thumbnail
    EXPECT_FALSE(IsWindowVisible(pane.summaryEdit()));
}

TEST_F(PreviewPane, DrawsTheThumbnailFittedAndCentred)
{
    // No mode is set here, so the test also relies on a new pane starting in preview mode.
    pane.setFile(report(L"Sales.rpt", L"Sales", L"", blackThumbnail()));
    ASSERT_TRUE(pane.previewWindow().bitmap());
    BITMAP info{};
    GetObjectW(pane.previewWindow().bitmap(), sizeof info, &info);
    // The picture of 200 by 100 is enlarged by 1.5 to fill the width of 300, which makes it 150
    // high.
    EXPECT_EQ(info.bmWidth, 300);
    EXPECT_EQ(info.bmHeight, 150);
    EXPECT_TRUE(IsWindowVisible(pane.previewWindow().handle()));
    // Carries out any painting still pending, so the pixels read below are the finished picture.
    UpdateWindow(pane.previewWindow().handle());
    const WindowDc dc(pane.previewWindow().handle());
    // Centring leaves (300 - 150) / 2 = 75 rows free above, so the picture covers rows 75 to 224.
    // Row 150 lies inside it and row 40 above it.
    EXPECT_EQ(GetPixel(dc.get(), 150, 150), RGB(0, 0, 0)); // the picture, centred
    EXPECT_NE(GetPixel(dc.get(), 150, 40), RGB(0, 0, 0));  // above it
}

TEST_F(PreviewPane, SaysWhatItCannotShow)
{
    pane.setMode(PreviewPaneMode::properties);
    pane.setFile(folder.file(L"missing.rpt"));
    EXPECT_EQ(paneText(), L"Summary not available.");
    const std::wstring plain = folder.file(L"notes.txt");
    const KernelHandle file(CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    WriteFile(file.get(), "notes", 5, &written, nullptr);
    pane.setFile(plain);
    EXPECT_EQ(paneText(), L"Summary not available.");
    pane.setFile(folder.path()); // a folder
    EXPECT_EQ(paneText(), L"Summary not available.");
    // The path stays the folder; switching the mode alone must replace the message about the
    // summary with the one about the preview.
    pane.setMode(PreviewPaneMode::preview);
    EXPECT_EQ(paneText(), L"Preview not available.");
    EXPECT_FALSE(IsWindowVisible(pane.summaryEdit()));
}

} // namespace
} // namespace zentyr::ui
