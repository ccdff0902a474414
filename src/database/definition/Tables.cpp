// DBDatabaseDefinition: its tables and links.
#include "database/DBDatabaseDefinition.h"

#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/strings/Strings.h"
#include "support/user/MessageBoxes.h"

#include <algorithm>

namespace zentyr {
namespace {

bool isSameAlias(std::wstring_view a, std::wstring_view b)
{
    return toLower(trim(a)) == toLower(trim(b));
}

Status allowRemovingFields(std::wstring_view alias, FieldsInUse fieldsInUse)
{
    if (fieldsInUse == FieldsInUse::refuse)
        return reportError(DatabaseError::tableInUse, alias);
    if (fieldsInUse == FieldsInUse::ask &&
        showResourceMessageBox(DatabaseText::removeTableCaption, DatabaseText::removeTableQuestion, MB_OKCANCEL) !=
            IDOK)
        return reportError(Status::userCancelled);
    return Status::ok;
}

} // namespace

// Finding

std::vector<QEObjectRef> DBDatabaseDefinition::getSortedTables() const
{
    std::vector<QEObjectRef> tables = m_tables;
    if (getDatabaseOptions().sortTableNames)
        std::ranges::stable_sort(tables, {}, &QEObjectRef::getName);
    return tables;
}

QEObjectRef DBDatabaseDefinition::findTableByAlias(std::wstring_view alias) const
{
    const auto matches = [alias](const QEObjectRef& table) { return table && isSameAlias(table->alias(), alias); };
    if (const auto found = std::ranges::find_if(m_tables, matches); found != m_tables.end())
        return *found;
    return matches(m_hiddenTable) ? m_hiddenTable : QEObjectRef();
}

std::wstring DBDatabaseDefinition::makeUniqueAlias(std::wstring_view base) const
{
    for (int number = 1;; ++number) {
        if (std::wstring alias = std::wstring(base) + L'_' + std::to_wstring(number); !findTableByAlias(alias))
            return alias;
    }
}

/// Copies, because what is done with them changes the manager's list.
std::vector<DatabaseColumn> DBDatabaseDefinition::getReportColumnsOf(std::wstring_view alias) const
{
    std::vector<DatabaseColumn> columns;
    for (const auto* field : m_report.getFieldManager()->fields<RDDatabaseFieldDefinition>()) {
        if (isSameAlias(field->getTableName(), alias))
            columns.push_back(field->getColumn());
    }
    return columns;
}

bool DBDatabaseDefinition::tableFieldsInUse(std::wstring_view alias) const
{
    const auto isUsedThere = [alias](const auto* field) {
        return field->isUsed() && isSameAlias(field->getTableName(), alias);
    };
    return findTableByAlias(alias) &&
           std::ranges::any_of(m_report.getFieldManager()->fields<RDDatabaseFieldDefinition>(), isUsedThere);
}

bool DBDatabaseDefinition::hasDatabaseFieldsInUse() const
{
    return std::ranges::any_of(m_report.getFieldManager()->fieldsOfKind(FieldKind::database),
                               &RDFieldDefinition::isUsed);
}

// Changing

Status DBDatabaseDefinition::addTable(QEObjectRef table, const AddTableOptions& options)
{
    if (options.openFirst)
        RETURN_IF_ERROR(openTableConnection(table, {.partialOk = true}, true, nullptr));

    // A second alias for one of the report's own tables must not rename the first.
    if (options.copy || findTableByAlias(table->alias()) == table) {
        ComPtr<IQETable> copy;
        RETURN_IF_ERROR(getComErrorDescription(table->clone(copy.put())));
        table = std::move(copy);
    }
    const std::wstring givenAlias = table.getName();
    RETURN_IF_ERROR(settleAlias(table, options.askOnDuplicate));
    addTableToList(table, options.index);
    if (table->parameterCount() > 0)
        followRenamedValues(givenAlias, table.getName());

    const bool takesValues = options.promptForParameters || !options.parameterValues.empty();
    const bool asksForValues = takesValues && table->parameterCount() > 0 && !hasVendorParameters(table);
    if (asksForValues) {
        if (const Status status = giveParameterValues(table, options); failed(status)) {
            const CSErrorRef error = getCurrentError();
            ignoreStatus(removeTable(table.getName(), FieldsInUse::remove));
            ignoreStatus(setCurrentError(error));
            return status;
        }
    } else if (const auto* values = findRememberedValues(table.getName())) {
        // A copy of a command that was set up has not got its values.
        RETURN_IF_ERROR(passParameterValues(*values, table));
    }
    return finishTableChange();
}

/// From the values kept for the table that this one takes the place of, or else from the caller's or the user's. Then
/// the table is run with them, so that it knows its fields.
Status DBDatabaseDefinition::giveParameterValues(const QEObjectRef& table, const AddTableOptions& options)
{
    // A stored procedure's parameter fields come with the remapping, and take the values.
    RETURN_IF_ERROR(m_report.remapDatabaseFields(false));
    if (const auto* kept = options.fromAssociation ? findRememberedValues(m_pendingAssociationName) : nullptr) {
        RETURN_IF_ERROR(passParameterValues(*kept, table));
        renameRememberedValues(m_pendingAssociationName, table.getName());
        m_pendingAssociationName.clear();
    } else {
        RETURN_IF_ERROR(collectTableParameterValues(table, options.parameterValues.empty(), options.parameterValues));
    }
    QETableChanges changes;
    return getComErrorDescription(table->verify(QEVerify::update, changes));
}

/// Values that were remembered for a table before it had its alias in the report.
void DBDatabaseDefinition::followRenamedValues(std::wstring_view oldAlias, std::wstring_view newAlias)
{
    if (oldAlias == newAlias)
        return;
    const auto last =
        std::ranges::find(m_rememberedValues.rbegin(), m_rememberedValues.rend(), oldAlias, &RememberedValues::name);
    if (last != m_rememberedValues.rend())
        last->name = newAlias;
}

Status DBDatabaseDefinition::settleAlias(const QEObjectRef& table, bool ask) const
{
    const std::wstring alias = table.getName();
    if (!findTableByAlias(alias))
        return Status::ok;
    constexpr UINT buttons = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    if (ask && showResourceMessageBox(DatabaseText::warningCaption, DatabaseText::secondAliasQuestion, buttons,
                                      table.getBaseName(), alias) != IDYES)
        return reportError(Status::userCancelled);
    return table.setName(makeUniqueAlias(alias));
}

void DBDatabaseDefinition::addTableToList(const QEObjectRef& table, std::size_t index)
{
    m_tables.insert(m_tables.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_tables.size())), table);
    for (const DatabaseColumn& column : getReportColumnsOf(table->alias())) {
        if (IQEField* field = table->findField(column.name))
            m_report.getFieldManager()->remapDatabaseField(column, describe(*field));
    }
}

Status DBDatabaseDefinition::removeTable(std::wstring_view alias, FieldsInUse fieldsInUse)
{
    const QEObjectRef table = findTableByAlias(alias);
    if (!table)
        return reportError(DatabaseError::tableNotFound, alias);
    if (tableFieldsInUse(alias))
        RETURN_IF_ERROR(allowRemovingFields(alias, fieldsInUse));

    // The table goes first, so that a formula that is compiled on the way cannot bring its fields back.
    removeLinksOfTable(table);
    std::erase(m_tables, table);
    if (table == m_hiddenTable)
        m_hiddenTable = {};
    for (const DatabaseColumn& column : getReportColumnsOf(table->alias()))
        m_report.getFieldManager()->removeDatabaseFieldForColumn(column);
    m_report.refreshAfterDatabaseChange();
    std::erase_if(m_rememberedValues, [&](const auto& entry) { return isSameAlias(entry.name, table->alias()); });
    return finishTableChange();
}

Status DBDatabaseDefinition::finishTableChange()
{
    if (RDReportDocument* document = m_report.getReportDocument())
        document->clearHistory();
    m_report.setModified();
    return m_report.remapDatabaseFields(false);
}

Status DBDatabaseDefinition::renameTableAlias(std::wstring_view oldAlias, std::wstring_view newAlias)
{
    if (oldAlias == newAlias)
        return Status::ok;
    const QEObjectRef table = findTableByAlias(oldAlias);
    if (!table)
        return reportError(DatabaseError::tableNotFound, oldAlias);
    if (const QEObjectRef other = findTableByAlias(newAlias); other && other != table)
        return reportError(DatabaseError::aliasInUse, newAlias);

    const std::wstring previous = table.getName();
    RETURN_IF_ERROR(table.setName(newAlias));
    for (RememberedValues& entry : m_rememberedValues) {
        if (isSameAlias(entry.name, previous))
            entry.name = table.getName();
    }
    m_report.getFieldManager()->renameFieldReferences(previous, table.getName(), FieldKind::database);
    m_report.setModified();
    return Status::ok;
}

// Links

Status DBDatabaseDefinition::createLink(IQEField& from, IQEField& to, JoinFlags flags)
{
    ComPtr<IQueryEngine> engine;
    ComPtr<IQELink> link;
    RETURN_IF_ERROR(getQueryEngineSession(engine));
    RETURN_IF_ERROR(getComErrorDescription(engine->createLink(&from, &to, flags.join, flags.comparison, link.put())));
    m_links.emplace_back(std::move(link));
    return Status::ok;
}

void DBDatabaseDefinition::removeLinksBetween(const QEObjectRef& a, const QEObjectRef& b)
{
    std::erase_if(m_links, [&](const QELinkRef& link) { return link.touchesTable(a) && link.touchesTable(b); });
}

std::vector<QELinkGroup> DBDatabaseDefinition::collectLinkGroups() const
{
    std::vector<QELinkGroup> groups;
    for (const QELinkRef& link : m_links) {
        const auto group = std::ranges::find_if(groups, [&](const auto& each) { return each.joinsSameTables(link); });
        if (group == groups.end())
            groups.emplace_back(link);
        else
            group->addLink(link);
    }
    return groups;
}

std::vector<IQEField*> DBDatabaseDefinition::collectLinkFields(const QEObjectRef& table) const
{
    std::vector<IQEField*> fields;
    for (const QELinkRef& link : std::views::reverse(m_links)) {
        for (IQEField* field : {link.getFirstField(), link.getSecondField()}) {
            if (field->table() == table.get() && std::ranges::count(fields, field) == 0)
                fields.push_back(field);
        }
    }
    return fields;
}

Status DBDatabaseDefinition::countQueries(bool usedTablesOnly, bool& several) const
{
    std::vector<IQETable*> tables;
    for (const QEObjectRef& table : m_tables) {
        if (!usedTablesOnly || tableFieldsInUse(table->alias()))
            tables.push_back(table.get());
    }
    std::vector<IQELink*> links(m_links.size());
    std::ranges::transform(m_links, links.begin(), &QELinkRef::get);

    ComPtr<IQueryEngine> engine;
    std::size_t count = 0;
    RETURN_IF_ERROR(getQueryEngineSession(engine));
    RETURN_IF_ERROR(getComErrorDescription(engine->countQueries(tables, links, count)));
    several = count > 1;
    return Status::ok;
}

} // namespace zentyr
