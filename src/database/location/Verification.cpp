// DBDatabaseDefinition::verifyConnections: the report's tables against their databases as they are now, and the
// report's fields brought in line with what changed.
#include "database/Aliases.h"
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "database/location/FieldMappingEvent.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "framework/ErrorInfo.h"
#include "model/ModelMessages.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/tracing/CSTraceScope.h"
#include "support/user/DialogRegistry.h"
#include "support/user/MessageBoxes.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr wchar_t queryDriver[] = L"ztdb_query.dll";

/// What changed in the report's view of one table.
enum class FieldChange { none, gone, retyped };

// Decides whether a report field may keep its place on a column without being asked about. Numeric
// types stand in for one another, and so do text and memo, so a string column that became a memo
// still fits; a number that became a string does not.
bool isCompatible(ValueType reportType, ValueType databaseType)
{
    if (reportType == databaseType)
        return true;
    if (isNumericType(reportType) && isNumericType(databaseType))
        return true;
    const auto isText = [](ValueType type) { return isTextType(type) || isMemoType(type); };
    return isText(reportType) && isText(databaseType);
}

/// The report's field of a column, whose type is the report's own.
const RDDatabaseFieldDefinition* findReportField(const RDReportDefinition& report, const DatabaseColumn& column)
{
    return report.getFieldManager()->findDatabaseFieldByName(column.qualifiedName());
}

} // namespace

// Connections are opened first, then the parameter values are passed, and only then are the tables
// verified. `findings` is added to and not cleared here, whereas `updated` starts as false and
// turns true only at the very end.
Status DBDatabaseDefinition::verifyConnections(const VerifyConnectionsRequest& request, VerifyConnectionsResult& result)
{
    CSTraceScope trace;
    trace.start(L"Verifying database connections");
    result.updated = false;
    if (const Status opened = openConnections({.suppressPrompt = !request.mayPrompt}, &result.connectionsChanged);
        failed(opened)) {
        // A refused logon is told apart from other failures to open, so that the caller can see
        // from `findings` which of the two it was.
        result.findings |=
            opened == FieldError::logonFailed ? VerifyFinding::logonFailed : VerifyFinding::openingFailed;
        return opened;
    }
    RETURN_IF_ERROR(passStoredProcedureParameters(request.parameters));

    bool changed = false;
    bool shown = false;
    // Verifying may remove a table from `m_tables`. The copy keeps the loop valid and lets
    // `request.tableIndex` refer to the order at the start; SIZE_MAX stands for all tables.
    const std::vector<QEObjectRef> tables = m_tables;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (request.tableIndex != SIZE_MAX && i != request.tableIndex)
            continue;
        if (request.refreshMode && !isVerificationWanted(tables[i]))
            continue;
        RETURN_IF_ERROR(verifyTable(tables[i], request, result, changed, shown));
    }

    // `changed` is set by verifyTable when changes are to be applied, `shown` when the user was
    // told of one. With `reportOnly` neither is set, and the outcome is to be read from
    // `findings`.
    if (!changed) {
        if (!request.quiet)
            showResourceMessageBox(ModelText::verifyDatabase, ModelText::databaseUpToDate, MB_OK | MB_ICONEXCLAMATION);
        return Status::ok;
    }
    // A user who saw the message about a changed table also gets the closing one, even in a quiet
    // run.
    if (shown)
        showResourceMessageBox(ModelText::verifyDatabase, DatabaseText::databaseNowUpToDate, MB_OK);
    else if (!request.quiet)
        showResourceMessageBox(ModelText::verifyDatabase, ModelText::databaseUpToDate, MB_OK | MB_ICONEXCLAMATION);
    result.updated = true;
    return Status::ok;
}

// Asked only in refresh mode. A report converted from the old format is verified whatever its
// options say.
bool DBDatabaseDefinition::isVerificationWanted(const QEObjectRef& table) const
{
    if (m_report.settings().convertedFromOldFormat)
        return true;
    const QETableKind kind = table->kind();
    if (kind == QETableKind::storedProcedure || kind == QETableKind::command) {
        // Stored procedures and commands follow an option of their own. Those on the query driver
        // are also verified when repository objects are being updated.
        return m_report.options().verifyStoredProceduresOnFirstRefresh ||
               (m_updatesRepositoryObjects && equalsNoCase(table.getPropertyBag().getDatabaseDll(), queryDriver));
    }
    return m_report.options().verifyOnFirstRefresh;
}

// Mends the alias, lets the engine compare the table with its database, compares the report's used
// fields with the table's, and then acts on the differences. `changed` and `shown` are shared by
// all tables of one run, so they are set here but never taken back.
Status DBDatabaseDefinition::verifyTable(const QEObjectRef& table, const VerifyConnectionsRequest& request,
                                         VerifyConnectionsResult& result, bool& changed, bool& shown)
{
    // An alias that the engine no longer takes is mended, and told as a move of the table.
    const std::wstring alias = table.getName();
    if (FAILED(table->setAlias(alias))) {
        clearErrorInfo();
        // An empty result means that no valid alias could be made, and the name is then left
        // alone. If the mended alias cannot be taken, a unique form of it is tried.
        if (const std::wstring mended = makeValidAlias(alias); !mended.empty()) {
            Status renamed = renameTableAlias(alias, mended);
            if (failed(renamed)) {
                clearCurrentError();
                renamed = renameTableAlias(alias, makeUniqueAlias(mended));
            }
            if (succeeded(renamed))
                result.findings |= VerifyFinding::tableMoved;
        }
    }

    // Reporting alone leaves the table's description as it was.
    QETableChanges changes;
    const QEVerify mode = request.reportOnly ? QEVerify::compare : QEVerify::update;
    if (const Status verified = getComErrorDescription(table->verify(mode, changes)); failed(verified)) {
        result.findings |= VerifyFinding::tableFailed;
        return verified;
    }
    bool usedFieldsChanged = false;
    bool usedFieldsRetyped = false;
    // The report's used fields are compared with the table's fields directly, so that one already
    // out of step counts even when the engine reports no change. Fields not in use are passed
    // over, and a table that is gone has nothing to compare.
    if (!changes.tableGone) {
        for (const DatabaseColumn& column : getReportColumnsOf(table.getName())) {
            const RDDatabaseFieldDefinition* field = findReportField(m_report, column);
            if (!field || !field->isUsed())
                continue;
            IQEField* now = table->findField(column.name);
            const TypeAndLength type =
                now ? getReportType(*now, m_report.options().convertDateTimeType) : TypeAndLength{};
            usedFieldsChanged = usedFieldsChanged || !now;
            // A different length is enough: a string field of 20 characters whose column now has
            // 40 counts as retyped, although its type is the same.
            usedFieldsRetyped =
                usedFieldsRetyped || (now && (type.type != field->getValueType() || type.length != field->getLength()));
        }
    }

    using namespace VerifyFinding;
    const bool fieldsCameOrWent = changes.fieldsAdded || changes.fieldsRemoved || usedFieldsChanged;
    const bool fieldsRetyped = changes.fieldsRetyped || usedFieldsRetyped;
    // A missing table sets the same finding as a verification that failed. The findings are
    // recorded before the return for `reportOnly`, which needs nothing more.
    result.findings |= (changes.tableGone ? tableFailed : 0) | (changes.tableMoved ? tableMoved : 0) |
                       (changes.parametersChanged ? tableChanged : 0) | (fieldsCameOrWent ? fieldsAddedOrRemoved : 0) |
                       (fieldsRetyped ? fieldsChanged : 0);
    if (request.reportOnly)
        return Status::ok;

    // Without the user's consent the table stays and the run continues with the next one. With it,
    // a request that does not apply changes ends in tableNotFound, and one that does has the table
    // removed.
    if (changes.tableGone) {
        if (showResourceMessageBox(DatabaseText::removeMissingTableCaption, DatabaseText::removeMissingTableQuestion,
                                   MB_YESNO, table.getName()) != IDYES)
            return Status::ok;
        if (!request.appliesChanges)
            return reportError(DatabaseError::tableNotFound, table.getName());
        changed = true;
        // A removal that fails does not stop the verification of the other tables, so its error is
        // cleared.
        if (failed(removeTable(table.getName(), FieldsInUse::remove)))
            clearCurrentError();
        return Status::ok;
    }

    const bool anyChange = changes.tableMoved || changes.parametersChanged || fieldsCameOrWent || fieldsRetyped;
    if (!anyChange)
        return Status::ok;
    showResourceMessageBox(ModelText::verifyDatabase, DatabaseText::databaseFileChanged, MB_OK | MB_ICONEXCLAMATION,
                           table.getName());
    shown = true;
    changed = changed || request.appliesChanges;
    // The table serves as its own target, because the engine has updated its description in place
    // and its fields are now those of the database.
    if (usedFieldsChanged || usedFieldsRetyped)
        RETURN_IF_ERROR(mapChangedFields(table, table));
    // Depends on what the engine reported, not on the comparison of used fields. A table that has
    // merely moved needs neither step.
    if (changes.fieldsAdded || changes.fieldsRemoved || changes.fieldsRetyped || changes.parametersChanged)
        RETURN_IF_ERROR(m_report.remapDatabaseFields(false));
    return Status::ok;
}

// Brings the used report fields of `table` over to the fields of `target`: the same object after a
// verification, the new table in a replacement. Fields are first paired by name and compatible
// type, the rest goes to the user or the host if the mapping type says so, and what is still
// unpaired is removed from the report. Nothing in the report changes until the pairing is
// complete, so a cancelled dialog leaves it as it was.
Status DBDatabaseDefinition::mapChangedFields(const QEObjectRef& table, const QEObjectRef& target)
{
    // The report's column beside the field it will read from. The field is a plain pointer that
    // holds no reference.
    struct Pair
    {
        DatabaseColumn column;
        IQEField* field;
    };
    std::vector<Pair> mapped;
    std::vector<DatabaseColumn> unmapped;
    // A column whose report field is missing or unused enters neither list. The later lookups in
    // this method rely on this when they use the result of findReportField without testing it.
    for (DatabaseColumn& column : getReportColumnsOf(table.getName())) {
        const RDDatabaseFieldDefinition* reportField = findReportField(m_report, column);
        if (!reportField || !reportField->isUsed())
            continue;
        IQEField* found = target->findField(column.name);
        const ValueType reportType = reportField->getValueType();
        // A field of the same name but an incompatible type counts as unmapped, just like one that
        // is not there.
        if (found && isCompatible(reportType, getReportType(*found, m_report.options().convertDateTimeType).type))
            mapped.push_back({std::move(column), found});
        else
            unmapped.push_back(std::move(column));
    }

    const DateTimeConversion conversion = m_report.options().convertDateTimeType;
    const std::vector<IQEField*> fields = target.getChildren();
    // The database fields are described in the order of `fields`, because the answers come back as
    // positions in that list.
    const auto describeFields = [&](const std::vector<DatabaseColumn>& columns,
                                    std::vector<MapFieldsPrompt::Field>& reportFields,
                                    std::vector<MapFieldsPrompt::Field>& databaseFields) {
        for (const DatabaseColumn& column : columns)
            reportFields.push_back({column.name, findReportField(m_report, column)->getValueType()});
        for (IQEField* field : fields)
            databaseFields.push_back({field->name(), getReportType(*field, conversion).type});
    };
    // With three fields, choice 2 is the third one, while 3 or a negative number gives none. A
    // list of choices shorter than the columns is allowed: the columns beyond it have no field.
    const auto chosenField = [&](const std::vector<std::ptrdiff_t>& choices, std::size_t i) -> IQEField* {
        const std::ptrdiff_t choice = i < choices.size() ? choices[i] : MapFieldsPrompt::unmapped;
        return choice >= 0 && static_cast<std::size_t>(choice) < fields.size()
                   ? fields[static_cast<std::size_t>(choice)]
                   : nullptr;
    };

    // The user sees just the fields that could not be paired by name, whereas the event below
    // presents the paired ones too. With any other mapping type the unpaired fields go straight to
    // removal.
    if (!unmapped.empty() && m_fieldMappingType == FieldMappingType::prompt) {
        MapFieldsPrompt dialog;
        dialog.tableName = target.getDisplayName();
        dialog.sourceName = target.getPropertyBag().getServerName();
        describeFields(unmapped, dialog.reportFields, dialog.databaseFields);
        dialog.choices.assign(unmapped.size(), MapFieldsPrompt::unmapped);
        const Status answer = promptUser(dialog);
        if (answer == Status::userCancelled)
            return reportError(Status::userCancelled);
        RETURN_IF_ERROR(answer);
        std::vector<DatabaseColumn> left;
        for (std::size_t i = 0; i < unmapped.size(); ++i) {
            // The user's choice is taken as it is, with no comparison of types at this point.
            if (IQEField* chosen = chosenField(dialog.choices, i))
                mapped.push_back({std::move(unmapped[i]), chosen});
            else
                left.push_back(std::move(unmapped[i]));
        }
        unmapped = std::move(left);
    } else if (!unmapped.empty() && m_fieldMappingType == FieldMappingType::byEvent) {
        // The host decides for every field of the table; one whose choice has another type stays as it is.
        std::vector<DatabaseColumn> all;
        for (Pair& pair : mapped)
            all.push_back(std::move(pair.column));
        std::ranges::move(unmapped, std::back_inserter(all));
        FieldMappingEvent event{.reportTableName = table.getName(), .databaseTableName = target.getName()};
        describeFields(all, event.reportFields, event.databaseFields);
        // The answers start as unmapped, so a field that the host leaves alone has no counterpart,
        // unless the host asks for the default pairing by name.
        event.mappingToFieldIndex.assign(all.size(), MapFieldsPrompt::unmapped);
        if (RDReportDocument* document = m_report.getReportDocument())
            document->askObservers([&](DocumentObserver& observer) { return observer.onFieldMapping(event); });
        mapped.clear();
        unmapped.clear();
        for (std::size_t i = 0; i < all.size(); ++i) {
            IQEField* chosen =
                event.useDefault ? target->findField(all[i].name) : chosenField(event.mappingToFieldIndex, i);
            const ValueType reportType = findReportField(m_report, all[i])->getValueType();
            const bool fits = chosen && isCompatible(reportType, getReportType(*chosen, conversion).type);
            // Three outcomes are possible. A fitting choice is mapped; no choice, or a misfit
            // under the default pairing, is unmapped; a misfit that the host chose itself goes
            // into neither list, so that the field is neither removed nor remapped.
            if (fits)
                mapped.push_back({std::move(all[i]), chosen});
            else if (!chosen || event.useDefault)
                unmapped.push_back(std::move(all[i]));
        }
    }

    RDFieldManager& manager = *m_report.getFieldManager();
    // Removal comes before remapping. If "Total" is dropped and "Sum" is mapped to the new
    // "Total", the reverse order could make the removal hit the field just remapped. Links are
    // detached from a column before its field goes.
    for (const DatabaseColumn& column : unmapped) {
        if (column.object)
            replaceLinkField(*column.object, nullptr);
        manager.removeDatabaseFieldForColumn(column);
    }
    if (!unmapped.empty())
        m_report.refreshAfterDatabaseChange();
    for (const Pair& pair : mapped) {
        DatabaseColumn now = describe(*pair.field);
        // The report knows the field under the alias of `table`, whatever name `target` bears, so
        // that alias is put into the description.
        now.tableName = table.getName();
        // The link follows only if the report's field was really remapped. A column without an
        // engine object has no link to turn.
        if (manager.remapDatabaseField(pair.column, now) && pair.column.object)
            replaceLinkField(*pair.column.object, pair.field);
    }
    return Status::ok;
}

// For the designer's logon commands

bool DBDatabaseDefinition::canEnableLogOffServer()
{
    ComPtr<IQueryEngine> engine;
    // This merely answers whether a command is available, so a missing engine session means no and
    // leaves no error behind.
    if (failed(getQueryEngineSession(engine))) {
        clearCurrentError();
        return false;
    }
    // Looks through the connections of the engine's session, not those of this report's tables,
    // and one that is connected is enough.
    for (std::size_t i = 0; i < engine->connectionCount(); ++i) {
        if (IQEConnection* connection = engine->connectionAt(i);
            connection && connection->state() == QEConnectionState::connected)
            return true;
    }
    return false;
}

Status DBDatabaseDefinition::showDataExplorer()
{
    // The Data Explorer in its logon mode, over no connection and no window. A dialog that is not installed fails as
    // everything not built does; any other answer than OK counts as a cancel.
    DialogRequest request(nullptr);
    const Status answer = dialogRegistry().run(DialogId::dataExplorerLogon, request);
    if (answer == Status::notImplemented || succeeded(answer))
        return answer;
    clearCurrentError();
    return reportError(Status::userCancelled);
}

bool DBDatabaseDefinition::canShowSQLQuery() const
{
    // The same table must both have fields in use and be able to show its SQL. A report without
    // tables gives false.
    return std::ranges::any_of(m_tables, [this](const QEObjectRef& table) {
        return tableFieldsInUse(table.getName()) && table.canShowSqlQuery();
    });
}

DateTimeConversion DBDatabaseDefinition::getConvertDateTimeType() const
{
    return m_report.options().convertDateTimeType;
}

} // namespace zentyr
