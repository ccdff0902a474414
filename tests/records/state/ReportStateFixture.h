// A report with a data source's layout and report state over it, for the report state's tests.
#pragma once

#include "records/state/DSReportState.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {

class FakeStateHost final : public ReportStateHost
{
public:
    Status compileReportFormulas() override
    {
        ++compiles;
        return Status::ok;
    }
    bool isDatabaseDeferred() const override { return deferred; }
    std::size_t getReadingLevelCount() const override { return readingLevels; }
    bool getParameterValue(RDFieldDefinition&, FLValue&) override { return false; }
    Status getDrillDownConditions(std::vector<FieldCondition>&) override { return Status::ok; }
    bool canPushDownSorting() const override { return true; }
    bool canPushDownSelection() const override { return true; }

    int compiles = 0;
    bool deferred = false;
    std::size_t readingLevels = 1;
};

/// Held by one reference each; the layout is built for the details when the state is made.
class ReportStateTest : public ::testing::Test
{
protected:
    ~ReportStateTest() override
    {
        if (state)
            state->release();
        if (layout)
            layout->release();
    }

    DSReportState& makeState()
    {
        layout = new DSRecordLayout(report.definition());
        layout->addRef();
        EXPECT_EQ(layout->build({0, static_cast<std::uint16_t>(report->getGroupCount() + 1), true}, false), Status::ok);
        state = new DSReportState(*layout, host);
        state->addRef();
        return *state;
    }

    /// Builds the layout again, as the data source does after a change, and analyses.
    DSReportChangeSet analyse()
    {
        EXPECT_EQ(layout->build({0, static_cast<std::uint16_t>(report->getGroupCount() + 1), true}, false), Status::ok);
        DSReportChangeSet changes;
        EXPECT_EQ(state->buildFirstPassAnalysis(nullptr, changes, 0, false), Status::ok);
        return changes;
    }

    TestReport report;
    FakeStateHost host;
    DSRecordLayout* layout = nullptr;
    DSReportState* state = nullptr;
};

} // namespace zentyr::test
