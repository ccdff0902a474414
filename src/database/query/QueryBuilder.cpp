/*
 * Translates a QueryRequest into calls on a DBQueryInfo, and gives the SQL text of a finished
 * query. buildDatabaseQuery creates the query before it adds fields, sorting, selection, links,
 * parameters and groups, and stops at the first step that fails. After such a failure the query is
 * left partly filled.
 */
#include "database/query/QueryBuilder.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineValues.h"
#include "database/query/EngineFilter.h"
#include "database/query/LinkOrder.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "records/selection/DSSelectionFilter.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

Status addSelection(const DSSelectionFilter& selection, DBQueryInfo& query)
{
    // A false selection yields a null filter, just as an empty one does. This mark is what tells
    // the two apart, since without it the query would read every record.
    if (selection.isFalse())
        query.setSelectsNothing();
    ComPtr<IQEFilter> filter;
    RETURN_IF_ERROR(buildQueryEngineFilter(query.getDatabase(), selection, filter));
    return query.setSelection(filter.get());
}

Status addLinks(DBQueryInfo& query)
{
    DBDatabaseDefinition& database = query.getDatabase();
    // A copy, so that sorting for the driver leaves the order in the database definition alone.
    std::vector<QELinkRef> links = database.getLinks();
    const LinkOrderingOptions options = getLinkOrderingOptions(database.collectConnections());
    // The database's own option to keep the link order wins over what the connections ask for.
    if (options.any() && !database.queryOptions().keepsLinkOrder)
        RETURN_IF_ERROR(sortLinks(links, options));
    for (const QELinkRef& link : links)
        RETURN_IF_ERROR(query.addLink(link));
    return Status::ok;
}

Status addUsedFields(const RDFieldManager& fields, DBQueryInfo& query)
{
    for (const FieldKind kind : {FieldKind::database, FieldKind::sqlExpression}) {
        for (const RDFieldDefinition* field : fields.fieldsOfKind(kind)) {
            if (field->isUsed())
                RETURN_IF_ERROR(query.addUsedField(*field));
        }
    }
    return Status::ok;
}

// Whether the server can compute the field itself. A summary needs an operation that the engine
// has and, by recursion, a summarized field that is known too: a sum over a database field passes,
// a sum over a formula does not.
bool isKnownToServer(const RDFieldDefinition* field)
{
    if (const auto* summary = objectCast<RDSummaryFieldDefinition>(field)) {
        return toEngineOperation(summary->getOperation()) != QESummaryOperation::none &&
               isKnownToServer(summary->getSummarizedField());
    }
    return field && (field->getFieldKind() == FieldKind::database || field->getFieldKind() == FieldKind::sqlExpression);
}

/// From the first group that needs a formula on, the groups are the report's own business.
Status addGroups(std::span<const ServerGroup> groups, DBQueryInfo& query)
{
    for (const ServerGroup& group : groups) {
        if (!isKnownToServer(group.conditionField) || (group.rankedBy && !isKnownToServer(group.rankedBy)))
            break;
        RETURN_IF_ERROR(query.addGroup(group));
    }
    return Status::ok;
}

} // namespace

Status buildDatabaseQuery(const QueryRequest& request, DBQueryInfo& query)
{
    // The query stays uncreated although the status is ok, so callers ask hasNothingToRead before
    // they execute it.
    if (request.resultFields.empty())
        return Status::ok;

    const RDReportDefinition& report = query.getDatabase().getReportDefinition();
    RETURN_IF_ERROR(query.create(request.suppressesLogonPrompt));
    for (const RDFieldDefinition* field : request.resultFields)
        RETURN_IF_ERROR(query.addResultField(*field));
    for (const ServerSortItem& item : request.sortItems)
        RETURN_IF_ERROR(query.addSortField(*item.field, item.direction));
    for (const RDFieldDefinition* field : request.groupFields)
        RETURN_IF_ERROR(query.addGroupByField(*field));
    if (request.selection)
        RETURN_IF_ERROR(addSelection(*request.selection, query));
    RETURN_IF_ERROR(addLinks(query));
    for (const QueryParameter& parameter : request.parameters)
        RETURN_IF_ERROR(query.setParameterValues(parameter.name, parameter.value));
    if (!request.coversDetails)
        RETURN_IF_ERROR(addUsedFields(*report.getFieldManager(), query));
    // Where the database cannot select distinct records, the option is passed over here without an
    // error.
    if (report.options().selectDistinctRecords && query.getDatabase().getCapability(Capability::selectDistinct))
        RETURN_IF_ERROR(query.setSelectDistinct(true));
    return addGroups(request.groups, query);
}

Status getQueryText(const DBQueryInfo& query, std::wstring& text)
{
    if (query.selectsNothing()) {
        text = loadString(DatabaseText::noQueryNeeded);
        return Status::ok;
    }
    std::vector<std::wstring> statements;
    // A query with nothing to read gives an empty text and ok.
    if (!query.hasNothingToRead())
        RETURN_IF_ERROR(query.getSqlText(statements));
    // Cleared only now, so that a failure of getSqlText leaves the caller's text as it was.
    text.clear();
    for (const std::wstring& statement : statements)
        text.append(text.empty() ? L"" : L"\r\n").append(statement);
    return Status::ok;
}

} // namespace zentyr
