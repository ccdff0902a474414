// How a formula button says whether its formula is set: its text is bold while it is, in its dialog's font while not.
// The dialog that owns the button keeps one face for as long as the button lives, since the button uses its font.
//
//     FormulaButtonFace face;
//     face.show(GetDlgItem(dialog, messageFormulaId), formula != nullptr);
#pragma once

#include "framework/Handles.h"

#include <windows.h>

namespace zentyr::ui {

class FormulaButtonFace
{
public:
    void show(HWND button, bool set);

private:
    FontHandle m_bold;
};

} // namespace zentyr::ui
