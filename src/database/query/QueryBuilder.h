// Turns what a report wants of its database into a query. Whoever fills the request has decided, by the database's
// capabilities, how much of the sorting, grouping and selecting the server is to do.
//
//     DBQueryInfo query(database);
//     RETURN_IF_ERROR(buildDatabaseQuery({.resultFields = {&amount}}, query));
//     if (!query.hasNothingToRead())
//         RETURN_IF_ERROR(query.execute(reader));
#pragma once

#include "database/query/DBQueryInfo.h"
#include "framework/Variant.h"

namespace zentyr {

class DSSelectionFilter;

struct ServerSortItem
{
    const RDFieldDefinition* field;
    QESortDirection direction = QESortDirection::ascending;
};

/// The value for the parameters of that name of commands and stored procedures.
struct QueryParameter
{
    std::wstring name;
    Variant value; ///< VT_NULL for the null value, and an array of VARIANTs for a list
};

struct QueryRequest
{
    std::vector<const RDFieldDefinition*> resultFields = {};
    std::vector<ServerSortItem> sortItems = {};
    std::vector<const RDFieldDefinition*> groupFields = {};
    /// Adapted to the query engine; null for none.
    const DSSelectionFilter* selection = nullptr;
    std::vector<QueryParameter> parameters = {};
    /// False when the server summarises. It then joins the tables of all fields in use, as it would for the details.
    bool coversDetails = true;
    /// The report's groups, outermost first, when it has sort fields.
    std::vector<ServerGroup> groups = {};
    /// Where false, a connection that cannot log on shows the logon sheet, as the report's setting says.
    bool suppressesLogonPrompt = true;
};

/// Without result fields there is no query, and no connection is opened.
Status buildDatabaseQuery(const QueryRequest& request, DBQueryInfo& query);

/// The statements, or a sentence that says why none is needed.
Status getQueryText(const DBQueryInfo& query, std::wstring& text);

} // namespace zentyr
