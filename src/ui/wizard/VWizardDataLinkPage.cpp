/*
 * Each step forward hands the links to the sheet through leaveLinkPage, while going back stores
 * nothing. Both return 0, which names no other page, and both set the focus themselves before
 * returning.
 */
#include "ui/wizard/VWizardDataLinkPage.h"

#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

namespace zentyr::ui {

VWizardDataLinkPage::VWizardDataLinkPage(VWizardSheet& sheet)
    : VDataLinkPage(&sheet, dataLinkWizardTemplate, 0, idOf(linkHeaderTitle), idOf(linkHeaderSubtitle))
{}

LRESULT VWizardDataLinkPage::nextPage()
{
    storeChoices();
    SetFocus(GetDlgItem(sheet()->handle(), wizardNextButtonId));
    return 0;
}

LRESULT VWizardDataLinkPage::previousPage()
{
    SetFocus(GetDlgItem(sheet()->handle(), wizardBackButtonId));
    return 0;
}

void VWizardDataLinkPage::storeChoices()
{
    sheet()->leaveLinkPage();
}

} // namespace zentyr::ui
