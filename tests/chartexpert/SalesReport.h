// A report of orders by customer, with the sum of the amounts in the group's footer, on graphs that keep one chart id:
// what the tests of the chart expert's commands start from.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "model/chart/RDChartObject.h"
#include "tests/harness/TestReport.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "ui/chart-expert/ChartExpertFolder.h"

#include <vector>

namespace zentyr::ui {

/// Orders by customer, with the sum of the amounts in the group's footer.
struct SalesReport
{
    SalesReport()
    {
        graphs.fixedId = 1;
        RDGroupAreaPair& customers = report.addGroup(report.column(L"Orders.Customer"));
        sum = &report.addSum(report.column(L"Orders.Amount"), &customers);
        report.placeField(report.section(AreaPairKind::group, false, 0), *sum);
        installChartExpertFolder(true);
    }
    ~SalesReport() { installChartExpertFolder(false); }

    RDChartObject* chartIn(AreaPairKind kind, bool header = true) const
    {
        for (const auto& object : report.section(kind, header).objects())
            if (auto* chart = dynamic_cast<RDChartObject*>(object.get()))
                return chart;
        return nullptr;
    }

    /// The report's records, as a save writes them; the save hands the database's session back afterwards, so that the
    /// report can be saved again.
    std::vector<std::byte> saved() const
    {
        std::vector<std::byte> bytes = report.records();
        report.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    }

    /// Graphs that save as what they hold under one chart id: a style takes a new id at every save.
    test::FakeChartGraphs graphs;
    test::TestReport report;
    RDFieldDefinition* sum = nullptr;
};

} // namespace zentyr::ui
