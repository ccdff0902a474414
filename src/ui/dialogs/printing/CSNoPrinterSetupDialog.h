// The paper-only dialog that stands in for the print-setup dialog when the system cannot show that (no printer is
// installed). It is built from the print-setup template: the printer controls stay greyed, the no-printer box checked
// and greyed, and the user chooses a paper size among five and an orientation, with a picture of it.
//
//     CSNoPrinterSetupDialog paper(setupTemplate, parent);
//     paper.setPaperAndOrientation(DMPAPER_A4, DMORIENT_LANDSCAPE);
//     if (paper.doModal() == IDOK) use(paper.paperSize(), paper.orientation());
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/Dialog.h"

namespace zentyr::ui {

class CSNoPrinterSetupDialog : public Dialog
{
public:
    /// The template stays the caller's while the dialog is open.
    CSNoPrinterSetupDialog(const DLGTEMPLATE* setupTemplate, HWND parent) : Dialog(setupTemplate, parent) {}

    /// Landscape exactly when the orientation is DMORIENT_LANDSCAPE.
    void setPaperAndOrientation(short paperSize, short orientation);

    short paperSize() const { return m_paperSize; }
    /// DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE.
    short orientation() const { return m_orientation; }

protected:
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showOrientationIcon();

    short m_paperSize = DMPAPER_LETTER;
    short m_orientation = DMORIENT_PORTRAIT;
    int m_landscape = 0; ///< The index of the checked orientation button.
    IconHandle m_portraitIcon;
    IconHandle m_landscapeIcon;
};

} // namespace zentyr::ui
