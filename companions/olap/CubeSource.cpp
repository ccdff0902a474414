/*
 * Turns a parsed connection text into a cube ready for queries, or into a message that says why it
 * can't be. CubeSource::open reads the cube file, picks the cube's description, starts the query
 * engine, describes and connects the database, then has bind look up the tables, columns and
 * links. The order matters, since each step uses what the one before it stored in the new object.
 * Functions report failure through the caller's message and a null or false result, and the first
 * failure ends the work.
 */
#include "companions/olap/CubeSource.h"

#include "framework/ErrorInfo.h"
#include "interfaces/olap/OlapEngine.h"

namespace zentyr::olap {
namespace {

/// The query engine's connection for the database that the connection text names.
bool describeDatabase(const ParsedConnectionText& text, IQEConnection& connection, std::wstring& message)
{
    const std::optional<std::wstring> dataSource = text.value(olapPropertyDataSource);
    if (!dataSource || dataSource->empty()) {
        message = L"The connection text names no database (DATASOURCE).";
        return false;
    }
    std::wstring databaseText;
    if (text.provider == olapProviderSqlite) {
        // For SQLite the data source is the path of the database file, and it is the only item
        // that the connection text needs.
        appendConnectionItem(databaseText, QEPropertyName::dataFile, *dataSource);
    } else if (text.provider == olapProviderOdbc) {
        // For ODBC the data source becomes the server name. Database, user and password are added
        // only when the connection text has them, so an absent one is left out rather than sent
        // empty.
        appendConnectionItem(databaseText, QEPropertyName::serverName, *dataSource);
        if (const std::optional<std::wstring> database = text.value(olapPropertyDatabase))
            appendConnectionItem(databaseText, QEPropertyName::databaseName, *database);
        if (const std::optional<std::wstring> user = text.value(olapPropertyUser))
            appendConnectionItem(databaseText, QEPropertyName::userId, *user);
        if (const std::optional<std::wstring> password = text.value(olapPropertyPassword))
            appendConnectionItem(databaseText, QEPropertyName::password, *password);
    } else {
        message = L"The OLAP engine reaches no database of the kind \"" + text.provider + L"\".";
        return false;
    }
    if (FAILED(connection.setDriverName(text.provider)) || FAILED(connection.setConnectionText(databaseText))) {
        message = L"The database of the cube cannot be described: " + queryEngineError();
        return false;
    }
    return true;
}

} // namespace

// Without error information the result is empty, so a message built as a prefix plus this text
// simply ends after its colon.
std::wstring queryEngineError()
{
    const std::optional<ErrorInfo> error = takeErrorInfo();
    return error ? error->description : std::wstring();
}

std::unique_ptr<CubeSource> CubeSource::open(const ParsedConnectionText& text, std::wstring& message)
{
    const std::optional<std::wstring> path = text.value(olapPropertyCubeFile);
    if (!path || path->empty()) {
        message = L"The connection text names no cube file (CUBEFILE).";
        return nullptr;
    }
    std::wstring fault;
    const std::optional<CubeFile> file = loadCubeFile(*path, fault);
    if (!file) {
        message = L"The cube file " + *path + L" cannot be used: " + fault + L".";
        return nullptr;
    }
    // The info cube property wins over the cube property whenever it is present, even if its value
    // is empty, because value_or looks only at presence. With neither, an empty name goes to find.
    const std::wstring cubeName = text.value(olapPropertyInfoCube).value_or(text.value(olapPropertyCube).value_or(L""));
    const CubeDescription* description = file->find(cubeName);
    if (!description) {
        message = L"The cube file " + *path + L" describes no cube " + cubeName + L".";
        return nullptr;
    }

    auto cube = std::make_unique<CubeSource>();
    // The description is copied because the loaded file is local to this function, while the cube
    // outlives it.
    cube->m_description = *description;
    if (FAILED(cube->m_engine.createInstance(queryEngineClassId)) ||
        FAILED(cube->m_engine->createConnection(cube->m_connection.put()))) {
        message = L"The query engine cannot be started.";
        return nullptr;
    }
    if (!describeDatabase(text, *cube->m_connection, message))
        return nullptr;
    if (FAILED(cube->m_connection->connect())) {
        message = L"The database of the cube cannot be reached: " + queryEngineError();
        return nullptr;
    }
    // Binding comes last because it looks up tables through the open connection. A failure here or
    // above destroys the half-built cube together with the pointers it already holds.
    if (!cube->bind(message))
        return nullptr;
    return cube;
}

// Returns null after writing a message that names cube, column and table, so callers only need to
// pass the failure on.
IQEField* CubeSource::findColumn(IQETable& table, const std::wstring& column, std::wstring& message)
{
    IQEField* field = table.findField(column);
    if (!field)
        message = L"The cube " + m_description.name + L" names the column " + column + L", which the table " +
                  table.name() + L" of its database lacks.";
    return field;
}

bool CubeSource::bind(std::wstring& message)
{
    const auto findTable = [&](const std::wstring& name, ComPtr<IQETable>& table) {
        if (SUCCEEDED(m_connection->findTable(name, QETableKind::table, table.put())))
            return true;
        message = L"The cube " + m_description.name + L" names the table " + name + L", which its database lacks.";
        return false;
    };
    // The fact table must be found first: measures, dimensions without a table of their own and
    // the fact side of each link all read from it.
    if (!findTable(m_description.factTable, m_factTable))
        return false;
    for (const MeasureDescription& measure : m_description.measures) {
        IQEField* field = findColumn(*m_factTable, measure.column, message);
        if (!field)
            return false;
        // Measures are added in the order of the description, so an index into its measures also
        // fits measure(index). The same holds for dimensions and their levels; skipping an entry
        // would shift the rest.
        m_measures.push_back({ComPtr<IQEField>(field)});
    }
    for (const DimensionDescription& description : m_description.dimensions) {
        BoundDimension& dimension = m_dimensions.emplace_back();
        // An empty table name means that the level columns lie in the fact table itself. The
        // dimension then shares that table and its link stays null.
        if (description.table.empty()) {
            dimension.table = m_factTable;
        } else {
            if (!findTable(description.table, dimension.table))
                return false;
            // A table linked from the fact table twice needs an alias of its own for each dimension.
            const std::wstring alias = L"d" + std::to_wstring(m_dimensions.size()) + L"_" + dimension.table->alias();
            if (FAILED(dimension.table->setAlias(alias))) {
                message = L"The table " + description.table + L" cannot be used for the dimension " + description.name +
                          L": " + queryEngineError();
                return false;
            }
            IQEField* factColumn = findColumn(*m_factTable, description.factColumn, message);
            // The key is looked up only when the fact column was found, so one null test covers
            // both and the message of the first failure is kept.
            IQEField* key = factColumn ? findColumn(*dimension.table, description.key, message) : nullptr;
            if (!key)
                return false;
            // An inner join on equal keys leaves out facts whose key has no row in the dimension's
            // table.
            if (FAILED(m_engine->createLink(factColumn, key, QEJoin::inner, QELinkComparison::equal,
                                            dimension.link.put()))) {
                message = L"The table " + description.table + L" cannot be linked to the facts of the cube " +
                          m_description.name + L": " + queryEngineError();
                return false;
            }
        }
        for (const LevelDescription& level : description.levels) {
            IQEField* field = findColumn(*dimension.table, level.column, message);
            if (!field)
                return false;
            dimension.levels.push_back({ComPtr<IQEField>(field)});
        }
    }
    return true;
}

} // namespace zentyr::olap
