// A report with a data source's layout and report state over it, for the report state's tests.
#pragma once

#include "records/state/DSReportState.h"
#include "tests/harness/StateHost.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"

#include <optional>
#include <span>

#include <gtest/gtest.h>

namespace zentyr::test {

/// Held by one reference each; the layout is built for the details when the state is made.
class ReportStateTest : public ::testing::Test
{
protected:
    ~ReportStateTest() override
    {
        for (DSReportState* copy : copies)
            copy->release();
        if (state)
            state->release();
        if (layout)
            layout->release();
    }

    /// For the details, or for the node of a range of levels (one that a server's grouping reads).
    DSReportState& makeState(std::optional<LevelRange> range = std::nullopt)
    {
        layout = new DSRecordLayout(report.definition());
        layout->addRef();
        const LevelRange levels =
            range.value_or(LevelRange{0, static_cast<std::uint16_t>(report->getGroupCount() + 1), true});
        EXPECT_EQ(layout->build(levels, false), Status::ok);
        state = new DSReportState(*layout, host);
        state->addRef();
        if (range)
            state->setGroupRange(*range);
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

    /// The stored form of the state.
    std::vector<std::byte> storedState() const
    {
        return storedRecords([&](CSRecordStream& stream) { return state->writeRecords(stream); }, {},
                             report.document.get());
    }

    /// A state over the same layout (and range, when one is given), read from `bytes`; the fixture releases it.
    DSReportState& readState(std::span<const std::byte> bytes, Status& status,
                             std::optional<LevelRange> range = std::nullopt)
    {
        auto* copy = new DSReportState(*layout, host);
        copy->addRef();
        copies.push_back(copy);
        if (range)
            copy->setGroupRange(*range);
        status = loadRecords(
            bytes, [&](CSRecordStream& stream) { return copy->readRecords(stream); }, report.document.get());
        return *copy;
    }

    /// The state read back from `bytes` takes the place of the fixture's, as when a report is reopened.
    void reopenState(std::span<const std::byte> bytes)
    {
        Status status = Status::ok;
        DSReportState& copy = readState(bytes, status);
        EXPECT_OK(status);
        copies.pop_back();
        state->release();
        state = &copy;
    }

    TestReport report;
    StateHost host;
    DSRecordLayout* layout = nullptr;
    DSReportState* state = nullptr;
    std::vector<DSReportState*> copies;
};

} // namespace zentyr::test
