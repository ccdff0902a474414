// "Edit Chart", judged by the report's saved form and the graph that its chart stream holds: an undo leaves both as
// they were saved before the edit, a redo as they were after it, and the two graphs are swapped, never copied.

#include "designer/commands/charts/RDEditChartCommand.h"
#include "tests/designer/commands/ChartCommandFixture.h"

namespace zentyr::test {
namespace {

// The helpers go through the style on each call, because the command replaces the style's graph: a
// graph reference kept from before an edit would go on showing the old one.
class EditChartCommand : public ChartCommandFixture
{
protected:
    RDChartObject& chart = placeChart("bars", 0);
    RDChartStyle& style() { return *chart.getChartStyle(); }
    FakeChartGraphs::Graph& graphShown() { return FakeChartGraphs::graphOf(style().getGraph()); }
    const std::wstring& subtitle() { return style().look().title(ChartTitle::subtitle); }
    bool subtitleByDefault() { return style().look().titleByDefault[static_cast<std::size_t>(ChartTitle::subtitle)]; }

    /// A copy of the chart's graph, edited as the user would in a dialog.
    std::shared_ptr<ChartGraphHolder> editedCopy(const std::function<void(FakeChartGraphs::Graph&)>& edit)
    {
        // The edit runs on a clone, so the chart keeps its own graph until the command is done.
        // The holder takes the clone over and frees it when its last owner goes.
        ChartGraph copy = graphs.cloneGraph(style().getGraph());
        edit(FakeChartGraphs::graphOf(copy));
        return std::make_shared<ChartGraphHolder>(graphs, copy);
    }

    // Leaves the edit redone, so a caller can check the edited state and then undo once more. An
    // ASSERT that fails in here ends this function alone, and the caller's own checks still run.
    void doUndoRedo(std::shared_ptr<ChartGraphHolder> edited)
    {
        const auto before = savedWithGraph();
        // Kept to compare by identity: the undo must put back this very graph, and another with
        // equal content would not do.
        ChartGraph graphBefore = style().getGraph();
        auto command = std::make_unique<RDEditChartCommand>(document, chart, edited);
        EXPECT_EQ(command->getName(), L"Edit Chart");
        ASSERT_OK(document.doCommand(std::move(command)));
        EXPECT_EQ(style().getGraph(), edited->graph());
        const auto after = savedWithGraph();
        // Without a difference here, the comparisons after undo and redo would hold even if
        // neither did anything.
        EXPECT_NE(before, after) << "the edit changed nothing";

        // Counted after the first doing, so the clone made for the dialog stays out of it and a
        // single copy made by undo or redo shows.
        const int allocated = graphs.allocated;
        ASSERT_OK(history().undo());
        EXPECT_EQ(style().getGraph(), graphBefore);
        const auto undone = savedWithGraph();
        EXPECT_TRUE(undone.first == before.first)
            << "undo left a difference: " << difference(undone.first, before.first);
        EXPECT_EQ(undone.second, before.second);

        ASSERT_OK(history().redo());
        EXPECT_EQ(style().getGraph(), edited->graph());
        const auto redone = savedWithGraph();
        EXPECT_TRUE(redone.first == after.first) << "redo left a difference: " << difference(redone.first, after.first);
        EXPECT_EQ(redone.second, after.second);
        EXPECT_EQ(graphs.allocated, allocated) << "undo and redo swap the graphs without copying them";
    }
};

TEST_F(EditChartCommand, TheStyleReadsTheEditedGraphBackAndUndoGivesTheOldGraphAndStyle)
{
    doUndoRedo(editedCopy([](FakeChartGraphs::Graph& graph) {
        graph.content = "risers";
        graph.kind = ChartKind::threeDRiser;
        graph.subtype = 50;
        graph.legendShown = 0;
    }));
    // The test set these on the graph alone, so 50 and 0 reach the look only if the style reads
    // the graph back.
    EXPECT_EQ(style().look().subtype, 50);
    EXPECT_EQ(style().look().legendShown, 0);
    ASSERT_OK(history().undo());
    EXPECT_EQ(style().look().subtype, 0);
    EXPECT_EQ(graphShown().content, "bars");
}

TEST_F(EditChartCommand, ASubtitleChangedInTheDialogIsTheUsersAndUndoMakesItFromTheDataAgain)
{
    ASSERT_TRUE(subtitleByDefault());
    const std::wstring madeFromData = subtitle();
    doUndoRedo(editedCopy([](FakeChartGraphs::Graph& graph) { graph.subtitle = L"Customers, by hand"; }));
    EXPECT_EQ(subtitle(), L"Customers, by hand");
    EXPECT_FALSE(subtitleByDefault());
    ASSERT_OK(history().undo());
    EXPECT_EQ(subtitle(), madeFromData);
    EXPECT_TRUE(subtitleByDefault());
}

TEST_F(EditChartCommand, AnEditThatKeepsTheSubtitleKeepsItMadeFromTheData)
{
    doUndoRedo(editedCopy([](FakeChartGraphs::Graph& graph) { graph.legendShown = 0; }));
    EXPECT_TRUE(subtitleByDefault());
}

TEST_F(EditChartCommand, UndoGivesBackTitlesThatTheDataWouldNowMakeOtherwise)
{
    // A title made from the data before the data changed: the edit makes it again, and undo gives back the old one.
    style().look().title(ChartTitle::title) = L"Amounts, as they were";
    // Writing the text directly leaves the flag set, so the title still counts as made from the
    // data.
    ASSERT_TRUE(style().look().titleByDefault[static_cast<std::size_t>(ChartTitle::title)]);
    doUndoRedo(editedCopy([](FakeChartGraphs::Graph& graph) { graph.legendShown = 0; }));
    ASSERT_OK(history().undo());
    EXPECT_EQ(style().look().title(ChartTitle::title), L"Amounts, as they were");
}

TEST_F(EditChartCommand, TheLastCommandToGoFreesTheGraphThatItHeld)
{
    const int freed = graphs.freed;
    {
        auto command = std::make_unique<RDEditChartCommand>(
            document, chart, editedCopy([](FakeChartGraphs::Graph& graph) { graph.content = "lines"; }));
        // Prepared but not done, the command still holds the edited graph when the block ends. The
        // holder was passed as a temporary, so the test keeps no owner of it and the count rises
        // by one.
        ASSERT_OK(command->prepare());
    }
    EXPECT_EQ(graphs.freed, freed + 1) << "the edited graph, which no style took";
    EXPECT_EQ(graphShown().content, "bars");
}

TEST_F(EditChartCommand, WithoutAChartInterfaceTheEditIsRefusedAndChangesNothing)
{
    auto edited = editedCopy([](FakeChartGraphs::Graph& graph) { graph.content = "lines"; });
    const auto before = saved();
    ChartGraphs::install([](const RDReportDefinition&) -> ChartGraphs* { return nullptr; });
    EXPECT_FALSE(succeeded(document.doCommand(std::make_unique<RDEditChartCommand>(document, chart, edited))));
    // The installed lambda captures nothing, so it reaches the fixture's graphs through a static
    // pointer. The assignment stands apart from the declaration because a static's initialiser
    // runs only once, and a repeated run would keep the first run's address.
    static FakeChartGraphs* restored = nullptr;
    restored = &graphs;
    ChartGraphs::install([](const RDReportDefinition&) -> ChartGraphs* { return restored; });
    EXPECT_TRUE(saved() == before);
    EXPECT_EQ(graphShown().content, "bars");
    EXPECT_FALSE(history().canUndo());
}

} // namespace
} // namespace zentyr::test
