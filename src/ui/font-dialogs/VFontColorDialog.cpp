/*
 * Adds a colour to the font dialog and shows it in the sample. The picker reports a new colour by
 * message; the handler keeps it in m_colour and refreshes the sample, and the sample's next
 * WM_CTLCOLORSTATIC paints with it. Messages other than these two go on to the base class.
 */
#include "ui/font-dialogs/VFontColorDialog.h"

#include "ui/font-dialogs/FontDialogIds.h"

namespace zentyr::ui {
namespace {

/// What the size box takes: four characters, as "1638".
constexpr WPARAM sizeTextLimit = 4;

} // namespace

VFontColorDialog::VFontColorDialog(HWND parent, LOGFONTW& font, COLORREF colour, HDC printerDc)
    : CSFontDialog(fontColourDialogTemplate, parent, font, printerDc, true), m_colour(colour)
{}

BOOL VFontColorDialog::onInitDialog()
{
    if (failed(m_picker.subclassItem(handle(), fontDialogColourPicker)))
        return FALSE;
    m_picker.setColour(m_colour);
    // Runs after the picker is attached and holds the caller's colour, so both are ready during
    // the base class's set-up.
    const BOOL result = CSFontDialog::onInitDialog();
    SendDlgItemMessageW(handle(), fontDialogSizeCombo, CB_LIMITTEXT, sizeTextLimit, 0);
    return result;
}

void VFontColorDialog::onOK()
{
    // Returning without the base call leaves the dialog open, with the focus on the size to
    // correct.
    if (!checkSizes()) {
        SetFocus(GetDlgItem(handle(), fontDialogSizeCombo));
        return;
    }
    CSFontDialog::onOK();
}

void VFontColorDialog::afterSampleFont()
{
    RedrawWindow(GetDlgItem(handle(), fontDialogSample), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool VFontColorDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == messageNumber(ColourPickerMessage::colourChanged)) {
        m_colour = static_cast<COLORREF>(wParam);
        updateSample();
        result = 1;
        return true;
    }
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == GetDlgItem(handle(), fontDialogSample)) {
        // The sample is drawn in the chosen colour, over the dialog's own.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, m_colour);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        // The brush matches the text background set above, so no patches show behind the letters.
        // It belongs to the system and must not be deleted.
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    return CSFontDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
