// How a formula button tells whether its formula is set: its text in bold while it is, in the dialog's font while it
// is not. The dialog keeps the object as long as its buttons show it, since the bold font is its.
//
//     m_formulaLook.show(GetDlgItem(dialog, conditionFormulaButton), formula != nullptr);
#pragma once

#include "framework/Handles.h"

namespace zentyr::ui {

class FormulaButtonLook
{
public:
    void show(HWND button, bool formulaSet);

private:
    FontHandle m_bold;
};

} // namespace zentyr::ui
