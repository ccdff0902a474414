// A designer host's editing of a chart with the chart library's dialogs, through the chart's IDGraphObject. The
// dialogs are the test's: each shown dialog is recorded, and the user's edit of the graph that it was given, and
// whether the user confirmed it, are the test's to say. The undo of a confirmed edit leaves the report saved as before.

#include "interfaces/DesignerGraphObject.h"
#include "pages/printers/Printer.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/designer/commands/ChartCommandFixture.h"

namespace zentyr::test {
namespace {

// Drives the chart's dialog members through its COM interface and checks three results: the graph
// that the chart's style then holds, the names in the undo history, and the saved report together
// with its graph's content. A test first sets graphs.editInDialog, then calls a member. The
// callback runs inside that call, edits the graph that it is handed, and returns true to confirm.
// It stays set until it is replaced, so one callback can serve several dialogs.
class ChartDesigning : public ChartCommandFixture
{
protected:
    InstalledProxies proxies;
    RDChartObject& chart = placeChart("bars", 0);
    // Members are initialised in the order written, so the chart must be placed before this line
    // asks it for its interface.
    ComPtr<IDGraphObject> designing = chart.getProxyInterface<IDGraphObject>();

    // Looks the graph up anew on each call, because a confirmed edit gives the style another graph
    // handle. A reference kept from before the edit would still show the old content.
    FakeChartGraphs::Graph& graphShown() { return FakeChartGraphs::graphOf(chart.getChartStyle()->getGraph()); }

    /// The user makes the chart a 3D riser chart, and confirms.
    void userChoosesRisers()
    {
        graphs.editInDialog = [](FakeChartGraphs::Graph& graph) {
            graph.content = "risers";
            graph.kind = ChartKind::threeDRiser;
            graph.subtype = 50;
            return true;
        };
    }

    /// The answer, from a 16-bit automation boolean with a guard after it that the member must leave alone.
    VARIANT_BOOL threeD()
    {
        // Two 2-byte fields fill the four aligned bytes, so a member that wrote a 32-bit boolean
        // would stay inside the slot and show up as a changed guard.
        struct alignas(4)
        {
            // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so an answer that was not
            // written fails the comparisons.
            VARIANT_BOOL result = 7;
            VARIANT_BOOL guard = 0x5A5A;
        } slot;
        EXPECT_EQ(designing->is3DChart(&slot.result), S_OK);
        EXPECT_EQ(slot.guard, 0x5A5A) << "the answer is two bytes";
        return slot.result;
    }
};

TEST_F(ChartDesigning, AConfirmedDialogIsOneEditChartCommandThatUndoesToTheBytesSavedBefore)
{
    ASSERT_TRUE(designing);
    userChoosesRisers();
    // Taken before the edit. The first half is the saved report and the second is the graph's
    // content, here "bars".
    const auto before = savedWithGraph();
    EXPECT_EQ(threeD(), VARIANT_FALSE);

    ASSERT_EQ(designing->changeAmigoChartType(0), S_OK);
    EXPECT_EQ(graphs.dialogsShown, std::vector<std::int32_t>{2});
    EXPECT_EQ(history().getUndoNames(), std::vector<std::wstring>{L"Edit Chart"});
    EXPECT_EQ(graphShown().content, "risers");
    EXPECT_EQ(threeD(), VARIANT_TRUE);
    const auto after = savedWithGraph();
    EXPECT_NE(before, after);

    ASSERT_OK(history().undo());
    const auto undone = savedWithGraph();
    // Compared inside EXPECT_TRUE so that a failure prints the difference and not both saved
    // reports in full.
    EXPECT_TRUE(undone.first == before.first) << "undo left a difference: " << difference(undone.first, before.first);
    EXPECT_EQ(undone.second, "bars");
    EXPECT_EQ(threeD(), VARIANT_FALSE);
    EXPECT_EQ(history().getRedoNames(), std::vector<std::wstring>{L"Edit Chart"});

    ASSERT_OK(history().redo());
    EXPECT_TRUE(savedWithGraph() == after);
    EXPECT_EQ(threeD(), VARIANT_TRUE);
}

TEST_F(ChartDesigning, EachMemberOpensItsDialogAndEachConfirmedEditStaysInTheHistory)
{
    // Pairs a member with the number of the dialog that it must open. The members share one
    // signature, so a single loop can call them through pointers.
    const std::pair<HRESULT (STDMETHODCALLTYPE IDGraphObject::*)(UINT), std::int32_t> members[] = {
        {&IDGraphObject::changeAmigoChartType, 2},  {&IDGraphObject::changeAmigoChartOptions, 3},
        {&IDGraphObject::changeAmigoChartGrid, 6},  {&IDGraphObject::changeAmigoChartViewingAngle, 7},
        {&IDGraphObject::changeAmigoChartTitle, 8},
    };
    // Captured by reference and raised in the callback, so the five dialogs write "edit 1" to
    // "edit 5" and the content tells which edit is in place.
    int edits = 0;
    graphs.editInDialog = [&](FakeChartGraphs::Graph& graph) {
        graph.content = "edit " + std::to_string(++edits);
        return true;
    };
    for (const auto& [member, dialog] : members) {
        // Cleared on each pass so that the comparison sees this member's dialog alone.
        // dialogPrinterDcs is left to grow and is compared once, after the loop.
        graphs.dialogsShown.clear();
        EXPECT_EQ((designing.get()->*member)(0), S_OK);
        EXPECT_EQ(graphs.dialogsShown, std::vector<std::int32_t>{dialog});
    }
    // Five entries with the same name: successive edits are not merged into one.
    EXPECT_EQ(history().getUndoNames(), std::vector<std::wstring>(5, L"Edit Chart"));
    EXPECT_EQ(graphShown().content, "edit 5");
    // Every dialog measures on the context of the report's printer.
    Printer* printer = report.definition().getPrinter();
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->isValid());
    // Without this check, a null context on both sides would let the next comparison pass.
    ASSERT_NE(printer->getDC().outputDc(), nullptr);
    EXPECT_EQ(graphs.dialogPrinterDcs, std::vector<HDC>(std::size(members), printer->getDC().outputDc()));
    ASSERT_OK(history().undo());
    EXPECT_EQ(graphShown().content, "edit 4");
}

TEST_F(ChartDesigning, WhileTheDialogIsOpenTheChartShowsTheCopyThatItEdits)
{
    ChartGraph own = chart.getChartStyle()->getGraph();
    ChartGraph shownInDialog = nullptr;
    graphs.editInDialog = [&](FakeChartGraphs::Graph& graph) {
        // Read while the member is still running, which is the one moment when the copy is
        // installed but not yet confirmed.
        shownInDialog = chart.getChartStyle()->getGraph();
        graph.content = "lines";
        return true;
    };
    ASSERT_EQ(designing->changeAmigoChartGrid(0), S_OK);
    EXPECT_NE(shownInDialog, own);
    EXPECT_EQ(FakeChartGraphs::graphOf(shownInDialog).content, "lines");
    EXPECT_EQ(chart.getChartStyle()->getGraph(), shownInDialog) << "the command installed the copy";
    ASSERT_OK(history().undo());
    // Undo brings back the very handle that was there at the start, not an equal copy, so the
    // first graph has to outlive the edit.
    EXPECT_EQ(chart.getChartStyle()->getGraph(), own);
}

TEST_F(ChartDesigning, AGraphThatTheDialogGaveBackIsTheEditedOneAndTheCopyGoes)
{
    graphs.dialogGivesAnotherGraph = true;
    userChoosesRisers();
    // The count is read just before the call, so the difference covers this edit alone.
    const int freed = graphs.freed;
    ASSERT_EQ(designing->changeAmigoChartType(0), S_OK);
    // Only one graph goes. The original must survive, since the undo below shows "bars" again.
    EXPECT_EQ(graphs.freed, freed + 1) << "the copy that the dialog was given";
    EXPECT_EQ(graphShown().content, "risers");
    EXPECT_EQ(threeD(), VARIANT_TRUE);
    ASSERT_OK(history().undo());
    EXPECT_EQ(graphShown().content, "bars");
}

TEST_F(ChartDesigning, ADialogClosedWithoutConfirmingChangesNothingAndDropsTheCopy)
{
    const auto before = savedWithGraph();
    graphs.editInDialog = [](FakeChartGraphs::Graph& graph) {
        // The graph is changed before the user declines, so finding "bars" afterwards shows that
        // the change went to a copy.
        graph.content = "lines";
        return false;
    };
    const int freed = graphs.freed;
    // Closing the dialog without confirming is no failure to the host: the answer is still S_OK.
    EXPECT_EQ(designing->changeAmigoChartOptions(0), S_OK);
    EXPECT_EQ(graphs.dialogsShown.size(), 1u);
    EXPECT_FALSE(history().canUndo());
    EXPECT_EQ(graphShown().content, "bars");
    EXPECT_EQ(graphs.freed, freed + 1);
    EXPECT_TRUE(savedWithGraph() == before);

    // A dialog that cannot be shown is never a confirmed edit.
    graphs.editInDialog = nullptr;
    EXPECT_EQ(designing->changeAmigoChartTitle(0), S_OK);
    EXPECT_FALSE(history().canUndo());
}

TEST_F(ChartDesigning, AChartInASectionOutOfDesignIsNeitherEditedNorAsked)
{
    // An edit that would be confirmed is ready, so an unchanged chart is due to the section's
    // state and not to a missing dialog.
    userChoosesRisers();
    reportHeader.enterRunMode();
    EXPECT_EQ(designing->changeAmigoChartType(0), E_ACCESSDENIED);
    VARIANT_BOOL result = 7;
    EXPECT_EQ(designing->is3DChart(&result), E_ACCESSDENIED);
    // The answer is set to false even though the call fails, so the 7 does not survive.
    EXPECT_EQ(result, VARIANT_FALSE);
    EXPECT_TRUE(graphs.dialogsShown.empty());
    EXPECT_FALSE(history().canUndo());
    reportHeader.endFormatting();
}

TEST_F(ChartDesigning, AChartThatHasGoneAnswersANullPointer)
{
    // The interface outlives the chart's place in the section; the calls after the deletion go
    // through it and no longer touch the chart reference.
    ComPtr<IDGraphObject> kept = designing;
    reportHeader.deleteObject(chart);
    EXPECT_EQ(kept->changeAmigoChartType(0), E_POINTER);
    EXPECT_EQ(kept->is3DChart(nullptr), E_POINTER);
}

} // namespace
} // namespace zentyr::test
