// The system's colour dialog, opened on a colour (its red, green and blue; any higher bits are dropped).
//
//     CSColourDialog colours(RGB(0, 0, 128), CC_FULLOPEN, owner);
//     if (colours.doModal() == IDOK) use(colours.colour());
#pragma once

#include "ui/dialogs/CommonDialogWindow.h"

#include <commdlg.h>

#include <array>

namespace zentyr::ui {

class CSColourDialog : public CommonDialogWindow
{
public:
    CSColourDialog(COLORREF initial, DWORD flags, HWND parent);

    /// IDOK, IDCANCEL, or -1 when the system could not show its dialog.
    INT_PTR doModal();
    COLORREF colour() const { return m_choose.rgbResult; }

private:
    // Packed in the system's headers on 32 bits: aligned here, so that it does not start in the padding at the end of
    // the base class, where its handles could not be read as they lie.
    alignas(void*) CHOOSECOLORW m_choose{};
    std::array<COLORREF, 16> m_customColours{};
};

} // namespace zentyr::ui
