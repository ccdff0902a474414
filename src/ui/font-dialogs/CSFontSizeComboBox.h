// The combo box of the point sizes of one face: a raster face's own sizes, each once and in order, or the standard
// sizes of a scalable one. Sizes go in and out in twips; a typed size is read back in the user's locale.
//
//     CSFontSizeComboBox sizes(GetDlgItem(page, sizeId));
//     sizes.fillSizes(printerDc, L"Arial");
//     sizes.setSize(240);                       // "12"
//     const std::int32_t twips = sizes.getSize(); // -1 empty, -2 not a number, 0 below zero
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace zentyr::ui {

/// What getSize gives for an empty text, and for a text that is not a number.
inline constexpr std::int32_t emptySize = -1;
inline constexpr std::int32_t notASize = -2;

/// What the size box of the font dialogs tells its parent after each edit and each choice: wParam the size in twips, or
/// emptySize for an empty text; a text that is not a positive number tells nothing.
inline constexpr UINT fontSizeTypedMessage = 1066;

class CSFontSizeComboBox
{
public:
    explicit CSFontSizeComboBox(HWND box) : m_box(box) {}

    void fillSizes(HDC device, const std::wstring& face) const;
    void setSize(std::int32_t twips) const;
    std::int32_t getSize() const;
    /// Sends fontSizeTypedMessage to the parent, as the font dialogs' size box does after an edit or, `chosen`, a
    /// choice from the list, whose text the edit field shows only after the notification.
    void tellParentSize(bool chosen) const;

    /// Half points as the lists write them: "10", "10.5"; empty for a negative size.
    static std::wstring sizeText(std::int32_t twips);
    /// The typed text in twips, as getSize reads it (truncated), or `rounded` to the nearest twip as the parent is
    /// told it.
    static std::int32_t parseSize(const std::wstring& text, bool rounded = false);

private:
    void addRasterSize(std::int32_t twips) const;

    HWND m_box;
};

} // namespace zentyr::ui
