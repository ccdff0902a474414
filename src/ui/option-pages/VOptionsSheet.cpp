/*
 * Builds the Options sheet from its seven pages and runs it as one transaction over the option
 * groups: every page is loaded, the sheet runs, and the pages are stored only after OK.
 * `installOptionsSheet` puts this behind the dialog registry, where each request gets a sheet of
 * its own that lives as long as the call.
 */
#include "ui/option-pages/VOptionsSheet.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "model/NewObjectOptions.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/options/ReportViewOptions.h"
#include "ui/explorer/ExplorerMessages.h"

namespace zentyr::ui {

VOptionsSheet::VOptionsSheet(HWND owner, HostMode hostMode)
    : m_sheet(loadString(optionsSheetCaption), owner), m_layout(hostMode), m_database(getDatabaseOptions())
{
    // The order of these calls is the order of the pages in the sheet.
    m_sheet.addPage(m_layout);
    m_sheet.addPage(m_database);
    m_sheet.addPage(m_editors);
    m_sheet.addPage(m_dataSourceDefaults);
    m_sheet.addPage(m_reporting);
    m_sheet.addPage(m_fields);
    m_sheet.addPage(m_fonts);
}

INT_PTR VOptionsSheet::run()
{
    // One group serves several pages: the data source defaults take it here, and the Reporting
    // page fetches the same group for itself.
    DatabaseOptions& database = getDatabaseOptions();
    m_layout.loadFromOptions(getReportViewOptions(), getNewObjectOptions());
    m_database.loadFromOptions();
    m_editors.loadFromOptions();
    m_dataSourceDefaults.load(database);
    m_reporting.load();
    m_fields.loadDefaults();
    m_fonts.loadFromOptions();
    const INT_PTR answer = m_sheet.doModal();
    // A failure to make the sheet (-1) leaves here too, with nothing stored.
    if (answer != IDOK)
        return answer;
    m_layout.saveToOptions(getReportViewOptions(), getNewObjectOptions());
    m_database.saveToOptions();
    m_editors.saveToOptions();
    m_dataSourceDefaults.save(database);
    m_reporting.store();
    m_fields.saveDefaults();
    m_fonts.storeToOptions();
    return answer;
}

void installOptionsSheet(bool on)
{
    dialogRegistry().installOrRemove<DesignerDialogRequest>(on, DialogId::fileOptions,
                                                            [](DesignerDialogRequest& request) -> Status {
                                                                // No host mode is given, so it is `HostMode::other`
                                                                // and the Layout page hides its
                                                                // development-environment controls.
                                                                VOptionsSheet sheet(request.owner);
                                                                // Must come before `setModified`, so that an answer
                                                                // turned into an error leaves the document unmarked.
                                                                RETURN_IF_ERROR(modalAnswer(sheet.run()));
                                                                request.document.setModified();
                                                                return Status::ok;
                                                            });
}

} // namespace zentyr::ui
