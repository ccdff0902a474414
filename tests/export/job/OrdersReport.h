// A report of a small SQLite table of orders, with the job of its document, for the tests of the job and its sinks.
#pragma once

#include "export/job/PrintExportJob.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <string>

namespace zentyr::test {

/// Orders 1 to `count` with an amount, a date and an unsigned count each.
struct OrdersReport
{
    explicit OrdersReport(int count = 30)
        : data("CREATE TABLE orders(id INTEGER, amount DECIMAL(10,2), placed DATE, noon TIME);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(count) +
               ") INSERT INTO orders SELECT i, i * 1.25, date('2024-01-01', '+' || i || ' days'), '12:00:01' FROM n;")
    {
        addSqliteTable(report.definition(), data, L"orders");
        id = &report.column(L"orders.id");
        amount = &report.column(L"orders.amount");
        report.placeField(report.detail(), *id, {0, 0, 1000, 240});
        report.placeField(report.detail(), *amount, {1200, 0, 1500, 240});
    }

    PrintExportJob& job() const { return PrintExportJob::of(*report.document); }

    SqliteFixture data;
    TestReport report;
    RDDatabaseFieldDefinition* id = nullptr;
    RDDatabaseFieldDefinition* amount = nullptr;
};

} // namespace zentyr::test
