// DBDatabaseDefinition: editing the command of a table, and refreshing the tables that come from the repository.
#include "database/DBDatabaseDefinition.h"

#include "database/DatabaseMessages.h"
#include "database/commands/AddCommandPrompt.h"
#include "database/commands/CommandTables.h"
#include "database/commands/QueryBuilderCall.h"
#include "database/engine/EngineErrors.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "framework/ErrorInfo.h"
#include "model/RDReportDefinition.h"
#include "records/manager/DataSourceManager.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

constexpr wchar_t repositoryUri[] = L"Repository URI";

/// A table that takes another's place reads other rows: the records saved from the old one, the subreports' too, and
/// the parameter values kept for them are dropped, so that every report reads again.
Status forgetWhatTheOldTableRead(RDReportDefinition& report)
{
    if (RDReportDocument* document = report.getReportDocument()) {
        RETURN_IF_ERROR(document->savedData().manager().discardSavedData(true));
        document->purgeReportParametersRegistry();
    }
    report.setModified();
    return Status::ok;
}

/// Asks the builder until a command that it gives takes the table's place, or the user cancels in it.
Status editThroughBuilder(DBDatabaseDefinition& database, const QEObjectRef& table, const QEPropertyBagRef& connection,
                          QueryBuilderCall& call)
{
    for (;;) {
        QEObjectRef made;
        bool done = false;
        const Status status =
            runQueryBuilder(database, connection, *call.builder, call.function, call.arguments, made, done);
        if (status == Status::notSupported || status == Status::userCancelled)
            return status;
        if (succeeded(status) && done) {
            RETURN_IF_ERROR(database.replaceTable(table, made, {}));
            return forgetWhatTheOldTableRead(database.getReportDefinition());
        }
        // What failed in making the command was shown while it was set up; the builder is asked again.
        clearCurrentError();
    }
}

} // namespace

Status DBDatabaseDefinition::replaceCommandTable(const QEObjectRef& table, QEObjectRef& newTable,
                                                 std::wstring_view commandText, const CommandParameterList* parameters,
                                                 bool lookedUp)
{
    const QEPropertyBagRef connection = table ? table.getPropertyBag() : QEPropertyBagRef();
    if (!connection)
        return reportError(Status::notSupported);
    newTable = {};
    RETURN_IF_ERROR(createCommandTable(connection, table->name(), commandText, newTable));
    RETURN_IF_ERROR(
        replaceTable(table, newTable, {.lookedUp = lookedUp, .commandParameters = parameters, .opensFirst = true}));

    return forgetWhatTheOldTableRead(m_report);
}

Status DBDatabaseDefinition::editCommandTable(const QEObjectRef& table, HWND parent, bool reviewOnly, bool lookedUp)
{
    const QEPropertyBagRef connection = table ? table.getPropertyBag() : QEPropertyBagRef();
    if (!connection)
        return reportError(Status::notSupported);
    if (!connection.isConnected(true)) {
        RETURN_IF_ERROR(connection.openConnection(
            {.acceptPartial = true, .definition = this, .promptMode = LogonPromptMode::whenNeeded}));
    }

    // A command that cannot be read is edited from nothing; the failure is the answer of a mere review.
    std::wstring text;
    const Status readStatus = getCommandText(table, text);
    // A builder that the registry names for the connection's provider edits the command in the dialog's place; one
    // that cannot be made leaves the command as it is.
    bool named = false;
    if (QueryBuilderCall call; prepareQueryBuilder(connection, text, call, &named))
        return editThroughBuilder(*this, table, connection, call);
    if (named)
        return readStatus;
    AddCommandPrompt prompt(reviewOnly ? AddCommandMode::review : AddCommandMode::edit, std::move(text));
    prompt.owner = parent;
    if (hasParameterMarker(prompt.commandText))
        RETURN_IF_ERROR(buildParametersFromEngine(table.getParameters(true), prompt.parameters));

    for (;;) {
        RETURN_IF_ERROR(promptUser(prompt));
        if (prompt.mode == AddCommandMode::review) {
            if (succeeded(readStatus) || readStatus == Status::userCancelled)
                return readStatus;
            continue;
        }
        QEObjectRef newTable;
        const Status status = replaceCommandTable(table, newTable, prompt.commandText, &prompt.parameters, lookedUp);
        if (succeeded(status) || status == Status::userCancelled)
            return status;
        // The user may mend the command; the table stays as it was. Setting a command up shows its own failure.
        if (getCurrentError())
            ignoreStatus(showError(status, parent));
    }
}

void DBDatabaseDefinition::refreshRepositoryObjects(bool refresh)
{
    constexpr wchar_t refreshedFromRepository[] = L"Refreshed From Repository";

    m_updatesRepositoryObjects = refresh;
    for (const QEObjectRef& table : refresh ? std::vector<QEObjectRef>(m_tables) : std::vector<QEObjectRef>()) {
        const QEPropertyBagRef connection = table.getPropertyBag();
        if (!connection || connection.getStringProperty(repositoryUri).empty())
            continue;
        // Opening brings the table up to date, as the flag says.
        const Status status = connection.openConnection(
            {.acceptPartial = true, .definition = this, .registers = false, .tolerate = true});
        if (failed(status) && status != DatabaseError::dataNotAccessible && status != FieldError::logonFailed)
            break;
        if (connection.getLongProperty(refreshedFromRepository).value_or(1) == 0)
            break;
    }
    m_updatesRepositoryObjects = false;
}

Status DBDatabaseDefinition::disconnectFromRepository(const QEObjectRef& table)
{
    const QEPropertyBagRef old = table ? table.getPropertyBag() : QEPropertyBagRef();
    if (!old)
        return reportError(Status::notSupported);

    // A new query connection with what the old one shows, but its place in the repository.
    QEPropertyBagRef fresh;
    RETURN_IF_ERROR(QEPropertyBagRef::create({}, fresh));
    RETURN_IF_ERROR(fresh.setDatabaseDll(QEDriver::query));
    std::vector<VisibleProperty> properties;
    RETURN_IF_ERROR(old.getVisibleProperties(properties));
    for (const VisibleProperty& property : properties) {
        // A secret is not handed out, so there is nothing of it to copy; the logon asks for it again.
        if (equalsNoCase(property.name, repositoryUri) || (property.options & QEPropertyOption::secret))
            continue;
        ignoreStatus(fresh.setProperty(property.name, property.value, 0));
        clearCurrentError();
    }

    // The query that the old connection keeps.
    Variant saved;
    if (SUCCEEDED(old.get()->getSavedData(saved)))
        RETURN_IF_ERROR(getComErrorDescription(fresh.get()->setSavedData(saved)));
    clearErrorInfo();

    RETURN_IF_ERROR(
        fresh.openConnection({.acceptPartial = true, .definition = this, .promptMode = LogonPromptMode::whenNeeded}));
    ComPtr<IQETableList> list;
    ComPtr<IQETable> first;
    if (FAILED(fresh.get()->listTables(list.put())) || list->count() == 0 || FAILED(list->getTable(0, first.put()))) {
        clearErrorInfo();
        return Status::ok;
    }
    RETURN_IF_ERROR(replaceTable(table, QEObjectRef(std::move(first)),
                                 {.alsoSubreports = true, .useCopy = true, .lookedUp = true}));

    return forgetWhatTheOldTableRead(m_report);
}

} // namespace zentyr
