#include "ui/wizard/VDataLinkPage.h"

#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "ui/wizard/VWizardSheet.h"

namespace zentyr::ui {

VDataLinkPage::VDataLinkPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                             unsigned headerSubtitleId)
    : VWizardPage(sheet, templateId, captionId, headerTitleId, headerSubtitleId)
{}

BOOL VDataLinkPage::onInitDialog()
{
    static_cast<void>(VWizardPage::onInitDialog());
    return TRUE;
}

bool VDataLinkPage::onSetActive()
{
    createHost();
    if (sheet())
        sheet()->linkPageShown();
    return VWizardPage::onSetActive();
}

void VDataLinkPage::createHost()
{
    ignoreStatus(showError(notBuiltYet("the table-linking control"), handle()));
    m_autoLinkPending = false;
}

} // namespace zentyr::ui
