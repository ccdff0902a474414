// The commands on charts, judged by the report's saved form: what an undo leaves is byte for byte what was saved
// before the command, and a redo gives back what the command made.

#include "designer/commands/charts/ChartCommands.h"
#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "interfaces/ChartInterface.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSectionOptions.h"
#include "model/chart/ChartSelection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "tests/designer/commands/ChartCommandFixture.h"
#include "tests/harness/StatusChecks.h"
#include "tests/model/chart/ChartFixture.h"

namespace zentyr::test {
namespace {

// The commands may put another object in the chart's place when they are undone or redone, so the
// tests look the chart up by its section instead of relying on a pointer taken earlier.
class ChartCommands : public ChartCommandFixture
{
protected:
    // Gives the first chart in the section's object order, or null when there is none. Some tests
    // dereference the result straight away, so the steps before must have put a chart there.
    static RDChartObject* chartIn(const RDSection& section)
    {
        for (const auto& object : section.objects())
            if (auto* chart = dynamic_cast<RDChartObject*>(object.get()))
                return chart;
        return nullptr;
    }
};

TEST_F(ChartCommands, FormatGivesTheChartANewStyleAndUndoTheOneItHad)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    // release() hands over the definition as a raw pointer, so from here on nothing but the chart
    // object is left to own it.
    RDChartObject& chart = report.place(
        std::make_unique<RDChartObject>(reportHeader, makeDefinition(crossTab, makeStyle("bars", 0)).release()),
        reportHeader);
    chart.getChartStyle()->look().title(ChartTitle::title) = L"Before";

    auto pie = makeStyle("a pie", 30);
    pie->look().title(ChartTitle::title) = L"After";
    auto command = std::make_unique<CSFormatChartCommand>(document, chart, std::move(pie));
    EXPECT_EQ(command->getName(), L"Format Chart");
    // performAndCheck leaves the command done, after an undo and a redo of its own, so the single
    // undo further down is the second one and brings the bars back.
    performAndCheck(std::move(command));

    // The redo left the new style, graph and all.
    RDChartObject& formatted = *chartIn(reportHeader);
    EXPECT_EQ(formatted.getChartStyle()->look().title(ChartTitle::title), L"After");
    EXPECT_EQ(formatted.getChartStyle()->look().subtype, 30);
    EXPECT_EQ(FakeChartGraphs::graphOf(formatted.getChartStyle()->getGraph()).content, "a pie");
    ASSERT_OK(history().undo());
    EXPECT_EQ(FakeChartGraphs::graphOf(chartIn(reportHeader)->getChartStyle()->getGraph()).content, "bars");
}

TEST_F(ChartCommands, FormatHandsTheStyleToTheGraphAndLaysOutMoreForAnotherKind)
{
    // Subtypes 0 and 1 are both bars; 30 is a pie.
    const struct
    {
        std::int32_t from, to;
        // The layout left pending after the change. From 0 to 1 the chart stays a bar chart and 6
        // is pending; from 0 to 30 and from 30 to 0 the kind changes and 14 is pending, which has
        // the bits of 6 and one more.
        std::uint32_t pending;
    } cases[] = {{0, 1, 6}, {0, 30, 14}, {30, 0, 14}};
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.from) + " to " + std::to_string(each.to));
        RDCrossTabObject& crossTab = placeCrossTab();
        RDChartObject& chart =
            report.place(std::make_unique<RDChartObject>(
                             reportHeader, makeDefinition(crossTab, makeStyle("old", each.from)).release()),
                         reportHeader);
        const int appliedBefore = graphs.applied;
        // With no target section the chart is formatted where it stands. The test goes on reading
        // through the same chart reference after the command and after its undo, so the command
        // must exchange the style and keep the object.
        ASSERT_OK(
            document.doCommand(std::make_unique<CSFormatChartCommand>(document, chart, makeStyle("new", each.to))));
        EXPECT_EQ(graphs.applied, appliedBefore + 1) << "the new style went to its graph once, before it was kept";
        EXPECT_EQ(chart.getChartStyle()->getPendingLayout(), each.pending);
        ASSERT_OK(history().undo());
        EXPECT_EQ(chart.getChartStyle()->look().subtype, each.from);
        EXPECT_EQ(chart.getChartStyle()->getPendingLayout(), each.pending) << "undo lays out as much again";
        ASSERT_OK(report.definition().deleteObject(chart, true));
        ASSERT_OK(report.definition().deleteObject(crossTab, true));
    }
}

TEST_F(ChartCommands, InsertShowsTheSectionAndItsAreaAndUndoHidesThemAgain)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDSectionOptions hidden = reportHeader.getSectionOptions();
    hidden.showArea = false;
    reportHeader.setSectionOptions(hidden);
    reportHeader.getArea()->getOptions().visible = false;

    auto command = std::make_unique<CSInsertChartCommand>(document, makeDefinition(crossTab, makeStyle("bars", 0)),
                                                          reportHeader, TwipsRect{100, 100, 5860, 2980});
    EXPECT_EQ(command->getName(), L"Insert Chart");
    // Saved once the definition and the command exist, so that the comparison after the undo
    // covers what doing the command changed and not what preparing it did.
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::move(command)));
    ASSERT_NE(chartIn(reportHeader), nullptr);
    const std::vector<std::byte> after = saved();
    EXPECT_TRUE(reportHeader.getSectionOptions().showArea);
    EXPECT_TRUE(reportHeader.getArea()->getOptions().visible);

    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
    EXPECT_EQ(chartIn(reportHeader), nullptr);
    EXPECT_FALSE(reportHeader.getSectionOptions().showArea);
    EXPECT_FALSE(reportHeader.getArea()->getOptions().visible);

    // The redo pastes the chart back with the id that its definition took.
    ASSERT_OK(history().redo());
    EXPECT_TRUE(saved() == after) << "redo left a difference: " << difference(saved(), after);
    const RDChartObject* again = chartIn(reportHeader);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(FakeChartGraphs::graphOf(again->getChartStyle()->getGraph()).content, "bars");
    EXPECT_TRUE(reportHeader.getSectionOptions().showArea);
    EXPECT_TRUE(reportHeader.getArea()->getOptions().visible);
}

// Given an area, Insert Chart takes its first section that is not read-only. When every section is read-only it makes
// a new one at the area's end: undo deletes that section again, and redo makes it anew with the chart in it.
TEST_F(ChartCommands, InsertIntoAnAreaTakesItsFirstSectionThatIsNotReadOnlyOrMakesOne)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDArea& footer = *report.section(AreaPairKind::report, false).getArea();
    // The footer now has sections 0 and 1. With 0 read-only the chart must go into 1; later, with
    // both read-only, it must go into a new section 2.
    report->insertSection(RDSection::create(footer, 1));
    ASSERT_EQ(footer.getSectionCount(), 2u);
    footer.getSection(0)->getSectionOptions().readOnly = true;
    // Each call builds a command with a definition of its own, since the definition is moved into
    // the command and cannot serve twice. Passing the area instead of a section leaves the choice
    // of the section to the command.
    const auto insert = [&] {
        return std::make_unique<CSInsertChartCommand>(document, makeDefinition(crossTab, makeStyle("bars", 0)), footer,
                                                      TwipsRect{100, 100, 5860, 2980});
    };

    performAndCheck(insert());
    EXPECT_EQ(footer.getSectionCount(), 2u);
    EXPECT_EQ(chartIn(*footer.getSection(0)), nullptr);
    ASSERT_NE(chartIn(*footer.getSection(1)), nullptr);
    ASSERT_OK(history().undo());

    footer.getSection(1)->getSectionOptions().readOnly = true;
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(insert()));
    const std::vector<std::byte> after = saved();
    ASSERT_EQ(footer.getSectionCount(), 3u);
    ASSERT_NE(chartIn(*footer.getSection(2)), nullptr);
    // Two rounds are needed because a redo makes the section anew: the second undo has to delete
    // the section that the redo made, not the one from the first run. Section 2 is therefore
    // fetched from the footer each time.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        ASSERT_OK(history().undo());
        EXPECT_EQ(footer.getSectionCount(), 2u);
        EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
        ASSERT_OK(history().redo());
        ASSERT_EQ(footer.getSectionCount(), 3u);
        EXPECT_NE(chartIn(*footer.getSection(2)), nullptr);
        EXPECT_TRUE(saved() == after) << "redo left a difference: " << difference(saved(), after);
    }
}

TEST_F(ChartCommands, FormatCanTakeTheChartIntoAnotherSectionWhichItShowsAndUndoBringsItHome)
{
    // The chart stands between the cross-tab and a text, and goes into the hidden report footer.
    RDChartObject& chart = placeChart("bars", 0);
    placeText(reportHeader, L"after the chart");
    RDSectionOptions hidden = reportFooter.getSectionOptions();
    hidden.showArea = false;
    reportFooter.setSectionOptions(hidden);
    reportFooter.getArea()->getOptions().visible = false;
    // The cross-tab is at index 0, the chart at 1 and the text at 2. A chart that the undo merely
    // appended would come back at 2 and be caught below.
    ASSERT_EQ(reportHeader.indexOfObject(&chart), 1);

    // The last argument names the section that the chart goes to; without it the chart is
    // formatted in place. performAndCheck returns the saved form after the command, which the
    // second redo is held against.
    const std::vector<std::byte> after =
        performAndCheck(std::make_unique<CSFormatChartCommand>(document, chart, makeStyle("a pie", 30), &reportFooter));
    RDChartObject* moved = chartIn(reportFooter);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(chartIn(reportHeader), nullptr);
    EXPECT_EQ(moved->getChartStyle()->look().subtype, 30);
    EXPECT_TRUE(reportFooter.getSectionOptions().showArea);
    EXPECT_TRUE(reportFooter.getArea()->getOptions().visible);

    ASSERT_OK(history().undo());
    ASSERT_NE(chartIn(reportHeader), nullptr);
    EXPECT_EQ(reportHeader.indexOfObject(chartIn(reportHeader)), 1) << "back at its place among the objects";
    EXPECT_FALSE(reportFooter.getSectionOptions().showArea);
    EXPECT_FALSE(reportFooter.getArea()->getOptions().visible);
    ASSERT_OK(history().redo());
    EXPECT_TRUE(saved() == after) << "a second redo left a difference: " << difference(saved(), after);
}

TEST_F(ChartCommands, AChartOfAGroupMovedIntoTheReportFooterDrawsFromItsGroupAgainAfterUndo)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSection& groupHeader = *group.getArea(true)->getSection(0);
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = report.place(
        std::make_unique<RDChartObject>(groupHeader, makeDefinition(crossTab, makeStyle("bars", 0)).release()),
        groupHeader);
    // The number is kept by value, as the chart may be another object after the undo. In the
    // report footer the chart is outside the group, so the undo has to restore the link to the
    // group and not just the place.
    const std::int16_t level = chart.getAreaPairGroupNumber();
    performAndCheck(std::make_unique<CSFormatChartCommand>(document, chart, makeStyle("lines", 10), &reportFooter));
    ASSERT_NE(chartIn(reportFooter), nullptr);
    ASSERT_OK(history().undo());
    ASSERT_NE(chartIn(groupHeader), nullptr);
    EXPECT_EQ(chartIn(groupHeader)->getAreaPairGroupNumber(), level);
}

TEST_F(ChartCommands, TheDocumentHandsOutOneChartInterfaceOverTheChartLibrary)
{
    IChartInterface* charts = document.getChartInterface();
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(document.getChartInterface(), charts) << "made once, on first use";
    void* out = nullptr;
    ASSERT_EQ(charts->QueryInterface(IID_IChartInterface, &out), S_OK);
    EXPECT_EQ(out, charts);
    // Gives back the reference that QueryInterface added. The pointers from getChartInterface are
    // not released here.
    charts->Release();
    long available = 0, reserved = -1;
    ASSERT_EQ(charts->IsLibraryAvailable(&available, &reserved), S_OK);
    EXPECT_EQ(available, 1);
    EXPECT_NE(RDReportDocument::create()->getChartInterface(), charts) << "each document has its own";
    // The pointer over a movable selection is the server's own.
    EXPECT_NE(LoadCursorW(resourceModule(), MAKEINTRESOURCEW(ChartSelection::moveCursorResource)), nullptr);
}

// The registry's handler captures nothing, so it and the tests talk through the static members: a
// test sets answer or cancel before it runs the command, and reads offered afterwards.
class InsertChartByExpert : public ChartCommands
{
protected:
    static inline ChartExpertChoice* answer = nullptr;
    static inline bool cancel = false;
    static inline RDCrossTabObject* offered = nullptr;

    // The dialog registry outlives the test. Without the removal the handler would still be
    // installed for the next one, and the test that begins without an expert depends on its
    // absence.
    ~InsertChartByExpert() override { dialogRegistry().remove(DialogId::chartExpert); }

    /// Installs an expert that takes the style for the prepared choice, or is cancelled.
    static void installExpert()
    {
        dialogRegistry().install<ChartExpertRequest>(DialogId::chartExpert, [](ChartExpertRequest& request) {
            // Noted before the cancel check, so that a cancelled run also shows which cross-tab
            // the expert was offered.
            offered = request.crossTab;
            if (cancel)
                return Status::userCancelled;
            // Moves the prepared choice out, definition included, so an answer serves for one run.
            // It must point to a living choice unless cancel is set.
            request.choice = std::move(*answer);
            FakeChartGraphs::graphOf(request.style->getGraph()).content = "from the expert";
            // The definition takes over the style here. The graph had to be written before this
            // line, as the request's style is empty after the release.
            request.choice.definition->setStyle(request.style.release());
            return Status::ok;
        });
    }
};

TEST_F(InsertChartByExpert, TheChartGoesIntoTheFirstSectionOfTheChosenAreaAtItsSize)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDCrossTabObject& crossTab = placeCrossTab();
    installExpert();
    // Group 0 stands for the report itself and 1 for the first group; inHeader then picks the side
    // of that pair.
    const struct
    {
        std::size_t group;
        bool inHeader;
        RDSection& section;
    } cases[] = {{0, false, report.section(AreaPairKind::report, false)},
                 {1, true, *group.getArea(true)->getSection(0)},
                 {1, false, *group.getArea(false)->getSection(0)}};
    for (const auto& each : cases) {
        SCOPED_TRACE("group " + std::to_string(each.group) + (each.inHeader ? " header" : " footer"));
        // The expert's chart, whose style it gives.
        ChartExpertChoice choice{
            .definition = makeDefinition(crossTab, nullptr), .group = each.group, .inHeader = each.inHeader};
        answer = &choice;
        const std::vector<std::byte> before = saved();
        ASSERT_OK(insertChartByExpert(document, nullptr, &crossTab));
        EXPECT_EQ(offered, &crossTab);
        EXPECT_EQ(history().getUndoName(), L"Insert Chart");
        const RDChartObject* chart = chartIn(each.section);
        ASSERT_NE(chart, nullptr);
        // From 60 to 7260 and from 40 to 4360: 7200 by 4320 twips, which is five by three inches.
        EXPECT_EQ(chart->getRect(), (TwipsRect{60, 40, 7260, 4360}));
        EXPECT_EQ(FakeChartGraphs::graphOf(chart->getChartStyle()->getGraph()).content, "from the expert");
        ASSERT_OK(history().undo());
        EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
    }
}

TEST_F(InsertChartByExpert, ACancelledOrMissingExpertChangesNothing)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    const std::vector<std::byte> before = saved();
    EXPECT_EQ(insertChartByExpert(document, nullptr, &crossTab), Status::notImplemented)
        << "no folder of dialogs installed the expert";
    EXPECT_NE(errorChainText().find("the Chart Expert"), std::string::npos) << errorChainText();
    EXPECT_FALSE(history().canUndo());
    installExpert();
    cancel = true;
    // The expert answers userCancelled, yet the call reports success: a cancel is no error. The
    // handler returns before it reads answer, so no choice has to be prepared.
    EXPECT_OK(insertChartByExpert(document, nullptr, nullptr));
    cancel = false;
    EXPECT_EQ(offered, nullptr) << "a chart of the report's data";
    EXPECT_FALSE(history().canUndo());
    EXPECT_TRUE(saved() == before);
}

TEST_F(ChartCommands, WithoutAChartInterfaceNeitherCommandIsPrepared)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDChartObject& chart = report.place(
        std::make_unique<RDChartObject>(reportHeader, makeDefinition(crossTab, makeStyle("bars", 0)).release()),
        reportHeader);
    // The style and the definition are made while graphs can still be had, so that what fails
    // afterwards is the command and not its preparation.
    auto style = makeStyle("a pie", 30);
    auto definition = makeDefinition(crossTab, makeStyle("lines", 10));
    const std::vector<std::byte> before = saved();
    ChartGraphs::install([](const RDReportDefinition&) -> ChartGraphs* { return nullptr; });
    EXPECT_FALSE(
        succeeded(document.doCommand(std::make_unique<CSFormatChartCommand>(document, chart, std::move(style)))));
    EXPECT_FALSE(succeeded(document.doCommand(
        std::make_unique<CSInsertChartCommand>(document, std::move(definition), reportHeader, TestReport::someRect))));
    // The factory lambda has no captures and reaches the fixture's graphs through a static
    // pointer. They are put back before the final save and before another test asks for graphs.
    static FakeChartGraphs* restored = nullptr;
    restored = &graphs;
    ChartGraphs::install([](const RDReportDefinition&) -> ChartGraphs* { return restored; });
    EXPECT_TRUE(saved() == before);
}

} // namespace
} // namespace zentyr::test
