/*
 * Registers the function that opens the Database Expert for a request, or removes it again,
 * depending on the flag.
 */
#include "ui/database-expert/DatabaseExpertFolder.h"

#include "support/user/DialogRegistry.h"
#include "ui/database-expert/VDatabaseExpertSheet.h"
#include "ui/dialogs/Dialog.h"

namespace zentyr::ui {
namespace {

Status runDatabaseExpert(DatabaseExpertRequest& request)
{
    VDatabaseExpertSheet sheet(request.owner, request.selectFirstEntry);
    // Page 1 is the Links page; a start tab other than links gives page 0, the Data page.
    const unsigned start = request.startTab == DatabaseExpertTab::links ? 1 : 0;
    RETURN_IF_ERROR(sheet.init(&request.document, start, nullptr));
    return modalAnswer(sheet.doModal());
}

} // namespace

void installDatabaseExpertFolder(bool on)
{
    dialogRegistry().installOrRemove<DatabaseExpertRequest>(on, DialogId::databaseExpert, runDatabaseExpert);
}

} // namespace zentyr::ui
