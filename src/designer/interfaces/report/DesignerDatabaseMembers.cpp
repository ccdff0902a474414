/*
 * Serves the host's requests about a report's data sources, mostly by running a dialog from the
 * dialog registry and then telling the document what it has to do about the result. Members that
 * can alter the report share an ending: they mark the document modified and refresh its views with
 * a table hint. The number of tables decides whether a warning about several sources follows the
 * Database Expert. The members that answer a yes or no question change nothing in the report.
 */
#include "designer/interfaces/report/DesignerDatabaseMembers.h"

#include "database/DBDatabaseDefinition.h"
#include "database/environment/DataEnvironmentCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "designer/interfaces/GetterAnswer.h"
#include "designer/interfaces/NoChangeCommand.h"
#include "designer/interfaces/ReportSqlQuery.h"
#include "designer/wizard/SeveralSourcesWarning.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "records/manager/DataSourceManager.h"
#include "document/ReportSavedData.h"
#include "support/errors/ErrorChain.h"
#include "support/user/DialogRegistry.h"

namespace zentyr {

HRESULT DesignerDatabaseMembers::setDatabaseLocation(UINT window, IDispatch* data)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // The host's data object is taken before the request is built, so a failure here ends the
        // call with no dialog shown.
        RETURN_IF_FAILED(takeHostsDataObject(data));
        // The work goes to the definition of main(), not to the one that call passes in, so it
        // needs a null check of its own. The steps after the dialog address main() for the same
        // reason.
        RDReportDefinition* mainReport = main().getReportDefinition();
        if (!mainReport)
            return E_POINTER;
        DatasourceLocationRequest request(ownerWindow(window), *mainReport);
        const Status status = dialogRegistry().run(DialogId::setDatasourceLocation, request);
        // A cancel, also one that a logon inside the dialog ended with, is no failure.
        const CSErrorRef error = getCurrentError();
        // The error chain is consulted only when the status failed, so an error left over beside a
        // successful status does not turn it into a cancel. Both forms return before
        // request.changed is read.
        if (status == Status::userCancelled || (failed(status) && error && error->hasCode(Status::userCancelled)))
            return S_OK;
        RETURN_IF_FAILED(fromStatus(status));
        if (request.changed) {
            main().setModified();
            // The location has already changed by now, so a failure to discard the saved data does
            // not fail the call, and the views are refreshed either way.
            ignoreStatus(main().savedData().manager().discardSavedData(true));
            main().updateViews(ViewHint::tables);
        }
        return S_OK;
    });
}

HRESULT DesignerDatabaseMembers::LogOnServer()
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::dataExplorerLogon, 0); });
}

HRESULT DesignerDatabaseMembers::LogOffServer()
{
    return call([&](RDReportDefinition&) { return openDialog(DialogId::dataExplorerLogon, 0); });
}

namespace {

std::size_t tableCount(const RDReportDefinition& report)
{
    const DBDatabaseDefinition* database = report.getDatabaseDefinition();
    // A report without a database definition counts as having no tables, so callers compare counts
    // without a null check. A count above zero also proves that the definition exists, which the
    // callers rely on when they pass it to the warning.
    return database ? database->getTableCount() : 0;
}

/// Runs the Database Expert on its tab; a cancelled sheet is no failure, since its changes are made as the user works.
Status runDatabaseExpert(RDReportDocument& document, UINT window, DatabaseExpertTab tab, bool selectFirstEntry = false)
{
    DatabaseExpertRequest request(ownerWindow(window), document, tab);
    request.selectFirstEntry = selectFirstEntry;
    const Status status = dialogRegistry().run(DialogId::databaseExpert, request);
    // Since a cancel becomes ok, callers go on to mark and refresh the report after a cancelled
    // sheet too. They see only real failures.
    return status == Status::userCancelled ? Status::ok : status;
}

} // namespace

HRESULT DesignerDatabaseMembers::setAliasName(UINT window)
{
    // Whatever button closes the sheet, the report counts as changed.
    return call([&](RDReportDefinition&) -> HRESULT {
        // The status is kept and returned last, so the views are refreshed and the document is
        // marked even when the expert fails.
        const Status status = runDatabaseExpert(m_document, window, DatabaseExpertTab::data, true);
        m_document.updateViews(ViewHint::tableRenamed);
        m_document.setModified();
        return fromStatus(status);
    });
}

HRESULT DesignerDatabaseMembers::doDatabaseVisualLink(UINT window)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        // The count is taken before the sheet opens, because the user can add tables there as well
        // as links.
        const std::size_t before = tableCount(report);
        RETURN_IF_FAILED(fromStatus(runDatabaseExpert(m_document, window, DatabaseExpertTab::links)));
        // Links may have changed outside the history: nothing before them may be undone.
        const HRESULT result = fromStatus(m_document.doCommand(std::make_unique<NoChangeCommand>(&m_document)));
        // The links are already changed here, so a failure of the command is held back until the
        // document is marked, the views are refreshed and any warning is shown.
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        // Only growth counts: going from 1 table to 2 warns, while a report that had 2 and still
        // has 2 does not.
        if (tableCount(report) > before)
            warnOfSeveralSources(report.getDatabaseDefinition());
        return result;
    });
}

HRESULT DesignerDatabaseMembers::addDatabase(UINT window, IDispatch* data)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        RETURN_IF_FAILED(takeHostsDataObject(data));
        // A cancelled sheet passes as ok, so the steps below still run. The table test looks at
        // the total, not at growth as doDatabaseVisualLink does: a report that already had 2
        // tables is warned again.
        RETURN_IF_FAILED(fromStatus(runDatabaseExpert(m_document, window, DatabaseExpertTab::data)));
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        // A report that now reads several sources is warned of them.
        if (tableCount(report) >= 2)
            warnOfSeveralSources(report.getDatabaseDefinition());
        return S_OK;
    });
}

// The window and data object stay unnamed because the check runs with default options and uses
// neither.
HRESULT DesignerDatabaseMembers::verifyDatabase(UINT, IDispatch*)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (const Status status = report.verifyDatabase(VerifyOptions{}); failed(status))
            return fromStatus(status);
        // This must succeed before the document is marked: on failure the method returns with
        // neither the modified mark nor the refresh.
        RETURN_IF_FAILED(fromStatus(m_document.doCommand(std::make_unique<NoChangeCommand>(&m_document))));
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        return S_OK;
    });
}

HRESULT DesignerDatabaseMembers::showSQLQuery(UINT window)
{
    return call([&](RDReportDefinition&) -> HRESULT {
        // The handle arrives as a 32-bit UINT and is widened to pointer size first, since a direct
        // cast would join types of different size in a 64-bit build.
        return fromStatus(showQueryOfReport(m_document, reinterpret_cast<HWND>(static_cast<UINT_PTR>(window))));
    });
}

HRESULT DesignerDatabaseMembers::canEnableLogOffServer(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition&) {
        // The question goes to a static function, so the answer does not come from this report's
        // own definition.
        return answerGetter(can, [] { return flag(DBDatabaseDefinition::canEnableLogOffServer()); });
    });
}

HRESULT DesignerDatabaseMembers::canDoDatabaseVisualLink(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition& report) {
        // A link joins two tables, so 1 table answers no and 2 answer yes.
        return answerGetter(can, [&] { return flag(report.getTableCount() > 1, automationTrue); });
    });
}

HRESULT DesignerDatabaseMembers::canDoDatabaseSetAliasName(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(can, [&] { return flag(report.getTableCount() >= 1, automationTrue); });
    });
}

HRESULT DesignerDatabaseMembers::canShowSQLQuery(VARIANT_BOOL* can)
{
    return call([&](RDReportDefinition& report) {
        return answerGetter(can, [&] {
            return flag(anyTable(report, [](const QEObjectRef& table) { return table.canShowSqlQuery(); }));
        });
    });
}

// Conversion goes through the location dialog, with window 0 and no data object. Its result is
// dropped, so the host gets S_OK from this body whatever the dialog returned.
HRESULT DesignerDatabaseMembers::ConvertDatabaseDriver()
{
    return call([&](RDReportDefinition&) -> HRESULT {
        (void)setDatabaseLocation(0, nullptr);
        return S_OK;
    });
}

HRESULT DesignerDatabaseMembers::addDataEnvironment(IDispatch* data, BSTR text)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        // The mark and the refresh follow only a success, so a refused data environment leaves the
        // document unmarked.
        RETURN_IF_FAILED(addDataEnvironmentCommand(report.getDatabaseDefinition(), data, bstrView(text)));
        m_document.setModified();
        m_document.updateViews(ViewHint::tables);
        return S_OK;
    });
}

HRESULT DesignerDatabaseMembers::isOLAPReport(VARIANT_BOOL* is)
{
    return call([&](RDReportDefinition& report) -> HRESULT {
        if (!is)
            return E_POINTER;
        *is = flag(report.isOlapReport());
        return S_OK;
    });
}

} // namespace zentyr
