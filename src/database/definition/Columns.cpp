// DBDatabaseDefinition: the columns, parameters, expressions and summaries that stand behind the report's fields.
#include "database/DBDatabaseDefinition.h"

#include "database/Aliases.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

// Columns

DatabaseColumn DBDatabaseDefinition::describe(IQEField& field) const
{
    return describeColumn(field, m_report.options().convertDateTimeType);
}

Status DBDatabaseDefinition::findField(std::wstring_view qualifiedName, IQEField*& field) const
{
    std::wstring_view alias;
    std::wstring_view name;
    if (!splitQualifiedName(qualifiedName, alias, name))
        return reportError(FieldError::columnNotFound, qualifiedName);
    return findFieldInTable(name, alias, field);
}

Status DBDatabaseDefinition::findFieldInTable(std::wstring_view name, std::wstring_view alias, IQEField*& field) const
{
    QEObjectRef table = findTableByAlias(alias);
    if (!table && m_singleTableFieldLookup && m_tables.size() == 1)
        table = m_tables.front();
    return table ? table.getChildByName(name, field) : reportError(FieldError::columnNotFound, name);
}

Status DBDatabaseDefinition::findColumn(std::wstring_view qualifiedName, DatabaseColumn& column)
{
    IQEField* field = nullptr;
    RETURN_IF_ERROR(findField(qualifiedName, field));
    column = describe(*field);
    return Status::ok;
}

void DBDatabaseDefinition::refreshColumn(DatabaseColumn& column)
{
    if (column.object)
        column = describe(*column.object);
}

Status DBDatabaseDefinition::listTables(std::vector<DatabaseTable>& tables)
{
    for (const QEObjectRef& table : getSortedTables()) {
        tables.push_back({table.getName(), table.getDisplayName(), {}});
        for (IQEField* field : table.getChildren())
            tables.back().columns.push_back(describe(*field));
    }
    return Status::ok;
}

Status DBDatabaseDefinition::resolveField(const RDFieldDefinition& field, ComPtr<IQEField>& object) const
{
    object.reset();
    if (const auto* column = objectCast<RDDatabaseFieldDefinition>(&field)) {
        object = column->getColumn().object;
        return object ? Status::ok : reportError(FieldError::columnNotFound, column->getFullName());
    }
    if (const auto* source = objectCast<RDSQLExpressionFieldDefinition>(&field)) {
        ComPtr<IQEExpression> expression;
        RETURN_IF_ERROR(
            createExpression(source->getExpressionText(), source->getReferencedFields(), source, expression));
        object = std::move(expression);
        return Status::ok;
    }
    const auto* source = objectCast<RDSummaryFieldDefinition>(&field);
    if (!source || !source->getSummarizedField())
        return reportError(Status::notSupported);

    ComPtr<IQEField> summarized;
    ComPtr<IQueryEngine> engine;
    ComPtr<IQESummary> summary;
    RETURN_IF_ERROR(resolveField(*source->getSummarizedField(), summarized));
    RETURN_IF_ERROR(getQueryEngineSession(engine));
    const QESummaryOperation operation = toEngineOperation(source->getOperation());
    RETURN_IF_ERROR(getComErrorDescription(engine->createSummary(operation, summarized.get(), summary.put())));
    object = std::move(summary);
    return Status::ok;
}

// SQL expressions

/// Without a field the expression has no name, and no type until it is checked.
Status DBDatabaseDefinition::createExpression(std::wstring_view text, std::span<RDFieldDefinition* const> dependencies,
                                              const RDFieldDefinition* field, ComPtr<IQEExpression>& expression) const
{
    const QEPropertyBagRef connection = getFirstConnection();
    if (!connection || !connection.expressionsSupported())
        return reportError(DatabaseError::noSqlExpressions);

    std::vector<IQETable*> tables(m_tables.size());
    std::ranges::transform(m_tables, tables.begin(), &QEObjectRef::get);
    const std::wstring name = field ? field->getStoredName() : L"";
    const QEValueType type = field ? toEngineValueType(field->getValueType()) : QEValueType::unknown;
    RETURN_IF_ERROR(getComErrorDescription(connection.get()->createExpression(
        name, text, type, field ? field->getLength() : 0, tables, expression.put())));

    for (RDFieldDefinition* dependency : dependencies) {
        if (const auto* column = objectCast<RDDatabaseFieldDefinition>(dependency))
            RETURN_IF_ERROR(getComErrorDescription(expression->addDependency(column->getColumn().object.get())));
    }
    return Status::ok;
}

Status DBDatabaseDefinition::getSQLExpressionType(std::wstring_view text, std::span<RDFieldDefinition* const> fields,
                                                  ValueType& type, std::int32_t& length)
{
    RETURN_IF_ERROR(openConnections());
    const ConnectionUseGuard guard(collectConnections());
    ComPtr<IQEExpression> expression;
    RETURN_IF_ERROR(createExpression(text, fields, nullptr, expression));
    RETURN_IF_ERROR(getComErrorDescription(expression->check()));
    const TypeAndLength result = getReportType(*expression, m_report.options().convertDateTimeType);
    type = result.type;
    length = result.length;
    return Status::ok;
}

Status DBDatabaseDefinition::getSqlExpressionItems(std::span<const QEFunction>& functions) const
{
    RETURN_IF_ERROR(openConnections());
    const QEPropertyBagRef connection = getFirstConnection();
    if (!connection || !connection.expressionsSupported())
        return reportError(DatabaseError::noSqlExpressions);
    return getComErrorDescription(connection.get()->getFunctions(functions));
}

// Parameters

std::vector<IQEParameter*> DBDatabaseDefinition::findParametersByName(std::wstring_view name) const
{
    std::vector<IQEParameter*> found;
    for (const QEObjectRef& table : m_tables) {
        std::ranges::copy_if(table.getParameters(true), std::back_inserter(found),
                             [name](IQEParameter* each) { return equalsNoCase(each->name(), trim(name)); });
    }
    return found;
}

Status DBDatabaseDefinition::listParameters(QETableKind kind, std::vector<DatabaseParameter>& parameters) const
{
    for (const QEObjectRef& table : m_tables) {
        if (table->kind() != kind)
            continue;
        for (IQEParameter* parameter : table.getParameters(true))
            RETURN_IF_ERROR(describeParameter(*parameter, parameters.emplace_back()));
    }
    return Status::ok;
}

Status DBDatabaseDefinition::listProcedureParameters(std::vector<DatabaseParameter>& parameters)
{
    return listParameters(QETableKind::storedProcedure, parameters);
}

Status DBDatabaseDefinition::listCommandParameters(std::vector<DatabaseParameter>& parameters)
{
    return listParameters(QETableKind::command, parameters);
}

} // namespace zentyr
