// The guideline commands, judged by the report's saved form before, after, after undo and after redo, and by where the
// guidelines and the objects on them stand.
#include "designer/commands/sections/GuidelineCommands.h"
#include "designer/commands/sections/GuidelineSnapshotCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridColumn.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDLineObject.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

class GuidelineCommands : public CommandFixture
{
protected:
    void SetUp() override { report->setSectionHeight(detail, 2000); }

    RDGuideline& guidelineAt(Twips position) { return detail.addGuidelineAt(position); }

    /// A text in a section of a report of the test's own.
    static RDTextObject& placeTextIn(TestReport& in, RDSection& section, std::wstring_view text, const TwipsRect& rect)
    {
        return in.place(RDTextObject::createTextObject(section, text), section, rect);
    }

    /// A guideline at 300 that `off` hangs on by its top, and `other` after it; `off` then lies lower, as a larger font
    /// leaves an object hung by its baseline.
    RDGuideline& hangOffItsGuideline(RDReportObject& off, RDReportObject& other)
    {
        RDGuideline& guideline = guidelineAt(300);
        EXPECT_TRUE(off.attachToGuideline(guideline));
        EXPECT_TRUE(other.attachToGuideline(guideline));
        off.setTop(340);
        return guideline;
    }

    /// The object of that name hangs on the guideline first, by its top, and one other after it.
    static void expectHungFirstByItsTop(const RDGuideline& guideline, const std::wstring& name)
    {
        ASSERT_EQ(guideline.connections().size(), 2u);
        EXPECT_EQ(guideline.connections()[0]->getObject()->getName(), name);
        EXPECT_EQ(guideline.connections()[0]->yEdge, YEdge::top);
    }
};

TEST_F(GuidelineCommands, AnAddedGuidelineKeepsItsIndexThroughUndoAndRedo)
{
    report->addVerticalGuideline(500);
    report->addVerticalGuideline(3000);
    auto command = std::make_unique<RDAddGuidelineCommand>(document, 1500);
    RDAddGuidelineCommand& added = *command;
    performAndCheck(std::move(command));
    EXPECT_EQ(history().getUndoName(), L"Add Guideline");
    const std::uint16_t index = added.getGuidelineIndex();
    ASSERT_NE(report->getVerticalGuideline(index), nullptr);
    EXPECT_EQ(report->getVerticalGuideline(index)->getPosition(), 1500);
    for (int again = 0; again < 2; ++again) {
        ASSERT_OK(history().undo());
        ASSERT_OK(history().redo());
        EXPECT_EQ(added.getGuidelineIndex(), index);
        EXPECT_EQ(report->getVerticalGuideline(index)->getPosition(), 1500);
    }
}

// A report read from a file that holds the report's ruler without a guideline: the undo leaves the ruler as it was
// read, and one that the added guideline made goes with it.
TEST_F(GuidelineCommands, AddingAGuidelineAndUndoingItLeavesTheRulerAsItWas)
{
    for (const bool loadedEmpty : {true, false}) {
        SCOPED_TRACE(loadedEmpty ? "a ruler read without guidelines" : "no ruler");
        TestReport made;
        if (loadedEmpty) {
            made->addVerticalGuideline(500);
            made->getRuler()->deleteGuideline(*made->getVerticalGuideline(0));
        }
        const std::unique_ptr<TestReport> read = made.roundTrip();
        RDReportDocument& doc = *read->document;
        ASSERT_EQ((*read)->getRuler() != nullptr, loadedEmpty);
        const std::vector<std::byte> before = read->records();
        ASSERT_OK(doc.doCommand(std::make_unique<RDAddGuidelineCommand>(doc, 1500)));
        const std::vector<std::byte> after = read->records();
        ASSERT_NE(after, before);
        ASSERT_OK(doc.history().undo());
        EXPECT_TRUE(read->records() == before) << difference(read->records(), before);
        ASSERT_OK(doc.history().redo());
        EXPECT_TRUE(read->records() == after) << difference(read->records(), after);
    }
}

// The second object has gone by the time the move runs: the move fails there, and takes back the guideline and the
// first object that it had moved already.
TEST_F(GuidelineCommands, AMoveThatFailsPartWayLeavesTheReportAsItWas)
{
    for (const GuidelineMoveMode mode : {GuidelineMoveMode::withObjects, GuidelineMoveMode::shiftObjects}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TestReport fresh;
        RDSection& section = fresh.detail();
        fresh->setSectionHeight(section, 2000);
        RDGuideline& guideline = section.addGuidelineAt(300);
        RDGuideline& other = section.addGuidelineAt(800);
        RDTextObject& first = placeTextIn(fresh, section, L"first", {100, 300, 1100, 800});
        RDTextObject& gone = placeTextIn(fresh, section, L"gone", {2000, 300, 3000, 500});
        ASSERT_TRUE(first.attachToGuideline(guideline));
        ASSERT_TRUE(first.attachToGuideline(other));
        ASSERT_TRUE(gone.attachToGuideline(guideline));
        RDMoveGuidelineCommand move(*fresh.document, section, guideline, 600, mode, false);
        ASSERT_OK(move.prepare());
        section.deleteObject(gone);
        const std::vector<std::byte> before = fresh.records();
        EXPECT_NE(move.execute(), Status::ok);
        EXPECT_EQ(guideline.getPosition(), 300);
        EXPECT_EQ(first.getRect(), (TwipsRect{100, 300, 1100, 800}));
        EXPECT_TRUE(fresh.records() == before) << difference(fresh.records(), before);
    }
}

TEST_F(GuidelineCommands, MovingAGuidelineStretchesAFieldHungBetweenTwoAndCarriesOneHungByItsTop)
{
    RDGuideline& upper = guidelineAt(200);
    RDGuideline& lower = guidelineAt(800);
    RDFieldObject& stretched = placeAmount(detail, {100, 200, 1100, 800});
    RDFieldObject& carried = placeAmount(detail, {2000, 200, 3000, 400});
    ASSERT_TRUE(stretched.attachToGuideline(upper));
    ASSERT_TRUE(stretched.attachToGuideline(lower));
    ASSERT_TRUE(carried.attachToGuideline(upper));

    performAndCheck(
        std::make_unique<RDMoveGuidelineCommand>(document, detail, upper, 500, GuidelineMoveMode::withObjects, false));
    EXPECT_EQ(history().getUndoName(), L"Move Guideline");
    EXPECT_EQ(upper.getPosition(), 500);
    EXPECT_EQ(stretched.getRect(), (TwipsRect{100, 500, 1100, 800}));
    EXPECT_EQ(carried.getRect(), (TwipsRect{2000, 500, 3000, 700}));
    // Both still hang on it where it now stands.
    EXPECT_EQ(upper.connections().size(), 2u);
    ASSERT_OK(history().undo());
    EXPECT_EQ(stretched.getRect(), (TwipsRect{100, 200, 1100, 800}));
    EXPECT_EQ(carried.getRect(), (TwipsRect{2000, 200, 3000, 400}));
}

// A grid carried down by its guideline places its groups anew only when it is next drawn; undone after that, with
// the section normalised on the way, it is placed where it was again, as it was saved before.
TEST_F(GuidelineCommands, AGridCarriedByItsGuidelineAndDrawnThereUndoesToWhereItsGroupsWerePlaced)
{
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    report->setSectionHeight(detail, 3000);
    crossTab.setRect(TwipsRect::at({80, 80}, crossTab.getSize()));
    RDGuideline& guideline = guidelineAt(80);
    ASSERT_TRUE(crossTab.attachToGuideline(guideline));
    const std::vector<std::byte> before = saved();

    ASSERT_OK(document.doCommand(std::make_unique<RDMoveGuidelineCommand>(document, detail, guideline, 1102,
                                                                          GuidelineMoveMode::shiftObjects, true)));
    ASSERT_GT(crossTab.getRect().top, 1000);
    crossTab.placeGroups();
    ASSERT_OK(history().undo());
    EXPECT_EQ(crossTab.getPlacedOrigin(), (TwipsPoint{80, 80}));
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
}

TEST_F(GuidelineCommands, MovingAGuidelineAloneLetsItsObjectsGoAndUndoTakesThemBack)
{
    RDGuideline& guideline = guidelineAt(300);
    RDFieldObject& first = placeAmount(detail, {100, 300, 1100, 500});
    RDTextObject& second = placeText(detail, L"Label", {2000, 300, 3000, 500});
    ASSERT_TRUE(first.attachToGuideline(guideline));
    ASSERT_TRUE(second.attachToGuideline(guideline));

    performAndCheck(
        std::make_unique<RDMoveGuidelineCommand>(document, detail, guideline, 900, GuidelineMoveMode::alone, false));
    EXPECT_TRUE(guideline.connections().empty());
    EXPECT_EQ(first.getRect().top, 300);
    ASSERT_OK(history().undo());
    ASSERT_EQ(guideline.connections().size(), 2u);
    EXPECT_EQ(guideline.connections()[0]->getObject(), &first);
    EXPECT_EQ(guideline.connections()[1]->getObject(), &second);
}

// A text hung on the guideline by its top, which lies lower since (as a larger font leaves it): the undo hangs it on
// the guideline again by its top, beside the field, as it hung before.
// A guideline moved onto another and back, in each mode, with and without normalising: the undos give each guideline
// its own objects again, and the other one takes none of them.
TEST_F(GuidelineCommands, AGuidelineMovedOntoAnotherAndBackUndoesToTheSavedFormWithEachItsOwnObjects)
{
    for (const GuidelineMoveMode mode :
         {GuidelineMoveMode::withObjects, GuidelineMoveMode::alone, GuidelineMoveMode::shiftObjects}) {
        for (const bool normalise : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << (normalise ? ", normalising" : ""));
            TestReport fresh;
            RDReportDocument& doc = *fresh.document;
            RDSection& section = fresh.detail();
            fresh->setSectionHeight(section, 2000);
            RDGuideline& moved = section.addGuidelineAt(400);
            RDGuideline& other = section.addGuidelineAt(800);
            RDTextObject& first = placeTextIn(fresh, section, L"first", {0, 400, 900, 600});
            RDTextObject& second = placeTextIn(fresh, section, L"second", {1000, 800, 1900, 1000});
            ASSERT_TRUE(first.attachToGuideline(moved));
            ASSERT_TRUE(second.attachToGuideline(other));
            const std::vector<std::byte> before = fresh.records();
            ASSERT_OK(
                doc.doCommand(std::make_unique<RDMoveGuidelineCommand>(doc, section, moved, 800, mode, normalise)));
            const std::vector<std::byte> onto = fresh.records();
            ASSERT_OK(
                doc.doCommand(std::make_unique<RDMoveGuidelineCommand>(doc, section, moved, 400, mode, normalise)));
            ASSERT_OK(doc.history().undo());
            EXPECT_TRUE(fresh.records() == onto) << "the move back: " << difference(fresh.records(), onto);
            ASSERT_OK(doc.history().undo());
            EXPECT_TRUE(fresh.records() == before) << "the move onto: " << difference(fresh.records(), before);
            ASSERT_EQ(other.connections().size(), 1u);
            EXPECT_EQ(other.connections().front()->getObject(), &second);
        }
    }
}

TEST_F(GuidelineCommands, AnObjectThatNoLongerLiesOnAGuidelineMovedAloneHangsOnItAgain)
{
    RDTextObject& text = placeText(detail, L"Label", {2000, 300, 3000, 500});
    RDGuideline& guideline = hangOffItsGuideline(text, placeAmount(detail, {100, 300, 1100, 500}));
    performAndCheck(
        std::make_unique<RDMoveGuidelineCommand>(document, detail, guideline, 900, GuidelineMoveMode::alone, false));
    ASSERT_OK(history().undo());
    expectHungFirstByItsTop(guideline, text.getName());
}

// The same for a field that is cleared: made again from its copy, it hangs on the guideline by its top again.
TEST_F(GuidelineCommands, AClearedObjectThatNoLongerLiesOnItsGuidelineHangsOnItAgain)
{
    RDFieldObject& field = placeAmount(detail, {100, 300, 1100, 500});
    RDGuideline& guideline = hangOffItsGuideline(field, placeText(detail, L"Label", {2000, 300, 3000, 500}));
    const std::wstring name = field.getName();
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, field, false));
    ASSERT_OK(history().undo());
    expectHungFirstByItsTop(guideline, name);
}

// An empty guideline moved by hand above the one before it. Clearing one of two texts on that one normalises the
// section, which brings the empty guideline to where the cleared text hung; the undo makes the text again while the
// guidelines stand so, and it must end up on its own guideline alone.
TEST_F(GuidelineCommands, AClearedTextHangsOnlyOnItsOwnGuidelineAfterTheUndoOfANormalisingClear)
{
    RDGuideline& top = guidelineAt(181);
    RDGuideline& own = guidelineAt(381);
    RDGuideline& moved = guidelineAt(600);
    detail.moveGuideline(moved, 313);
    ASSERT_TRUE(placeText(detail, L"Top", {100, 0, 1100, 200}).attachToGuideline(top));
    RDTextObject& kept = placeText(detail, L"Kept", {100, 200, 1100, 420});
    RDTextObject& cleared = placeText(detail, L"Cleared", {2000, 200, 3000, 420});
    ASSERT_TRUE(kept.attachToGuideline(own));
    ASSERT_TRUE(cleared.attachToGuideline(own));
    const std::wstring name = cleared.getName();
    performAndCheck(std::make_unique<RDClearTextObjectCommand>(document, cleared, true));
    ASSERT_EQ(moved.getPosition(), 381) << "normalising left the empty guideline elsewhere";
    ASSERT_OK(history().undo());
    EXPECT_TRUE(moved.connections().empty());
    ASSERT_EQ(own.connections().size(), 2u);
    EXPECT_EQ(own.connections()[1]->getObject()->getName(), name);
}

TEST_F(GuidelineCommands, AGuidelineWithoutObjectsMovesAloneAndComesBack)
{
    RDGuideline& guideline = guidelineAt(300);
    RDFieldObject& field = placeAmount(detail, {100, 600, 1100, 800});
    performAndCheck(std::make_unique<RDMoveGuidelineCommand>(document, detail, guideline, 400,
                                                             GuidelineMoveMode::withObjects, false));
    EXPECT_EQ(guideline.getPosition(), 400);
    EXPECT_EQ(field.getRect().top, 600);
}

TEST_F(GuidelineCommands, NormalisingSpacedGuidelinesMovesNothingAndUndoRestoresAMessedUpSection)
{
    RDGuideline& first = guidelineAt(100);
    RDGuideline& second = guidelineAt(1000);
    first.realign();
    second.realign();
    const Twips firstAt = first.getPosition();
    const Twips secondAt = second.getPosition();
    ASSERT_GT(secondAt, firstAt);
    auto normalise = std::make_unique<RDGuidelineNormaliseCommand>(document, detail);
    ASSERT_OK(normalise->prepare());
    ASSERT_OK(normalise->execute());
    EXPECT_EQ(first.getPosition(), firstAt);
    EXPECT_EQ(second.getPosition(), secondAt);

    // Pushed apart by hand, with text on the second and a line that ends in the section: normalising pulls the
    // second back up, and undo puts the guideline, the text, the line's end and the height back.
    detail.moveGuideline(second, secondAt + 700);
    RDTextObject& text = placeText(detail, L"Row", {100, secondAt + 500, 1100, secondAt + 700});
    ASSERT_TRUE(text.attachToGuideline(second));
    report.placeLine(detail, {100, 1000}, {100, 1200});
    const std::vector<std::byte> before = saved();
    normalise = std::make_unique<RDGuidelineNormaliseCommand>(document, detail);
    ASSERT_OK(normalise->prepare());
    ASSERT_OK(normalise->execute());
    EXPECT_LT(second.getPosition(), secondAt + 700);
    EXPECT_NE(saved(), before);
    ASSERT_OK(normalise->undo());
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

// A border given to a text inside a cross-tab hangs it on a guideline of the section that lies along it. Normalising
// the section pulls the text with that guideline; undo puts it back where it stood, though it is none of the
// section's own objects.
TEST_F(GuidelineCommands, NormalisingUndoesTheTopOfAGridsTextThatHangsOnTheSectionsGuideline)
{
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    report->setSectionHeight(detail, 3000);
    RDReportObject* label = crossTab.getColumn(0)->getTotalLabel();
    ASSERT_NE(label, nullptr);
    const Twips top = label->getRect().top + 700;
    label->setTop(top);
    RDGuideline& guideline = guidelineAt(top);
    ASSERT_TRUE(label->attachToGuideline(guideline));
    const std::vector<std::byte> before = saved();

    auto normalise = std::make_unique<RDGuidelineNormaliseCommand>(document, detail);
    ASSERT_OK(normalise->prepare());
    ASSERT_OK(normalise->execute());
    ASSERT_NE(label->getRect().top, top) << "the guideline did not pull the text";
    ASSERT_OK(normalise->undo());
    EXPECT_EQ(label->getRect().top, top);
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

TEST_F(GuidelineCommands, OnlyAFieldOrTextOnOneHorizontalGuidelineWhoseBaselineOrHeightChangesIsFollowed)
{
    RDGuideline& upper = guidelineAt(400);
    RDGuideline& lower = guidelineAt(900);
    RDFieldObject& field = placeAmount(detail, {100, 200, 1100, 400});
    ASSERT_TRUE(field.attachToGuideline(upper));
    const Twips baseline = field.getBaseline().value_or(0);
    const TwipsRect outer = field.getOuterRect();
    const GuidelineFollowRequest taller{.targetRect = {100, 100, 1100, 400},
                                        .otherRect = {100, 100, 1100, 400},
                                        .targetBaseline = baseline + 100,
                                        .currentBaseline = baseline,
                                        .otherHeight = outer.height()};
    EXPECT_NE(makeGuidelineFollowCommand(document, StringId::none, detail, field, taller), nullptr);

    // A change of width alone moves no guideline.
    const GuidelineFollowRequest wider{.targetRect = {100, 200, 2100, 400},
                                       .otherRect = {outer.left, outer.top, outer.right + 1000, outer.bottom},
                                       .targetBaseline = baseline,
                                       .currentBaseline = baseline,
                                       .otherHeight = outer.height()};
    EXPECT_EQ(makeGuidelineFollowCommand(document, StringId::none, detail, field, wider), nullptr);
    // Nor is a section other than the object's one, nor an object on two horizontal guidelines.
    EXPECT_EQ(makeGuidelineFollowCommand(document, StringId::none, pageHeader, field, taller), nullptr);
    RDTextObject& spanning = placeText(detail, L"Tall", {2000, 400, 3000, 900});
    ASSERT_TRUE(spanning.attachToGuideline(upper));
    ASSERT_TRUE(spanning.attachToGuideline(lower));
    EXPECT_EQ(makeGuidelineFollowCommand(document, StringId::none, detail, spanning, taller), nullptr);
    // Nor a line.
    RDLineObject& line = report.placeLine(detail, {100, 400}, {2000, 400});
    line.attachToGuideline(upper);
    EXPECT_EQ(makeGuidelineFollowCommand(document, StringId::none, detail, line, taller), nullptr);
}

TEST_F(GuidelineCommands, AFieldOnTheLastGuidelineThatGrowsTallerMovesItAndFitsTheSectionAndUndoesWhole)
{
    RDGuideline& guideline = guidelineAt(400);
    RDFieldObject& field = placeAmount(detail, {100, 200, 1100, 400});
    ASSERT_TRUE(field.attachToGuideline(guideline));
    const Twips baseline = field.getBaseline().value_or(0);
    const TwipsRect oldRect = field.getRect();
    const Twips height = detail.getHeight();
    const GuidelineFollowRequest taller{.targetRect = {100, 200, 1100, 900},
                                        .otherRect = {100, 200, 1100, 900},
                                        .targetBaseline = baseline + 300,
                                        .currentBaseline = baseline,
                                        .otherHeight = field.getOuterRect().height()};
    std::unique_ptr<RDGuidelineFollowCommand> follow =
        makeGuidelineFollowCommand(document, StringId::none, detail, field, taller);
    ASSERT_NE(follow, nullptr);
    EXPECT_FALSE(follow->movesPartner());
    EXPECT_EQ(follow->getSpaceBelow(), 900 - 200 - (baseline + 300));
    const std::vector<std::byte> before = saved();
    ASSERT_OK(follow->prepare());
    ASSERT_OK(follow->execute());
    // The guideline makes room for the new baseline, and the section ends the space below the text under it.
    EXPECT_EQ(guideline.getPosition(), baseline + 300);
    EXPECT_EQ(detail.getHeight(), guideline.getPosition() + follow->getSpaceBelow());
    ASSERT_OK(follow->undo());
    EXPECT_EQ(field.getRect(), oldRect);
    EXPECT_EQ(detail.getHeight(), height);
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

} // namespace
} // namespace zentyr::test
