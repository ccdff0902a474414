/*
 * Serves the host's calls that open the report's option, page and printer dialogs, and those that
 * read or set the view and start options. The member bodies are lambdas run through `call`, except
 * in setWorkingEnvironment, which uses `automationCall` and gets no report. Dialog members turn a
 * Status into an HRESULT and differ in how they tell a cancel: fileOptions answers S_FALSE,
 * PrinterSetupEx sets an output flag. The view and start options come from settings objects that
 * are fetched without naming a report.
 */
#include "designer/interfaces/report/DesignerOptionMembers.h"

#include "designer/interfaces/DesignerDialogRequest.h"
#include "designer/interfaces/NoChangeCommand.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "model/RDReportDefinition.h"
#include "records/manager/DataSourceManager.h"
#include "support/errors/ErrorChain.h"
#include "model/ReportPrinterSetup.h"
#include "support/options/DatabaseOptions.h"
#include "support/options/ReportViewOptions.h"

namespace zentyr {

// The host passes no window here, so the dialog gets 0 instead. A subdocument answers E_NOTIMPL
// before any dialog opens.
HRESULT DesignerOptionMembers::setPrintDate()
{
    return call([&](RDReportDefinition&) {
        return m_document.isSubdocument() ? E_NOTIMPL : openDialog(DialogId::printDateAndTime, 0);
    });
}

HRESULT DesignerOptionMembers::changeReportOptions(UINT window)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        ReportOptionsRequest request(m_document, ownerWindow(window));
        RETURN_IF_FAILED(fromStatus(openDesignerDialog(DialogId::reportOptions, request)));
        // Another conversion of date-times asks the database again; an option that decides the records makes the
        // saved ones stale.
        if (request.dateTimeChanged) {
            // The rest of the branch depends on this check: when it fails, no command is issued,
            // the document is not marked modified, and the member still goes on to S_OK.
            if (succeeded(report.verifyDatabase(VerifyOptions{}))) {
                RETURN_IF_FAILED(fromStatus(m_document.doCommand(std::make_unique<NoChangeCommand>(&m_document))));
                m_document.setModified();
                m_document.updateViews(ViewHint::tables);
            }
        } else if (request.recordsChanged) {
            // Reached only when dateTimeChanged is false. The saved data is taken from main(), not
            // from m_document, and a failure to discard it does not fail the member.
            ignoreStatus(main().savedData().manager().discardSavedData(true));
        }
        m_document.updateViews(ViewHint::reportChanged);
        return S_OK;
    });
}

HRESULT DesignerOptionMembers::fileOptions(UINT window)
{
    // The one member whose cancelled dialog answers S_FALSE. Its host tells a cancel by that answer alone, so until
    // the Options sheet is installed the host hears that it was cancelled.
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!dialogRegistry().has(DialogId::fileOptions))
            return S_FALSE;
        DesignerDialogRequest request(m_document, ownerWindow(window));
        // Run through the registry directly, so that the raw Status is at hand and userCancelled
        // can be told from a failure.
        const Status status = dialogRegistry().run(DialogId::fileOptions, request);
        return status == Status::userCancelled ? S_FALSE : fromStatus(status);
    });
}

HRESULT DesignerOptionMembers::changePageSetup(UINT window)
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::pageSetup, window); });
}

HRESULT DesignerOptionMembers::PrinterSetup(UINT window)
{
    // PrinterSetupEx refuses a null pointer, so a local takes the flag. It is then dropped, and
    // the caller cannot tell a cancel from a change: both give S_OK.
    LONG cancelled = 0;
    return PrinterSetupEx(window, &cancelled);
}

HRESULT DesignerOptionMembers::PrinterSetupEx(UINT window, LONG* cancelled)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!cancelled)
            return E_POINTER;
        // The printer is set on the report that main() gives, not on the one passed to the lambda.
        RDReportDefinition* mainReport = main().getReportDefinition();
        if (!mainReport)
            return E_POINTER;
        // A cancelled or failed dialog leaves the printer, and is no error.
        const Status status = runReportPrinterSetup(reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)), *mainReport);
        *cancelled = status == Status::userCancelled ? 1 : 0;
        return S_OK;
    });
}

HRESULT DesignerOptionMembers::setWorkingEnvironment(const ZTWorkingEnvironment& environment)
{
    return automationCall(__uuidof(IDReport), [&]() -> HRESULT {
        m_environment.set(environment);
        return S_OK;
    });
}

// All eight pointers are tested before the first write, so E_POINTER leaves the caller's variables
// untouched.
HRESULT DesignerOptionMembers::getReportViewOptions(VARIANT_BOOL* showRuler, VARIANT_BOOL* showGrid,
                                                    VARIANT_BOOL* snapToGrid, LONG* gridSize,
                                                    VARIANT_BOOL* showFieldView, VARIANT_BOOL* showHiddenSection,
                                                    VARIANT_BOOL* fieldsAlphabetically,
                                                    VARIANT_BOOL* tablesAlphabetically)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!showRuler || !showGrid || !snapToGrid || !gridSize || !showFieldView || !showHiddenSection ||
            !fieldsAlphabetically || !tablesAlphabetically)
            return E_POINTER;
        // The qualifier is needed: inside the class the bare name finds the member of the same
        // name, which hides the free function.
        const ReportViewOptions& view = zentyr::getReportViewOptions();
        const DatabaseOptions& database = getDatabaseOptions();
        *showRuler = flag(view.showRulerInEditWindow);
        *showGrid = flag(view.gridVisibleInEditWindow);
        *snapToGrid = flag(view.snapToGrid);
        *gridSize = view.gridSize;
        *showFieldView = flag(view.showFieldView);
        *showHiddenSection = flag(view.showHiddenSectionInEditWindow);
        *fieldsAlphabetically = flag(database.sortFieldNames);
        *tablesAlphabetically = flag(database.sortTableNames);
        return S_OK;
    });
}

HRESULT DesignerOptionMembers::getDesignerStartOptions(VARIANT_BOOL* addViewer, VARIANT_BOOL* setViewerStartPage,
                                                       VARIANT_BOOL* promptToAddViewer)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        if (!addViewer || !setViewerStartPage || !promptToAddViewer)
            return E_POINTER;
        const ReportViewOptions& view = zentyr::getReportViewOptions();
        *addViewer = flag(view.addViewer);
        *setViewerStartPage = flag(view.setViewerStartupPage);
        *promptToAddViewer = flag(view.promptToAddViewer);
        return S_OK;
    });
}

HRESULT DesignerOptionMembers::setDesignerStartOptions(VARIANT_BOOL promptToAddViewer)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // Any non-zero value counts as true, so 1 works as well as VARIANT_TRUE, which is -1. The
        // other two start options can be read through this class but not set.
        zentyr::getReportViewOptions().promptToAddViewer = promptToAddViewer != 0;
        return S_OK;
    });
}

} // namespace zentyr
