/*
 * Sends a button either its parent's font or a bold copy, built the first time it is needed and
 * reused afterwards.
 */
#include "ui/controls/buttons/FormulaButtonFace.h"

namespace zentyr::ui {

void FormulaButtonFace::show(HWND button, bool set)
{
    if (!button)
        return;
    const auto plain = reinterpret_cast<HFONT>(SendMessageW(GetParent(button), WM_GETFONT, 0, 0));
    if (set && !m_bold) {
        LOGFONTW font{};
        // A parent without a font of its own answers null; the stock font then serves as the
        // pattern.
        GetObjectW(plain ? static_cast<HGDIOBJ>(plain) : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
        font.lfWeight = FW_BOLD;
        m_bold.reset(CreateFontIndirectW(&font));
    }
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(set ? m_bold.get() : plain), TRUE);
}

} // namespace zentyr::ui
