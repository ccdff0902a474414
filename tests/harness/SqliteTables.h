// Gives a report real tables.
//
//     SqliteFixture data("CREATE TABLE orders(amount NUMERIC)");
//     addSqliteTable(report.definition(), data, L"orders");
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "tests/harness/SqliteFixture.h"

namespace zentyr::test {

/// Tables of one file share a connection. From here on a TestReport's columns are those of its tables.
inline QEObjectRef addSqliteTable(RDReportDefinition& report, const SqliteFixture& data, std::wstring_view name)
{
    const auto require = [](Status status) {
        if (failed(status))
            throw std::runtime_error("Adding a table failed with " + std::to_string(static_cast<int>(status)));
    };
    report.setFieldDatabase(nullptr);
    DBDatabaseDefinition& database = *report.getDatabaseDefinition();

    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, data.path());
    QEPropertyBagRef connection;
    require(QEPropertyBagRef::create(text, connection));
    for (const QEPropertyBagRef& known : database.collectConnections()) {
        if (known.getServerName() == connection.getServerName())
            connection = known;
    }

    QEObjectRef table;
    require(connection.openConnection());
    require(connection.findTable(name, table));
    require(database.addTable(table));
    return table;
}

/// The report's table of orders moves to the SQLite file, as a user sets a location.
inline Status moveToSqlite(RDReportDocument& document, const SqliteFixture& data)
{
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, data.path());
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(QEPropertyBagRef::create(text, connection));
    RETURN_IF_ERROR(connection.openConnection());
    QEObjectRef orders;
    RETURN_IF_ERROR(connection.findTable(L"Orders", orders));
    return document.getReportDefinition()->getDatabaseDefinition()->setTableLocationOnConnection(
        L"", L"", orders.getPropertyBag());
}

} // namespace zentyr::test
