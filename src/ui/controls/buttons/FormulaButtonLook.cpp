/*
 * Sends a button its parent's font, or a bold copy of it that is created once and then reused.
 */
#include "ui/controls/buttons/FormulaButtonLook.h"

namespace zentyr::ui {

void FormulaButtonLook::show(HWND button, bool formulaSet)
{
    if (!button)
        return;
    const auto plain = reinterpret_cast<HFONT>(SendMessageW(GetParent(button), WM_GETFONT, 0, 0));
    if (formulaSet && !m_bold) {
        LOGFONTW font{};
        GetObjectW(plain, sizeof font, &font);
        font.lfWeight = FW_BOLD;
        m_bold.reset(CreateFontIndirectW(&font));
    }
    // Without a bold font the button gets the plain one.
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(formulaSet && m_bold ? m_bold.get() : plain), TRUE);
}

} // namespace zentyr::ui
