// RDReportDefinition::verifyDatabase.
#include "model/RDReportDefinition.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "model/ModelMessages.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "parameters/DSReportParameters.h"
#include "support/errors/ErrorChain.h"
#include "support/user/MessageBoxes.h"

#include <algorithm>
#include <ranges>

namespace zentyr {
namespace {

// The cancellation may lie inside another failure, so the error record is searched as well as the
// status. For a failure this calls setCurrentErrorCode and so touches the current error; a caller
// that still needs that error has to keep it first.
bool isCancellation(Status status)
{
    if (succeeded(status))
        return false;
    const CSErrorRef error = setCurrentErrorCode(status);
    return status == Status::userCancelled || (error && error->hasCode(Status::userCancelled));
}

} // namespace

/// One verification of one report that has tables.
class DatabaseVerifier
{
public:
    // The report must have a document, which verifyDatabase checks beforehand. The options are a
    // copy, because the checks change them and the subreports then receive the changed ones.
    DatabaseVerifier(RDReportDefinition& report, const VerifyOptions& options)
        : m_report(report), m_document(*report.getReportDocument()), m_options(options)
    {}

    // Checks this report, then its subreports, and discards saved data last. A cancelled
    // connection check counts as success here; only wasCancelled tells the caller of it.
    Status verify()
    {
        const Status status = checkInStructureChange();
        // Still null only when no parameters could be obtained. Then nothing has been checked, and
        // the subreports are left alone too.
        if (!m_options.reportParameters)
            return status;
        // Waits until the structure change has ended, since setModified has no effect while it is
        // open.
        if (succeeded(status) && m_needsDiscard) {
            m_document.savedData().discard();
            m_report.setModified();
        }
        const bool mayGoOn = succeeded(status) || m_wasCheckCancelled;
        if (mayGoOn)
            verifySubreports();
        // Changed data makes the saved data of the whole document tree stale, not just this
        // report's. It is judged by the findings alone, so it also happens when the check itself
        // failed.
        if (m_hasDataChanged) {
            for (RDReportDocument* document : m_document.getDocumentTree())
                document->savedData().discard();
        }
        return mayGoOn ? Status::ok : status;
    }

    bool wasCancelled() const { return m_wasCancelled; }

private:
    /// Ends the change on every path: while it is open, the document would never be marked as modified.
    Status checkInStructureChange()
    {
        m_report.beginStructureChange();
        Status status = obtainParameters();
        if (succeeded(status)) {
            checkProcedures();
            note(applyParameterValues());
            status = checkConnections();
            // Runs whatever the connection check returned. Its failure is reported but does not
            // change the result.
            m_report.reportError(m_report.remapDatabaseFields(true));
        }
        // Kept here because ending the change, and asking whether that was cancelled, can replace
        // the current error. It is put back if the check failed, so that the error still belongs
        // to the status returned.
        const CSErrorRef error = getCurrentError();
        if (const Status compiled = m_report.endStructureChange(true); !isCancellation(compiled))
            m_report.reportError(compiled);
        if (failed(status))
            ignoreStatus(setCurrentError(error));
        return status;
    }

    Status obtainParameters()
    {
        // A forced check needs no preparation of the definition: it keeps nothing of an earlier check to forget, and
        // the procedure check and the connection check that follow each ask the server of every procedure afresh.
        if (m_options.reportParameters)
            return Status::ok;
        // The entry belongs to this verifier while the options hold only a plain pointer to it.
        // That is enough for the subreports, which are verified within verify().
        RETURN_IF_ERROR(RDReportParametersEntry::createReportParametersEntry(m_document, m_ownParameters));
        m_options.reportParameters = m_ownParameters.get();
        return Status::ok;
    }

    void checkProcedures()
    {
        // A forced check always runs. An ordinary one runs only if the caller asks for it and the
        // report either has the option set or comes from an old format.
        const bool isWanted =
            m_report.options().verifyStoredProceduresOnFirstRefresh || m_report.settings().convertedFromOldFormat;
        if (m_options.forceProcedureCheck || (m_options.checkProcedures && isWanted))
            note(m_report.getDatabaseDefinition()->checkChangedProcedures(true, m_haveProceduresChanged));
        // Has to be settled before applyParameterValues, which clears the values on this flag.
        // Values entered for a changed procedure may no longer fit it; a forced check leaves the
        // caller's choice as it is.
        if (m_haveProceduresChanged && !m_options.forceProcedureCheck)
            m_options.keepParameterValues = false;
    }

    /// The values of the parameters of tables, which the check of the connections hands to them.
    Status applyParameterValues()
    {
        const DSReportParameters* parameters = m_options.reportParameters->getParameters();
        const DSDataSourceParameters* set = parameters ? parameters->findSet(&m_document) : nullptr;
        m_linkedValues.clear();
        if (!set)
            return Status::ok;
        for (const auto& value : set->valueSets()) {
            const RDPromptingVarFieldDefinition* field = value->getPromptingVarField();
            // A value without a field counts as a report parameter and is passed over.
            const ParameterType type = field ? field->getParameterType() : ParameterType::report;
            if (type == ParameterType::storedProcedure || type == ParameterType::command)
                m_linkedValues.push_back(value.get());
        }
        // Only the contents are cleared. The value objects stay in the list, so the connection
        // check still receives them.
        if (!m_options.keepParameterValues) {
            for (DSPromptingVarValue* value : m_linkedValues | std::views::reverse)
                value->clearValues();
        }
        return Status::ok;
    }

    Status checkConnections()
    {
        using namespace VerifyFinding;
        VerifyConnectionsResult result;
        const Status status = m_report.getDatabaseDefinition()->verifyConnections(
            {.quiet = m_options.quiet, .parameters = m_linkedValues, .mayPrompt = m_options.mayLogOn}, result);
        m_needsDiscard = m_needsDiscard || result.connectionsChanged || result.updated;
        m_hasDataChanged = (result.findings & (tableFailed | fieldsAddedOrRemoved | fieldsChanged)) != 0;
        m_wasCheckCancelled = isCancellation(status);
        // Remembered for verifySubreports, which skips subreports on this connection.
        if (m_wasCheckCancelled || status == FieldError::logonFailed)
            m_refusedConnection = chooseRefusedConnection();
        note(status);
        // Cleared only after success, so that after a failure the next verification still counts
        // the report as converted.
        if (succeeded(status))
            m_report.settings().convertedFromOldFormat = false;
        return status;
    }

    /// The connection whose logon the user refused: the first that is not open, or else the last table's.
    QEPropertyBagRef chooseRefusedConnection() const
    {
        const std::vector<QEObjectRef>& tables = m_report.getDatabaseDefinition()->getTables();
        const auto closed = std::ranges::find_if(
            tables, [](const QEObjectRef& table) { return !table.getPropertyBag().isConnected(true); });
        // There is a last table, because verifyDatabase does not start a verifier for a report
        // without tables.
        return closed != tables.end() ? closed->getPropertyBag() : tables.back().getPropertyBag();
    }

    /// A subreport on the connection whose logon was refused would only ask again.
    bool usesRefusedConnection(const RDReportDefinition& subreport) const
    {
        const DBDatabaseDefinition* database = subreport.getDatabaseDefinition();
        // With no refusal the reference is empty and no subreport is skipped.
        return m_refusedConnection && database &&
               std::ranges::any_of(database->getTables(), [this](const QEObjectRef& table) {
                   return table.getPropertyBag().matchesConnection(m_refusedConnection.get(), false);
               });
    }

    void verifySubreports() const
    {
        // The copy carries the parameters obtained for this report, so the subreports use the same
        // entry and do not create their own. They are quiet but may ask for a logon.
        VerifyOptions options = m_options;
        options.quiet = true;
        options.mayLogOn = true;
        // Each keeps its own failure as its document's last error.
        for (RDReportDefinition* subreport : m_report.getSubdocumentDefinitions()) {
            if (!usesRefusedConnection(*subreport))
                ignoreStatus(subreport->verifyDatabase(options));
        }
    }

    /// A failure that does not stop the verification.
    void note(Status status)
    {
        // A cancellation is only remembered, not reported as an error.
        if (isCancellation(status))
            m_wasCancelled = true;
        else
            m_report.reportError(status);
    }

    RDReportDefinition& m_report;
    RDReportDocument& m_document;
    VerifyOptions m_options;
    std::unique_ptr<RDReportParametersEntry> m_ownParameters;

    std::vector<DSPromptingVarValue*> m_linkedValues;

    // What the checks found.
    bool m_haveProceduresChanged = false;
    bool m_needsDiscard = false;
    bool m_hasDataChanged = false;
    // Set by the connection check alone and lets verify() go on, while m_wasCancelled is set by a
    // cancellation in any step that goes through note().
    bool m_wasCheckCancelled = false;
    QEPropertyBagRef m_refusedConnection;
    bool m_wasCancelled = false;
};

// The status alone does not tell whether the user cancelled: it can be ok with *cancelled true.
// The flag is optional and is also reset when there is nothing to verify.
Status RDReportDefinition::verifyDatabase(const VerifyOptions& options, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!m_document || getTableCount() == 0) {
        if (!options.quiet)
            showResourceMessageBox(ModelText::verifyDatabase, ModelText::databaseUpToDate, MB_OK | MB_ICONEXCLAMATION);
        return Status::ok;
    }
    DatabaseVerifier verifier(*this, options);
    const Status status = verifier.verify();
    if (cancelled)
        *cancelled = verifier.wasCancelled();
    return status;
}

} // namespace zentyr
