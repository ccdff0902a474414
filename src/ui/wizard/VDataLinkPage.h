// The link page of the report wizard and the Database Expert's Links tab: the report's tables as boxes of the
// table-linking control, whose links and diagram go back into the database definition as the page is left. The
// sheet puts the page in use while the report has more than one table, and marks it for automatic linking when tables
// were added; showing the page tells the sheet that it was shown. The control is still to come: the page tells so
// when it is shown, stays empty and saves nothing, so the links stored in the report stay as they are.
#pragma once

#include "ui/wizard/VWizardPage.h"

namespace zentyr::ui {

class VDataLinkPage : public VWizardPage
{
public:
    VDataLinkPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                  unsigned headerSubtitleId);

    void markForAutoLinking() { m_autoLinkPending = true; }
    bool isAutoLinkPending() const { return m_autoLinkPending; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;

private:
    /// Makes the control over the report's tables and links; a failure is shown and leaves the page empty.
    void createHost();

    FontHandle m_headingFont;
    bool m_autoLinkPending = false;
};

} // namespace zentyr::ui
