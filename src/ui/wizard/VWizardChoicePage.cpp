/*
 * Ties a wizard page to the sheet's shared choices: it calls the page's storeChoices before
 * VWizardPage handles Next or Back, so the page to show next can be picked from values already
 * stored.
 */
#include "ui/wizard/VWizardChoicePage.h"

#include "designer/wizard/WizardInfo.h"
#include "ui/wizard/VWizardSheet.h"

namespace zentyr::ui {

VWizardChoicePage::VWizardChoicePage(VWizardSheet* sheet, unsigned templateId, unsigned headerTitleId,
                                     unsigned headerSubtitleId, unsigned headerBitmapId)
    : VWizardPage(sheet, templateId, 0, headerTitleId, headerSubtitleId)
{
    setHeaderBitmapId(headerBitmapId);
}

WizardInfo& VWizardChoicePage::choices() const
{
    return *sheet()->wizardInfo();
}

bool VWizardChoicePage::onQueryCancel()
{
    if (isDragging()) {
        endDrag();
        return false;
    }
    if (!sheet())
        return true;
    // The flag is cleared before storeChoices, so the chart pages' override finds no chart wanted
    // and does not build a new one after the release.
    choices().chart->wanted = false;
    choices().chart->release();
    storeChoices();
    return true;
}

bool VWizardChoicePage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Back and Next store the page's choices before the page decides where they go.
    if (message == WM_NOTIFY && sheet()) {
        const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
        if (code == PSN_WIZNEXT || (code == PSN_WIZBACK && storesOnBack()))
            storeChoices();
    }
    return VWizardPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
