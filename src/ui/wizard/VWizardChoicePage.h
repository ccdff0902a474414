// The base of the report wizard's pages that edit its choices (fields, grouping, summaries, group sorting, chart,
// cross-tab, record filter, labels, the two styles): each writes its state into the choices on Back, Next, Cancel and
// Finish. Cancel during a drag between its trees ends the drag and keeps the wizard open; any other Cancel gives up
// the chosen chart.
#pragma once

#include "ui/wizard/VWizardPage.h"

namespace zentyr {
class WizardInfo;
}

namespace zentyr::ui {

class VWizardChoicePage : public VWizardPage
{
public:
    /// The ids of the template, of the header's two strings and of the header's picture. A page that an expert shows
    /// as a child dialog has no sheet.
    VWizardChoicePage(VWizardSheet* sheet, unsigned templateId, unsigned headerTitleId, unsigned headerSubtitleId,
                      unsigned headerBitmapId);

    /// The sheet's choices; only a page of a sheet has them.
    WizardInfo& choices() const;

protected:
    bool onQueryCancel() override;
    /// Whether Back stores the page's choices; a style page's Back leaves the choice as it was.
    virtual bool storesOnBack() const { return true; }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

} // namespace zentyr::ui
