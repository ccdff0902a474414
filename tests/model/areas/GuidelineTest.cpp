/*
 * Checks guidelines, the rulers that hold them and the connections that tie objects to them by an
 * edge, a centre or a baseline. The tests place fields of a fixed size in the detail section,
 * attach them, then move, realign, delete or reload guidelines and compare positions. Vertical
 * guidelines come from the report, horizontal ones from a section's ruler. Deleting either end of
 * a connection has to clear the other end, and loading a ruler has to find its objects again.
 */
#include "model/guidelines/RDRulerDefinition.h"
#include "tests/harness/GuardPages.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {
namespace {

class GuidelineTest : public ObjectFixture
{
protected:
    // The box is 1000 wide and 240 high, from 500 to 1500. Its centre is therefore at 1000 and its
    // right edge at 1500, which is what the vertical guidelines in the tests aim at.
    RDFieldObject& placeAt(Twips top)
    {
        return report.placeField(detail, report.column(L"Orders.Amount"), {500, top, 1500, top + 240});
    }

    // A baseline is measured from the object's top, hence the sum. The object must have one, since
    // the result is dereferenced unchecked.
    static Twips baselineOf(const RDReportObject& object) { return object.getPosition().y + *object.getBaseline(); }

    GuardPages guardPages;
};

TEST_F(GuidelineTest, ObjectsAttachByTheEdgeThatLiesOnTheGuideline)
{
    RDFieldObject& field = placeAt(300);
    // One unit off the centre at 1000 is already too far: attaching needs an exact match and does
    // not pull the field over.
    EXPECT_FALSE(field.attachToGuideline(report->addVerticalGuideline(1001)));
    report->addVerticalGuideline(1000).attachMatchingObjects();
    RDGuideline& row = detail.addGuidelineAt(baselineOf(field));
    ASSERT_TRUE(field.attachToGuideline(row));
    EXPECT_FALSE(report.placeLine(detail).attachToGuideline(detail.addGuidelineAt(100)));

    RDEdgePositions positions;
    field.getAttachedPositions(positions);
    EXPECT_EQ(positions, (RDEdgePositions{.centre = 1000, .baseline = row.getPosition()}));

    // Deleting the row removes its connection and leaves the one to the column. Deleting the field
    // then has to take that last connection off the vertical guideline too.
    detail.deleteGuideline(row);
    EXPECT_EQ(field.connections().size(), 1u);
    ASSERT_OK(report->deleteObject(field, false));
    EXPECT_FALSE(report->getVerticalGuideline(1)->hasAttachedObjects());
}

TEST_F(GuidelineTest, AColumnHeadingIsTheTextOnTheFieldsColumnInAPageSectionBelowTheFirst)
{
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    const std::wstring heading = amount.getHeading();
    RDSection& pageFooter = report.section(AreaPairKind::page, false);
    const auto textIn = [&](RDSection& section, std::wstring_view text) -> RDTextObject& {
        return report.place(RDTextObject::createTextObject(section, text), section, {500, 0, 1500, 240});
    };
    RDFieldObject& field = placeAt(300);
    RDFieldObject& formula = report.placeField(detail, report.addFormula(L"Twice", L"2"), {500, 600, 1500, 840});
    // Three decoys come before the right text: the heading in the page header, the heading in the
    // field's own section, and another text in the page footer. They share the field's horizontal
    // extent, so the guideline at 1000 suits them as well and the column alone cannot decide.
    textIn(pageHeader, heading);
    textIn(detail, heading);
    textIn(pageFooter, L"Other");
    RDTextObject& expected = textIn(pageFooter, heading);
    EXPECT_EQ(report->findColumnHeadingText(field), nullptr) << "on no column yet";

    report->addVerticalGuideline(1000).attachMatchingObjects();
    EXPECT_EQ(report->findColumnHeadingText(field), &expected);
    EXPECT_EQ(report->findColumnHeadingText(formula), nullptr) << "shows no database field";
    // The text object still says the old heading, so the match is made against the heading as it
    // is now.
    amount.setHeading(L"Renamed");
    EXPECT_EQ(report->findColumnHeadingText(field), nullptr);
}

TEST_F(GuidelineTest, MovingARowMovesAllBelowItOnce)
{
    RDFieldObject& above = placeAt(0);
    RDFieldObject& moved = placeAt(500);
    RDFieldObject& below = placeAt(900);
    detail.setHeight(1500);
    detail.createGuidelines(false, false);
    ASSERT_EQ(detail.guidelineCount(), 3u);

    RDGuideline& row = *moved.getBaselineGuideline();
    // Moving the row up by 100 takes its field from 500 to 400 and the one below from 900 to 800,
    // and the section shrinks from 1500 to 1400. The field above stays at 0. A row below that
    // moved twice would end at 700.
    row.moveTo(row.getRelativePosition() - 100);
    EXPECT_EQ(above.getPosition().y, 0);
    EXPECT_EQ(moved.getPosition().y, 400);
    EXPECT_EQ(below.getPosition().y, 800);
    EXPECT_EQ(below.getBaselineGuideline()->getPosition(), baselineOf(below));
    EXPECT_EQ(detail.getHeight(), 1400);

    // Realigning closes the gap to the field above, until the outer rectangles touch. The second
    // call has nothing left to close and says so by returning false.
    EXPECT_TRUE(row.realign());
    EXPECT_EQ(moved.getOuterRect().top, above.getOuterRect().bottom);
    EXPECT_FALSE(row.realign());
}

TEST_F(GuidelineTest, ARulerFindsGuidelinesByPositionAndMakesRoomForNewOnes)
{
    for (const Twips position : {300, 100, 200})
        detail.addGuidelineAt(position);
    const RDVerticalRulerDefinition& ruler = *detail.getRuler();
    // Added as 300, 100, 200 but found as 100, 200, 300: the order goes by position, not by time
    // of adding.
    for (const int order : {0, 1, 2})
        EXPECT_EQ(ruler.getGuidelineByOrder(order)->getPosition(), 100 * (order + 1));

    const RDGuideline& added = detail.addGuideline(1);
    EXPECT_EQ(added.getRelativePosition(), added.getDefaultSpacing());
    EXPECT_EQ(ruler.getGuidelineByOrder(1), &added);
    // The guidelines behind the new one are pushed down, and the section grows with the last of
    // them.
    EXPECT_EQ(detail.getHeight(), ruler.getLastGuideline()->getPosition());

    // No object holds a guideline here, so the three added by position and the one added by order
    // all go. A ruler left empty is dropped, which is why getRuler gives null afterwards.
    EXPECT_EQ(detail.fitHeightToContent(false).size(), 4u);
    EXPECT_EQ(detail.getRuler(), nullptr);
    EXPECT_EQ(detail.getHeight(), 220);
}

TEST_F(GuidelineTest, FilledRowsReachTheEndOfTheSectionAndLeaveTheTextInPlace)
{
    RDFieldObject& first = placeAt(600);
    RDFieldObject& beside = placeAt(650);
    RDFieldObject& last = placeAt(1800);
    detail.setHeight(3000);
    detail.createGuidelines(true, false);

    // The baselines at 600 and 650 are close enough to share a row, and the later field is pulled
    // up by 50 to join it.
    EXPECT_EQ(beside.getBaselineGuideline(), first.getBaselineGuideline());
    EXPECT_EQ(beside.getPosition().y, 600);
    EXPECT_EQ(last.getPosition().y, 1800);
    // A gap of two spacings would have room for another row, so a filled ruler may not contain
    // one.
    for (const auto& guideline : detail.getRuler()->guidelines())
        EXPECT_LT(guideline->getRelativePosition(), 2 * guideline->getDefaultSpacing());
    EXPECT_GE(detail.getRuler()->getLastGuideline()->getPosition(), 3000 - 80);

    detail.removeGuidelines(false);
    // The empty filler rows go; the two that carry fields stay, one for the pair at 600 and one
    // for the field at 1800.
    EXPECT_EQ(detail.guidelineCount(), 2u);
}

TEST_F(GuidelineTest, ConnectionsAreSavedAndMustFindTheirObjects)
{
    RDFieldObject& field = placeAt(300);
    field.attachToGuideline(report->addVerticalGuideline(1500));
    field.attachToGuideline(detail.addGuidelineAt(300));

    const auto reopened = report.roundTrip();
    RDEdgePositions positions;
    objectAt<RDFieldObject>(reopened->detail()).getAttachedPositions(positions);
    EXPECT_EQ(positions, (RDEdgePositions{.right = 1500, .top = 300}));

    std::unique_ptr<RDVerticalRulerDefinition> ruler;
    const auto read = [&](CSRecordStream& stream) {
        return RDVerticalRulerDefinition::read(stream, pageHeader, ruler);
    };
    // The page header does not hold the object that the saved connection refers to, so the ruler
    // is refused rather than loaded with a loose connection.
    EXPECT_EQ(loadRecords(recordsOf(*detail.getRuler()), read), Status::notSupported);
}

TEST_F(GuidelineTest, ARulerHasItsDocumentedCopyAndFindsItsObjectsAgain)
{
    // Makes the field under test the second object, so a load that took the first object it met
    // would be noticed.
    placeAt(0);
    RDFieldObject& field = placeAt(300);
    // 540 is the bottom edge of the field, 300 + 240. The cast is needed to reach
    // lowerExtentOverride.
    auto& row = static_cast<RDHorizontalGuideline&>(detail.addGuidelineAt(540));
    row.lowerExtentOverride = 7;
    ASSERT_TRUE(field.attachToGuideline(row));

    const auto bytes = storedArchive([&](CSArchive& archive) { return detail.getRuler()->store(archive); });
    EXPECT_TRUE(hasBytes(bytes, "0100  1C020000 0100  0100 0005 0200 0100  00000000 07000000"));

    // With the original row gone, the position found further down can come only from the loaded
    // copy.
    detail.deleteGuideline(row);
    RDVerticalRulerDefinition copy(&detail);
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) { return copy.load(archive); }));
    RDEdgePositions positions;
    field.getAttachedPositions(positions);
    EXPECT_EQ(positions, (RDEdgePositions{.bottom = 540}));
    EXPECT_EQ(copy.getFirstGuideline()->getLowerExtent(), 7);
}

TEST_F(GuidelineTest, TextThatHasSunkTakesItsRowAlong)
{
    RDFieldObject& sunk = placeAt(100);
    RDFieldObject& beside = placeAt(100);
    detail.createGuidelines(false, false);
    RDGuideline& row = *sunk.getBaselineGuideline();
    const Twips before = row.getPosition();

    sunk.setTop(160);
    // The row follows the text that sank by 60 instead of pulling it back, and the field beside it
    // is carried along, still attached.
    row.realignBaselineObjects();
    EXPECT_EQ(row.getPosition(), before + 60);
    for (const RDFieldObject* field : {&sunk, &beside}) {
        EXPECT_EQ(baselineOf(*field), row.getPosition());
        EXPECT_EQ(field->getBaselineGuideline(), &row);
        EXPECT_GE(detail.getHeight(), field->getOuterRect().bottom);
    }
}

TEST_F(GuidelineTest, AnOlderFileMayReachARulerThroughOneOfItsObjects)
{
    // Each is met inside the one before, and so before its owner. The object is number 2 of the archive, its connection
    // 4, the guideline 6 and the ruler 8.
    const auto bytes = fromHex("FFFF 0000 0E00 'RDReportObject' 0005 0000 01000000"
                               "FFFF 0000 1500 'RDGuidelineConnection' 0105 0005 0100 0200 00000000 00000000 0005"
                               "FFFF 0000 1300 'RDVerticalGuideline' 0005"
                               "FFFF 0000 1B00 'RDHorizontalRulerDefinition' 0005 01000000 0600 0005 0000"
                               "E8030000 01000000 0400 0005"
                               "00000000 E8030000 64000000 00000000 00000000 00000000 00000000 0000 0000"
                               "0800");
    std::unique_ptr<RDReportObject> object;
    std::unique_ptr<RDRulerDefinition> ruler;
    const auto load = [&](CSArchive& archive) {
        RETURN_IF_ERROR(archive.readObject(object));
        // By now the ruler has been met inside the object's connection, so this read has to yield
        // that same ruler and not a second one.
        return archive.readObject(ruler);
    };
    // Every shorter prefix must fail, including those that lack just part of the closing reference
    // to the ruler.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_NE(loadArchive(std::span(bytes).first(length), load), Status::ok) << length;

    ASSERT_OK(loadArchive(bytes, load));
    RDEdgePositions positions;
    object->getAttachedPositions(positions);
    EXPECT_EQ(positions, (RDEdgePositions{.right = 1000}));
    EXPECT_EQ(object->connections()[0]->getGuideline()->getRuler(), ruler.get());
    // The guideline goes with its ruler, and the surviving object must not keep a connection to
    // it.
    ruler.reset();
    EXPECT_TRUE(object->connections().empty());
}

} // namespace
} // namespace zentyr::test
