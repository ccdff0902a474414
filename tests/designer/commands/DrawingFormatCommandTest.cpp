/*
 * Formats lines and boxes with RDFormatDrawingObjectCommand and checks the border, the section
 * heights and the box's end that result, and what undo restores. The command gets a format delta
 * and a border delta, whose option masks say which values count, and two DrawingOption values that
 * set, clear or keep an option: first whether the drawing extends to the bottom of its section,
 * then whether a box's border is closed at a page break.
 */
#include "designer/commands/format/RDFormatDrawingObjectCommand.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

class DrawingFormatCommand : public CommandFixture
{
protected:
    /// A delta that marks nothing changed.
    static RDReportObjectFormat noFormatChange()
    {
        RDReportObjectFormat format;
        format.setOptionMask(0);
        return format;
    }

    /// Every line style and the width, marked changed.
    static RDAdornmentType lines(LineStyle style, Twips width)
    {
        RDAdornmentType border;
        // Starts from an empty mask, so that the colours and the drop shadow stay unmarked; a test
        // that wants a shadow marks that bit itself.
        border.setOptionMask(0);
        border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = style;
        border.lineWidth = width;
        for (const OptionBits bit : {BorderOption::left, BorderOption::right, BorderOption::top, BorderOption::bottom,
                                     BorderOption::lineWidth})
            border.markOption(bit);
        return border;
    }

    RDBoxObject& placeBox(RDSection& start, TwipsPoint from, RDSection& end, TwipsPoint to)
    {
        const DrawingLayout layout{.section = &start, .start = from, .endSection = &end, .end = to};
        // The rectangle is measured in the start section, so a box that ends in another section
        // gets the start section's height as its bottom, and its real end stays in the layout.
        // From {100, 100} in the details to {1500, 20} in the footer, it is {100, 100, 1500,
        // height of the details}.
        return report.place(std::make_unique<RDBoxObject>(layout), start,
                            {from.x, from.y, to.x, &start == &end ? to.y : start.getHeight()});
    }
};

TEST_F(DrawingFormatCommand, ALineKeepsOneBorderLineAndTheTriStateOptionsSetOrKeep)
{
    report.definition().setSectionHeight(detail, 1000, false);
    RDLineObject& vertical = report.placeLine(detail, {500, 0}, {500, 1000});
    ASSERT_FALSE(vertical.isHorizontal());
    // The border delta sets all four sides, but a line draws just one: a vertical line takes the
    // left, a horizontal one the top, and the others end as noLine.
    auto command = std::make_unique<RDFormatDrawingObjectCommand>(document, vertical, noFormatChange(),
                                                                  lines(LineStyle::singleLine, 200), DrawingOption::on,
                                                                  DrawingOption::keep);
    EXPECT_EQ(command->getName(), L"Format Object");
    performAndCheck(std::move(command));
    const RDAdornmentType& border = vertical.getAdornment();
    EXPECT_EQ(border.leftLineStyle, LineStyle::singleLine);
    EXPECT_EQ(border.topLineStyle, LineStyle::noLine);
    EXPECT_EQ(border.rightLineStyle, LineStyle::noLine);
    EXPECT_EQ(border.bottomLineStyle, LineStyle::noLine);
    EXPECT_TRUE(vertical.isExtendToBottomOfSection());
    EXPECT_EQ(detail.getHeight(), std::max<Twips>(1000, vertical.getOuterRect().bottom));
    ASSERT_OK(history().undo());
    EXPECT_EQ(detail.getHeight(), 1000);
    EXPECT_FALSE(vertical.isExtendToBottomOfSection());

    RDLineObject& horizontal = report.placeLine(detail, {0, 300}, {2000, 300});
    // Set to true by hand, because a newly placed line has the option off, and keep would then
    // look the same as off.
    horizontal.setExtendToBottomOfSection(true);
    performAndCheck(std::make_unique<RDFormatDrawingObjectCommand>(document, horizontal, noFormatChange(),
                                                                   lines(LineStyle::dashedLine, 40),
                                                                   DrawingOption::keep, DrawingOption::keep));
    EXPECT_EQ(horizontal.getAdornment().topLineStyle, LineStyle::dashedLine);
    EXPECT_EQ(horizontal.getAdornment().leftLineStyle, LineStyle::noLine);
    EXPECT_TRUE(horizontal.isExtendToBottomOfSection()) << "keep leaves the option as it was";
    EXPECT_EQ(detail.getHeight(), 1000) << "a horizontal line asks for no height";
}

TEST_F(DrawingFormatCommand, ABoxEndingNearTheTopOfItsEndSectionGrowsThatSectionAndMovesItsEnd)
{
    report.definition().setSectionHeight(reportFooter, 10, true);
    RDBoxObject& box = placeBox(detail, {100, 100}, reportFooter, {1500, 20});
    ASSERT_EQ(box.getEndPoint(), (TwipsPoint{1500, 20}));
    const Twips detailHeight = detail.getHeight();
    performAndCheck(std::make_unique<RDFormatDrawingObjectCommand>(
        document, box, noFormatChange(), lines(LineStyle::singleLine, 40), DrawingOption::keep, DrawingOption::off));
    // The end was 20 below the footer's top, less than the line width of 40, so it moves down to
    // 40, and the footer grows from 10 to at least 40 to hold it. The x of 1500 stays.
    EXPECT_GE(reportFooter.getHeight(), 40);
    EXPECT_EQ(box.getEndPoint(), (TwipsPoint{1500, 40}));
    EXPECT_EQ(box.getEndSection(), &reportFooter);
    EXPECT_TRUE(box.getObjectFormat().splitBorder) << "off: the border stays open at a page break";
    EXPECT_EQ(detail.getHeight(), detailHeight);
    ASSERT_OK(history().undo());
    EXPECT_EQ(box.getEndPoint(), (TwipsPoint{1500, 20}));
    EXPECT_EQ(reportFooter.getHeight(), 10);
    EXPECT_FALSE(box.getObjectFormat().splitBorder);
}

// A box taller than two of its lines needs room in its section for its top line only; a flatter one for all of it,
// its shadow included.
TEST_F(DrawingFormatCommand, ABoxNeedsRoomForItsTopLineOnlyWhenItIsTallerThanTwoLines)
{
    RDAdornmentType shadowed = lines(LineStyle::singleLine, 60);
    shadowed.dropShadow = true;
    shadowed.markOption(BorderOption::dropShadow);
    report.definition().setSectionHeight(detail, 600, false);
    RDBoxObject& tall = placeBox(detail, {100, 500}, detail, {1500, 600});
    performAndCheck(std::make_unique<RDFormatDrawingObjectCommand>(document, tall, noFormatChange(), shadowed,
                                                                   DrawingOption::keep, DrawingOption::keep));
    // The border already reaches below the section, so the unchanged height shows that the bottom
    // line and the shadow were left out of account.
    ASSERT_GT(tall.getOuterRect().bottom, 600);
    EXPECT_EQ(detail.getHeight(), 600);

    // This box is 50 high where the other is 100, with the same border and the same bottom at 600,
    // so the box's own height decides whether the section grows.
    RDBoxObject& flat = placeBox(detail, {2000, 550}, detail, {3000, 600});
    performAndCheck(std::make_unique<RDFormatDrawingObjectCommand>(document, flat, noFormatChange(), shadowed,
                                                                   DrawingOption::keep, DrawingOption::keep));
    EXPECT_EQ(detail.getHeight(), flat.getOuterRect().bottom);
    ASSERT_OK(history().undo());
    EXPECT_EQ(detail.getHeight(), 600);
}

TEST_F(DrawingFormatCommand, AnObjectThatIsGoneOrNoDrawingIsRefusedAndNothingChanges)
{
    RDLineObject& line = report.placeLine(detail);
    auto command = std::make_unique<RDFormatDrawingObjectCommand>(
        document, line, noFormatChange(), lines(LineStyle::singleLine, 40), DrawingOption::on, DrawingOption::on);
    // Deleted without a command, so that the history is still empty for the last check: refused
    // commands leave no undo step.
    ASSERT_OK(report.definition().deleteObject(line, false));
    const std::vector<std::byte> before = saved();
    EXPECT_EQ(document.doCommand(std::move(command)), Status::notSupported);
    EXPECT_TRUE(saved() == before);
    // The command can be made for an object that is no drawing and is refused when done. Placing
    // the text changes the saved bytes, hence the second snapshot.
    RDTextObject& text = placeText(detail, L"Not a line");
    const std::vector<std::byte> withText = saved();
    EXPECT_EQ(document.doCommand(std::make_unique<RDFormatDrawingObjectCommand>(document, text, noFormatChange(),
                                                                                lines(LineStyle::singleLine, 40),
                                                                                DrawingOption::on, DrawingOption::on)),
              Status::notSupported);
    EXPECT_TRUE(saved() == withText);
    EXPECT_FALSE(history().canUndo());
}

// The formats that the command keeps hold no formulas of the report's: before it is made, after its undo and after its
// redo the report saves its formulas, and only its own, in their places.
TEST_F(DrawingFormatCommand, FormulasOfTheFormatAndTheBorderComeBackAloneAndInTheirPlaces)
{
    report.definition().setSectionHeight(detail, 1000, false);
    RDLineObject& line = report.placeLine(detail, {500, 0}, {500, 1000});
    RDBoxObject& box = placeBox(detail, {1000, 100}, detail, {2000, 600});
    for (RDDrawingObject* drawing : std::initializer_list<RDDrawingObject*>{&line, &box}) {
        drawing->setConditionFormula(&formattingFormula(FormatPropertyId::objectVisibility, L"PageNumber > 2"),
                                     FormatPropertyId::objectVisibility);
        RDAdornmentType border(drawing->getAdornment());
        border.setConditionFormula(&formattingFormula(FormatPropertyId::leftLineStyle, L"crSingleLine"),
                                   FormatPropertyId::leftLineStyle);
        ASSERT_OK(drawing->setAdornment(border));
    }
    // A fifth formula, attached to neither drawing and made after their four. If an undo or redo
    // put a drawing's formula back at the end, it would land behind this one and the saved bytes
    // would differ.
    formattingFormula(FormatPropertyId::objectVisibility, L"PageNumber > 3");
    RDReportObjectFormat hidden;
    hidden.setOptionMask(ObjectOption::visible);
    hidden.visible = false;
    for (RDDrawingObject* drawing : std::initializer_list<RDDrawingObject*>{&line, &box}) {
        SCOPED_TRACE(drawing->getDisplayKindName());
        // Takes a function that makes the command, not the command itself, so the report can be
        // saved before the command exists; the formats it keeps must not add formulas to the
        // report.
        makePerformAndCheck([&] {
            return std::make_unique<RDFormatDrawingObjectCommand>(
                document, *drawing, hidden, lines(LineStyle::singleLine, 120), DrawingOption::on, DrawingOption::keep);
        });
        EXPECT_FALSE(drawing->getObjectFormat().visible);
        // The command sets a fixed value for visible but must leave the formula for it in place.
        ASSERT_NE(drawing->getConditionFormula(FormatPropertyId::objectVisibility), nullptr);
    }
}

} // namespace
} // namespace zentyr::test
