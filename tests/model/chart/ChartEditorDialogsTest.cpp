#include "model/chart/ChartEditorDialogs.h"
#include "tests/model/chart/DrawnChartFixture.h"

#include <vector>

namespace zentyr::test {
namespace {

using ChartEditorDialogsTest = DrawnChartFixture;

// The dialog module of the build shows no dialog yet: no prompt counts as a confirmed edit, none changes the graph, and
// a number that names no dialog shows nothing either.
TEST_F(ChartEditorDialogsTest, NoDialogConfirmsAnEditThatWasNotShown)
{
    ChartEditorDialogs editors(*tester);
    std::vector<std::byte> before;
    ASSERT_OK(chart->saveGraphToMemory(graph, before));
    for (const std::int32_t dialog : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}) {
        ChartGraph edited = graph;
        EXPECT_FALSE(editors.run(dialog, nullptr, edited, nullptr)) << dialog;
        EXPECT_EQ(edited, graph) << dialog;
    }
    std::vector<std::byte> after;
    ASSERT_OK(chart->saveGraphToMemory(graph, after));
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace zentyr::test
