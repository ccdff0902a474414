/*
 * Checks sections as a report is designed, formatted and restored: run-time changes that must not
 * reach the design, drawing and position order, lines that end in another section, and snapshots
 * of deleted sections. Formatting runs from beginFormatting to endFormatting, and what is set in
 * between is dropped at the end. The other tests change the design itself through the section, its
 * area or the report.
 */
#include "model/guidelines/RDGuideline.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {
namespace {

using SectionTest = ObjectFixture;

TEST_F(SectionTest, FormattingLeavesTheDesignAlone)
{
    RDSectionOptionsInstance hidden(AreaPairKind::detail, true, true);
    hidden.visible = false;

    detail.beginFormatting();
    detail.setHeight(1000);
    detail.setSectionOptions(hidden);
    EXPECT_EQ(detail.getHeight(), 1000);
    // Holds a reference of its own, so the run-time options can still be read after endFormatting
    // has put the design's options back.
    const RefPtr<const RDSectionOptions> formatted(&detail.getSectionOptions());
    detail.endFormatting();

    EXPECT_EQ(detail.getHeight(), 220);
    EXPECT_TRUE(detail.getSectionOptions().visible);
    EXPECT_FALSE(formatted->visible);
}

// A Format event that nobody handles starts the record from the design, as a handled one does: what a handler set at
// a record before is gone, and so is what an object brought in from a section being formatted had been given there.
TEST_F(SectionTest, AFormatThatNobodyHandlesStartsFromTheDesign)
{
    RDTextObject& text = placeText(L"Title");
    const TwipsPoint designed = text.getPosition();
    const TwipsPoint moved{designed.x + 100, designed.y};

    detail.formatWithoutHandlers();
    detail.beginFormatting();
    text.setPosition(moved);
    detail.setHeight(1000);
    // Entering run mode keeps what was set while formatting; it is the next unhandled format that
    // discards it.
    detail.enterRunMode();
    EXPECT_EQ(text.getPosition(), moved);
    // The second pass finds no overrides left and must give the same result as the first.
    for (int record = 0; record < 2; ++record) {
        detail.formatWithoutHandlers();
        EXPECT_FALSE(text.hasRuntimeOverrides());
        EXPECT_EQ(text.getPosition(), designed);
        EXPECT_EQ(detail.getHeight(), 220);
    }

    RDSection& header = report.section(AreaPairKind::report);
    header.formatWithoutHandlers();
    detail.beginFormatting();
    text.setPosition(moved);
    // The text takes its run-time position along into the header, which never set it. The header's
    // own format has to clear it all the same.
    header.addObject(detail.removeObject(text));
    detail.enterRunMode();
    EXPECT_TRUE(text.hasRuntimeOverrides());
    header.formatWithoutHandlers();
    EXPECT_FALSE(text.hasRuntimeOverrides());
    header.endFormatting();
    detail.endFormatting();
}

TEST_F(SectionTest, StepsInTheDrawingOrderPassOnlyTheSameLayer)
{
    RDReportObject& first = placeText(L"first", {900, 0, 1500, 220});
    RDReportObject& line = report.placeLine(detail);
    RDReportObject& second = placeText(L"second", {300, 0, 800, 220});

    // The line is alone in its layer below the texts, so it has nothing to step past. The first
    // text does pass the second, going from index 1 to 2.
    EXPECT_EQ(detail.moveInDrawingOrder(line, DrawingOrderMove::forward), RDSection::noIndex);
    EXPECT_EQ(detail.moveInDrawingOrder(first, DrawingOrderMove::forward), 2u);
    EXPECT_EQ(detail.getObjectAt(0), &line);
    EXPECT_EQ(detail.getObjectAt(2), &first);

    EXPECT_EQ(detail.objectByPositionOrder(1), &second);
    second.setLeft(2000);
    // Tells the section of the move, so that the position order is right when asked again: at 2000
    // the second text comes after the first one at 900.
    detail.objectMoved(second);
    EXPECT_EQ(detail.objectByPositionOrder(2), &second);
    EXPECT_EQ(report->getDetailArea()->findTextObject(L"first"), &first);
    EXPECT_EQ(report->getDetailArea()->findTextObject(L"First"), nullptr);
}

TEST_F(SectionTest, ALineThatEndsInASectionHoldsItOpenAndOutlivesIt)
{
    RDSection& below = report->insertSection(detail.createSibling(1));
    RDLineObject& line = report.placeLine(detail);
    line.setEndSection(&below);
    line.setEndPoint({0, 180});
    // The line ends 180 down in the lower section, which therefore may not become lower than that.
    EXPECT_EQ(below.getMinimumHeight(), 180);

    // The removed section is not kept, so the line must lose its end section rather than point to
    // one that is gone.
    detail.getArea()->removeSection(below);
    report->rebuildSectionOrder();
    EXPECT_EQ(line.getEndSection(), nullptr);
}

TEST_F(SectionTest, ASnapshotBringsBackADeletedSection)
{
    RDSection& section = report->insertSection(detail.createSibling(1));
    RDReportObject& field = report.placeField(section, report.column(L"Orders.Amount"), {100, 300, 900, 520});
    ASSERT_TRUE(field.attachToGuideline(section.addGuidelineAt(300)));
    section.getSectionOptions().suppressIfBlank = true;
    const std::wstring name = section.getName();

    CSMemFile file;
    // The objects travel in this array beside the file, and reading needs the same array that
    // writing filled.
    RDSavedObjectArray objects;
    ASSERT_OK(section.writeCopy(file, objects));
    report->deleteSection(section, true);
    ASSERT_OK(file.seekTo(0));
    std::unique_ptr<RDSection> copy;
    ASSERT_OK(RDSection::readCopy(file, *detail.getArea(), objects, copy));
    const RDSection& restored = report->insertSection(std::move(copy));

    EXPECT_EQ(restored.getShortName(), L"Db");
    EXPECT_EQ(restored.getName(), name);
    EXPECT_TRUE(restored.isSuppressIfBlank());
    const auto& object = objectAt<RDFieldObject>(restored);
    // The field comes back in its old place and is tied to the guideline of the restored section,
    // not to that of the deleted one.
    EXPECT_EQ(object.getRect(), (TwipsRect{100, 300, 900, 520}));
    EXPECT_NE(object.findConnection(*restored.guidelineAt(0)), nullptr);
}

} // namespace
} // namespace zentyr::test
