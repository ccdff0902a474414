/*
 * Carries out location changes against the main report's database definition. A property edit
 * enters at applyLocationProperty, which splits by source: a connection is rebuilt with the new
 * value and its tables are moved to it, while a table is either replaced by a changed clone or
 * moved to a rebuilt connection. Both ways build the connection with makeChangedConnection, which
 * must succeed before anything moves. The helpers return a Status; the property functions turn a
 * failure into an empty PropertyChange.
 */
#include "ui/location/LocationChanges.h"

#include "database/engine/EngineErrors.h"
#include "fields/kinds/KindMessages.h"
#include "framework/ErrorInfo.h"
#include "model/RDReportDefinition.h"
#include "designer/commands/grids/RDPropagateOlapLocationCommand.h"
#include "document/RDReportDocument.h"
#include "support/commands/CommandHistory.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "ui/location/CurrentSourceModel.h"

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
    // The grids follow only after a complete move: if one table stayed behind, the old place is
    // still in use, and if none moved there is nothing to follow.
    if (!moved.allMoved || !moved.anyMoved || !mainReport.hasOlapGrids())
        return Status::ok;
    // The grids whose cube lay at the old place are offered the new one.
    RDReportDocument* document = mainReport.getReportDocument();
    if (!document)
        return Status::ok;
    LogonInfo oldLogon;
    oldConnection.getLogonInfo(oldLogon);
    return document->history().doCommand(std::make_unique<RDPropagateOlapLocationCommand>(
        *document, oldLogon.serverName, oldLogon.databaseName, newConnection, GetActiveWindow()));
}

Status replaceSubreportConnection(RDReportDefinition& mainReport, const QEPropertyBagRef& oldConnection,
                                  const QEPropertyBagRef& newConnection, ConnectionMove& moved)
{
    // Set once, before the loop, because the same `moved` goes to each subreport in turn; a reset
    // inside would discard what earlier ones reported. A failure returns at once, and nothing here
    // undoes the subreports already handled.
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
    // A given table is used as it is, with neither a copy nor a lookup; otherwise both are asked
    // for. Only the main report's call sets opensFirst.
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
    // Work goes on in a local reference, and `made` is assigned only at the end, so the caller's
    // reference is untouched after any failure.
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
    // A property that holds, say, a VT_I4 gets the text "25" as the number 25, and text that
    // cannot be converted ends the call with an error. A property that is missing, unreadable,
    // empty or already a string takes the text unchanged.
    if (current && SUCCEEDED(current->getValue(now)) && now.type() != VT_BSTR && !now.isEmpty()) {
        Variant converted(value);
        RETURN_IF_ERROR(getComErrorDescription(converted.changeType(now.type())));
        RETURN_IF_ERROR(changed.setProperty(name, converted, current->options()));
    } else {
        // A failed getValue may have left error information behind, though the text path goes on
        // normally.
        clearErrorInfo();
        RETURN_IF_ERROR(changed.setStringProperty(name, value, current ? current->options() : 0));
    }
    RETURN_IF_ERROR(changed.openConnection({.definition = &main, .promptMode = LogonPromptMode::whenNeeded}));
    // A successful return from openConnection is not taken as proof of a logon; the connection
    // state decides.
    if (!changed.isConnected(true))
        return reportError(FieldError::logonFailed);
    made = std::move(changed);
    return Status::ok;
}

namespace {

PropertyChange applyConnectionProperty(RDReportDefinition& mainReport, const LocationSource& source, bool inMainReport,
                                       const std::wstring& name, const std::wstring& value)
{
    DBDatabaseDefinition& main = *mainReport.getDatabaseDefinition();
    QEPropertyBagRef changed;
    if (failed(makeChangedConnection(main, source.connection, name, value, changed)))
        return {};
    // The session may hand back the very connection: it takes the value in place, and no table moves.
    if (changed.isSameObject(source.connection))
        return {.applied = succeeded(source.connection.setStringProperty(name, value))};
    ConnectionMove moved;
    const Status status = inMainReport ? main.replaceConnection(source.connection, changed, false, false, moved)
                                       : replaceSubreportConnection(mainReport, source.connection, changed, moved);
    if (failed(status))
        return {};
    // If some tables moved and others did not, all three flags are true. If none moved and a match
    // was lacking, only noMatch is true.
    return {.applied = moved.anyMoved, .modifiesDocument = moved.anyMoved, .noMatch = !moved.allMoved};
}

PropertyChange applyTableProperty(DBDatabaseDefinition& main, const LocationSource& source, bool inMainReport,
                                  const std::wstring& name, const std::wstring& value)
{
    if (name == LocationProperty::overriddenName) {
        // The new name must contain the table's base name, whatever the case: for "Orders",
        // "dbo.orders" passes and "dbo.Customers" changes nothing. An empty value skips the test,
        // as it takes the overridden name away.
        if (!value.empty() && findNoCase(value, source.table.getBaseName()) == std::wstring::npos)
            return {};
        // The name is set on a clone, so a refusal leaves the report's own table as it was. The
        // clone is then passed as the given table, since a further copy or lookup is not needed.
        ComPtr<IQETable> copy;
        if (FAILED(source.table->clone(copy.put())) || FAILED(copy->setOverriddenName(value))) {
            clearErrorInfo();
            return {};
        }
        const bool replaced = succeeded(replaceOneTable(main, inMainReport, source.table, QEObjectRef(copy), true));
        return {.applied = replaced, .modifiesDocument = replaced};
    }
    if (name == LocationProperty::fileName) {
        // A table lies in its connection's file: it moves to a connection like its own on the new file.
        QEPropertyBagRef changed;
        // The line's label is display text, so the connection's property is addressed by its
        // engine name instead of by `name`.
        if (failed(makeChangedConnection(main, source.connection, QEPropertyName::dataFile, value, changed)))
            return {};
        return {.applied = succeeded(moveOneTable(main, inMainReport, source.table, changed))};
    }
    return {};
}

} // namespace

std::wstring sameAsReportValue(std::wstring_view value)
{
    // Each pass cuts through the first separator of either kind: "C:\data\sales.db" becomes
    // "data\sales.db", then "sales.db", and the result is ".\sales.db". A value without a
    // separator is only prefixed.
    for (std::size_t separator = value.find_first_of(L"/\\"); separator != std::wstring_view::npos;
         separator = value.find_first_of(L"/\\"))
        value.remove_prefix(separator + 1);
    return L".\\" + std::wstring(value);
}

PropertyChange applyLocationProperty(RDReportDefinition& mainReport, const LocationSource& source, bool inMainReport,
                                     const std::wstring& name, const std::wstring& value)
{
    // The table must be tested for first: a table's source holds a connection too, so testing the
    // connection would not tell the two apart.
    if (source.isTable())
        return applyTableProperty(*mainReport.getDatabaseDefinition(), source, inMainReport, name, value);
    return applyConnectionProperty(mainReport, source, inMainReport, name, value);
}

} // namespace zentyr::ui
