// The data node of a report state for the tests that make one by hand: the formulas compile, one level is read, and
// the server may sort and select unless a test says otherwise.
#pragma once

#include "records/state/DSReportState.h"

namespace zentyr::test {

class StateHost final : public ReportStateHost
{
public:
    Status compileReportFormulas() override { return Status::ok; }
    bool isDatabaseDeferred() const override { return deferred; }
    std::size_t getReadingLevelCount() const override { return 1; }
    bool getParameterValue(RDFieldDefinition&, FLValue&) override { return false; }
    Status getDrillDownConditions(std::vector<FieldCondition>&) override { return Status::ok; }
    bool canPushDownSorting() const override { return serverSorts; }
    bool canPushDownSelection() const override { return true; }

    bool deferred = false;
    bool serverSorts = true;
};

} // namespace zentyr::test
