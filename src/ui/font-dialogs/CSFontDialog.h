// The designer's own font dialog: it edits a font record whose height is in twips, offering the faces, styles and sizes
// of one device, with a sample of the font and a sentence on what kind of font the face is. It works on a copy: on OK
// the record takes the face name, its pitch and family, the height, weight, slant, underline and strikeout, and keeps
// its other fields; Cancel leaves it as it was.
//
//     LOGFONTW font = ...;                    // lfHeight 240: twelve points
//     CSFontDialog dialog(owner, font, printerDc);
//     if (dialog.doModal() == IDOK) use(font);
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/CSDialog.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace zentyr::ui {

class CSFontDialog : public CSDialog
{
public:
    CSFontDialog(HWND parent, LOGFONTW& font, HDC device);

    /// The face's kind, as the dialog tells it: TrueType, else a printer's own font, else a plotter's.
    static std::wstring describeFontType(DWORD fontType);

protected:
    /// `strictSizes`: an empty size is refused too, and a size below a point or above the largest leaves the sample as
    /// it was.
    CSFontDialog(unsigned templateId, HWND parent, LOGFONTW& font, HDC device, bool strictSizes);

    BOOL onInitDialog() override;
    void onOK() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    /// Checks the typed size; the size list is refilled for the chosen face and shows the size accepted, or the last
    /// one accepted. False, after the size's message, when it was refused.
    bool checkSizes();
    /// Reads the controls back into the record and draws the sample from it.
    void updateSample();
    /// What the sample is drawn in besides its font; nothing here.
    virtual void afterSampleFont() {}

    /// The copy that the controls edit.
    LOGFONTW m_font;

private:
    void onControl(int id, int code);
    void onSizeTyped(std::int32_t size);
    void fillStyles();
    void showDescription();
    void storeControls();

    LOGFONTW& m_record;
    HDC m_device;
    bool m_strictSizes;
    std::int32_t m_lastSize = 0;
    FontHandle m_sampleFont;
};

} // namespace zentyr::ui
