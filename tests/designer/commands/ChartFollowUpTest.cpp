// The charts and maps that follow the edits of the objects and groups that they depend on: a chart that moves keeps
// its instances and is shown where it goes, the charts of a cross-tab follow it into another group and go with it
// when it is cleared, and a chart of the groups' values keeps its state while the groups change. Each command is
// judged by the report's saved form before it, after it, after its undo and after its redo.

#include "designer/commands/charts/ChartCommands.h"
#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/objects/MoveFollowUpCommands.h"
#include "designer/commands/groups/RDChangeSummaryCommand.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/groups/RDDeleteGroupAreaCommand.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "framework/DataObject.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSectionOptions.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/objects/ObjectClipboard.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/designer/commands/ChartCommandFixture.h"

namespace zentyr::test {
namespace {

// The helpers build the report directly, without commands, so the undo history holds what a test
// does through the document and nothing of the set-up. placeCrossTab, makeStyle and placeChart
// hide the base fixture's helpers of the same names; the placing ones here let a test choose the
// section.
class ChartFollowUps : public ChartCommandFixture
{
protected:
    // Makes a cross-tab of one row field and the sum of the amounts, with no column. A test that
    // needs further cells or a second summary adds them itself.
    RDCrossTabObject& placeCrossTab(RDSection& section, const TwipsRect& rect = {0, 0, 2000, 400})
    {
        RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(section), section, rect);
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        return crossTab;
    }

    // Returns a raw pointer that the caller must hand on at once, since the chart definition's
    // constructor takes the style as one. The graph has to be created before its content can be
    // set.
    RDChartStyle* makeStyle()
    {
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        EXPECT_OK(style->createGraph());
        FakeChartGraphs::graphOf(style->getGraph()).content = "bars";
        return style.release();
    }

    RDChartObject& placeChart(RDSection& section, std::unique_ptr<RDValueGridDefinitionBase> values,
                              const TwipsRect& rect = {2400, 0, 4000, 400})
    {
        auto* definition = new RDChartDefinition(&report.definition(), std::move(values), makeStyle());
        return report.place(std::make_unique<RDChartObject>(section, definition), section, rect);
    }

    // The chart draws summary 0 of the cross-tab, which the tests of changed summaries start from.
    // The default rectangle begins at 2400, to the right of a cross-tab with the default width of
    // 2000.
    RDChartObject& placeChartOf(RDCrossTabObject& crossTab, RDSection& section,
                                const TwipsRect& rect = {2400, 0, 4000, 400})
    {
        return placeChart(section,
                          std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), &crossTab, 0, 0, false),
                          rect);
    }

    // Finds the section by its index at the time of the call. When a command has added or removed
    // sections, the same index can give another section, so a test has to ask again after such a
    // step.
    static RDSection& headerOf(const RDAreaPair& pair, std::size_t index = 0)
    {
        return *pair.getArea(true)->getSection(index);
    }
    static RDSection& footerOf(const RDAreaPair& pair, std::size_t index = 0)
    {
        return *pair.getArea(false)->getSection(index);
    }

    // Adds the section after the area's last one: sections count from 0, so the present count is
    // the new index. It gets its height here, since a makeRoom called earlier cannot have reached
    // it.
    RDSection& addSection(RDArea& area)
    {
        RDAreaPair& pair = *area.getAreaPair();
        RDSection& section = report.definition().insertSection(
            pair.createSection(area.isHeader(), static_cast<std::uint16_t>(area.getSectionCount())));
        report.definition().setSectionHeight(section, roomy);
        return section;
    }

    /// Every section tall enough for the objects of a test, so that no move grows one.
    void makeRoom()
    {
        for (RDSection* section : report.definition().sectionOrder())
            report.definition().setSectionHeight(*section, roomy);
    }
    static constexpr Twips roomy = 3000;

    // Keeps the section's order, so the results can be compared by index. The cast also accepts
    // derived types: asking for RDReportObject gives all objects of the section, and asking for a
    // type that is not there gives an empty list.
    template <class Object>
    static std::vector<Object*> objectsIn(const RDSection& section)
    {
        std::vector<Object*> found;
        for (const auto& object : section.objects())
            if (auto* each = dynamic_cast<Object*>(object.get()))
                found.push_back(each);
        return found;
    }

    // Null has two causes here: the chart draws from something other than a cross-tab, or its
    // cross-tab is gone. The checks that expect null rely on the second.
    static const RDReportObject* gridOf(const RDChartObject& chart)
    {
        const auto* values = dynamic_cast<const RDCrossTabValueGridDefinition*>(chart.getValueGridDefinition());
        return values ? values->getGridObject() : nullptr;
    }
};

TEST_F(ChartFollowUps, ClearingACrossTabTakesItsChartsAndUndoBringsAllBackDrawingFromIt)
{
    // One chart above the cross-tab in its section, one in a later section, and a text between them.
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader, {0, 200, 2000, 500});
    RDChartObject& above = placeChartOf(crossTab, reportHeader, {0, 0, 1000, 400});
    RDTextObject& between = placeText(reportHeader, L"Between", {1200, 0, 2000, 200});
    // Placed in the order cross-tab, chart, text, the objects are put into chart 0, text 1,
    // cross-tab 2. The clear then takes out both ends and leaves the middle one, so the undo has
    // to insert at the right index on either side of the text.
    ASSERT_OK(report.definition().setObjectOrder(above, 0));
    ASSERT_OK(report.definition().setObjectOrder(between, 1));
    placeChartOf(crossTab, reportFooter);
    ASSERT_EQ(reportHeader.objects().size(), 3u);

    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::make_unique<RDClearGridObjectCommand>(document, crossTab)));
    const std::vector<std::byte> after = saved();
    EXPECT_EQ(reportHeader.objects().size(), 1u) << "the text stays";
    EXPECT_TRUE(objectsIn<RDChartObject>(reportFooter).empty());

    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
    ASSERT_EQ(reportHeader.objects().size(), 3u);
    // The size was asserted above, so indexes 0 and 2 exist. The objects are looked up anew, as
    // the ones made at the start went with the clear.
    auto* restored = dynamic_cast<RDCrossTabObject*>(reportHeader.objects()[2].get());
    auto* first = dynamic_cast<RDChartObject*>(reportHeader.objects()[0].get());
    ASSERT_NE(restored, nullptr) << "the cross-tab is back at its index";
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(objectsIn<RDChartObject>(reportFooter).size(), 1u);
    for (const RDChartObject* chart : {first, objectsIn<RDChartObject>(reportFooter)[0]}) {
        EXPECT_EQ(gridOf(*chart), restored);
        const auto& values = static_cast<const RDCrossTabValueGridDefinition&>(*chart->getValueGridDefinition());
        // The link must be to the field that the restored cross-tab holds now; a chart still tied
        // to a summary from before the clear would fail here even if the saved bytes agreed.
        EXPECT_EQ(values.getSummary(), restored->getSummaryField(0));
    }

    ASSERT_OK(history().redo());
    EXPECT_TRUE(saved() == after) << "redo left a difference: " << difference(saved(), after);
    EXPECT_EQ(reportHeader.objects().size(), 1u);
    EXPECT_TRUE(objectsIn<RDChartObject>(reportFooter).empty());
    // The redo cleared the objects that the first undo had brought back, so this undo shows that
    // the command keeps enough to restore them more than once.
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "a second undo left a difference: " << difference(saved(), before);
    EXPECT_EQ(reportHeader.objects().size(), 3u);
    EXPECT_EQ(objectsIn<RDChartObject>(reportFooter).size(), 1u);
}

TEST_F(ChartFollowUps, AClearedChartComesBackWithTheIdThatItsDefinitionWasSavedWith)
{
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    RDChartObject& chart = placeChartOf(crossTab, reportFooter);
    const std::uint16_t id = chart.getAnalysisDefinition()->getId();
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, chart));
    ASSERT_OK(history().undo());
    ASSERT_EQ(objectsIn<RDChartObject>(reportFooter).size(), 1u);
    EXPECT_EQ(objectsIn<RDChartObject>(reportFooter)[0]->getAnalysisDefinition()->getId(), id);
}

TEST_F(ChartFollowUps, AChartMovedIntoASuppressedSectionOfAHiddenAreaShowsBothAndUndoHidesThemAgain)
{
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    RDChartObject& chart = placeChartOf(crossTab, reportHeader);
    // Two flags are off: the section's visible and the area's showArea. The move must turn on both
    // and the undo must turn both off again, so each is checked after either step.
    RDSectionOptions suppressed = reportFooter.getSectionOptions();
    suppressed.visible = false;
    reportFooter.setSectionOptions(suppressed);
    reportFooter.getArea()->getOptions().showArea = false;

    performAndCheck(std::make_unique<RDMoveObjectCommand>(document, chart,
                                                          MoveRequest{.section = &reportFooter, .to = {100, 100}}));
    EXPECT_EQ(objectsIn<RDChartObject>(reportFooter).size(), 1u);
    EXPECT_TRUE(reportFooter.getSectionOptions().visible);
    EXPECT_TRUE(reportFooter.getArea()->getOptions().showArea);
    ASSERT_OK(history().undo());
    EXPECT_FALSE(reportFooter.getSectionOptions().visible);
    EXPECT_FALSE(reportFooter.getArea()->getOptions().showArea);
    EXPECT_EQ(objectsIn<RDChartObject>(reportHeader).size(), 1u);
}

// A chart of the group's values dragged into a detail section still shows the group's values there, which the detail
// section cannot tell: the section deleted and given back brings the chart back on that group.
TEST_F(ChartFollowUps, AChartOfAGroupInADeletedDetailSectionComesBackOnItsGroup)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSection& second = addSection(*detail.getArea());
    makeRoom();
    RDChartObject& chart =
        placeChart(headerOf(group), std::make_unique<RDGroupValueGridDefinition>(&report.definition()));
    ASSERT_OK(document.doCommand(
        std::make_unique<RDMoveObjectCommand>(document, chart, MoveRequest{.section = &second, .to = {0, 0}})));
    // The detail section belongs to no group, so the number 1 must come from the chart itself. It
    // is what the deletion has to keep and the undo to give back.
    ASSERT_EQ(chart.getAreaPairGroupNumber(), 1);

    performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
    ASSERT_OK(history().undo());
    // The deleted section is not reached through the old reference any more; the one that the undo
    // gave back stands at index 1 again.
    const std::vector<RDChartObject*> charts = objectsIn<RDChartObject>(*detail.getArea()->getSection(1));
    ASSERT_EQ(charts.size(), 1u);
    EXPECT_EQ(charts[0]->getAreaPairGroupNumber(), 1);
    EXPECT_EQ(charts[0]->getAnalysisDefinition()->getLevel(), 1);
}

TEST_F(ChartFollowUps, ACrossTabMovedIntoAnotherGroupTakesTheChartsOfItsOldGroupAlong)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    makeRoom();
    RDCrossTabObject& crossTab = placeCrossTab(headerOf(outer));
    // The two charts take different ways: the one in the cross-tab's own section goes to the
    // section that the cross-tab goes to, the one in the group's footer to the first footer
    // section of the new group.
    placeChartOf(crossTab, headerOf(outer));
    placeChartOf(crossTab, footerOf(outer));
    // A chart of another cross-tab stays where it is.
    RDCrossTabObject& other = placeCrossTab(reportFooter);
    // Placed in the same footer as a chart that moves, this one shows that the command picks
    // charts by their cross-tab and not by their section.
    placeChartOf(other, footerOf(outer), {0, 0, 1000, 400});

    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::make_unique<RDMoveObjectCommand>(
        document, crossTab, MoveRequest{.section = &headerOf(inner), .to = {0, 0}})));
    const std::vector<std::byte> after = saved();
    EXPECT_EQ(objectsIn<RDCrossTabObject>(headerOf(inner)).size(), 1u);
    ASSERT_EQ(objectsIn<RDChartObject>(headerOf(inner)).size(), 1u) << "the chart of the cross-tab's own section";
    EXPECT_EQ(gridOf(*objectsIn<RDChartObject>(headerOf(inner))[0]), objectsIn<RDCrossTabObject>(headerOf(inner))[0]);
    EXPECT_EQ(objectsIn<RDChartObject>(footerOf(inner)).size(), 1u)
        << "the footer's chart, to the first footer section";
    EXPECT_TRUE(objectsIn<RDChartObject>(headerOf(outer)).empty());
    ASSERT_EQ(objectsIn<RDChartObject>(footerOf(outer)).size(), 1u);
    EXPECT_EQ(gridOf(*objectsIn<RDChartObject>(footerOf(outer))[0]), &other);

    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
    EXPECT_EQ(objectsIn<RDChartObject>(headerOf(outer)).size(), 1u);
    EXPECT_EQ(objectsIn<RDChartObject>(footerOf(outer)).size(), 2u);
    EXPECT_TRUE(objectsIn<RDChartObject>(headerOf(inner)).empty());
    EXPECT_TRUE(objectsIn<RDChartObject>(footerOf(inner)).empty());
    ASSERT_OK(history().redo());
    EXPECT_TRUE(saved() == after) << "redo left a difference: " << difference(saved(), after);
    EXPECT_EQ(objectsIn<RDChartObject>(headerOf(inner)).size(), 1u);
    EXPECT_EQ(objectsIn<RDChartObject>(footerOf(inner)).size(), 1u);
}

TEST_F(ChartFollowUps, ACrossTabMovedAwayFromBetweenItsChartsComesBackToItsPlaceAmongThemAndTheOthers)
{
    // Its charts on either side and an object after them all: the undo gives each back the place that it had.
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    RDCrossTabObject& crossTab = placeCrossTab(reportFooter, {1000, 0, 3000, 400});
    RDChartObject& before = placeChartOf(crossTab, reportFooter, {0, 0, 900, 400});
    RDChartObject& after = placeChartOf(crossTab, reportFooter, {3100, 0, 4000, 400});
    RDCrossTabObject& other = placeCrossTab(reportFooter, {4100, 0, 6000, 400});
    // The objects were placed as cross-tab, before, after, other. Moving one chart to index 0
    // gives before, cross-tab, after, other, the order that the next check spells out.
    ASSERT_OK(report.definition().setObjectOrder(before, 0));
    ASSERT_EQ(objectsIn<RDReportObject>(reportFooter),
              (std::vector<RDReportObject*>{&before, &crossTab, &after, &other}))
        << "the section's order as the test means it";

    const std::vector<std::byte> asSaved = saved();
    ASSERT_OK(document.doCommand(std::make_unique<RDMoveObjectCommand>(
        document, crossTab, MoveRequest{.section = &headerOf(group), .to = {0, 0}})));
    const std::vector<std::byte> moved = saved();
    ASSERT_EQ(objectsIn<RDReportObject>(reportFooter).size(), 1u);
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == asSaved) << "undo left a difference: " << difference(saved(), asSaved);
    const std::vector<RDReportObject*> back = objectsIn<RDReportObject>(reportFooter);
    ASSERT_EQ(back.size(), 4u);
    // The three that moved are checked by their type, as the undo may bring back other objects;
    // the fourth never moved and is checked by its address.
    EXPECT_TRUE(dynamic_cast<RDChartObject*>(back[0]) && dynamic_cast<RDCrossTabObject*>(back[1]) &&
                dynamic_cast<RDChartObject*>(back[2]) && back[3] == &other)
        << "a chart, the cross-tab, a chart, the other cross-tab";
    ASSERT_OK(history().redo());
    EXPECT_TRUE(saved() == moved) << "redo left a difference: " << difference(saved(), moved);
}

TEST_F(ChartFollowUps, ChartsBelowTheCrossTabShareANewSectionRightAfterItsNewOneWhenTheNextHoldsObjects)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    makeRoom();
    RDCrossTabObject& crossTab = placeCrossTab(headerOf(outer));
    // The charts are one section below the cross-tab, so in the inner group they belong one
    // section below its new place. The section there, index 1, holds a text and cannot be used, so
    // a new one goes between: cross-tab 0, charts 1, text 2.
    RDSection& below = addSection(*outer.getArea(true));
    placeChartOf(crossTab, below, {0, 0, 1000, 400});
    placeChartOf(crossTab, below, {1200, 0, 2200, 400});
    placeText(addSection(*inner.getArea(true)), L"Taken", {0, 0, 800, 200});
    const std::size_t sectionsBefore = inner.getArea(true)->getSectionCount();

    ASSERT_OK(document.doCommand(std::make_unique<RDMoveObjectCommand>(
        document, crossTab, MoveRequest{.section = &headerOf(inner), .to = {0, 0}})));
    ASSERT_EQ(inner.getArea(true)->getSectionCount(), sectionsBefore + 1);
    EXPECT_EQ(objectsIn<RDCrossTabObject>(headerOf(inner, 0)).size(), 1u);
    EXPECT_EQ(objectsIn<RDChartObject>(headerOf(inner, 1)).size(), 2u) << "both in the one new section";
    EXPECT_EQ(objectsIn<RDTextObject>(headerOf(inner, 2)).size(), 1u);
    ASSERT_OK(history().undo());
    EXPECT_EQ(inner.getArea(true)->getSectionCount(), sectionsBefore) << "the new section goes again";
    // The reference is still good because the move took the charts out of this section and left
    // the section itself.
    EXPECT_EQ(objectsIn<RDChartObject>(below).size(), 2u);
    ASSERT_OK(history().redo());
    EXPECT_EQ(inner.getArea(true)->getSectionCount(), sectionsBefore + 1) << "and comes again";
    EXPECT_EQ(objectsIn<RDChartObject>(headerOf(inner, 1)).size(), 2u);
}

TEST_F(ChartFollowUps, TheSectionMadeForACrossTabsChartGoesOnUndoLeavingTheOtherSectionItsPageBreak)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    // The chart is a section below its cross-tab, and the group header has one section, so the
    // move has to make a second one for the chart.
    placeChartOf(crossTab, addSection(*reportHeader.getArea()), {0, 0, 1000, 400});
    // The group header's only section breaks the page after it; its area does not.
    RDSection& header = headerOf(group);
    RDSectionOptions options = header.getSectionOptions();
    options.newPageAfter = true;
    header.setSectionOptions(options);

    performAndCheck(
        std::make_unique<RDMoveObjectCommand>(document, crossTab, MoveRequest{.section = &header, .to = {0, 0}}));
    ASSERT_OK(history().undo());
    // The header went from one section to two and back to one. The page break must still be the
    // section's own and must not have gone over to the area.
    EXPECT_EQ(group.getArea(true)->getSectionCount(), 1u);
    EXPECT_TRUE(header.getSectionOptions().newPageAfter);
    EXPECT_FALSE(group.getArea(true)->getOptions().newPageAfter);
}

TEST_F(ChartFollowUps, AChartOfTheGroupsKeepsItsStateWhileTheGroupsAreReorderedAndReOptioned)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    makeRoom();
    placeChart(headerOf(inner), std::make_unique<RDGroupValueGridDefinition>(&report.definition()));

    {
        SCOPED_TRACE("reorder");
        performAndCheck(
            std::make_unique<RDReorderGroupCommand>(document, std::vector<const RDGroupAreaPair*>{&inner, &outer}));
        ASSERT_OK(history().undo());
    }
    SCOPED_TRACE("options");
    RDGroupOptions options(outer.getGroupOptions());
    options.setConditionField(&report.column(L"Orders.Amount"));
    performAndCheck(std::make_unique<RDChangeGroupOptionsCommand>(document, outer, options, GroupValues{}));
}

TEST_F(ChartFollowUps, AChartWithItemsPlacedByHandMovedIntoAGroupIsLaidOutAfreshAndUndoBringsThemBack)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    RDChartObject& chart = placeChartOf(crossTab, reportHeader);
    // The fake graph keeps what the user placed by hand as a string. The word serves as a mark:
    // whether it is still there after a move tells whether the layout was kept.
    FakeChartGraphs::graphOf(chart.getChartStyle()->getGraph()).placed = "legend";
    // Looks in the group header first and then in the report header, so the same call serves after
    // the move and after its undo. The chart must be in one of the two, since the second list is
    // indexed without a check.
    const auto placedNow = [&] {
        const std::vector<RDChartObject*> charts = objectsIn<RDChartObject>(headerOf(group));
        const RDChartObject* moved = charts.empty() ? objectsIn<RDChartObject>(reportHeader)[0] : charts[0];
        return FakeChartGraphs::graphOf(moved->getChartStyle()->getGraph()).placed;
    };

    ASSERT_OK(document.doCommand(std::make_unique<RDMoveObjectCommand>(
        document, chart, MoveRequest{.section = &headerOf(group), .to = {0, 0}})));
    EXPECT_EQ(objectsIn<RDChartObject>(headerOf(group)).size(), 1u);
    EXPECT_EQ(placedNow(), "");
    ASSERT_OK(history().undo());
    EXPECT_EQ(placedNow(), "legend");
    ASSERT_OK(history().redo());
    EXPECT_EQ(placedNow(), "");

    // Within the report's own pair the items stay where the user put them.
    ASSERT_OK(history().undo());
    // The report's header and footer are the two sides of one pair, so this move does not change
    // the pair that the chart belongs to, and its layout can stay.
    ASSERT_OK(document.doCommand(std::make_unique<RDMoveObjectCommand>(
        document, *objectsIn<RDChartObject>(reportHeader)[0], MoveRequest{.section = &reportFooter, .to = {0, 0}})));
    EXPECT_EQ(FakeChartGraphs::graphOf(objectsIn<RDChartObject>(reportFooter)[0]->getChartStyle()->getGraph()).placed,
              "legend");
}

TEST_F(ChartFollowUps, ChangingASummaryInACrossTabChangesItInEveryCellAndTheChartsDrawnFromIt)
{
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    // The column gives the cross-tab further cells; the check below makes sure that there is more
    // than one, as the command is given the second.
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    RDChartObject& chart = placeChartOf(crossTab, reportFooter);
    // A lambda and not a list, so that each use reads the cells as they are after the latest
    // command. Field object 0 of a cell is the one for the first summary.
    const auto cellObjects = [&] {
        std::vector<const RDReportObject*> objects;
        for (const RDGridCell* cell : crossTab.crossTabDefinition().cells())
            objects.push_back(cell->getFieldObject(0));
        return objects;
    };
    ASSERT_GT(cellObjects().size(), 1u);
    RDFieldDefinition* sum = crossTab.getSummaryField(0);

    // The command is given the object of one cell, the second, and must carry the change to the
    // same summary in the others.
    ASSERT_OK(document.doCommand(std::make_unique<RDChangeSummaryCommand>(
        document, *cellObjects()[1], SummarySettings{.operation = SummaryOperation::count})));
    RDFieldDefinition* count = crossTab.getSummaryField(0);
    ASSERT_NE(count, sum);
    EXPECT_EQ(static_cast<RDSummaryFieldDefinition*>(count)->getKey().operation, SummaryOperation::count);
    for (const RDReportObject* object : cellObjects())
        EXPECT_EQ(object->getFieldDefinition(), count);
    // The reference is kept over the undo, so the test relies on the command giving the chart's
    // definition another summary without replacing the definition itself.
    const auto& values = static_cast<const RDCrossTabValueGridDefinition&>(*chart.getValueGridDefinition());
    EXPECT_EQ(values.getSummary(), count) << "the chart draws the new summary";

    ASSERT_OK(history().undo());
    const RDFieldDefinition* back = crossTab.getSummaryField(0);
    // The undone summary is checked by its operation and not against the old pointer, which leaves
    // the command free to make the field again.
    EXPECT_EQ(static_cast<const RDSummaryFieldDefinition*>(back)->getKey().operation, SummaryOperation::sum);
    for (const RDReportObject* object : cellObjects())
        EXPECT_EQ(object->getFieldDefinition(), back);
    EXPECT_EQ(values.getSummary(), back);
}

// A summary changed into one that the cross-tab already shows elsewhere: the chart drawn from it takes that one, and
// the undo gives the chart its own back, not the one that stayed.
TEST_F(ChartFollowUps, AChartWhoseSummaryBecameAnotherOfTheCrossTabsUndoesToItsOwn)
{
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    // The summaries become sum at 0 and count at 1, and the chart will draw the sum. Changing 0 to
    // count makes both places share one field, so the field alone no longer tells which place was
    // the chart's own.
    ASSERT_OK(
        crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::count}));
    ASSERT_EQ(crossTab.getSummaryCount(), 2u);
    const auto& values = static_cast<const RDCrossTabValueGridDefinition&>(
        *placeChartOf(crossTab, reportFooter).getValueGridDefinition());
    RDFieldDefinition* sum = crossTab.getSummaryField(0);
    ASSERT_EQ(values.getSummary(), sum);
    RDReportObject& first = *crossTab.crossTabDefinition().cells()[0]->getFieldObject(0);

    performAndCheck(std::make_unique<RDChangeSummaryCommand>(document, first,
                                                             SummarySettings{.operation = SummaryOperation::count}));
    EXPECT_EQ(crossTab.getSummaryField(0), crossTab.getSummaryField(1));
    ASSERT_OK(history().undo());
    // The count is still at place 1. A chart that had merely followed its present field would stay
    // there, so the index is checked beside the field.
    EXPECT_EQ(values.getSummary(), crossTab.getSummaryField(0));
    EXPECT_EQ(values.getSummaryIndex(), 0u);
}

// The chart follows the first summary into one that the cross-tab shows twice, and keeps it when the first place
// changes again, so that it draws from the second place. Its copy, made by a clear of the cross-tab and brought back by
// the undo, knows only that second place.
class ChartsOfAChangedSummary : public ChartFollowUps
{
protected:
    void SetUp() override
    {
        ChartFollowUps::SetUp();
        RDCrossTabObject& made = placeCrossTab(reportHeader);
        ASSERT_OK(made.addColumn(report.column(L"Orders.Date")));
        ASSERT_OK(
            made.addSummarizedField({.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::count}));
        placeChartOf(made, reportFooter);
        RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
        groupHeader = &headerOf(group);
        makeRoom();
        // Saved before the two changes, so undoAll comes back to this form. The summaries go from
        // sum and count to count and count, then to maximum and count, while the chart goes from
        // the sum at 0 to the count that is left at 1.
        before = saved();
        changeFirstSummary(SummaryOperation::count);
        changeFirstSummary(SummaryOperation::maximum);
        ASSERT_EQ(values().getSummary(), crossTab().getSummaryField(1));
    }

    // Found anew on each call, as are the chart and its values, because the tests clear and move
    // these objects and an older reference might name one that is gone.
    RDCrossTabObject& crossTab() { return *objectsIn<RDCrossTabObject>(reportHeader)[0]; }
    // Searches the whole report, since a test moves the chart to another section. The set-up
    // places one chart, so the first found is the one meant; the exception stands in for a null
    // that a reference cannot give.
    RDChartObject& chart()
    {
        for (RDSection* section : report.definition().sectionOrder())
            if (const auto charts = objectsIn<RDChartObject>(*section); !charts.empty())
                return *charts[0];
        throw std::logic_error("the chart has gone");
    }
    const RDCrossTabValueGridDefinition& values()
    {
        return static_cast<const RDCrossTabValueGridDefinition&>(*chart().getValueGridDefinition());
    }

    // Changes place 0 through the object in the first cell. An assertion that fails here leaves
    // this helper and not its caller.
    void changeFirstSummary(SummaryOperation operation)
    {
        ASSERT_OK(document.doCommand(std::make_unique<RDChangeSummaryCommand>(
            document, *crossTab().crossTabDefinition().cells()[0]->getFieldObject(0),
            SummarySettings{.operation = operation})));
    }

    // The set-up places its objects without commands, so an empty history means the state from
    // before the two summary changes. A failing undo ends the loop through the assertion, so it
    // cannot run on forever.
    void undoAll()
    {
        while (history().canUndo())
            ASSERT_OK(history().undo());
        EXPECT_TRUE(saved() == before) << difference(saved(), before);
        EXPECT_EQ(values().getSummaryIndex(), 0u);
    }

    RDSection* groupHeader = nullptr;
    std::vector<std::byte> before;
};

TEST_F(ChartsOfAChangedSummary, ComeBackToTheirOwnAfterTheCrossTabWasClearedAndBroughtBack)
{
    ASSERT_OK(document.doCommand(std::make_unique<RDClearGridObjectCommand>(document, crossTab())));
    ASSERT_OK(history().undo());
    // If the restored chart had gone back to place 0, it would draw the maximum now, and the two
    // undos left in the history would start from the wrong summary.
    ASSERT_EQ(values().getSummary(), crossTab().getSummaryField(1));
    undoAll();
}

TEST_F(ChartsOfAChangedSummary, KeepWhatTheyDrawWhenMovedIntoAnotherGroup)
{
    const RDFieldDefinition* shown = values().getSummary();
    performAndCheck(
        std::make_unique<RDMoveObjectCommand>(document, chart(), MoveRequest{.section = groupHeader, .to = {0, 0}}));
    EXPECT_EQ(values().getSummary(), shown);
    undoAll();
}

TEST_F(ChartFollowUps, ACrossTabAloneUndoesToItsSavedFormFromEveryCommandThatTakesItIntoAnotherGroup)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    // No chart draws from this cross-tab: the commands that take charts along must also work when
    // there are none to take.
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    {
        SCOPED_TRACE("move into the group");
        performAndCheck(std::make_unique<RDMoveObjectCommand>(document, crossTab,
                                                              MoveRequest{.section = &headerOf(group), .to = {0, 0}}));
        ASSERT_OK(history().undo());
    }
    SCOPED_TRACE("clear");
    performAndCheck(
        std::make_unique<RDClearGridObjectCommand>(document, *objectsIn<RDCrossTabObject>(reportHeader)[0]));
}

TEST_F(ChartFollowUps, ACrossTabClearedAfterAGroupWasAddedComesBackWithItsFieldsAndIdAsTheyWere)
{
    // The group, added after the cross-tab, makes its fields after the cross-tab's, the grand totals' among them.
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    const GridId id = crossTab.getGridId();
    report.addGroup(report.column(L"Orders.Date"));
    makeRoom();
    performAndCheck(std::make_unique<RDClearGridObjectCommand>(document, crossTab));
    ASSERT_OK(history().undo());
    ASSERT_EQ(objectsIn<RDCrossTabObject>(reportHeader).size(), 1u);
    EXPECT_EQ(objectsIn<RDCrossTabObject>(reportHeader)[0]->getGridId(), id);
}

TEST_F(ChartFollowUps, ACrossTabClearedBeforeALaterSummaryComesBackWithItsSummaryAtItsPlaceAmongTheSummaries)
{
    // The cross-tab's summary stands before the report's own sum of the same field, which the summary that the
    // cross-tab makes again would otherwise follow: by the plain clear, and by that of grids with a chart drawn from
    // the cross-tab.
    placeCrossTab(reportHeader);
    report.placeField(reportFooter, report.addSum(report.column(L"Orders.Amount")), {0, 600, 1000, 800});
    makeRoom();
    // The plain clear will do while no chart draws from the cross-tab. The chart is placed after
    // this first round, and the second round then uses the clear that takes charts along.
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, *objectsIn<RDCrossTabObject>(reportHeader)[0]));
    ASSERT_OK(history().undo());

    RDCrossTabObject& crossTab = *objectsIn<RDCrossTabObject>(reportHeader)[0];
    placeChartOf(crossTab, reportFooter);
    performAndCheck(std::make_unique<RDClearGridObjectCommand>(document, crossTab));
    ASSERT_OK(history().undo());
    std::vector<RDReportObject*> places;
    // Walks the summaries in the order in which the report keeps them and notes the cross-tab that
    // each belongs to. The report's own sum belongs to none and gives null, so the expected list
    // is the cross-tab and then null.
    for (const RDSummaryFieldDefinition* summary : report.fields().fields<RDSummaryFieldDefinition>())
        places.push_back(summary->getCrossTab());
    EXPECT_EQ(places, (std::vector<RDReportObject*>{objectsIn<RDCrossTabObject>(reportHeader)[0], nullptr}));
}

// Two cross-tabs: the first is cleared, which frees the names of its objects; the second, cleared and brought back,
// gives its own objects back their names, not the freed ones.
TEST_F(ChartFollowUps, ACrossTabBroughtBackGivesTheObjectsInsideItTheirOwnNames)
{
    RDCrossTabObject& first = placeCrossTab(reportHeader);
    const auto namesIn = [](const RDCrossTabObject& crossTab) {
        std::vector<std::wstring> names;
        crossTab.forEachContainedObject([&](const RDReportObject& inside) { names.push_back(inside.getName()); });
        return names;
    };
    // The list is dropped: what counts is that the first cross-tab's objects have been asked for
    // their names before the second cross-tab is placed.
    namesIn(first);
    RDCrossTabObject& second = placeCrossTab(reportFooter);
    const std::vector<std::wstring> names = namesIn(second);
    makeRoom();
    ASSERT_OK(document.doCommand(std::make_unique<RDClearGridObjectCommand>(document, first)));
    // Two empty lists would also be equal at the end, so the test makes sure first that there are
    // names to compare.
    ASSERT_FALSE(names.empty());
    performAndCheck(std::make_unique<RDClearGridObjectCommand>(document, second));
    ASSERT_OK(history().undo());
    EXPECT_EQ(namesIn(*objectsIn<RDCrossTabObject>(reportFooter)[0]), names);
}

TEST_F(ChartFollowUps, ACrossTabMoveThatFailsAfterGrowingTheTargetLeavesTheReportAsItWas)
{
    // The details have no other side to take the chart of the report footer: the move fails once the details have
    // grown to hold the cross-tab.
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader, {0, 0, 2000, 1200});
    placeChartOf(crossTab, reportFooter);
    const std::vector<std::byte> before = saved();
    EXPECT_FALSE(succeeded(document.doCommand(
        std::make_unique<RDMoveObjectCommand>(document, crossTab, MoveRequest{.section = &detail, .to = {0, 100}}))));
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
    // A failed command must leave no entry either; undoing it would take back a change that was
    // never made.
    EXPECT_FALSE(history().canUndo());
}

TEST_F(ChartFollowUps, DeletingAGroupWithAChartOfTheGroupsValuesUndoesToItsSavedForm)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    makeRoom();
    // One in each group, one outside both; the last on both groups with the sum of the amounts at the inner one.
    placeChart(headerOf(outer), std::make_unique<RDGroupValueGridDefinition>(&report.definition()));
    placeChart(footerOf(inner), std::make_unique<RDGroupValueGridDefinition>(&report.definition()));
    auto values = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
    // These conditions tie the chart to both groups although it stands in the report header,
    // outside them. Deleting either group takes away something that the chart depends on, and the
    // undo has to put it back.
    ASSERT_OK(values->addCondition(outer.getGroupOptions()));
    ASSERT_OK(values->addCondition(inner.getGroupOptions()));
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_OK(report->getFieldManager()->getSummaryField(
        {.areaPair = &inner, .field = &report.column(L"Orders.Amount")}, sum));
    values->addSummaryField(sum);
    placeChart(reportHeader, std::move(values));
    // Each deletion is undone before the next. The pointers are taken before the loop, so the
    // inner group must still be the same object once the outer one has been deleted and brought
    // back.
    for (const RDGroupAreaPair* pair : {&outer, &inner}) {
        SCOPED_TRACE(pair == &outer ? "outer" : "inner");
        performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, *pair));
        ASSERT_OK(history().undo());
    }
}

TEST_F(ChartFollowUps, AChartMovedIntoAnotherSectionUndoesToItsSavedForm)
{
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    RDChartObject& chart = placeChartOf(crossTab, reportHeader);
    performAndCheck(std::make_unique<RDMoveObjectCommand>(document, chart,
                                                          MoveRequest{.section = &reportFooter, .to = {100, 100}}));
}

// A page section draws no groups of its own: a chart that follows its cross-tab into one keeps the group that it came
// from, and must have it back when a later move out of there is undone.
TEST_F(ChartFollowUps, AChartLeftInAPageSectionDrawsFromTheGroupItCameFromAgainAfterTheNextMoveIsUndone)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    placeChartOf(crossTab, reportFooter);
    makeRoom();
    // The forms work as a stack: the first is the untouched report, and each move adds the one
    // after it, which makes four.
    std::vector<std::vector<std::byte>> forms{saved()};
    for (const MoveRequest& move :
         {MoveRequest{.section = &headerOf(outer), .to = {0, 0}}, MoveRequest{.section = &pageHeader, .to = {900, 30}},
          MoveRequest{.section = &footerOf(inner), .to = {800, 200}}}) {
        ASSERT_OK(document.doCommand(std::make_unique<RDMoveObjectCommand>(document, crossTab, move)));
        forms.push_back(saved());
    }
    // The top form is the present state, so it is dropped before the first undo. Three undos
    // follow, held against forms 2, 1 and 0, and the loop ends when the stack is empty.
    for (forms.pop_back(); !forms.empty(); forms.pop_back()) {
        ASSERT_OK(history().undo());
        EXPECT_TRUE(saved() == forms.back())
            << "undo to step " << forms.size() - 1 << " left a difference: " << difference(saved(), forms.back());
    }
}

// The cross-tab goes back to its section before the charts that went with it: it takes its place among the objects
// once they are back.
TEST_F(ChartFollowUps, ACrossTabMovedIntoAnotherPairTakesItsPlaceBetweenItsChartAndAFieldBackOnUndo)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    RDSection& footer = footerOf(outer);
    RDCrossTabObject& crossTab = placeCrossTab(footer);
    placeChartOf(crossTab, footer);
    placeAmount(footer);
    // The order is now chart 0, cross-tab 1, field 2. After the move the field is alone in the
    // section, so a cross-tab put back at index 1 at that point would stand behind the field.
    ASSERT_OK(report.definition().setObjectOrder(crossTab, 1));
    performAndCheck(std::make_unique<RDMoveObjectCommand>(
        document, crossTab, MoveRequest{.section = &report.section(AreaPairKind::page, false), .to = {200, 300}}));
}

TEST_F(ChartFollowUps, AChartLeftInAPageSectionDrawsFromTheGroupItCameFromAgainWhenItsClearIsUndone)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    RDCrossTabObject& crossTab = placeCrossTab(footerOf(outer));
    RDChartObject& chart = placeChartOf(crossTab, footerOf(outer));
    ASSERT_OK(document.doCommand(
        std::make_unique<RDMoveObjectCommand>(document, crossTab, MoveRequest{.section = &pageHeader, .to = {0, 0}})));
    // The cross-tab went into the page header, but its chart ends in the page footer. It still
    // reports group 1, the group it came from, and this is what the clear has to keep.
    ASSERT_EQ(chart.getSection(), &report.section(AreaPairKind::page, false));
    ASSERT_EQ(chart.getAreaPairGroupNumber(), 1);
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, chart));
}

using GridMoveSectionDeletion = ChartFollowUps;

// A cross-tab of a group moved into the page footer takes its three charts along, into page sections that the move
// fills or makes; each page section deleted and undone gives back the report as it was saved, the charts there still
// drawing the group's values.
TEST_F(GridMoveSectionDeletion, EverySectionThatTheGridsMovesFilledOrMadeDeletesAndComesBackAsSaved)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    RDCrossTabObject& crossTab = placeCrossTab(headerOf(group));
    placeChartOf(crossTab, headerOf(group));
    placeChartOf(crossTab, addSection(*group.getArea(true)), {0, 0, 1000, 400});
    placeChartOf(crossTab, footerOf(group));
    RDSection& pageFooter = report.section(AreaPairKind::page, false);
    ASSERT_OK(document.doCommand(
        std::make_unique<RDMoveObjectCommand>(document, crossTab, MoveRequest{.section = &pageFooter, .to = {0, 0}})));
    const RDAreaPair& page = *pageFooter.getAreaPair();
    std::size_t charts = 0;
    for (const bool header : {true, false}) {
        for (const auto& section : page.getArea(header)->sections())
            charts += objectsIn<RDChartObject>(*section).size();
    }
    ASSERT_EQ(charts, 3u) << "every chart went with the cross-tab";

    for (const bool header : {true, false}) {
        // The undo inside the loop brings back the deleted section, so the count and the indexes
        // are the same on the next turn.
        for (std::size_t index = 0; index < page.getArea(header)->getSectionCount(); ++index) {
            RDSection& section = *page.getArea(header)->getSection(index);
            const std::wstring name = section.getShortName();
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            const std::vector<std::byte> before = saved();
            ASSERT_OK(document.doCommand(std::make_unique<RDDeleteSectionCommand>(document, section)));
            ASSERT_OK(history().undo());
            EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
        }
    }
}

TEST_F(ChartFollowUps, AChartOfTheGroupsWithItemsPlacedByHandIsLaidOutAfreshWhenTheGroupsAreReordered)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    makeRoom();
    RDChartObject& chart =
        placeChart(headerOf(inner), std::make_unique<RDGroupValueGridDefinition>(&report.definition()));
    // The mark is put on the graph before performAndCheck saves the report. The chart object stays
    // the same through the reorder and its undo, so one reference serves for the checks below.
    FakeChartGraphs::graphOf(chart.getChartStyle()->getGraph()).placed = "legend";
    performAndCheck(
        std::make_unique<RDReorderGroupCommand>(document, std::vector<const RDGroupAreaPair*>{&inner, &outer}));
    EXPECT_EQ(FakeChartGraphs::graphOf(chart.getChartStyle()->getGraph()).placed, "");
    ASSERT_OK(history().undo());
    EXPECT_EQ(FakeChartGraphs::graphOf(chart.getChartStyle()->getGraph()).placed, "legend");
}

TEST_F(ChartFollowUps, AChartMovedPastedOrInsertedIntoAPageSectionGoesToTheTopOfTheReportsLastSectionOnThatSide)
{
    report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    // The report header has two sections, the last too low for the chart; the report footer one.
    RDSection& lastHeader = addSection(*reportHeader.getArea());
    // Both holding sections are lower than the chart, which is 1300 - 100 = 1200 high: at 200 and
    // 300 they have to grow, and the undo has to shrink them again.
    report.definition().setSectionHeight(lastHeader, 200);
    report.definition().setSectionHeight(reportFooter, 300);
    RDChartObject& chart = placeChartOf(crossTab, headerOf(inner), {2400, 100, 4000, 1300});
    ASSERT_EQ(chart.getValueGridDefinition()->getLevel(), 2);
    const std::uint16_t id = chart.getAnalysisDefinition()->getId();
    // The definition's first record: 284 { level, kind 2 (of a cross-tab), id }.
    const auto levelRecord = [](const RDChartObject& placed) {
        // The qualified call writes the base class's part alone, so the bytes begin with its
        // record. The first 11 are two for the record number, four for the length 5, and the five
        // of the content: two for the level, one for the kind, two for the id.
        const std::vector<std::byte> bytes = storedRecords([&](CSRecordStream& stream) {
            return placed.getAnalysisDefinition()->RDAnalysisObjectDefinition::writeRecords(stream);
        });
        return toHex(std::span(bytes).first(11));
    };
    // Four hex digits and the closing null: a 16-bit id never needs more, as FFFF is the largest.
    char idText[5];
    std::snprintf(idText, sizeof idText, "%04X", id);
    ASSERT_EQ(levelRecord(chart), toHex(fromHex(std::string("C11C 00000005 0002 02 ") + idText)));

    RDSection& pageHeader = report.section(AreaPairKind::page, true);
    RDSection& pageFooter = report.section(AreaPairKind::page, false);
    // Copies the chart afresh for each paste. The data object is counted, and the lambdas below
    // let go of theirs when they return, so the command must by then have read it or hold a
    // reference of its own.
    const auto copyOfChart = [&] {
        const ComPtr<DataObject> data = makeComObject<DataObject>();
        EXPECT_OK(copyToClipboard(chart, *data));
        return data;
    };
    const auto newDefinition = [&] {
        return std::make_unique<RDChartDefinition>(
            &report.definition(),
            std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), &crossTab, 0, 0, false), makeStyle());
    };
    // page is the section that the command is given, holder the one where the chart is expected to
    // land. The commands are made by functions and not in advance, since each must start from the
    // report as the case before left it.
    struct Case
    {
        const char* what;
        RDSection& page;
        RDSection& holder;
        std::function<std::unique_ptr<CSCommand>(RDSection&)> make;
    };
    // At 500 from the left and 700 from the top, with the chart's own size of 1600 by 1200. The
    // left edge is kept and the top is not: the chart ends at 500, 0.
    const TwipsRect dropped{500, 700, 2100, 1900};
    const std::vector<Case> cases{
        {"moved into the page header", pageHeader, lastHeader,
         [&](RDSection& page) {
             return std::make_unique<RDMoveObjectCommand>(
                 document, chart, MoveRequest{.section = &page, .to = {dropped.left, dropped.top}});
         }},
        {"moved into the page footer", pageFooter, reportFooter,
         [&](RDSection& page) {
             return std::make_unique<RDMoveObjectCommand>(
                 document, chart, MoveRequest{.section = &page, .to = {dropped.left, dropped.top}});
         }},
        {"pasted into the page header", pageHeader, lastHeader,
         [&](RDSection& page) {
             const ComPtr<DataObject> data = copyOfChart();
             return std::make_unique<RDInsertDataObjectCommand>(document, *data, page, dropped);
         }},
        {"pasted into the page footer", pageFooter, reportFooter,
         [&](RDSection& page) {
             const ComPtr<DataObject> data = copyOfChart();
             return std::make_unique<RDInsertDataObjectCommand>(document, *data, page, dropped);
         }},
        {"inserted into the page footer", pageFooter, reportFooter,
         [&](RDSection& page) {
             return std::make_unique<CSInsertChartCommand>(document, newDefinition(), page, dropped);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Twips holderHeight = each.holder.getHeight();
        const std::size_t chartsBefore = objectsIn<RDChartObject>(each.holder).size();
        performAndCheck(each.make(each.page));
        EXPECT_TRUE(objectsIn<RDChartObject>(each.page).empty());
        const std::vector<RDChartObject*> held = objectsIn<RDChartObject>(each.holder);
        EXPECT_EQ(held.size(), chartsBefore + 1);
        // The checks before this go on after a failure, so the count is tested again here: held
        // may be empty, and the undo at the end of the turn must still run.
        if (held.size() == chartsBefore + 1) {
            const RDChartObject& placed = *held.back();
            EXPECT_EQ(placed.getPosition(), (TwipsPoint{500, 0}));
            EXPECT_EQ(placed.getValueGridDefinition()->getLevel(), 0);
            EXPECT_EQ(placed.getAreaPair(), report.definition().getReportAreaPair());
            char placedId[5];
            // The id is read from the placed chart and not taken from the original, as a pasted or
            // inserted chart has a definition of its own.
            std::snprintf(placedId, sizeof placedId, "%04X", placed.getAnalysisDefinition()->getId());
            EXPECT_EQ(levelRecord(placed), toHex(fromHex(std::string("C11C 00000005 0000 02 ") + placedId)));
            EXPECT_GE(each.holder.getHeight(), placed.getHeight());
            EXPECT_GT(each.holder.getHeight(), holderHeight) << "the section grew to hold the chart";
        }
        // Back to the report as it was for the next case; performAndCheck judged the undo by the saved bytes.
        ASSERT_OK(history().undo());
        ASSERT_EQ(objectsIn<RDChartObject>(headerOf(inner)).size(), 1u);
        ASSERT_EQ(each.holder.getHeight(), holderHeight);
    }
}

TEST_F(ChartFollowUps, AnOlderReportsBarChartOfOneSeriesIsLaidOutByGroupsWhereItGoesAndBackOnUndo)
{
    RDCrossTabObject& crossTab = placeCrossTab(reportHeader);
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    RDChartObject& chart = placeChartOf(crossTab, headerOf(group));
    const std::string bars = "bars";
    // The fake graph shows a layout by groups as a mark added to its content, so the expected text
    // is the old content with the mark behind it.
    const std::string byGroups = bars + FakeChartGraphs::byGroupsMark;
    struct Case
    {
        const char* what;
        std::uint16_t version;
        std::int32_t kind;
        const std::string& graph;
    };
    // The layout by groups needs both a bar chart and the older version: the first case has both,
    // the pie lacks the one and the report of version 8 the other, so these two keep their graph
    // as it was.
    const Case cases[]{
        {"a bar chart of a report of version 7", 7, ChartKind::bar, byGroups},
        {"a pie of a report of version 7", 7, ChartKind::pie, bars},
        {"a bar chart of a report of version 8", 8, ChartKind::bar, bars},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        document.setFileVersion({each.version, 0});
        chart.getChartStyle()->look().kind = each.kind;
        const auto before = savedWithGraph();
        ASSERT_EQ(before.second, bars);
        ASSERT_OK(document.doCommand(std::make_unique<RDMoveObjectCommand>(
            document, chart, MoveRequest{.section = &reportFooter, .to = {0, 0}})));
        const auto after = savedWithGraph();
        EXPECT_EQ(after.second, each.graph);
        ASSERT_OK(history().undo());
        const auto undone = savedWithGraph();
        EXPECT_EQ(undone.second, bars);
        EXPECT_TRUE(undone.first == before.first) << difference(undone.first, before.first);
        ASSERT_OK(history().redo());
        EXPECT_TRUE(savedWithGraph() == after);
        // The redo was the last step, so the chart is taken back to the group header, where the
        // next case starts.
        ASSERT_OK(history().undo());
    }
}

TEST_F(ChartFollowUps, AChartWhoseCrossTabWentFindsTheReportsLastWhenMovedAndStaysWhereItWasWithoutOne)
{
    RDCrossTabObject& gone = placeCrossTab(reportHeader);
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    makeRoom();
    RDChartObject& original = placeChartOf(gone, headerOf(group));
    // A pasted copy names its cross-tab by number, as a chart read from a file does.
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(original, *data));
    ASSERT_OK(document.doCommand(
        std::make_unique<RDInsertDataObjectCommand>(document, *data, headerOf(group), TwipsRect{0, 500, 1600, 900})));
    // With the original gone, the pasted copy is the one chart left in the header. The checks
    // after this show that its number still finds the cross-tab.
    ASSERT_OK(report.definition().deleteObject(original, false));
    ASSERT_EQ(objectsIn<RDChartObject>(headerOf(group)).size(), 1u);
    RDChartObject& chart = *objectsIn<RDChartObject>(headerOf(group)).front();
    ASSERT_EQ(gridOf(chart), &gone);
    ASSERT_OK(report.definition().deleteObject(gone, false));
    ASSERT_EQ(gridOf(chart), nullptr);
    // The paste went in through the history. Clearing it lets the check for no undo below speak of
    // the failed move alone.
    history().clear();

    // No cross-tab to find: the move fails as the placement's check does, and nothing has moved.
    const std::vector<std::byte> alone = saved();
    EXPECT_EQ(document.doCommand(std::make_unique<RDMoveObjectCommand>(
                  document, chart, MoveRequest{.section = &reportFooter, .to = {0, 0}})),
              Status::notSupported);
    EXPECT_TRUE(saved() == alone) << difference(saved(), alone);
    EXPECT_EQ(objectsIn<RDChartObject>(headerOf(group)).size(), 1u);
    EXPECT_FALSE(history().canUndo());

    // Another cross-tab: the chart draws from it where it goes; undo leaves it without one again.
    RDCrossTabObject& other = placeCrossTab(reportFooter, {0, 1000, 2000, 1400});
    performAndCheck(
        std::make_unique<RDMoveObjectCommand>(document, chart, MoveRequest{.section = &reportFooter, .to = {0, 0}}));
    EXPECT_EQ(gridOf(chart), &other);
    EXPECT_EQ(chart.getSection(), &reportFooter);
    ASSERT_OK(history().undo());
    EXPECT_EQ(gridOf(chart), nullptr);
    EXPECT_EQ(chart.getSection(), &headerOf(group));
}

} // namespace
} // namespace zentyr::test
