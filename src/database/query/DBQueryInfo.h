// One query of a report's database, from its building to its execution. It takes the report's fields: database fields,
// SQL expressions and summaries. QueryBuilder.h fills one. Until `create` has succeeded, all else is not supported.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngine.h"
#include "support/Status.h"

#include <string>
#include <vector>

namespace zentyr {

class DBDatabaseDefinition;
class DSRowsetReader;
class QELinkRef;
class RDFieldDefinition;

/// A group of the report, with the summary that ranks its groups, if any.
struct ServerGroup
{
    const RDFieldDefinition* conditionField = nullptr;
    const RDFieldDefinition* rankedBy = nullptr;
    QESortDirection direction = QESortDirection::descending;
    std::int32_t groupsToKeep = -1; ///< -1 for all
};

class DBQueryInfo
{
public:
    explicit DBQueryInfo(DBDatabaseDefinition& database) : m_database(database) {}

    DBDatabaseDefinition& getDatabase() const { return m_database; }

    /// Opens the connections, asking for a logon where the report's logon setting says so unless the prompt is
    /// suppressed, and starts afresh.
    Status create(bool suppressesLogonPrompt = true);

    Status addResultField(const RDFieldDefinition& field);
    Status addSortField(const RDFieldDefinition& field, QESortDirection direction);
    Status addGroupByField(const RDFieldDefinition& field);
    /// Joins the field's table without reading the field.
    Status addUsedField(const RDFieldDefinition& field);
    Status addLink(const QELinkRef& link);
    Status addGroup(const ServerGroup& group);
    Status setSelection(IQEFilter* filter);
    Status setSelectDistinct(bool distinct);
    /// For the parameter of that name of each command and stored procedure.
    Status setParameterValues(std::wstring_view name, const VARIANT& value);
    /// Says that the selection can never be true.
    void setSelectsNothing() { m_selectsNothing = true; }

    bool selectsNothing() const { return m_selectsNothing; }
    /// Then there is no point in executing.
    bool hasNothingToRead() const { return !m_query || m_selectsNothing || m_query->resultFieldCount() == 0; }

    /// Appends one text for each statement.
    Status getSqlText(std::vector<std::wstring>& statements) const;

    /// Leaves the reader on the first row. A connection that turns out to be lost is opened again, once. When the
    /// report asks for asynchronous queries, window messages are handled meanwhile and the query can be cancelled.
    Status execute(DSRowsetReader& reader);

private:
    template <typename Add>
    Status addField(const RDFieldDefinition& field, Add add);
    Status applyOptions();
    std::uint32_t maximumRows() const;
    Status start(ComPtr<IQERowset>& rowset);
    Status waitFor(IQERowset& rowset);
    Status pollUntilDone(IQERowset& rowset);

    DBDatabaseDefinition& m_database;
    ComPtr<IQEQuery> m_query;
    bool m_selectsNothing = false;
};

} // namespace zentyr
