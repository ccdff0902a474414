// QueryDatabase is what a connection of the query driver reads: the database of its query definition, which it
// reaches through the definition's own connection (the root), with the query as its one table, a command.
#pragma once

#include "companions/queryengine/ConnectionText.h"
#include "companions/queryengine/definition/Definition.h"
#include "companions/queryengine/drivers/Database.h"

namespace zentyr::qe {

class QueryDatabase final : public Database
{
public:
    QueryDatabase(std::shared_ptr<Database> root, ComPtr<DefinitionObject> definition);

    bool isLost() const override { return m_root->isLost(); }
    std::vector<TableName> listTables() override { return {m_query}; }
    std::vector<Column> describeTable(const TableName& table) override;
    std::span<const QEFunction> functions() override { return m_root->functions(); }
    std::vector<Column> describe(const Statement& statement) override { return m_root->describe(statement); }
    std::unique_ptr<Cursor> open(const Request& request) override { return m_root->open(request); }

    const TableName& query() const { return m_query; }
    /// The query's SQL, with its parameters' markers.
    const std::wstring& commandText() const { return m_commandText; }
    const DefinitionObject& definition() const { return *m_definition; }

private:
    std::shared_ptr<Database> m_root;
    ComPtr<DefinitionObject> m_definition;
    TableName m_query;
    std::wstring m_commandText;
};

/// The driver and the properties of the database that a query definition reads, from the definition's connection:
/// "Database DLL" names the driver; "Server Type", "Server Name" and "Database Name" stand for the names of
/// QEPropertyName; the children of "QE_LogonProperties" count as its own; its user ID is the user.
struct RootConnection
{
    std::wstring driver;
    ConnectionItems items;
};

RootConnection rootConnectionOf(const DefinitionObject& definition);

} // namespace zentyr::qe
