/*
 * Checks lines and boxes, which start in one section and may end in another. The tests work on the
 * points, the end section and the extent, which depend on each other: validate() puts them in
 * order, and the section heights set by the fixture decide where points are cut off. The end
 * section is a link between objects, so the tests also follow it through saving, pasting and the
 * deletion of that section, and look at the footer's list of drawings that end in it.
 */
#include "formats/object/RDAdornmentType.h"
#include "model/objects/RDBoxObject.h"
#include "support/options/ReportViewOptions.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {
namespace {

class DrawingObjectTest : public ObjectFixture
{
protected:
    // The expected numbers in the tests rest on these heights: 1000 for the page header, 600 for
    // the detail and 400 for the footer. Changing one means working out those results again.
    DrawingObjectTest()
    {
        pageHeader.setHeight(1000);
        detail.setHeight(600);
        footer.setHeight(400);
    }

    RDSection& footer = report.section(AreaPairKind::report, false);
};

// Validation swaps reversed points, makes a line straight and limits each end to its own section.
// The line from (100, 500) to (130, 200) becomes (100, 200) to (100, 500): its ends change places
// and the slant of 30 is dropped.
TEST_F(DrawingObjectTest, ValidatingPutsThePointsInOrderAndWithinTheirSections)
{
    const struct
    {
        const char* name;
        bool isBox;
        DrawingLayout layout;
        TwipsPoint start;
        TwipsPoint end;
    } cases[] = {
        {"upwards", false, {&detail, {100, 500}, &detail, {130, 200}}, {100, 200}, {100, 500}},
        {"leftwards", false, {&detail, {900, 50}, &detail, {100, 50}}, {100, 50}, {900, 50}},
        {"box backwards", true, {&detail, {900, 500}, &detail, {100, 50}}, {100, 50}, {900, 500}},
        {"past both sections", true, {&detail, {0, 700}, &footer, {50, 900}}, {0, 600}, {50, 400}},
        {"wholly below", true, {&detail, {0, 700}, &detail, {50, 900}}, {0, 700}, {50, 900}},
    };
    for (const auto& [name, isBox, layout, start, end] : cases) {
        RDLineObject line(layout);
        RDBoxObject box(layout);
        // Line and box are both built from the layout, but only the chosen one is validated. The
        // cast gives the two branches a common type, so that a reference to the base can bind to
        // either.
        RDDrawingObject& object = isBox ? static_cast<RDDrawingObject&>(box) : line;
        ASSERT_OK(object.validate());
        EXPECT_EQ(object.getPosition(), start) << name;
        EXPECT_EQ(object.getEndPoint(), end) << name;
    }
    // The box that ended in the footer no longer exists by now; an entry left in this list would
    // point to a destroyed object.
    EXPECT_TRUE(footer.endingDrawingObjects().empty());
}

TEST_F(DrawingObjectTest, AHorizontalLineStaysInItsSection)
{
    RDLineObject line({&detail, {0, 50}, &detail, {900, 50}, LineStyle::dottedLine});
    EXPECT_EQ(line.getAdornment().topLineStyle, LineStyle::dottedLine);
    EXPECT_TRUE(line.allowsWidthChange());
    EXPECT_FALSE(line.allowsHeightChange());

    // A line with no height cannot reach another section. validate() brings the end back to the
    // detail, and the footer must not go on listing the line, which is still alive here.
    line.setEndSection(&footer);
    ASSERT_OK(line.validate());
    EXPECT_EQ(line.getEndSection(), &detail);
    EXPECT_TRUE(footer.endingDrawingObjects().empty());
}

TEST_F(DrawingObjectTest, TheExtentCountsTheSectionsThatTheDesignerShows)
{
    RDBoxObject box({&pageHeader, {100, 300}, &footer, {800, 150}});
    box.setExtentFromSections(pageHeader, box.getPosition());
    // The page header gives what lies below the start, 1000 - 300 = 700, the detail its whole 600,
    // and the footer the 150 down to the end: 1450 in height. The width is 800 - 100 = 700.
    EXPECT_EQ(box.getSize(), (TwipsSize{700, 700 + 600 + 150}));

    detail.getSectionOptions().visible = false;
    // The option is shared by the whole program, so its old value is kept and put back right after
    // the one call that needs it off.
    const bool showed = std::exchange(getReportViewOptions().showHiddenSectionInEditWindow, false);
    box.setExtentFromSections(pageHeader, box.getPosition());
    getReportViewOptions().showHiddenSectionInEditWindow = showed;
    // The hidden detail no longer adds its 600, which leaves 850.
    EXPECT_EQ(box.getHeight(), 700 + 150);
}

TEST_F(DrawingObjectTest, ABoxFindsItsEndSectionAgainInAFileAndWhenPasted)
{
    const DrawingLayout layout{&pageHeader, {100, 300}, &footer, {800, 150}, LineStyle::doubleLine, 40, 0x1234, true};
    const auto& box = pageHeader.addObject(std::make_unique<RDBoxObject>(layout, true, 0x5678, 7));

    const auto reopened = report.roundTrip();
    TestReport other;
    const auto pasted = copyAndPaste(objectAt<RDBoxObject>(pageHeader), other.detail());
    ASSERT_NE(pasted, nullptr);

    for (const RDBoxObject* copy : {&objectAt<RDBoxObject>(reopened->section(AreaPairKind::page)), pasted.get()}) {
        EXPECT_EQ(copy->getEndSection()->getShortName(), L"RF");
        // The end section must belong to the copy's own report. A link still pointing into the
        // first report would have the right short name but fail here.
        EXPECT_EQ(copy->getEndSection()->getReportDefinition(), copy->getReportDefinition());
        EXPECT_EQ(copy->getEndPoint(), layout.end);
        EXPECT_EQ(copy->getName(), L"Box1");
        EXPECT_EQ(copy->getAdornment().getValues(), box.getAdornment().getValues());
        EXPECT_TRUE(copy->isExtendToBottomOfSection());
        EXPECT_EQ(copy->getBoxFlag(), 7) << "the box's word as it was given";
    }
    // In the same report Box1 is taken, so the copy gets the next number; in the other report it
    // could keep its name.
    EXPECT_EQ(copyAndPaste(objectAt<RDBoxObject>(pageHeader), detail)->getName(), L"Box2");
}

TEST_F(DrawingObjectTest, ThePageRecordCutsOffWhatLiesAboveTheSection)
{
    // The line starts 0x20 above its section. The record gives 0 for the top and shortens the
    // height by the same amount: 0x50 - 0x20 = 0x30.
    RDLineObject line({&detail, {0x10, -0x20}, &footer, {0x10, 0}});
    line.setHeight(0x50);
    EXPECT_TRUE(hasBytes(std::span<const std::byte>(pageRecordOf(line)).last(23),
                         "0010 0000 0000 0030 0000 0000 0000 0000 00 'Line1'00"));
}

TEST_F(DrawingObjectTest, TheLegacyFormIsLoadedAndPutInOrder)
{
    // Without a container, connections or formats of its own, the line starts at the origin.
    const auto formOf = [](std::string version) {
        return fromHex("0005 0000 00000000 00000000 9CFFFFFF 00000000  01000000 00000000 00000000 00000000 0000 0000" +
                       version + "0000 64000000 C8000000 0100  0005 0000");
    };
    RDLineObject line;
    const auto load = [&](CSArchive& archive) { return line.serialize(archive); };
    ASSERT_OK(loadArchive(formOf("0005"), load));
    EXPECT_EQ(line.getWidth(), 100);
    EXPECT_EQ(line.getMargins().left, 1);
    EXPECT_EQ(line.getEndPoint(), (TwipsPoint{0, 200}));
    EXPECT_TRUE(line.isExtendToBottomOfSection());
    EXPECT_EQ(loadArchive(formOf("0105"), load), StreamError::badVersion);
}

TEST_F(DrawingObjectTest, ABoxWhoseEndSectionIsDeletedDoesNotEndInTheOneThatTakesItsPlace)
{
    RDSection& extra = report->insertSection(RDSection::create(*detail.getArea(), 1));
    pageHeader.addObject(std::make_unique<RDBoxObject>(DrawingLayout{&pageHeader, {100, 0}, &extra, {800, 150}}));

    const auto reopened = report.roundTrip();
    RDSection& start = reopened->section(AreaPairKind::page);
    RDBoxObject& box = objectAt<RDBoxObject>(start);
    ASSERT_NE(box.getEndSection(), &start);
    // Another section may now stand where the deleted one stood. The box must not come to end
    // there just because the position matches.
    reopened->definition().deleteSection(*box.getEndSection(), true);

    // Saves before validate() is called, since validation would mend the end section first and
    // hide a wrong link in the file. The saved box has to fall back to its start section without
    // that help.
    const auto saved = reopened->roundTrip();
    RDSection& savedStart = saved->section(AreaPairKind::page);
    EXPECT_EQ(objectAt<RDBoxObject>(savedStart).getEndSection(), &savedStart);
    ASSERT_OK(box.validate());
    EXPECT_EQ(box.getEndSection(), &start);
}

} // namespace
} // namespace zentyr::test
