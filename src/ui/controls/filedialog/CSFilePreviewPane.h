// The side pane of the designer's open and save dialog: for the file selected in the dialog it shows either a preview
// (the thumbnail that a report file keeps in its summary information, scaled to the pane) or the file's properties
// (title, subject, author, keywords and comments). It keeps no file open: each change of file or mode opens the
// file's storage, reads what it needs and lets it go.
//
//     CSFilePreviewPane pane;
//     RETURN_IF_ERROR(pane.create(WS_CHILD, {0, 0, 10, 10}, dialog, -1));
//     pane.setMode(PreviewPaneMode::properties);
//     pane.setFile(L"C:\\Reports\\Orders.rpt");
//
// A file that is missing, a folder, no compound file or without summary information shows "Summary not available."
// or "Preview not available."; so does a thumbnail in any form but a metafile picture.
#pragma once

#include "framework/Handles.h"
#include "ui/window/Window.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zentyr {
class CSSummaryInfo;
}

namespace zentyr::ui {

enum class PreviewPaneMode : std::int32_t { preview = 0, properties = 1 };

/// A window that shows one bitmap, which it owns, centred at its own size.
class CSBitmapWindow : public Window
{
public:
    Status create(DWORD style, const RECT& rect, HWND parent, int id);
    void setBitmap(BitmapHandle bitmap);
    HBITMAP bitmap() const { return m_bitmap.get(); }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    BitmapHandle m_bitmap;
};

/// The metafile and extents of a thumbnail kept as a metafile picture.
struct ThumbnailMetafile
{
    MetafileHandle metafile;
    std::uint16_t xExtent = 0;
    std::uint16_t yExtent = 0;
};
/// Nothing when the clipboard data is no metafile picture or the system refuses its bits.
std::optional<ThumbnailMetafile> readThumbnailMetafile(std::span<const std::byte> clipboardData);
/// The largest size with the picture's proportions that fits in the box; the box when any of the four is 0.
SIZE fitToAspect(int boxWidth, int boxHeight, int xExtent, int yExtent);
/// The metafile played into a white screen bitmap of the fitted size.
BitmapHandle renderMetafileToBitmap(const ThumbnailMetafile& picture, int boxWidth, int boxHeight);
/// The properties text of a summary: each item that is not empty as its label, a line break, the value and an
/// empty line.
std::wstring summaryText(const CSSummaryInfo& summary);

class CSFilePreviewPane : public Window
{
public:
    Status create(DWORD style, const RECT& rect, HWND parent, int id);
    /// A new mode shows the current file again in it.
    void setMode(PreviewPaneMode mode);
    /// A file that differs from the current one (exactly, case and all) is read and shown.
    void setFile(const std::wstring& path);
    void refresh();

    PreviewPaneMode mode() const { return m_mode; }
    const std::wstring& file() const { return m_file; }
    HWND summaryEdit() const { return m_summary; }
    const CSBitmapWindow& previewWindow() const { return m_preview; }
    int refreshCount() const { return m_refreshes; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool createChildren();
    std::unique_ptr<CSSummaryInfo> openSummaryInfo() const;
    bool showSummary();
    bool showPreview();

    PreviewPaneMode m_mode = PreviewPaneMode::preview;
    std::wstring m_file;
    HWND m_summary = nullptr; ///< a child of the pane, which goes with it
    CSBitmapWindow m_preview;
    int m_refreshes = 0;
};

} // namespace zentyr::ui
