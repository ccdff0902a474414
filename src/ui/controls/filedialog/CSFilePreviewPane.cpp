/*
 * Shows a report file's summary text or its thumbnail in a pane with two overlapping children, a
 * read-only edit box and a bitmap window. A change of mode or file leads to refresh, which opens
 * the file's storage, fills the child that suits the mode and hides the other. If nothing can be
 * shown, both children are hidden and the pane's own static text tells the user so. A thumbnail
 * passes from clipboard bytes to a metafile and then to a bitmap fitted to the pane.
 */
#include "ui/controls/filedialog/CSFilePreviewPane.h"

#include "framework/ComPtr.h"
#include "framework/ResourceStrings.h"
#include "support/propertysets/CSSummaryInfo.h"
#include "support/strings/StringTable.h"
#include "ui/UiMessages.h"
#include "ui/controls/filedialog/FileDialogMessages.h"

#include <cstring>

namespace zentyr::ui {
namespace {

/// The head of a thumbnail kept as clipboard data: a system clipboard format, the metafile picture.
constexpr std::int32_t systemClipboardFormat = -1;
constexpr std::int32_t metafilePictureFormat = CF_METAFILEPICT;
// The head has its two 32-bit tags at offsets 0 and 4 and the 16-bit extents at 10 and 12; the
// metafile's bits start at 16.
constexpr std::size_t thumbnailHeadBytes = 16;
constexpr DWORD paneStyles = SS_SUNKEN | SS_CENTERIMAGE | SS_CENTER;
constexpr DWORD summaryStyles = WS_CHILD | WS_VSCROLL | ES_READONLY | ES_MULTILINE;
constexpr wchar_t bitmapWindowClass[] = L"ZentyrBitmapWindow";

template <typename Value>
Value readLittleEndian(std::span<const std::byte> bytes, std::size_t offset)
{
    Value value{};
    // Copied rather than read through a cast pointer, since the bytes need not be aligned for the
    // type. The caller must have checked that offset plus size lies within the span.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::wstring text(StringId id)
{
    return fillTemplate(id, {}).value_or(std::wstring());
}

} // namespace

std::optional<ThumbnailMetafile> readThumbnailMetafile(std::span<const std::byte> data)
{
    // The size is tested first, so the reads of the head stay in range; data of exactly 16 bytes
    // is refused because no metafile bits would follow.
    if (data.size() <= thumbnailHeadBytes || readLittleEndian<std::int32_t>(data, 0) != systemClipboardFormat ||
        readLittleEndian<std::int32_t>(data, 4) != metafilePictureFormat)
        return std::nullopt;
    ThumbnailMetafile picture;
    picture.xExtent = readLittleEndian<std::uint16_t>(data, 10);
    picture.yExtent = readLittleEndian<std::uint16_t>(data, 12);
    const std::span<const std::byte> bits = data.subspan(thumbnailHeadBytes);
    // The system makes its own metafile from the bits, so the result does not depend on the
    // caller's buffer.
    picture.metafile.reset(
        SetMetaFileBitsEx(static_cast<UINT>(bits.size()), reinterpret_cast<const BYTE*>(bits.data())));
    if (!picture.metafile)
        return std::nullopt;
    return picture;
}

SIZE fitToAspect(int boxWidth, int boxHeight, int xExtent, int yExtent)
{
    // Also keeps the divisions below from dividing by zero.
    if (boxWidth == 0 || boxHeight == 0 || xExtent == 0 || yExtent == 0)
        return {boxWidth, boxHeight};
    const double ratio = static_cast<double>(xExtent) / yExtent;
    // The height limits the size if the width it calls for fits. A 200 by 100 box with extents 300
    // by 300 gives 100 by 100; a 100 by 200 box with extents 400 by 300 would need a width of 267,
    // so the width limits it and the result is 100 by 75.
    if (boxHeight * ratio < boxWidth)
        return {static_cast<int>(boxHeight * ratio + 0.5), boxHeight};
    return {boxWidth, static_cast<int>(boxWidth / ratio + 0.5)};
}

BitmapHandle renderMetafileToBitmap(const ThumbnailMetafile& picture, int boxWidth, int boxHeight)
{
    const SIZE size = fitToAspect(boxWidth, boxHeight, picture.xExtent, picture.yExtent);
    // Very narrow or flat pictures can round to nothing: extents 1 by 300 in a 100 by 100 box give
    // a width of 0.33, which becomes 0.
    if (size.cx <= 0 || size.cy <= 0)
        return {};
    const WindowDc screen;
    // Made compatible with the screen, not with the memory context: a new memory context holds a
    // monochrome bitmap, and the preview would lose its colours.
    BitmapHandle bitmap(CreateCompatibleBitmap(screen.get(), size.cx, size.cy));
    const DcHandle memory(CreateCompatibleDC(screen.get()));
    if (!bitmap || !memory)
        return {};
    const DcSelection selected(memory.get(), bitmap.get());
    // A new bitmap has undefined contents, and the metafile need not paint its whole background.
    PatBlt(memory.get(), 0, 0, size.cx, size.cy, WHITENESS);
    SetMapMode(memory.get(), MM_ISOTROPIC);
    // Maps the picture's extents onto the bitmap's pixels. In isotropic mode the window extent has
    // to be set before the viewport extent, because the system adjusts the viewport to keep the
    // proportions.
    SetWindowExtEx(memory.get(), picture.xExtent, picture.yExtent, nullptr);
    SetViewportExtEx(memory.get(), size.cx, size.cy, nullptr);
    PlayMetaFile(memory.get(), picture.metafile.get());
    return bitmap;
}

std::wstring summaryText(const CSSummaryInfo& summary)
{
    const std::pair<StringId, std::wstring> items[] = {
        {FileDialogText::titleLabel, summary.getTitle()},       {FileDialogText::subjectLabel, summary.getSubject()},
        {FileDialogText::authorLabel, summary.getAuthor()},     {FileDialogText::keywordsLabel, summary.getKeywords()},
        {FileDialogText::commentsLabel, summary.getComments()},
    };
    std::wstring shown;
    for (const auto& [label, value] : items)
        if (!value.empty())
            shown += text(label) + L"\r\n" + value + L"\r\n\r\n";
    return shown;
}

Status CSBitmapWindow::create(DWORD style, const RECT& rect, HWND parent, int id)
{
    // The background is given as a system colour index plus one, the form a window class accepts
    // in place of a brush.
    WNDCLASSW windowClass{
        0,       DefWindowProcW,   0, 0, thisModule(), nullptr, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
        nullptr, bitmapWindowClass};
    RegisterClassW(&windowClass); // once for the process; a second registration fails harmlessly
    return createBound(0, bitmapWindowClass, style, rect, parent, id);
}

void CSBitmapWindow::setBitmap(BitmapHandle bitmap)
{
    m_bitmap = std::move(bitmap);
    // Erasing the background too removes the edges of a larger bitmap shown before.
    InvalidateRect(handle(), nullptr, TRUE);
}

bool CSBitmapWindow::handleMessage(UINT message, WPARAM, LPARAM, LRESULT& result)
{
    // Without a bitmap, painting is left to the default handling, which also validates the window.
    if (message != WM_PAINT || !m_bitmap)
        return false;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(handle(), &paint);
    BITMAP info{};
    GetObjectW(m_bitmap.get(), sizeof info, &info);
    RECT client{};
    GetClientRect(handle(), &client);
    const DcHandle memory(CreateCompatibleDC(dc));
    {
        const DcSelection selected(memory.get(), m_bitmap.get());
        // Centres the bitmap: one 100 wide in a client area 200 wide starts at 50. A bitmap larger
        // than the window starts at a negative offset and is cut equally on both sides.
        BitBlt(dc, (client.right - info.bmWidth) / 2, (client.bottom - info.bmHeight) / 2, info.bmWidth, info.bmHeight,
               memory.get(), 0, 0, SRCCOPY);
    }
    EndPaint(handle(), &paint);
    result = 0;
    return true;
}

Status CSFilePreviewPane::create(DWORD style, const RECT& rect, HWND parent, int id)
{
    RETURN_IF_ERROR(createBound(0, L"Static", style | paneStyles, rect, parent, id));
    // Destroying the pane also destroys an edit box that was made before the preview window
    // failed.
    if (!createChildren()) {
        destroyWindow();
        return windowNotCreated;
    }
    return Status::ok;
}

bool CSFilePreviewPane::createChildren()
{
    RECT client{};
    GetClientRect(handle(), &client);
    // Both children cover the whole client area and start hidden; refresh shows at most one of
    // them.
    m_summary = CreateWindowExW(0, L"Edit", L"", summaryStyles, 0, 0, client.right, client.bottom, handle(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), thisModule(), nullptr);
    return m_summary && m_preview.create(WS_CHILD, client, handle(), -1) == Status::ok;
}

void CSFilePreviewPane::setMode(PreviewPaneMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    refresh();
}

void CSFilePreviewPane::setFile(const std::wstring& path)
{
    if (path == m_file)
        return;
    m_file = path;
    refresh();
}

std::unique_ptr<CSSummaryInfo> CSFilePreviewPane::openSummaryInfo() const
{
    if (m_file.empty())
        return nullptr;
    const DWORD attributes = GetFileAttributesW(m_file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    ComPtr<IStorage> storage;
    // Priority mode keeps others from committing changes to the file while it is open, so the
    // storage is held only in this local pointer.
    if (FAILED(StgOpenStorage(m_file.c_str(), nullptr, STGM_READ | STGM_PRIORITY, nullptr, 0, storage.put())))
        return nullptr;
    auto summary = std::make_unique<CSSummaryInfo>();
    // The summary outlives the storage, so it must have read everything it needs here.
    if (!summary->readFromStorage(*storage))
        return nullptr;
    return summary;
}

bool CSFilePreviewPane::showSummary()
{
    const std::unique_ptr<CSSummaryInfo> summary = openSummaryInfo();
    const std::wstring shown = summary ? summaryText(*summary) : std::wstring();
    // Set even when there is no text, so the edit box does not keep the previous file's summary.
    SetWindowTextW(m_summary, shown.c_str());
    return !shown.empty();
}

// A failure leaves the earlier bitmap in the preview window; refresh then hides that window, so
// the old picture is not seen.
bool CSFilePreviewPane::showPreview()
{
    const std::unique_ptr<CSSummaryInfo> summary = openSummaryInfo();
    if (!summary)
        return false;
    const CSProperty::Bytes thumbnail = summary->getThumbnail();
    const std::optional<ThumbnailMetafile> picture = readThumbnailMetafile(std::as_bytes(thumbnail));
    if (!picture)
        return false;
    RECT client{};
    GetClientRect(handle(), &client);
    BitmapHandle bitmap = renderMetafileToBitmap(*picture, client.right, client.bottom);
    if (!bitmap)
        return false;
    m_preview.setBitmap(std::move(bitmap));
    return true;
}

void CSFilePreviewPane::refresh()
{
    ++m_refreshes;
    // The mode is tested first, so only one of the two methods runs and the file is opened at most
    // once per refresh.
    const bool summaryShown = m_mode == PreviewPaneMode::properties && showSummary();
    const bool previewShown = m_mode == PreviewPaneMode::preview && showPreview();
    // Shown without activation, so the focus stays where the user is choosing files.
    ShowWindow(m_summary, summaryShown ? SW_SHOWNOACTIVATE : SW_HIDE);
    ShowWindow(m_preview.handle(), previewShown ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!summaryShown && !previewShown)
        SetWindowTextW(handle(), text(m_mode == PreviewPaneMode::properties ? FileDialogText::summaryNotAvailable
                                                                            : FileDialogText::previewNotAvailable)
                                     .c_str());
}

bool CSFilePreviewPane::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&)
{
    switch (message) {
    case WM_SIZE:
        // Only the windows are resized; the bitmap keeps its pixels until the next refresh renders
        // it for the new size.
        for (HWND child : {m_summary, m_preview.handle()})
            SetWindowPos(child, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOMOVE | SWP_NOZORDER);
        return false;
    case WM_SETFONT: SendMessageW(m_summary, WM_SETFONT, wParam, TRUE); return false;
    default: return false;
    }
}

} // namespace zentyr::ui
