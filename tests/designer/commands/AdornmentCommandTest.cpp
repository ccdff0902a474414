/*
 * Changes the borders, shadows and colours of report objects through RDChangeAdornmentCommand and
 * checks what moves or grows with them: the object, its section, the end of a line or box, a
 * cross-tab's grid and a guideline. getRect gives the object itself, while getOuterRect adds the
 * gap, the lines and the shadow around it. A test reads an object's present values, alters some
 * and passes the whole set to the command. performAndCheck leaves the command done, so tests that
 * need the first state again undo it themselves.
 */
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/format/FontCommands.h"
#include "designer/commands/objects/RDChangeAdornmentCommand.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "formats/object/RDFontColour.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/guidelines/RDGuideline.h"
#include "pages/fonts/FontManager.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

class AdornmentCommand : public CommandFixture
{
protected:
    // Returns a copy, so altering the values does not touch the object until a command applies
    // them.
    static BorderValues valuesOf(const RDReportObject& object) { return object.getAdornment().getValues(); }

    // Sets the style of all four sides and nothing else. Width, colours and shadow stay as they
    // came in, so callers set the line width afterwards.
    static BorderValues boxed(BorderValues values, LineStyle style)
    {
        values.leftLineStyle = values.rightLineStyle = values.topLineStyle = values.bottomLineStyle = style;
        return values;
    }
};

TEST_F(AdornmentCommand, ADropShadowGrowsTheOuterRectangleRightAndDownAndTheObjectStays)
{
    RDTextObject& text = placeText(detail, L"Total", {4000, 40, 5440, 260});
    BorderValues values = valuesOf(text);
    values.dropShadow = true;
    // The new outer rectangle is already known before the command runs. Rectangles are left, top,
    // right, bottom, so the right edge goes from 5440 to 5520 and the bottom from 260 to 340,
    // while left and top stay.
    auto command = std::make_unique<RDChangeAdornmentCommand>(document, text, values);
    EXPECT_EQ(command->getName(), L"Change Object Adornment");
    // The gap before the shadow and the shadow itself, on the right and at the bottom only.
    EXPECT_EQ(command->getNewOuterRect(), (TwipsRect{4000, 40, 5440 + 20 + 60, 260 + 20 + 60}));
    performAndCheck(std::move(command));
    EXPECT_EQ(text.getRect(), (TwipsRect{4000, 40, 5440, 260}));
    EXPECT_TRUE(text.getAdornment().dropShadow);
    EXPECT_EQ(history().getUndoName(), L"Change Object Adornment");
}

TEST_F(AdornmentCommand, LinesThatWouldStartOutsideTheSectionMoveTheObjectInAndUndoMovesItBack)
{
    // The object stands in the section's corner, so its lines would start at -80 in both
    // directions. It moves by 80 to stay inside: its right edge goes from 1440 to 1520 and its
    // bottom from 220 to 300, with the size unchanged. The outer rectangle then starts at 0 and
    // ends another 80 further out.
    RDFieldObject& field = placeAmount(detail, {0, 0, 1440, 220});
    BorderValues values = boxed(valuesOf(field), LineStyle::singleLine);
    values.lineWidth = 40;
    // Each side takes the gap (as wide as the line) and the line: 80 twips.
    performAndCheck(std::make_unique<RDChangeAdornmentCommand>(document, field, values));
    EXPECT_EQ(field.getRect(), (TwipsRect{80, 80, 1520, 300}));
    EXPECT_EQ(field.getOuterRect(), (TwipsRect{0, 0, 1600, 380}));
    ASSERT_OK(history().undo());
    EXPECT_EQ(field.getRect(), (TwipsRect{0, 0, 1440, 220}));
    EXPECT_EQ(field.getAdornment().getValues(), valuesOf(field));
    EXPECT_EQ(field.getAdornment().leftLineStyle, LineStyle::noLine);
}

TEST_F(AdornmentCommand, AChangedBorderGivesOnlyTheOptionsItMarksAndAnotherNameIsKept)
{
    RDTextObject& text = placeText(detail, L"Name", {600, 600, 2000, 820});
    // A first command gives both colours values of their own, so that a colour wrongly replaced by
    // the second command would show.
    BorderValues before = valuesOf(text);
    before.backColour = RGB(1, 2, 3);
    before.borderColour = RGB(4, 5, 6);
    ASSERT_OK(document.doCommand(std::make_unique<RDChangeAdornmentCommand>(document, text, before)));

    RDAdornmentType changed;
    // With an empty mask no option counts as given. Only the border colour is marked below, so the
    // background value is ignored although it is set.
    changed.setOptionMask(0);
    changed.borderColour = RGB(200, 0, 0);
    changed.backColour = RGB(9, 9, 9); // not marked: stays
    changed.markOption(BorderOption::borderColour);
    auto command =
        std::make_unique<RDChangeAdornmentCommand>(document, text, changed, ObjectCommandText::changeObjectFormat);
    EXPECT_EQ(command->getName(), L"Change Object Format");
    performAndCheck(std::move(command));
    EXPECT_EQ(text.getAdornment().borderColour, RGB(200, 0, 0));
    EXPECT_EQ(text.getAdornment().backColour, RGB(1, 2, 3));
}

// A line or a box keeps where it ends, in its own section or a later one; one that its border pushes into the section
// takes its end along.
TEST_F(AdornmentCommand, ALineOrBoxKeepsItsEndAndMovesItWithTheObject)
{
    // The sections are made high enough for the shapes: the lowest point in the detail section is
    // at 1700 of 2000, and the box that ends in the report footer reaches 400 of 600.
    report.definition().setSectionHeight(detail, 2000, false);
    report.definition().setSectionHeight(reportFooter, 600, false);
    // The end point is measured in its own section. A box that ends in a later section therefore
    // gets a rectangle reaching to the bottom of this one: from 300, 1200 to the footer's 1800,
    // 400 it is {300, 1200, 1800, 2000}.
    const auto box = [&](TwipsPoint from, RDSection& end, TwipsPoint to) -> RDReportObject& {
        const DrawingLayout layout{.section = &detail, .start = from, .endSection = &end, .end = to};
        return report.place(std::make_unique<RDBoxObject>(layout), detail,
                            {from.x, from.y, to.x, &end == &detail ? to.y : detail.getHeight()});
    };
    const struct
    {
        const char* name;
        RDReportObject& object;
    } cases[] = {
        {"box", box({100, 100}, detail, {1500, 900})},
        {"box at the section's corner", box({0, 0}, detail, {1500, 900})},
        {"box ending in the report footer", box({300, 1200}, reportFooter, {1800, 400})},
        {"vertical line", report.placeLine(detail, {500, 100}, {500, 1500})},
        {"horizontal line", report.placeLine(detail, {100, 1700}, {2500, 1700})},
    };
    for (const auto& [name, object] : cases) {
        SCOPED_TRACE(name);
        // The cast to a reference throws if an object is not a drawing object, so a wrong case
        // cannot pass unnoticed.
        auto& drawing = dynamic_cast<RDDrawingObject&>(object);
        const TwipsPoint start = drawing.getPosition();
        const RDSection* endSection = drawing.getEndSection();
        const TwipsPoint end = drawing.getEndPoint();
        BorderValues values = boxed(valuesOf(drawing), LineStyle::singleLine);
        values.lineWidth = 60;
        performAndCheck(std::make_unique<RDChangeAdornmentCommand>(document, drawing, values));
        // The shift is measured and not assumed, because only a shape whose border would leave the
        // section has to move. For a shape that stays it is zero, and the end is then expected
        // where it was.
        const TwipsPoint moved{drawing.getPosition().x - start.x, drawing.getPosition().y - start.y};
        EXPECT_EQ(drawing.getEndSection(), endSection);
        // The end follows sideways in every case, but downwards only when it lies in the same
        // section as the start. The box that ends in the footer keeps its 400 there, since that
        // height does not depend on where the box starts.
        EXPECT_EQ(drawing.getEndPoint(), (TwipsPoint{end.x + moved.x, end.y + (endSection == &detail ? moved.y : 0)}));
        ASSERT_OK(history().undo());
        EXPECT_EQ(drawing.getPosition(), start);
        EXPECT_EQ(drawing.getEndPoint(), end);
    }
}

TEST_F(AdornmentCommand, ABorderInACrossTabCellLaysTheGridOutAgainAndGrowsItsSection)
{
    // This rectangle is only a start. The grid gets its real size from recalcLayout, once the row,
    // column and summary are there.
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail, {0, 0, 100, 100});
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    crossTab.recalcLayout();
    // The section ends exactly at the bottom of the cross-tab, so any growth of the grid must make
    // the section higher.
    const Twips sectionHeight = crossTab.getOuterRect().bottom;
    report.definition().setSectionHeight(detail, sectionHeight, false);
    RDReportObject* cellField = crossTab.getDefinition()->cells().front()->getFieldObject(0);
    ASSERT_NE(cellField, nullptr);

    BorderValues values = boxed(valuesOf(*cellField), LineStyle::doubleLine);
    values.lineWidth = 200;
    const std::vector<std::byte> before = saved();
    // The steps are run one by one, because the section's height has to be read after the command,
    // after the undo and after the redo.
    ASSERT_OK(document.doCommand(std::make_unique<RDChangeAdornmentCommand>(document, *cellField, values)));
    const Twips grown = detail.getHeight();
    EXPECT_EQ(cellField->getAdornment().lineWidth, 200);
    EXPECT_GT(grown, sectionHeight);
    // The section grows just as far as the grid needs, with no space left below it.
    EXPECT_EQ(grown, crossTab.getOuterRect().bottom);
    const std::vector<std::byte> after = saved();
    ASSERT_OK(history().undo());
    EXPECT_EQ(detail.getHeight(), sectionHeight);
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
    ASSERT_OK(history().redo());
    EXPECT_EQ(detail.getHeight(), grown);
    EXPECT_TRUE(saved() == after) << difference(saved(), after);
}

// Every object of a cross-tab standing on its section's bottom: a border that grows the grid grows the section, and
// the undo gives the section its height back.
TEST_F(AdornmentCommand, ABorderOnAnyObjectOfACrossTabUndoesToTheSectionsHeight)
{
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    // This list gives only the number of objects. The objects to change are collected again for
    // each index.
    std::vector<RDReportObject*> inside;
    crossTab.forEachContainedObject([&](RDReportObject& object) { inside.push_back(&object); });
    for (std::size_t index = 0; index < inside.size(); ++index) {
        SCOPED_TRACE("object " + std::to_string(index) + " of " + std::to_string(inside.size()));
        std::vector<RDReportObject*> now;
        crossTab.forEachContainedObject([&](RDReportObject& object) { now.push_back(&object); });
        // A thin single border and a wide double one are tried in turn. The undo after each lets
        // the second start from the first layout again. It must leave the objects themselves in
        // place, because the same pointer is used for both.
        for (const auto& [style, width] : {std::pair{LineStyle::singleLine, 40}, {LineStyle::doubleLine, 200}}) {
            BorderValues values = boxed(valuesOf(*now[index]), style);
            values.lineWidth = width;
            performAndCheck(std::make_unique<RDChangeAdornmentCommand>(document, *now[index], values));
            ASSERT_OK(history().undo());
        }
    }
}

// The grid's rows are taller than its objects would lay them out, as a move into another section can leave them: a
// border on any of its objects, a heading's too, undoes to those sizes.
TEST_F(AdornmentCommand, ABorderOnAnyObjectOfAGridLaidOutOtherwiseUndoesToItsSizes)
{
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    // From here on the grid's sizes differ from those that a new layout would give. An undo that
    // only laid the grid out again would therefore not bring them back; the old sizes have to be
    // kept and restored.
    layOutOtherwise(crossTab);
    std::size_t count = 0;
    crossTab.forEachContainedObject([&](RDReportObject&) { ++count; });
    for (std::size_t index = 0; index < count; ++index) {
        SCOPED_TRACE("object " + std::to_string(index) + " of " + std::to_string(count));
        std::vector<RDReportObject*> now;
        crossTab.forEachContainedObject([&](RDReportObject& object) { now.push_back(&object); });
        BorderValues values = boxed(valuesOf(*now[index]), LineStyle::singleLine);
        values.lineWidth = 20;
        performAndCheck(std::make_unique<RDChangeAdornmentCommand>(document, *now[index], values));
        ASSERT_OK(history().undo());
    }
}

// A cross-tab whose objects have borders of their own, cleared: the undo puts back its sizes as they were.
TEST_F(AdornmentCommand, ACrossTabWithBordersOfItsOwnClearsAndUndoesToItsSizes)
{
    RDCrossTabObject& crossTab = placeCrossTabOfTwoSummariesIn(detail);
    const std::size_t count = objectCountInside(crossTab);
    for (std::size_t index = 0; index < count; ++index) {
        for (const int width : {20, 60}) {
            SCOPED_TRACE("object " + std::to_string(index) + " of " + std::to_string(count) + ", width " +
                         std::to_string(width));
            std::vector<RDReportObject*> now;
            // The cross-tab is looked up on each use as the last object of the section. Undoing
            // the clear can put a new object there, so the reference from the start serves only to
            // count the objects before the loop.
            const auto grid = [&] { return dynamic_cast<RDCrossTabObject*>(detail.objects().back().get()); };
            grid()->forEachContainedObject([&](RDReportObject& object) { now.push_back(&object); });
            BorderValues values = boxed(valuesOf(*now[index]), LineStyle::singleLine);
            values.lineWidth = width;
            ASSERT_OK(document.doCommand(std::make_unique<RDChangeAdornmentCommand>(document, *now[index], values)));
            // The border stays in place while the clear is checked, so the clear has to restore a
            // grid whose sizes include it.
            performAndCheck(std::make_unique<RDClearGridObjectCommand>(document, *grid()));
            // The first undo takes back the clear and the second the border, so the next width or
            // object starts from the same grid.
            ASSERT_OK(history().undo());
            ASSERT_OK(history().undo());
        }
    }
}

TEST_F(AdornmentCommand, ABorderWhoseFormulaIsNotTheLastUndoesToTheSameForm)
{
    constexpr auto shadow = FormatPropertyId::dropShadow;
    RDFieldObject& field = placeAmount(detail, {0, 0, 1440, 220});
    // The order of these two lines matters. The other field's formula is made after this one, so
    // the shadow formula is not the last in the report, and an undo that added it again at the end
    // would change the saved form.
    field.setConditionFormula(&formattingFormula(shadow, L"{Orders.Amount} > 10"), shadow);
    giveVisibilityFormula(placeAmount(detail, {2000, 0, 3440, 220}), L"{Orders.Amount} > 50");
    BorderValues values = valuesOf(field);
    // Only the background changes, yet the shadow's formula belongs to the same adornment and must
    // come through the command with its text.
    values.backColour = RGB(1, 2, 3);
    performAndCheck(std::make_unique<RDChangeAdornmentCommand>(document, field, values));
    ASSERT_NE(field.getConditionFormula(shadow), nullptr);
    EXPECT_EQ(field.getConditionFormula(shadow)->getText(), L"{Orders.Amount} > 10");
}

TEST_F(AdornmentCommand, AFieldWhoseBaselineHasLeftItsGuidelineHangsOnItAgainAfterTheUndo)
{
    RDFieldObject& field = report.placeField(detail, report.column(L"Orders.Customer"), {600, 0, 2300, 200});
    // The guideline is placed at the field's own baseline, which may be absent and then counts as
    // 0. The attachment must succeed, or the rest of the test has nothing to check.
    RDGuideline& guideline = detail.addGuidelineAt(field.getBaseline().value_or(0));
    ASSERT_TRUE(field.attachToGuideline(guideline));
    ASSERT_EQ(field.getBaselineGuideline(), &guideline);
    // A larger font that the field took without a command, which keeps its size and its guidelines, as a report saved
    // so can have it: its baseline lies lower now, and the field still hangs on the guideline.
    const CSCharFormat larger{.mask = CSCharFormat::sizeBit, .size = 16 * twipsPerPoint};
    // The mask names only the size, so merging keeps the rest of the font. The new size is 16
    // points, which is 320 twips.
    RDFontColour font(*field.getFontColour());
    font.setFont(field.getFontManager()->mergeCharFormat(larger, *font.getFont()));
    ASSERT_OK(field.setFontColour(font));
    // These three checks secure the starting state: the baseline has left the guideline, the
    // rectangle is unchanged, and the field is still attached. Without all three, the undo would
    // not be tested on the case that matters.
    ASSERT_NE(field.getBaseline(), guideline.getPosition());
    ASSERT_EQ(field.getRect(), (TwipsRect{600, 0, 2300, 200}));
    ASSERT_EQ(field.getBaselineGuideline(), &guideline);

    // The border's resize leaves the guideline, which no edge of the field lies on; its undo hangs the field on it
    // again.
    BorderValues values = valuesOf(field);
    values.bottomLineStyle = LineStyle::singleLine;
    performAndCheck(std::make_unique<RDChangeAdornmentCommand>(document, field, values));
    ASSERT_OK(history().undo());
    // Position alone could not bring this back, because the baseline does not lie on the
    // guideline. The undo has to remember the attachment itself.
    EXPECT_EQ(field.getBaselineGuideline(), &guideline);
}

} // namespace
} // namespace zentyr::test
