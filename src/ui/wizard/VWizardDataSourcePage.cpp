/*
 * Chooses the wizard page that follows the data source page from the number of tables in the
 * sheet's database and the kind of wizard. Next and an accepted cancel both run storeChoices,
 * which has the sheet ensure its document. Each change of the buttons passes through the override
 * here, so a cross-tab wizard's buttons follow its table count.
 */
#include "ui/wizard/VWizardDataSourcePage.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/wizard/WizardInfo.h"
#include "support/errors/ErrorChain.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

namespace zentyr::ui {
namespace {

constexpr unsigned dataHeaderPicture = 19322;

} // namespace

VWizardDataSourcePage::VWizardDataSourcePage(VWizardSheet& sheet)
    : VDataSourcePage(sheet, dataSourceWizardTemplate, 0, idOf(dataHeaderTitle), idOf(dataHeaderSubtitle))
{
    setHeaderBitmapId(dataHeaderPicture);
}

bool VWizardDataSourcePage::onSetActive()
{
    const bool shown = VDataSourcePage::onSetActive();
    updateButtons();
    return shown;
}

void VWizardDataSourcePage::updateButtons()
{
    VDataSourcePage::updateButtons();
    // A cross-tab cannot be made without a table.
    const WizardInfo* info = sheet()->wizardInfo();
    const DBDatabaseDefinition* database = sheet()->getDatabaseDefinition();
    if (info && info->kind == WizardKind::crossTab && sheet()->handle()) {
        const bool hasTable = database && database->getTableCount() > 0;
        // Posted, not sent, so the sheet handles it only after the current notification has
        // returned.
        PostMessageW(sheet()->handle(), PSM_SETWIZBUTTONS, 0, hasTable ? PSWIZB_NEXT : PSWIZB_FINISH);
    }
}

void VWizardDataSourcePage::storeChoices()
{
    ignoreStatus(sheet()->ensureDocument());
}

LRESULT VWizardDataSourcePage::nextPage()
{
    storeChoices();
    const DBDatabaseDefinition* database = sheet()->getDatabaseDefinition();
    const std::size_t tables = database ? database->getTableCount() : 0;
    const WizardKind kind = sheet()->wizardInfo()->kind;
    // With no table a standard wizard goes on to the report style page. With one, a cross-tab
    // wizard goes to its own page and the others to the fields page. With two or more, 0 names no
    // page to jump to.
    if (tables == 0) {
        if (kind == WizardKind::standard)
            return wizardReportStylePageTemplate;
        return kind == WizardKind::mailingLabels ? wizardLabelsPageTemplate : 0;
    }
    if (tables == 1)
        return kind == WizardKind::crossTab ? wizardCrossTabPageTemplate : fieldsPageTemplate;
    return 0;
}

bool VWizardDataSourcePage::onQueryCancel()
{
    if (!VDataSourcePage::onQueryCancel())
        return false;
    storeChoices();
    return true;
}

bool VWizardDataSourcePage::removeTable(const std::wstring& name, bool ask, bool noRebuild)
{
    // The choices drop the table's fields before the base class removes the table itself.
    if (WizardInfo* info = sheet()->wizardInfo())
        info->removeTableFields(name);
    return VDataSourcePage::removeTable(name, ask, noRebuild);
}

} // namespace zentyr::ui
