// The combo box of the styles of one face: its weights and slants, ordered by weight and the upright style first, or
// the four standard styles where the face gives no more than a regular one. Each item's data is its weight, with the
// italic flag in bit 16.
//
//     CSFontStyleComboBox styles(GetDlgItem(page, styleId));
//     styles.fillStyles(printerDc, L"Arial", TRUETYPE_FONTTYPE);
//     styles.selectStyle(FW_BOLD, false);
#pragma once

#include "support/strings/CSCharFormat.h"

#include <windows.h>

#include <string>

namespace zentyr::ui {

class CSFontStyleComboBox
{
public:
    explicit CSFontStyleComboBox(HWND box) : m_box(box) {}

    void fillStyles(HDC device, const std::wstring& face, DWORD fontType) const;
    /// The first style at least as heavy (else the heaviest), with the same slant where that weight has it.
    void selectStyle(int weight, bool italic) const;
    /// False, with 400 and upright, when none is chosen.
    bool getSelectedStyle(int& weight, bool& italic) const;
    /// Writes the chosen style's weight and slant, marking both, into the format.
    void getStyleInto(CSCharFormat& format) const;
    /// Chooses the format's style when it has both its weight and slant, and none otherwise.
    void setStyleFrom(const CSCharFormat& format) const;

private:
    void insertStyle(const std::wstring& name, int weight, bool italic) const;

    HWND m_box;
};

} // namespace zentyr::ui
