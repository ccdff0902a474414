/*
 * Runs the designer's commands that move, resize, clear and batch report objects, and checks what
 * they leave in the report and what undo restores. A test lays out objects in the sections of the
 * fixture's report, hands a command to performAndCheck or to the document, and then reads
 * rectangles, section heights, guideline connections or field definitions back from the live
 * objects. The command is still in effect when performAndCheck returns, so a following
 * history().undo() takes back that very command. Tests that loop over cases share one report, and
 * most of them undo at the end of a round so that the next case starts from the same layout.
 */
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/sections/RDSectionHeightCommand.h"
#include "designer/commands/report/ReportOptionCommands.h"
#include "model/ReportSettings.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "model/guidelines/RDGuideline.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/guidelines/RDConnection.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "designer/commands/objects/RDObjectBatchCommand.h"
#include "tests/designer/commands/CommandFixture.h"

#include <functional>

namespace zentyr::test {
namespace {

// Adds nothing to CommandFixture, which supplies the report, the document, the sections and the
// placing helpers; the class only gives these tests a suite of their own.
class MoveResizeCommands : public CommandFixture
{};

TEST_F(MoveResizeCommands, AResizeThatKeepsTheSizeIsNamedMoveObject)
{
    // The field is 1000 wide and 200 high. The first case shifts it by (200, 20) and keeps that
    // size, the second makes it 1400 wide, the third 240 high.
    RDFieldObject& field = placeAmount(detail, {100, 0, 1100, 200});
    const struct
    {
        TwipsRect rect;
        const wchar_t* name;
    } cases[] = {
        {{300, 20, 1300, 220}, L"Move Object"},
        {{100, 0, 1500, 200}, L"Resize Object"},
        {{100, 0, 1100, 240}, L"Resize Object"},
    };
    // The commands are built but not run, so the name has to follow from the request and the
    // field's present rectangle, and the cases can't influence one another.
    for (const auto& each : cases)
        EXPECT_EQ(RDResizeObjectCommand(document, field, {.rect = each.rect}).getName(), each.name);
}

// A guideline saves its objects in order: the first of them, taken off by a move, a resize or a clear, is first again
// after the undo.
TEST_F(MoveResizeCommands, AnObjectTakenOffAGuidelineGoesBackToItsPlaceAmongTheGuidelinesObjectsOnUndo)
{
    report->setSectionHeight(detail, 1000);
    RDVerticalGuideline& guideline = report->addVerticalGuideline(100);
    // Both fields have their left edge at 100, where the guideline stands. The order of the two
    // attachToGuideline calls below sets the order of the connections that the test looks for
    // after each undo.
    RDFieldObject& first = placeAmount(detail, {100, 0, 1100, 200});
    RDFieldObject& second = placeAmount(detail, {100, 400, 1100, 600});
    ASSERT_TRUE(first.attachToGuideline(guideline));
    ASSERT_TRUE(second.attachToGuideline(guideline));
    // The commands come from functions so that each is built when its turn comes, after the undo
    // of the case before, and not while the field is still to be moved by another command.
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<CSCommand>()> make;
    } cases[] = {
        {"move",
         [&] {
             return std::make_unique<RDMoveObjectCommand>(document, first,
                                                          MoveRequest{.section = &detail, .to = {2000, 0}});
         }},
        {"resize",
         [&] {
             return std::make_unique<RDResizeObjectCommand>(document, first,
                                                            ResizeRequest{.rect = {500, 0, 1100, 200}});
         }},
        // Last, since the object that comes back is another.
        {"clear", [&] { return std::make_unique<RDClearObjectCommand>(document, first); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        performAndCheck(each.make());
        // Whichever command ran, the first field has left the guideline and only the second still
        // hangs on it.
        EXPECT_EQ(guideline.connections().size(), 1u);
        ASSERT_OK(history().undo());
        // An ASSERT and not an EXPECT, because the lines below index both connections and would
        // read past the end if one were missing.
        ASSERT_EQ(guideline.connections().size(), 2u);
        // The first object is recognised by its rectangle, since after the clear its address is no
        // longer the one to compare with. The second is never touched by a command, so its address
        // will do.
        EXPECT_EQ(guideline.connections()[0]->getObject()->getRect(), (TwipsRect{100, 0, 1100, 200}));
        EXPECT_EQ(guideline.connections()[1]->getObject(), &second);
    }
}

TEST_F(MoveResizeCommands, AFieldAndTheHeadingThatFollowsItGoBackToTheirPlacesOnAGuidelineThatTheyShare)
{
    // The heading, the field and a third object on one guideline, in that order: the heading follows the field off
    // it, and the undo must bring both back before the third.
    RDVerticalGuideline& guideline = report->addVerticalGuideline(1100);
    // All three objects end at 1100, the guideline's position, so it is their right edges that
    // meet it. The heading has the same left and right edges as the field, which is what makes it
    // follow the resize.
    RDFieldObject& field = placeAmount(detail, {100, 0, 1100, 200});
    RDFieldHeadingObject& heading = placeHeading(pageHeader, field, {100, 0, 1100, 200});
    RDTextObject& other = placeText(detail, L"Other", {600, 300, 1100, 500});
    for (RDReportObject* object : std::initializer_list<RDReportObject*>{&heading, &field, &other})
        ASSERT_TRUE(object->attachToGuideline(guideline));
    // The right edge goes from 1100 to 1500, away from the guideline, and the heading goes with
    // it. That takes two connections off with a single command.
    performAndCheck(std::make_unique<RDResizeObjectCommand>(
        document, field, ResizeRequest{.rect = {100, 0, 1500, 200}, .attachGuidelines = true}));
    ASSERT_OK(history().undo());
    ASSERT_EQ(guideline.connections().size(), 3u);
    // The heading is looked up by its place in the page header, where it is the only object that
    // the test put, and not through the reference from before the command.
    EXPECT_EQ(guideline.connections()[0]->getObject(), pageHeader.getObjectAt(0));
    EXPECT_EQ(guideline.connections()[2]->getObject(), &other);
}

TEST_F(MoveResizeCommands, ResizingBelowTheSectionGrowsItAndUndoShrinksIt)
{
    RDFieldObject& field = placeAmount(detail, {100, 0, 1100, 200});
    // The height is read after the field is placed, so it is the one the undo has to return to,
    // whatever placing the field did to it.
    const Twips height = detail.getHeight();
    // The bottom edge is asked to lie 500 below the section's end. The section grows exactly to
    // that edge, with no margin added.
    performAndCheck(
        std::make_unique<RDResizeObjectCommand>(document, field, ResizeRequest{.rect = {100, 0, 1100, height + 500}}));
    EXPECT_EQ(detail.getHeight(), height + 500);
    EXPECT_EQ(history().getUndoName(), L"Resize Object");
    ASSERT_OK(history().undo());
    EXPECT_EQ(detail.getHeight(), height);
}

TEST_F(MoveResizeCommands, AHeadingExactlyAboveTheFieldFollowsItAndAnotherStays)
{
    RDFieldObject& field = placeAmount(detail, {100, 0, 1100, 200});
    RDFieldHeadingObject& heading = placeHeading(pageHeader, field, {100, 0, 1100, 200});
    performAndCheck(
        std::make_unique<RDResizeObjectCommand>(document, field, ResizeRequest{.rect = {400, 0, 2000, 200}}));
    // The heading is found through its index in the page header, so the check also shows that the
    // heading is still in that section after following the field.
    const RDReportObject* movedHeading = pageHeader.getObjectAt(pageHeader.indexOfObject(&heading));
    ASSERT_NE(movedHeading, nullptr);
    EXPECT_EQ(movedHeading->getRect(), (TwipsRect{400, 0, 2000, 200}));

    // This heading shares the field's right edge at 4000 but starts at 2900 instead of 3000. One
    // differing edge is enough for it to stay where it is. The pair stands right of the first one,
    // which ends at 2000 by now, so neither can be taken for the other's.
    RDFieldObject& other = placeAmount(detail, {3000, 0, 4000, 200});
    RDFieldHeadingObject& offset = placeHeading(pageHeader, other, {2900, 0, 4000, 200});
    ASSERT_OK(document.doCommand(
        std::make_unique<RDResizeObjectCommand>(document, other, ResizeRequest{.rect = {3200, 0, 4200, 200}})));
    EXPECT_EQ(offset.getRect(), (TwipsRect{2900, 0, 4000, 200}));
}

TEST_F(MoveResizeCommands, NarrowingAStringBelowItsIndentsClearsThemAndUndoBringsThemBack)
{
    RDFieldObject& field = report.placeField(detail, report.column(L"Orders.Customer"), {0, 0, 2000, 200});
    // A copy of the format is changed and then set as a whole, so the field has its indents before
    // the command is built.
    RDFieldFormat format(*field.getFieldFormatOptions());
    format.string().leftIndent = 600;
    format.string().rightIndent = 600;
    ASSERT_OK(field.setFieldFormat(format));
    // The indents take 600 + 600 = 1200, which fits the old width of 2000 but not the new one of
    // 900, so they can't stay as they are.
    performAndCheck(std::make_unique<RDResizeObjectCommand>(document, field, ResizeRequest{.rect = {0, 0, 900, 200}}));
    EXPECT_EQ(field.getFieldFormatOptions()->string().leftIndent, 0);
    ASSERT_OK(history().undo());
    EXPECT_EQ(field.getFieldFormatOptions()->string().leftIndent, 600);
    EXPECT_EQ(field.getFieldFormatOptions()->string().rightIndent, 600);
}

// Clearing the indents gives the field its format again, with copies of its formulas: they must stay at the places
// among the report's formulas that the saved references count, before another object's formula.
TEST_F(MoveResizeCommands, IndentsClearedByANarrowingLeaveTheFieldsFormulasInTheirPlaces)
{
    constexpr auto duplicates = FormatPropertyId::suppressIfDuplicate;
    RDFieldObject& field = report.placeField(detail, report.column(L"Orders.Customer"), {0, 0, 2000, 200});
    RDFieldFormat& format = *field.getFieldFormatOptions();
    // The left indent alone is wider than the 900 that the field is narrowed to, so the resize
    // must clear it and give the field its format again.
    format.string().leftIndent = 1200;
    format.common().setConditionFormula(&formattingFormula(duplicates, L"PageNumber > 3"), duplicates);
    // This formula is made after the field's own. If the copy that comes with the new format were
    // simply added at the end, it would land behind this one and the order of the two would be
    // swapped.
    giveVisibilityFormula(placeAmount(detail, {2200, 0, 3200, 200}), L"{Orders.Amount} > 50");
    performAndCheck(std::make_unique<RDResizeObjectCommand>(document, field, ResizeRequest{.rect = {0, 0, 900, 200}}));
    EXPECT_EQ(field.getFieldFormatOptions()->string().leftIndent, 0);
    // The field must still have its condition after the format was given again: clearing the
    // indents may not cost it the formula.
    ASSERT_NE(field.getFieldFormatOptions()->common().getConditionFormula(duplicates), nullptr);
}

TEST_F(MoveResizeCommands, MovingIntoAnotherSectionGrowsItAndUndoPutsTheObjectBackAtItsIndex)
{
    placeAmount(detail, {0, 0, 1000, 200});
    // The object to be moved stands between two others, so index 1 differs both from the front and
    // from the end of the section, where a careless undo would put it.
    RDFieldObject& second = placeAmount(detail, {1200, 0, 2200, 200});
    placeAmount(detail, {2400, 0, 3400, 200});
    const Twips footerHeight = reportFooter.getHeight();
    // The top is 100 below the footer's end and the field is 200 high, so its bottom comes to
    // footerHeight + 300, the least height that the footer must reach.
    performAndCheck(std::make_unique<RDMoveObjectCommand>(
        document, second, MoveRequest{.section = &reportFooter, .to = {500, footerHeight + 100}}));
    ASSERT_EQ(reportFooter.getObjectCount(), 1u);
    EXPECT_EQ(reportFooter.getObjectAt(0)->getPosition(), (TwipsPoint{500, footerHeight + 100}));
    EXPECT_GE(reportFooter.getHeight(), footerHeight + 300);
    ASSERT_OK(history().undo());
    // Reading index 1 checks the order and the rectangle at once: the neighbours start at 0 and
    // 2400, so only the second field has this rectangle.
    EXPECT_EQ(detail.getObjectAt(1)->getRect(), (TwipsRect{1200, 0, 2200, 200}));
    EXPECT_EQ(reportFooter.getHeight(), footerHeight);
}

TEST_F(MoveResizeCommands, AnObjectThatStuckOutBelowItsSectionComesBackWithoutGrowingIt)
{
    // A section made lower than its object, as "Section Height" may leave it.
    RDFieldObject& field = placeAmount(detail, {0, 100, 1000, 900});
    // The field's bottom is at 900, so at a height of 400 the section ends 500 above it. The
    // assertion after this makes sure that the section really took that height, without which the
    // test would prove nothing.
    ASSERT_OK(document.doCommand(std::make_unique<RDSectionHeightCommand>(document, detail, 400, false)));
    ASSERT_EQ(detail.getHeight(), 400);
    performAndCheck(
        std::make_unique<RDMoveObjectCommand>(document, field, MoveRequest{.section = &reportFooter, .to = {500, 0}}));
    // Putting the field back must not go the way of an ordinary move into a section, which makes
    // room for the object: that would leave the details 900 high instead of 400.
    ASSERT_OK(history().undo());
    EXPECT_EQ(detail.getHeight(), 400);
}

TEST_F(MoveResizeCommands, APercentageSummaryMovedToAnOuterGroupTakesThatGroupsSummary)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Date"));
    RDGroupAreaPair& third = report.addGroup(report.column(L"Orders.Amount"));
    RDSummaryFieldDefinition* percentage = nullptr;
    // The summary belongs to the third group and its percentage refers to level 2, the group just
    // outside it. The call hands the definition back through its last argument.
    ASSERT_OK(report.fields().getSummaryField(
        {.areaPair = &third, .field = &amount, .isPercentage = true, .percentageLevel = 2}, percentage));
    // The last argument of section() counts groups from 0, while getGroupLevel() counts from 1:
    // index 2 is level 3 and index 0 is level 1, as the checks below expect.
    RDSection& thirdFooter = report.section(AreaPairKind::group, false, 2);
    RDSection& firstFooter = report.section(AreaPairKind::group, false, 0);
    RDFieldObject& field = report.placeField(thirdFooter, *percentage);

    performAndCheck(
        std::make_unique<RDMoveObjectCommand>(document, field, MoveRequest{.section = &firstFooter, .to = {0, 0}}));
    // The definition is read from the object that now stands in the first footer and not from the
    // variable percentage, because the move gives the field the summary of another group.
    const auto* moved = dynamic_cast<const RDSummaryFieldDefinition*>(firstFooter.getObjectAt(0)->getFieldDefinition());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getGroupLevel(), 1);
    // Level 2 lies inside the first group and not around it, so the percentage level isn't carried
    // along and reads 0 after the move.
    EXPECT_EQ(moved->getKey().percentageLevel, 0);
    ASSERT_OK(history().undo());
    const auto* back = dynamic_cast<const RDSummaryFieldDefinition*>(thirdFooter.getObjectAt(0)->getFieldDefinition());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getGroupLevel(), 3);
    EXPECT_EQ(back->getKey().percentageLevel, 2);
}

// An object inside a cross-tab that hangs on a guideline of another section, at a place where its own section has a
// guideline too: a resize that takes it off undoes onto the guideline that it hung on.
TEST_F(MoveResizeCommands, AnObjectOnAnotherSectionsGuidelineGoesBackOntoThatOneOnUndo)
{
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    RDReportObject* inside = nullptr;
    // The walk over the contained objects has no early end, so the test for a null pointer keeps
    // the first match. Only an object whose locator names a column is taken.
    crossTab.forEachContainedObject([&](RDReportObject& object) {
        if (!inside && locateInReport(&object).column != RDObjectLocator::none)
            inside = &object;
    });
    ASSERT_NE(inside, nullptr);
    const Twips top = inside->getRect().top;
    // The footer is made 2000 high before it gets a guideline at the object's top.
    reportFooter.setHeight(2000);
    reportFooter.addGuidelineAt(top).connect(inside).yEdge = YEdge::top;
    // The second guideline lies at the same offset in the object's own section but isn't
    // connected. An undo that looked for a guideline by position alone would tie the object to
    // this one.
    detail.addGuidelineAt(top);
    const TwipsRect rect = inside->getRect();
    // Only the top edge moves, by 40, and that is the edge tied to the footer's guideline, so the
    // resize breaks the tie. No assertion follows: the comparison of the report before and after
    // is left to performAndCheck.
    performAndCheck(std::make_unique<RDResizeObjectCommand>(
        document, *inside,
        ResizeRequest{.rect = {rect.left, rect.top + 40, rect.right, rect.bottom}, .attachGuidelines = true}));
}

// A horizontal guideline belongs to its section, whose saved form names its objects there: a cross-tab that goes to
// another section takes its objects off the guidelines of the one that it left, and the undo ties them on again.
// The report-wide vertical guidelines keep them, and so does a guideline of the section that the cross-tab stays in.
TEST_F(MoveResizeCommands, AGridMovedToAnotherSectionTakesItsObjectsOffTheGuidelinesOfTheSectionThatItLeft)
{
    report.addGroup(report.column(L"Orders.Customer"));
    RDSection& groupHeader = report.section(AreaPairKind::group, true, 0);
    RDSection& groupFooter = report.section(AreaPairKind::group, false, 0);
    // The second case keeps to one group, whose header and footer are still two sections with
    // guidelines of their own. The third moves the grid without leaving its section and is the one
    // where the horizontal tie must survive.
    const struct
    {
        const char* name;
        RDSection* from;
        RDSection* to;
    } cases[] = {
        {"into another pair's section", &detail, &reportFooter},
        {"between the sections of a group", &groupHeader, &groupFooter},
        {"within its section", &detail, &detail},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        RDCrossTabObject& crossTab = placeCrossTabIn(*each.from);
        RDReportObject* heading = nullptr;
        crossTab.forEachContainedObject([&](RDReportObject& object) {
            if (!heading)
                heading = &object;
        });
        ASSERT_NE(heading, nullptr);
        const TwipsRect rect = heading->getRect();
        // The chosen object gets two ties: its top to a horizontal guideline of the starting
        // section and its left edge to a vertical guideline of the report. Each case therefore
        // starts from Ties(1, 1).
        RDGuideline& across = each.from->addGuidelineAt(rect.top);
        across.connect(heading).yEdge = YEdge::top;
        report->addVerticalGuideline(rect.left).connect(heading).xEdge = XEdge::left;
        // The ties of the objects inside the cross-tab, to a guideline of the section that it left and to any other.
        using Ties = std::pair<std::size_t, std::size_t>;
        // Counts afresh at each call, by walking the objects inside the cross-tab. The same lambda
        // can thus be asked after the move, the undo and the redo.
        const auto ties = [&] {
            std::size_t left = 0;
            std::size_t others = 0;
            crossTab.forEachContainedObject([&](const RDReportObject& object) {
                for (const RDConnection* connection : object.connections()) {
                    const RDGuideline* guideline = connection->getGuideline();
                    // The conditional picks which of the two counters is incremented. The vertical
                    // guideline isn't one of the starting section's, so its tie goes to others, as
                    // would a connection without a guideline.
                    ++(guideline && guideline->getSection() == each.from ? left : others);
                }
            });
            return Ties(left, others);
        };
        const bool stays = each.from == each.to;
        // The left edge is kept, so the vertical guideline has no reason to lose its object.
        // Within the section the top goes to 100 to make it a real move; in another section it
        // goes to 0.
        performAndCheck(std::make_unique<RDMoveObjectCommand>(
            document, crossTab, MoveRequest{.section = each.to, .to = {crossTab.getRect().left, stays ? 100 : 0}}));
        EXPECT_EQ(ties(), Ties(stays ? 1 : 0, 1));
        // The same tie seen from the guideline's side: a connection dropped by the object but kept
        // by the guideline would show up here.
        EXPECT_EQ(across.connections().size(), stays ? 1u : 0u);
        // Saved, the report reads back with each guideline's objects where it names them.
        EXPECT_NO_THROW(report.roundTrip());
        ASSERT_OK(history().undo());
        EXPECT_EQ(ties(), Ties(1, 1));
        // The redo must break the tie again just as the first run did. It also leaves the grid in
        // its target, so the next case places a new cross-tab of its own.
        ASSERT_OK(history().redo());
        EXPECT_EQ(ties(), Ties(stays ? 1 : 0, 1));
    }
}

// A page's percentage summary has no level that names its pair: moved into a group and back by the undo, the field
// shows it again, not the details' summary.
TEST_F(MoveResizeCommands, APagesPercentageSummaryMovedIntoAGroupComesBackOnUndo)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition* percentage = nullptr;
    // No percentageLevel is given, so the request names the page only by its area pair. That pair
    // is what the undo must find the summary by.
    ASSERT_OK(report.fields().getSummaryField(
        {.areaPair = report->getPageAreaPair(), .field = &amount, .isPercentage = true}, percentage));
    RDFieldObject& field = report.placeField(pageHeader, *percentage);
    RDSection& groupHeader = report.section(AreaPairKind::group, true, 0);

    performAndCheck(
        std::make_unique<RDMoveObjectCommand>(document, field, MoveRequest{.section = &groupHeader, .to = {0, 0}}));
    ASSERT_OK(history().undo());
    // The field was placed last in the page header, so it is looked for at the last index.
    // Comparing addresses demands the very same definition, where an equal-looking summary of
    // another pair would not do.
    EXPECT_EQ(pageHeader.getObjectAt(pageHeader.objects().size() - 1)->getFieldDefinition(), percentage);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(MoveResizeCommands, AnObjectWiderThanItsSectionHasSinceBecomeGetsItsOwnRectangleBackOnUndo)
{
    // Laid out in columns narrower than where the field stands, which a move or a resize fits into the column.
    const TwipsRect wide{4000, 0, 5200, 200};
    RDFieldObject& field = placeAmount(detail, wide);
    // The kind is changed before the layout is read, so that the copy with the new detailWidth
    // starts from the settings of a multi-column report.
    ASSERT_OK(document.doCommand(std::make_unique<RDSetReportKindCommand>(document, ReportKind::multiColumn)));
    RDReportKindLayout layout = report->settings().kindLayout;
    layout.detailWidth = 1500;
    ASSERT_OK(document.doCommand(std::make_unique<RDSetReportSettingsCommand>(document, layout)));
    // The field must reach beyond the section, with 5200 against a column of 1500, or neither
    // command would have anything to fit.
    ASSERT_LT(detail.getWidth(), wide.right);

    performAndCheck(
        std::make_unique<RDResizeObjectCommand>(document, field, ResizeRequest{.rect = {4000, 20, 5200, 220}}));
    // The undo has to set the saved rectangle as it was. Sent through the same fitting as a new
    // position, the field would come back narrower or further left.
    ASSERT_OK(history().undo());
    EXPECT_EQ(field.getRect(), wide);
    // Starts from the restored wide rectangle again, so the move is checked on its own and not on
    // top of the resize.
    performAndCheck(
        std::make_unique<RDMoveObjectCommand>(document, field, MoveRequest{.section = &detail, .to = {3000, 40}}));
    ASSERT_OK(history().undo());
    EXPECT_EQ(field.getRect(), wide);
}

TEST_F(MoveResizeCommands, AnObjectMovedIntoALaterColumnLandsInTheFirstAtTheSamePlace)
{
    RDFieldObject& field = placeAmount(detail, {300, 0, 1100, 200});
    ASSERT_OK(document.doCommand(std::make_unique<RDSetReportKindCommand>(document, ReportKind::multiColumn)));
    RDReportKindLayout layout = report->settings().kindLayout;
    layout.detailWidth = 1500;
    layout.horizontalGap = 200;
    ASSERT_OK(document.doCommand(std::make_unique<RDSetReportSettingsCommand>(document, layout)));
    ASSERT_TRUE(detail.isMultiColumn());
    // The third column's 100 is the first's; a left edge in a gap between columns goes to the first's left edge.
    const struct
    {
        Twips x, expected;
    } moves[] = {{2 * 1500 + 2 * 200 + 100, 100}, {1500 + 200 + 600, 600}, {1500 + 100, 0}, {600, 600}};
    for (const auto& move : moves) {
        performAndCheck(
            std::make_unique<RDMoveObjectCommand>(document, field, MoveRequest{.section = &detail, .to = {move.x, 0}}));
        EXPECT_EQ(field.getRect().left, move.expected) << move.x;
        // The field is 1100 - 300 = 800 wide, and even at 600 it ends at 1400, inside the column,
        // so no move has cause to narrow it.
        EXPECT_EQ(field.getRect().width(), 800) << move.x;
        ASSERT_OK(history().undo());
        EXPECT_EQ(field.getRect().left, 300);
    }
}

// A line or box moved without being told where it ends keeps its shape: its end goes as far as its start.
TEST_F(MoveResizeCommands, ALineOrBoxMovedWithoutAnEndTakesItsEndAlong)
{
    // Both sections are made high enough for the shapes before and after: the line reaches down to
    // 1550 and the box to 1100 in the footer.
    report.definition().setSectionHeight(detail, 2000, false);
    report.definition().setSectionHeight(reportFooter, 2000, false);
    const DrawingLayout layout{.section = &detail, .start = {100, 100}, .endSection = &detail, .end = {1500, 900}};
    RDBoxObject& box = report.place(std::make_unique<RDBoxObject>(layout), detail, {100, 100, 1500, 900});
    RDLineObject& line = report.placeLine(detail, {500, 100}, {500, 1500});
    // The box starts at (100, 100) and moves by (100, 200), which takes its end from (1500, 900)
    // to (1600, 1100). The line moves by (200, 50), from an end of (500, 1500) to (700, 1550).
    const struct
    {
        const char* name;
        RDDrawingObject& drawing;
        RDSection& target;
        TwipsPoint to, end;
    } cases[] = {
        {"box into the report footer", box, reportFooter, {200, 300}, {1600, 1100}},
        {"line within its section", line, detail, {700, 150}, {700, 1550}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Taken before the command, as the undo is compared with it and the drawing itself will
        // have changed by then.
        const TwipsPoint end = each.drawing.getEndPoint();
        performAndCheck(std::make_unique<RDMoveObjectCommand>(document, each.drawing,
                                                              MoveRequest{.section = &each.target, .to = each.to}));
        // The end has a section of its own besides its point. If only the start changed section,
        // the box would stretch from the footer back to the details.
        EXPECT_EQ(each.drawing.getEndSection(), &each.target);
        EXPECT_EQ(each.drawing.getEndPoint(), each.end);
        ASSERT_OK(history().undo());
        EXPECT_EQ(each.drawing.getEndSection(), &detail);
        EXPECT_EQ(each.drawing.getEndPoint(), end);
    }
}

TEST_F(MoveResizeCommands, EveryKindMovedAnywhereComesBackWhole)
{
    RDSection* sections[] = {&detail, &pageHeader, &reportFooter};
    for (RDSection* target : sections) {
        // Nothing is undone between rounds, so the objects pile up in the sections and the later
        // moves work on an ever fuller report.
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " into " << target->getShortName());
            RDReportObject* object = nullptr;
            switch (kind) {
            case 0: object = &placeAmount(detail, {100, 20, 1100, 220}); break;
            case 1: object = &placeText(detail, L"Label", {100, 20, 1100, 220}); break;
            case 2: object = &report.placeLine(detail, {0, 50}, {2000, 50}); break;
            case 3: object = &placeText(detail, L"Other", {5000, 0, 6000, 200}); break;
            }
            performAndCheck(std::make_unique<RDMoveObjectCommand>(document, *object,
                                                                  MoveRequest{.section = target, .to = {3000, 100}}));
            // Moves the same object on from wherever the first move put it. For the last target
            // that is the report footer itself, which makes this a move within one section.
            performAndCheck(std::make_unique<RDMoveObjectCommand>(
                document, *object, MoveRequest{.section = &reportFooter, .to = {4000, 700}}));
        }
    }
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(MoveResizeCommands, AnObjectMovedBetweenTheSectionsOfAGroupComesBackWhole)
{
    report.addGroup(report.column(L"Orders.Customer"));
    RDSection& groupHeader = report.section(AreaPairKind::group, true, 0);
    RDSection& groupFooter = report.section(AreaPairKind::group, false, 0);
    // Takes index 0 of the header, so the text that is moved has a neighbour before it and a place
    // to come back to.
    placeAmount(groupHeader, {0, 0, 1000, 200});
    RDTextObject& text = placeText(groupHeader, L"Label", {2963, 6, 3963, 206});
    performAndCheck(
        std::make_unique<RDMoveObjectCommand>(document, text, MoveRequest{.section = &groupFooter, .to = {500, 100}}));
}

// A line drawn from the page header down to the page footer keeps the size that it was drawn with when a section that
// it runs over shrinks, which is then longer than the way to its end.
TEST_F(MoveResizeCommands, ALineLongerThanItsWayDownGoesBackToItsOwnSectionOnUndo)
{
    RDSection& reportHeader = report.section(AreaPairKind::report);
    RDSection& pageFooter = report.section(AreaPairKind::page, false);
    const struct
    {
        const char* name;
        RDSection* shrinks;
        Twips height;
    } cases[] = {
        {"the details between", &detail, 200},
        {"the end's own section, to above the end", &pageFooter, 100},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The heights are set anew for each case, because the undo at the end takes back only the
        // move and leaves the section shrunk.
        for (const auto& [section, height] : {std::pair{&reportHeader, 2500},
                                              {&pageHeader, 500},
                                              {&detail, 2000},
                                              {&reportFooter, 500},
                                              {&pageFooter, 500}})
            report.definition().setSectionHeight(*section, height);
        const DrawingLayout layout{
            .section = &pageHeader, .start = {1000, 100}, .endSection = &pageFooter, .end = {1000, 300}};
        RDLineObject& line = report.place(std::make_unique<RDLineObject>(layout), pageHeader, {1000, 100, 1000, 100});
        // The line was placed with no height; this measures it over the sections: 400 left in the
        // page header, 2000 details, 500 report footer and 300 into the page footer make the 3200
        // checked next.
        line.setExtentFromSections(pageHeader, {1000, 100});
        ASSERT_EQ(line.getHeight(), 3200);
        // With the details at 200 the way to the end is only 400 + 200 + 500 + 300 = 1400, while
        // the line stays 3200 long. In the other case the end at 300 lies below a page footer of
        // 100.
        ASSERT_OK(
            document.doCommand(std::make_unique<RDSectionHeightCommand>(document, *each.shrinks, each.height, false)));
        ASSERT_EQ(each.shrinks->getHeight(), each.height);

        performAndCheck(std::make_unique<RDMoveObjectCommand>(document, line,
                                                              MoveRequest{.section = &reportHeader, .to = {1200, 0}}));
        ASSERT_OK(history().undo());
        EXPECT_EQ(line.getSection(), &pageHeader);
        // The end can't be worked out again from the length, since 3200 no longer leads to the
        // page footer's 300. Section and point must come back as they were saved.
        EXPECT_EQ(line.getEndSection(), &pageFooter);
        EXPECT_EQ(line.getEndPoint(), (TwipsPoint{1000, 300}));
    }
}

// A selection dragged into another section: the designer's batch makes every move before it runs, and the first
// move takes its object out from before the others of its section.
TEST_F(MoveResizeCommands, ABatchMovesEachObjectOfASelectionFromOneSectionAndUndoesAsOne)
{
    RDFieldObject& first = placeAmount(detail, {100, 0, 1100, 200});
    RDTextObject& second = placeText(detail, L"Second", {1200, 0, 2200, 200});
    RDTextObject& third = placeText(detail, L"Third", {2300, 0, 3300, 200});
    // In the first two cases the earlier move shifts the index of the later object: with the first
    // field gone, the second goes from 1 to 0. The last case removes from the end first, so the
    // other index stays valid.
    const struct
    {
        const char* name;
        std::vector<RDReportObject*> moved;
    } cases[] = {
        {"the first two", {&first, &second}},
        {"the first and the last", {&first, &third}},
        {"the last first", {&third, &first}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Every move is built while all objects are still in the details, and none runs until the
        // batch does. A move must therefore not rely on an index counted when it was made.
        auto batch = std::make_unique<RDObjectBatchCommand>(&document, ObjectBatchKind::move);
        for (RDReportObject* object : each.moved)
            batch->add(std::make_unique<RDMoveObjectCommand>(
                document, *object, MoveRequest{.section = &reportFooter, .to = {object->getRect().left, 20}}));
        performAndCheck(std::move(batch));
        const RDReportObject* all[] = {&first, &second, &third};
        // Goes over all three objects, not just the moved ones, so that a move that takes the
        // wrong neighbour is noticed too.
        for (std::size_t index = 0; index < std::size(all); ++index)
            EXPECT_EQ(all[index]->getSection(),
                      std::ranges::find(each.moved, all[index]) != each.moved.end() ? &reportFooter : &detail)
                << "object " << index;
        EXPECT_EQ(history().getUndoName(), L"Move Objects");
        // One undo brings back every object of the batch, which the next case needs as its
        // starting point.
        ASSERT_OK(history().undo());
    }
    // An empty batch that is never run already has its name, which comes from the kind that it was
    // given.
    EXPECT_EQ(RDObjectBatchCommand(&document, ObjectBatchKind::resize).getName(), L"Resize Objects");
}

} // namespace
} // namespace zentyr::test
