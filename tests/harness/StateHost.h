// The data node of a report state for the tests that make one by hand: the formulas compile, one level is read, and
// the server may sort and select unless a test says otherwise.
#pragma once

#include "records/state/DSReportState.h"

namespace zentyr::test {

class StateHost final : public ReportStateHost
{
public:
    Status compileReportFormulas() override
    {
        ++compiles;
        return Status::ok;
    }
    bool isDatabaseDeferred() const override { return deferred; }
    std::size_t getReadingLevelCount() const override { return readingLevels; }
    bool getParameterValue(RDFieldDefinition&, FLValue&, const DSDataSourceParameters*) override { return false; }
    Status getDrillDownConditions(std::vector<FieldCondition>&) override { return Status::ok; }
    bool canPushDownSorting() const override { return serverSorts; }
    bool canPushDownSelection() const override { return serverSelects; }
    void dropRecordOrderGrids() override { ++recordOrderDrops; }
    const DSLegacySavedRecords* getLegacySavedRecords() const override { return legacySavedRecords; }

    /// How often the report's formulas were compiled again.
    int compiles = 0;
    /// How often the grids that follow the record order were let go.
    int recordOrderDrops = 0;
    bool deferred = false;
    std::size_t readingLevels = 1;
    bool serverSorts = true;
    bool serverSelects = true;
    /// The records of an older file that stand in for the database; none by default.
    const DSLegacySavedRecords* legacySavedRecords = nullptr;
};

} // namespace zentyr::test
