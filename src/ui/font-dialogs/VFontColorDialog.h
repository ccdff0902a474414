// The font dialog of the defaults of new report objects: the font dialog with a colour, which the sample is drawn in.
// It never closes with a size out of range. The caller's record is edited on OK; the colour is read after it.
//
//     VFontColorDialog dialog(owner, font, RGB(0, 0, 128), printerDc);
//     if (dialog.doModal() == IDOK) keep(font, dialog.colour());
#pragma once

#include "ui/controls/colour/CColourPicker.h"
#include "ui/font-dialogs/CSFontDialog.h"

namespace zentyr::ui {

class VFontColorDialog final : public CSFontDialog
{
public:
    VFontColorDialog(HWND parent, LOGFONTW& font, COLORREF colour, HDC printerDc);

    COLORREF colour() const { return m_colour; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void afterSampleFont() override;

private:
    COLORREF m_colour;
    CColourPicker m_picker;
};

} // namespace zentyr::ui
