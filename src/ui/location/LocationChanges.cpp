#include "ui/location/LocationChanges.h"

#include "database/engine/EngineErrors.h"
#include "fields/kinds/KindMessages.h"
#include "framework/ErrorInfo.h"
#include "model/RDReportDefinition.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"

namespace zentyr::ui {
namespace {

/// Where each table is looked for by its name in the new connection, and copied there.
constexpr bool looksInNewDatabase = false;

} // namespace

Status replaceMainConnection(RDReportDefinition& mainReport, const QEPropertyBagRef& oldConnection,
                             const QEPropertyBagRef& newConnection, ConnectionMove& moved)
{
    DBDatabaseDefinition& main = *mainReport.getDatabaseDefinition();
    moved = {.allMoved = true, .anyMoved = false};
    RETURN_IF_ERROR(main.replaceConnection(oldConnection, newConnection, false, looksInNewDatabase, moved));
    if (moved.allMoved && moved.anyMoved && mainReport.hasOlapGrids())
        return notBuiltYet("the cubes' change of location");
    return Status::ok;
}

Status replaceSubreportConnection(RDReportDefinition& mainReport, const QEPropertyBagRef& oldConnection,
                                  const QEPropertyBagRef& newConnection, ConnectionMove& moved)
{
    moved = {.allMoved = true, .anyMoved = false};
    for (RDReportDefinition* subreport : mainReport.getSubreportDefinitions()) {
        if (DBDatabaseDefinition* database = subreport->getDatabaseDefinition())
            RETURN_IF_ERROR(
                database->replaceConnection(oldConnection, newConnection, false, looksInNewDatabase, moved));
    }
    return Status::ok;
}

Status replaceOneTable(DBDatabaseDefinition& main, bool inMainReport, const QEObjectRef& oldTable,
                       const QEObjectRef& newTable, bool useGivenTable)
{
    if (inMainReport)
        return main.replaceTable(oldTable, newTable,
                                 {.useCopy = !useGivenTable, .lookedUp = !useGivenTable, .opensFirst = true});
    return main.replaceTableInSubreports(oldTable, newTable, {.useCopy = !useGivenTable, .lookedUp = !useGivenTable});
}

Status moveOneTable(DBDatabaseDefinition& main, bool inMainReport, const QEObjectRef& table,
                    const QEPropertyBagRef& connection)
{
    if (inMainReport)
        return main.moveTableToConnection(table, connection, false, true);
    return main.moveTableInSubreportsToConnection(table, connection, true, true);
}

Status makeChangedConnection(DBDatabaseDefinition& main, const QEPropertyBagRef& oldConnection, std::wstring_view name,
                             std::wstring_view value, QEPropertyBagRef& made)
{
    QEPropertyBagRef changed;
    RETURN_IF_ERROR(QEPropertyBagRef::create(oldConnection.getConnectionName(), changed));
    RETURN_IF_ERROR(changed.setDatabaseDll(oldConnection.getDatabaseDll()));
    // The logon that the old connection holds goes with it: a password is not in its text.
    if (IQEProperties* properties = oldConnection.get()->properties())
        RETURN_IF_ERROR(changed.mergeProperties(*properties));

    IQEProperty* current = nullptr;
    if (IQEProperties* properties = oldConnection.get()->properties())
        current = properties->find(name);
    Variant now;
    if (current && SUCCEEDED(current->getValue(now)) && now.type() != VT_BSTR && !now.isEmpty()) {
        Variant converted(value);
        RETURN_IF_ERROR(getComErrorDescription(converted.changeType(now.type())));
        RETURN_IF_ERROR(changed.setProperty(name, converted, current->options()));
    } else {
        clearErrorInfo();
        RETURN_IF_ERROR(changed.setStringProperty(name, value, current ? current->options() : 0));
    }
    RETURN_IF_ERROR(changed.openConnection({.definition = &main, .promptMode = LogonPromptMode::whenNeeded}));
    if (!changed.isConnected(true))
        return reportError(FieldError::logonFailed);
    made = std::move(changed);
    return Status::ok;
}

} // namespace zentyr::ui
