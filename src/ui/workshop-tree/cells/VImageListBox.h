// The drop-down list of a VCellComboBox: each entry with its picture at the left, centred, and its text after it;
// the selected entry in the highlight colours. A tool tip over an entry shows its whole text.
#pragma once

#include "ui/window/Window.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

namespace zentyr::ui {

/// An entry of the combo box, which owns it.
struct VImageListEntry
{
    std::wstring text;
    std::uint32_t value = 0;
    int image = -1; ///< -1 for none
};

class VImageListBox : public Window
{
public:
    void setImageList(HIMAGELIST images) { m_images = images; }
    /// The gaps after the picture and before the text; the text starts at their sum with the picture's width.
    void setLayout(int imageWidth, int imageGap, int textGap);
    int textOffset() const { return m_textOffset; }
    int itemHeight() const { return m_itemHeight; }

    void drawEntry(const DRAWITEMSTRUCT& item, const VImageListEntry* entry) const;
    /// The width that an entry's text needs.
    int measureWidth(HDC dc, const VImageListEntry& entry) const;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void makeToolTip();

    HIMAGELIST m_images = nullptr;
    HWND m_toolTip = nullptr;
    int m_imageWidth = 16;
    int m_imageGap = 4;
    int m_textGap = 4;
    int m_itemHeight = 16;
    int m_textOffset = 24;
    std::wstring m_tipText;
};

} // namespace zentyr::ui
