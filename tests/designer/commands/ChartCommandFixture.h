// The command fixture with a chart interface of the test's own, whose graphs save under one id, so that the saved
// forms of a report with charts can be compared.
#pragma once

#include "tests/designer/commands/CommandFixture.h"
#include "tests/model/chart/FakeChartGraphs.h"

namespace zentyr::test {

class ChartCommandFixture : public CommandFixture
{
protected:
    FakeChartGraphs graphs;
    RDSection& reportHeader = report.section(AreaPairKind::report);

    ChartCommandFixture()
    {
        // Each save would otherwise store a chart's graph under a new id.
        graphs.fixedId = 7;
    }
};

} // namespace zentyr::test
