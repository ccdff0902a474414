// DBDatabaseDefinition: putting one table in the place of another, within the report, its subreports, and whole
// connections; finding a table's counterpart in another database.
#include "database/Aliases.h"
#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "framework/ErrorInfo.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The alias of the table that is saved and named like the others but not read. Compared with case.
constexpr wchar_t hiddenTableAlias[] = L"ZentyrHiddenTable";
constexpr wchar_t queryDriver[] = L"ztdb_query.dll";
constexpr wchar_t queryDriverPrefix[] = L"ztdb_query";
constexpr wchar_t p2sDriverPrefix[] = L"ztdb_p2s";
constexpr std::wstring_view procedurePrefix = L"Proc(";

// A stored procedure on the query driver counts as a command because its text is a query
// definition kept by the connection, which getCommandText reads and recreateCommand builds anew.
// The driver name must match as a whole, case aside.
bool isCommandLike(const QEObjectRef& table)
{
    return table->kind() == QETableKind::command ||
           (table.isStoredProcedure() && equalsNoCase(table.getPropertyBag().getDatabaseDll(), queryDriver));
}

/// Drivers of that family name a stored procedure "Proc(name)" within its qualified name. Empty when the procedure's
/// own name is not in `searched`.
std::optional<std::wstring> withProcedureForm(std::wstring searched, std::wstring_view procedure)
{
    // The search ignores case. With "dbo.GetOrders;1" and the procedure "GetOrders" it finds
    // position 4, and the two insertions below give "dbo.Proc(GetOrders);1".
    const std::size_t found = findNoCase(searched, procedure);
    if (found == std::wstring::npos)
        return std::nullopt;
    // A name already in this form is returned as it came: in "dbo.Proc(GetOrders)" the text before
    // the match ends with "Proc(". Unlike the search, this test heeds case.
    if (!std::wstring_view(searched).substr(0, found).ends_with(procedurePrefix)) {
        // The closing parenthesis goes in first because it stands behind the name. Inserting the
        // prefix first would move the name five characters on, and `found + procedure.size()`
        // would then point into the middle of it.
        searched.insert(found + procedure.size(), L")");
        searched.insert(found, procedurePrefix);
    }
    return searched;
}

} // namespace

// The new table is prepared and opened, takes the old alias, receives the fields and links, and
// then takes the old table's place in the list. The alias has to be settled before the fields are
// mapped, since settling may rename the old table and mapChangedFields looks up the report's
// columns by that table's name.
Status DBDatabaseDefinition::replaceTable(const QEObjectRef& oldTable, QEObjectRef newTable,
                                          const TableReplacement& how)
{
    if (!oldTable || !newTable)
        return Status::notSupported;
    RETURN_IF_ERROR(prepareReplacement(oldTable, newTable, how));
    // Before anything of the report changes: a table that cannot be opened cannot take the old one's place.
    if (how.opensFirst)
        RETURN_IF_ERROR(openTableConnection(newTable, {.partialOk = true}, true, nullptr));

    m_report.beginStructureChange();
    // Once the change has begun, a return has to go through `endChange`, or the report would stay
    // in the middle of a structure change. A failure handed in wins over the result of ending the
    // change, which is passed on only when the work itself went well.
    const auto endChange = [this](Status status) {
        const Status ended = m_report.endStructureChange(false);
        return failed(status) ? status : ended;
    };
    // The alias, and with it the place in the report, then go to the clone, while the object the
    // caller passed keeps its own. In replaceTableInSubreports this also gives a separate object
    // to each table replaced.
    if (how.useCopy) {
        ComPtr<IQETable> copy;
        if (const Status status = getComErrorDescription(newTable->clone(copy.put())); failed(status))
            return endChange(status);
        newTable = std::move(copy);
    }
    if (const Status status = settleReplacementAlias(oldTable, newTable); failed(status))
        return endChange(status);
    // This runs while the old table is still in the list and may already turn links to the new
    // table's fields, which is why a failed addition further down has links to turn back.
    const Status mapped =
        how.mapsByPosition ? mapFieldsByPosition(oldTable, newTable) : mapChangedFields(oldTable, newTable);
    if (failed(mapped))
        return endChange(mapped);

    // Read only now, because settling the alias may have renamed the old table. The hidden table
    // has a slot of its own outside `m_tables`, so it needs no position.
    const std::wstring alias = oldTable.getName();
    if (alias == hiddenTableAlias) {
        setHiddenTable(newTable);
    } else {
        const auto place = std::ranges::find(m_tables, oldTable);
        // Taken before the erase, which invalidates `place`. For the second of three tables the
        // index is 1: the list shrinks to two, and the new table goes in between them. An old
        // table that is not listed gives the size of the list, so the new one goes to the end.
        const std::size_t index = static_cast<std::size_t>(place - m_tables.begin());
        // The old table leaves the list before the new one is added, as both carry the same alias
        // by now.
        if (place != m_tables.end())
            m_tables.erase(place);
        const Status added = addTable(newTable, {.askOnDuplicate = true, .index = index});
        // A table that could not take the old one's place leaves it there, with its links: the report keeps its data,
        // and says why.
        if (failed(added) && std::ranges::count(m_tables, newTable) == 0) {
            // The way back pairs fields by name. A field of the new table with no namesake in the
            // old one is passed over.
            for (IQEField* field : newTable.getChildren()) {
                if (IQEField* own = oldTable->findField(field->name()))
                    replaceLinkField(*field, own);
            }
            addTableToList(oldTable, index);
            return endChange(added);
        }
        // The addition reported a failure, yet the table is in the list, so the replacement counts
        // as done. The recorded error is dropped so that it does not cling to a later one.
        if (failed(added))
            clearCurrentError();
    }
    // This report has its new table by now. A failure in a subreport is returned to the caller but
    // does not bring the old table back here.
    if (how.alsoSubreports) {
        if (const Status status = replaceTableInSubreports(oldTable, newTable, how); failed(status))
            return endChange(status);
    }
    return endChange(Status::ok);
}

// Carrying fields over excludes a refresh. Otherwise `commandParameters` asks for one whatever the
// table is, while a table that was merely looked up must also be like a command, with prompting
// not switched off. A command just made by recreateCommand arrives with `lookedUp` false and is
// not refreshed on that account.
Status DBDatabaseDefinition::prepareReplacement(const QEObjectRef& oldTable, const QEObjectRef& newTable,
                                                const TableReplacement& how)
{
    if (how.carriesFieldsOver)
        return carryFieldsOver(oldTable, newTable);
    // Only a command has anything to refresh.
    if (how.commandParameters ||
        (how.lookedUp && m_logonPromptMode != LogonPromptMode::never && isCommandLike(newTable)))
        return refreshReplacedCommand(newTable, oldTable.getName(), true, how.commandParameters);
    return Status::ok;
}

/// The new table takes the old one's alias. One that the engine refuses is mended, and the old table renamed to it
/// first, so that the report's formulas follow.
Status DBDatabaseDefinition::settleReplacementAlias(const QEObjectRef& oldTable, const QEObjectRef& newTable)
{
    const std::wstring alias = oldTable.getName();
    if (SUCCEEDED(newTable->setAlias(alias)))
        return Status::ok;
    clearErrorInfo();
    const std::wstring mended = makeValidAlias(alias);
    if (mended.empty())
        return Status::notSupported;
    // The mended alias is tried as it is, and a unique form of it only if the renaming fails. The
    // first error is cleared so that a successful second try leaves nothing behind.
    if (failed(renameTableAlias(alias, mended))) {
        clearCurrentError();
        RETURN_IF_ERROR(renameTableAlias(alias, makeUniqueAlias(mended)));
    }
    // The name is read again instead of using `mended`, because the old table may have ended up
    // with the unique form, and the two must agree.
    return newTable.setName(oldTable.getName());
}

Status DBDatabaseDefinition::replaceTableInSubreports(const QEObjectRef& oldTable, const QEObjectRef& newTable,
                                                      const TableReplacement& how)
{
    const QEPropertyBagRef connection = oldTable.getPropertyBag();
    TableReplacement inSubreport = how;
    // The replacement inside a subreport must not go on to subreports itself, as this loop already
    // visits them.
    inSubreport.alsoSubreports = false;
    inSubreport.opensFirst = true;
    for (RDReportDefinition* subreport : m_report.getSubreportDefinitions()) {
        DBDatabaseDefinition* database = subreport->getDatabaseDefinition();
        if (!database)
            continue;
        // The loop runs over a copy because replaceTable removes entries from the database's list
        // and inserts others.
        for (const QEObjectRef& table : std::vector(database->getTables())) {
            // Connection, base name and alias must all agree. Where a subreport uses one table
            // twice, as "Orders" and "Orders_1", the one with the other alias is left alone.
            const bool isSame = table.getPropertyBag().isSameObject(connection) &&
                                equalsNoCase(table.getBaseName(), oldTable.getBaseName()) &&
                                equalsNoCase(table.getName(), oldTable.getName());
            if (isSame)
                RETURN_IF_ERROR(database->replaceTable(table, newTable, inSubreport));
        }
    }
    return Status::ok;
}

// A lookup that fails and one that finds nothing are treated alike: both lead to an attempt to
// recreate the command. For a table that is no command, recreateCommand succeeds without making
// anything, and the move then ends with tableNotFound.
Status DBDatabaseDefinition::moveTableToConnection(const QEObjectRef& oldTable, const QEPropertyBagRef& connection,
                                                   bool alsoSubreports, bool useCopy)
{
    QEObjectRef found;
    bool lookedUp = true;
    if (failed(findCorrespondingTable(oldTable, connection, found)) || !found) {
        clearCurrentError();
        RETURN_IF_ERROR(recreateCommand(oldTable, connection, found));
        lookedUp = false;
    }
    if (!found)
        return reportError(DatabaseError::tableNotFound, oldTable.getName());
    return replaceTable(
        oldTable, found,
        {.alsoSubreports = alsoSubreports, .useCopy = useCopy, .lookedUp = lookedUp, .opensFirst = true});
}

// The counterpart is found by lookup alone, with no attempt to recreate a command, and this
// report's own table stays as it is. The caller's `lookedUp` takes part in deciding whether a
// command is refreshed in the subreports.
Status DBDatabaseDefinition::moveTableInSubreportsToConnection(const QEObjectRef& oldTable,
                                                               const QEPropertyBagRef& connection, bool useCopy,
                                                               bool lookedUp)
{
    QEObjectRef found;
    RETURN_IF_ERROR(findCorrespondingTable(oldTable, connection, found));
    if (!found)
        return reportError(DatabaseError::tableNotFound, oldTable.getName());
    return replaceTableInSubreports(oldTable, found, {.useCopy = useCopy, .lookedUp = lookedUp});
}

// A table that cannot be replaced is noted in `moved` and the loop goes on, so an ok result does
// not mean that everything moved. The flags are only added to, never reset: the caller has to set
// them beforehand. If one of two tables fails, `allMoved` is false and `anyMoved` is true.
Status DBDatabaseDefinition::replaceConnection(const QEPropertyBagRef& oldConnection,
                                               const QEPropertyBagRef& newConnection, bool alsoSubreports,
                                               bool moveOnly, ConnectionMove& moved)
{
    // A copy, since replaceTable rearranges `m_tables` during the loop. The hidden table is not in
    // that list and has to be added.
    std::vector<QEObjectRef> tables = m_tables;
    if (m_hiddenTable)
        tables.push_back(m_hiddenTable);
    for (const QEObjectRef& table : tables) {
        if (!table.getPropertyBag().isSameObject(oldConnection))
            continue;
        Status status = Status::ok;
        // A mere move points a clone at the new connection without looking for a counterpart
        // there. Failing to clone or to set the connection ends the whole call, unlike a failed
        // replacement.
        if (moveOnly) {
            ComPtr<IQETable> copy;
            RETURN_IF_ERROR(getComErrorDescription(table->clone(copy.put())));
            RETURN_IF_ERROR(getComErrorDescription(copy->setConnection(newConnection.get())));
            status = replaceTable(table, std::move(copy), {.alsoSubreports = true});
        } else {
            QEObjectRef found;
            bool lookedUp = true;
            // Unlike in moveTableToConnection, a failed lookup is final for this table. The
            // command is recreated only when the lookup succeeded and found nothing.
            status = findCorrespondingTable(table, newConnection, found);
            if (succeeded(status) && !found) {
                status = recreateCommand(table, newConnection, found);
                lookedUp = false;
            }
            if (succeeded(status))
                status = found ? replaceTable(table, found,
                                              {.alsoSubreports = alsoSubreports, .useCopy = true, .lookedUp = lookedUp})
                               : Status::notSupported;
        }
        if (failed(status)) {
            clearCurrentError();
            moved.allMoved = false;
        } else {
            moved.anyMoved = true;
        }
    }
    return Status::ok;
}

Status DBDatabaseDefinition::replaceConnectionEverywhere(const QEPropertyBagRef& oldConnection,
                                                         const QEPropertyBagRef& newConnection, bool alsoSubreports,
                                                         bool moveOnly, ConnectionMove& moved)
{
    // Set once, ahead of the report and its subreports, so that one table left behind in a
    // subreport makes `allMoved` false for the whole. If no table uses the old connection, the
    // answer stays `allMoved` true and `anyMoved` false.
    moved = {.allMoved = true, .anyMoved = false};
    RETURN_IF_ERROR(replaceConnection(oldConnection, newConnection, alsoSubreports, moveOnly, moved));
    for (RDReportDefinition* subreport : m_report.getSubreportDefinitions()) {
        if (DBDatabaseDefinition* database = subreport->getDatabaseDefinition())
            RETURN_IF_ERROR(database->replaceConnection(oldConnection, newConnection, alsoSubreports, moveOnly, moved));
    }
    return Status::ok;
}

// Success with an empty `found` means that the connection has no counterpart, while a failure
// means that the search could not be carried out. Callers have to test both.
Status DBDatabaseDefinition::findCorrespondingTable(const QEObjectRef& oldTable, const QEPropertyBagRef& connection,
                                                    QEObjectRef& found) const
{
    found = {};
    const std::wstring preferred = oldTable->overriddenName();
    // An overridden name goes before the base name, and it also rules out the second search below.
    std::wstring name = preferred.empty() ? oldTable.getBaseName() : preferred;
    if (startsWith(connection.getDatabaseDll(), p2sDriverPrefix, Case::ignore) && oldTable.isStoredProcedure()) {
        std::optional<std::wstring> procedure = withProcedureForm(name, oldTable->name());
        if (!procedure)
            return Status::notSupported;
        name = std::move(*procedure);
    }

    // The list serves only to refuse a connection that offers no tables; the search itself goes
    // through findTable.
    ComPtr<IQETableList> list;
    RETURN_IF_ERROR(getComErrorDescription(connection.get()->listTables(list.put())));
    if (list->count() == 0)
        return Status::notSupported;

    // The engine keeps no report objects of its own, so tables are matched by name.
    const auto lookUp = [&](std::wstring_view wanted) {
        ComPtr<IQETable> table;
        if (SUCCEEDED(connection.get()->findTable(wanted, oldTable->kind(), table.put())))
            return QEObjectRef(std::move(table));
        clearErrorInfo();
        // A procedure's number after ";" is not part of its name everywhere.
        const std::size_t semicolon = wanted.find(L';');
        // "GetOrders;1" is thus tried whole first and then as "GetOrders". A name that begins with
        // ";" is not cut, since nothing would be left to look for.
        if (oldTable.isStoredProcedure() && semicolon != std::wstring_view::npos && semicolon > 0 &&
            SUCCEEDED(connection.get()->findTable(wanted.substr(0, semicolon), oldTable->kind(), table.put())))
            return QEObjectRef(std::move(table));
        clearErrorInfo();
        return QEObjectRef();
    };
    found = lookUp(name);
    // The engine's plain name is a second chance for tables without an overridden name. One that
    // has such a name is not matched to a table of a different name.
    if (!found && preferred.empty())
        found = lookUp(oldTable->name());
    // The counterpart inherits the overridden name, so that a later move to yet another connection
    // searches by it again.
    if (found)
        RETURN_IF_ERROR(getComErrorDescription(found->setOverriddenName(preferred)));
    return Status::ok;
}

// Leaving `made` empty with an ok status is the answer for a table that is no command, so callers
// have to look at `made` as well as at the status.
Status DBDatabaseDefinition::recreateCommand(const QEObjectRef& oldTable, const QEPropertyBagRef& connection,
                                             QEObjectRef& made)
{
    made = {};
    if (!isCommandLike(oldTable))
        return Status::ok;
    std::wstring text;
    RETURN_IF_ERROR(getCommandText(oldTable, text));
    return recreateCommandTable(oldTable, text, {}, connection, nullptr, made);
}

// `definition` is optional and is filled only when the text comes from a query definition. For a
// command that carries its own text it is left untouched.
Status DBDatabaseDefinition::getCommandText(const QEObjectRef& table, std::wstring& text,
                                            ComPtr<IQEDefinitionObject>* definition) const
{
    if (!table)
        return Status::notSupported;
    const bool isProcedureOfQueries = table.isStoredProcedure() && startsWith(table.getPropertyBag().getDatabaseDll(),
                                                                              queryDriverPrefix, Case::ignore);
    if (table->kind() != QETableKind::command && !isProcedureOfQueries)
        return reportError(DatabaseError::invalidArgument);
    // The test above takes a stored procedure by the driver's prefix, but this one wants the full
    // name. A driver that merely begins alike therefore gives the table's own command text.
    if (!equalsNoCase(table.getPropertyBag().getDatabaseDll(), queryDriver)) {
        text = table->commandText();
        return Status::ok;
    }
    // A query connection's command is the SQL text of the query definition that it keeps.
    ComPtr<IQEDefinitionObject> query;
    RETURN_IF_ERROR(table.getPropertyBag().loadQueryDefinition(query));
    if (!query)
        return reportError(Status::notSupported);
    Variant sql;
    if (FAILED(query->getValue(QEDefinitionSlot::sqlText, sql))) {
        clearErrorInfo();
        return reportError(OleError::callFailed);
    }
    // A value that is not a string counts as an empty command text, not as a failure.
    text = sql.type() == VT_BSTR ? std::wstring(bstrView(sql.bstrVal)) : std::wstring();
    if (definition)
        *definition = std::move(query);
    return Status::ok;
}

// The whole set of values goes to each listed table that has parameters, and the first failure
// ends the loop. The hidden table is not among those served.
Status DBDatabaseDefinition::passStoredProcedureParameters(std::span<DSPromptingVarValue* const> values) const
{
    for (const QEObjectRef& table : m_tables) {
        if (table->parameterCount() > 0)
            RETURN_IF_ERROR(passParameterValues(values, table));
    }
    return Status::ok;
}

} // namespace zentyr
