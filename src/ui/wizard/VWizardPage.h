// The base of the report wizard's pages and of the Database Expert's tabs over them: a resizable page of a
// `VWizardSheet` (the sheet owns it), which in a wizard sets the sheet's buttons as it is shown (Next on the first
// page, Back on the last, both between them) and writes its state into the wizard's choices as it is left
// (`storeChoices`). Next and Back go to the neighbouring page unless `nextPage` or `previousPage` names another
// template.
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/CSResizePropSheet.h"

namespace zentyr::ui {

class VWizardSheet;

class VWizardPage : public CSResizePropPage
{
public:
    /// The ids of the template and of the strings of its tab and its wizard header (0 for none).
    VWizardPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                unsigned headerSubtitleId);

    VWizardSheet* sheet() const { return m_sheet; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool onWizardFinish() override;
    /// Cancel: false keeps the sheet open.
    virtual bool onQueryCancel() { return true; }
    /// The template of the page that Next (Back) goes to; 0 for the neighbouring one, -1 to stay.
    virtual LRESULT nextPage() { return 0; }
    virtual LRESULT previousPage() { return 0; }
    /// The leave hook: the page writes its state into the wizard's choices.
    virtual void storeChoices() {}
    /// A bold copy of the control's font, for a heading; the page keeps it while the control shows it.
    static FontHandle boldCopyOf(HWND control);

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool isWizardPage() const;
    /// Posts the buttons of the page's place in the wizard.
    void postWizardButtons(bool entering) const;

    VWizardSheet* m_sheet;
};

} // namespace zentyr::ui
