// A cross-tab whose regions stand in named groups, in the order given and the rest under "Others", over enough sales
// that its grids outgrow the spill file's buffers: its totals go to the spill file while the records are read, and
// every heading and cell is judged by SQL's GROUP BY, live, from the spilled totals of the saved file with the table
// gone, and from the saved grid stream.
#include "tests/grids/CrossTabReportFixture.h"

namespace zentyr::test {
namespace {

class CrossTabNamedGroupsRoad : public CrossTabReportFixture
{
protected:
    CrossTabNamedGroupsRoad()
    {
        // A named group's heading holds its number: the first of n groups -1 - n, the next one more, the others 0. A
        // cast makes SQL compare the heading's text with it as a number.
        const Group named{
            &region, ValueType::number, false,
            "CAST(CASE WHEN Region = 'North' THEN -3 WHEN Region IN ('West', 'East') THEN -2 ELSE 0 END AS INTEGER)"};
        crossTab.rows = {named, productGroup()};
    }
};

TEST_F(CrossTabNamedGroupsRoad, SpilledWhileReadAndReadBackTheyAreSqlsGroups)
{
    spillSaveAndReopen(OthersMode::oneGroup);
}

} // namespace
} // namespace zentyr::test
