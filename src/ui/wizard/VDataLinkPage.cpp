#include "ui/wizard/VDataLinkPage.h"

#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"

namespace zentyr::ui {

VDataLinkPage::VDataLinkPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                             unsigned headerSubtitleId)
    : VWizardPage(sheet, templateId, captionId, headerTitleId, headerSubtitleId)
{}

BOOL VDataLinkPage::onInitDialog()
{
    static_cast<void>(VWizardPage::onInitDialog());
    if (HWND heading = GetDlgItem(handle(), dataLinkHeading)) {
        m_headingFont = boldCopyOf(heading);
        SendMessageW(heading, WM_SETFONT, reinterpret_cast<WPARAM>(m_headingFont.get()), FALSE);
    }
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
