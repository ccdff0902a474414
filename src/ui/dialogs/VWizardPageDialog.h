// The child page dialog of the experts and of the subreport dialogs: a modeless dialog made inside a sheet's or a tab
// control's display area, which deletes itself once its window is gone unless its owner keeps it. The same page can
// also run on its own as a modal dialog (`doModal`), where its template has the OK and Cancel buttons.
//
//     auto page = std::make_unique<VSubreportLinksPage>(sheet, report, nullptr, VWizardPageDialog::keptByOwner);
//     page->create();
//
// The Help button (57670) becomes a request for help to the page itself (`commandHelpMessage`), which the page or
// its sheet answers.
#pragma once

#include "ui/dialogs/CSModelessDialog.h"

namespace zentyr::ui {

class VWizardPageDialog : public CSModelessDialog
{
public:
    enum Ownership { deletesItself, keptByOwner };

    VWizardPageDialog(unsigned templateId, HWND parent, Ownership ownership = deletesItself)
        : CSModelessDialog(templateId, parent, {.deleteOnDestroy = ownership == deletesItself})
    {}

    /// Sends a message to the page's parent window and gives its answer.
    virtual LRESULT sendToParent(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

} // namespace zentyr::ui
