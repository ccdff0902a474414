// The combo box of the face names that a device offers, as the font dialogs and the Font page of the Format Editor
// list them: each face once, the TrueType instance preferred over a printer's and a printer's over a raster font. The
// control is an owner-drawn combo box of the template, whose parent passes its drawing on to `answerDraw`: a
// TrueType or a printer's face shows its glyph before its name. Its items' data is the face's font type bits (1
// raster, 2 device, 4 TrueType) with its pitch and family byte above them.
//
//     CSFontNameComboBox faces(GetDlgItem(page, faceId));
//     faces.fillFontNames(printerDc);
//     faces.selectFontName(L"Arial");
#pragma once

#include <windows.h>

#include <string>

namespace zentyr::ui {

class CSFontNameComboBox
{
public:
    explicit CSFontNameComboBox(HWND box) : m_box(box) {}

    /// Lists every face of every character set of the device, keeping the text that was chosen or typed.
    void fillFontNames(HDC device) const;
    /// Chooses the face whose name is exactly the name; without one the name stands in the edit field.
    void selectFontName(const std::wstring& face) const;
    /// The chosen face, or the typed text.
    std::wstring currentText() const;
    /// Whether the text is exactly the name of a listed face.
    bool isListed(const std::wstring& face) const;
    /// The font type bits of the listed face, or 0.
    DWORD fontTypeOf(const std::wstring& face) const;
    /// The pitch and family byte of the listed face, or 0.
    BYTE pitchAndFamilyOf(const std::wstring& face) const;
    /// The character set of the listed face, or 0.
    BYTE charSetOf(const std::wstring& face) const;

    /// The height of a listed face.
    static constexpr int itemHeight = 15;
    /// Draws one listed face: its glyph, when it is a TrueType or a printer's font, and its name after it.
    static void drawItem(const DRAWITEMSTRUCT& draw);
    /// Answers a parent's WM_DRAWITEM for its face list `faceId`: true when it was the list's.
    static bool answerDraw(UINT message, LPARAM lParam, int faceId, LRESULT& result);

private:
    DWORD itemDataOf(const std::wstring& face) const;
    int findExact(const std::wstring& face) const;

    HWND m_box;
};

} // namespace zentyr::ui
