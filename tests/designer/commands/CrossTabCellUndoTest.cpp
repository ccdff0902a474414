// A change to one object of a cross-tab that grows its row or column, and its section with it, undoes to the saved
// form from before: the grid and the section are laid out as they were, not as the old values would lay them out now.
// So does a move of the grid, which lays it out afresh where it goes, and a border on the grid itself.
#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/FormatObjectGroups.h"
#include "designer/commands/objects/RDChangeAdornmentCommand.h"
#include "designer/commands/groups/RDChangeSummaryCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "tests/designer/commands/CommandFixture.h"

#include <functional>

namespace zentyr::test {
namespace {

using MakeCommand = std::function<std::unique_ptr<CSCommand>(RDReportDocument&, RDReportObject&)>;

const CSCharFormat largeBold{.mask = CSCharFormat::boldBit | CSCharFormat::sizeBit, .size = 400, .weight = FW_BOLD};

std::unique_ptr<CSCommand> fontOf(RDReportDocument& document, RDReportObject& object)
{
    return std::make_unique<RDChangeFontGroupCommand>(document, std::vector{&object}, largeBold, RGB(0, 0, 90));
}

std::unique_ptr<CSCommand> formatSheetOf(RDReportDocument& document, RDReportObject& object)
{
    RDReportObjectFormat format;
    format.setOptionMask(ObjectOption::horizontalAlignment);
    format.horizontalAlignment = HorizontalAlignment::right;
    RDAdornmentType border;
    border.setOptionMask(BorderOption::bottom | BorderOption::backColour);
    border.bottomLineStyle = LineStyle::doubleLine;
    border.backColour = RGB(200, 255, 255);
    RDFontColour fontDelta;
    fontDelta.setOptionMask(0);
    return std::make_unique<RDFormatFieldObjectsCommand>(document, std::vector{&object}, format, border,
                                                         *object.getFieldFormatOptions(), fontDelta, largeBold,
                                                         noColourGiven, nullptr);
}

std::unique_ptr<CSCommand> borderOf(RDReportDocument& document, RDReportObject& object)
{
    BorderValues values = object.getAdornment().getValues();
    values.leftLineStyle = values.rightLineStyle = values.topLineStyle = values.bottomLineStyle = LineStyle::singleLine;
    values.lineWidth = 40;
    return std::make_unique<RDChangeAdornmentCommand>(document, object, values);
}

class CrossTabCellUndo : public CommandFixture
{};

// Each command on a cell's summary and on a grand total's, with the section as high as the grid and lower than it.
TEST_F(CrossTabCellUndo, AChangeThatGrowsTheGridUndoesToTheLayoutAndSectionHeightBefore)
{
    const std::pair<const char*, MakeCommand> commands[] = {
        {"font", fontOf}, {"format sheet", formatSheetOf}, {"border", borderOf}};
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    const Twips gridBottom = crossTab.getOuterRect().bottom;
    for (const Twips sectionHeight : {gridBottom, gridBottom / 2}) {
        detail.setHeight(sectionHeight);
        for (const std::size_t cellIndex : {std::size_t{0}, std::size_t{3}}) {
            for (const auto& [name, make] : commands) {
                SCOPED_TRACE(std::string(name) + " on cell " + std::to_string(cellIndex) + " in a section " +
                             std::to_string(sectionHeight) + " high");
                const std::vector<RDGridCell*>& cells = crossTab.getDefinition()->cells();
                ASSERT_GT(cells.size(), cellIndex);
                RDReportObject* summary = cells[cellIndex]->getFieldObject(0);
                ASSERT_NE(summary, nullptr);
                const TwipsSize grid = crossTab.getSize();
                performAndCheck(make(document, *summary));
                ASSERT_OK(history().undo());
                EXPECT_EQ(crossTab.getSize(), grid);
                EXPECT_EQ(detail.getHeight(), sectionHeight);
            }
        }
    }
}

// A grid whose column heading has a border of its own, moved within its section and into another group's, dragged
// to another place in its section, and given a border itself that moves it: each undoes to the grid laid out as
// it was, not as laying it out afresh would place the heading, and redoes to the form after the command.
TEST_F(CrossTabCellUndo, AGridMovedOrBorderedUndoesToItsLayoutBefore)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSection& footer = *group.getArea(false)->getSection(0);
    RDCrossTabObject& crossTab = placeCrossTabIn(footer);
    // Low enough that the heading's border stays inside the section, which moves nothing; near enough to its left edge
    // that a border of the grid's own does not fit.
    crossTab.setRect(TwipsRect::at({20, 400}, crossTab.getSize()));
    footer.setHeight(crossTab.getOuterRect().bottom);
    RDReportObject* heading = nullptr;
    for (std::size_t index = 0; index < crossTab.getColumnCount() && !heading; ++index)
        heading = crossTab.getColumn(index)->getLabel();
    ASSERT_NE(heading, nullptr);
    ASSERT_OK(document.doCommand(borderOf(document, *heading)));
    const TwipsRect headingBefore = heading->getRect();
    const std::pair<const char*, std::function<std::unique_ptr<CSCommand>()>> commands[] = {
        {"moved within its section",
         [&] {
             return std::make_unique<RDMoveObjectCommand>(document, crossTab,
                                                          MoveRequest{.section = &footer, .to = {100, 50}});
         }},
        {"moved into the details",
         [&] {
             return std::make_unique<RDMoveObjectCommand>(document, crossTab,
                                                          MoveRequest{.section = &detail, .to = {100, 50}});
         }},
        {"dragged",
         [&] {
             return std::make_unique<RDResizeObjectCommand>(
                 document, crossTab, ResizeRequest{.rect = TwipsRect::at({100, 50}, crossTab.getSize())});
         }},
        // Its border starts left of the section, so the grid moves right and is placed anew.
        {"bordered", [&] { return borderOf(document, crossTab); }},
    };
    for (const auto& [name, make] : commands) {
        SCOPED_TRACE(name);
        performAndCheck(make());
        ASSERT_OK(history().undo());
        EXPECT_EQ(heading->getRect(), headingBefore);
    }
}

// Each object of a cross-tab of two summaries, a summary's label among them, with a border that lays the grid out
// otherwise: another operation for a summary lays it out again, and its undo gives back the layout as it was.
TEST_F(CrossTabCellUndo, AnotherSummaryUndoesToTheLayoutThatAnObjectsBorderGave)
{
    RDCrossTabObject& crossTab = placeCrossTabOfTwoSummariesIn(detail);
    const std::size_t count = objectCountInside(crossTab);
    for (std::size_t index = 0; index < count; ++index) {
        for (const std::size_t position : {std::size_t{0}, std::size_t{1}}) {
            SCOPED_TRACE("object " + std::to_string(index) + " of " + std::to_string(count) + ", summary " +
                         std::to_string(position));
            std::vector<RDReportObject*> inside;
            crossTab.forEachContainedObject([&](RDReportObject& object) { inside.push_back(&object); });
            BorderValues values = inside[index]->getAdornment().getValues();
            values.leftLineStyle = values.rightLineStyle = values.topLineStyle = values.bottomLineStyle =
                LineStyle::singleLine;
            values.lineWidth = 60;
            ASSERT_OK(document.doCommand(std::make_unique<RDChangeAdornmentCommand>(document, *inside[index], values)));
            RDReportObject* summary = crossTab.getDefinition()->cells()[0]->getFieldObject(position);
            ASSERT_NE(summary, nullptr);
            performAndCheck(std::make_unique<RDChangeSummaryCommand>(
                document, *summary, SummarySettings{.operation = SummaryOperation::maximum}));
            ASSERT_OK(history().undo());
            ASSERT_OK(history().undo());
        }
    }
}

std::vector<TwipsRect> rectsInside(RDCrossTabObject& crossTab)
{
    std::vector<TwipsRect> rects;
    crossTab.forEachContainedObject([&](RDReportObject& object) { rects.push_back(object.getRect()); });
    return rects;
}

// A border whose lines need more room than a heading's band has (a double line is three widths deep) leaves its
// labels empty, never of a negative size; undo gives every object of the grid its size back.
TEST_F(CrossTabCellUndo, ABorderDeeperThanTheBandsLeavesNoObjectOfNegativeSizeAndUndoesToTheSizesBefore)
{
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    const std::vector<TwipsRect> before = rectsInside(crossTab);
    const std::pair<LineStyle, LineStyle> styles[] = {{LineStyle::doubleLine, LineStyle::noLine},
                                                      {LineStyle::noLine, LineStyle::doubleLine},
                                                      {LineStyle::doubleLine, LineStyle::doubleLine}};
    for (const auto& [acrossStyle, alongStyle] : styles) {
        for (RDGridCell* cell : crossTab.getDefinition()->cells()) {
            SCOPED_TRACE("top and bottom " + std::to_string(static_cast<int>(acrossStyle)) + ", sides " +
                         std::to_string(static_cast<int>(alongStyle)) + ", cell at " +
                         std::to_string(cell->getPosition().x) + "," + std::to_string(cell->getPosition().y));
            RDReportObject& summary = *cell->getFieldObject(0);
            BorderValues values = summary.getAdornment().getValues();
            values.topLineStyle = values.bottomLineStyle = acrossStyle;
            values.leftLineStyle = values.rightLineStyle = alongStyle;
            values.lineWidth = 40;
            performAndCheck(std::make_unique<RDChangeAdornmentCommand>(document, summary, values));
            for (const TwipsRect& rect : rectsInside(crossTab))
                EXPECT_TRUE(rect.width() >= 0 && rect.height() >= 0)
                    << rect.left << "," << rect.top << " " << rect.width() << "x" << rect.height();
            ASSERT_OK(history().undo());
            EXPECT_EQ(rectsInside(crossTab), before);
        }
    }
}

// A font that needs more room than an emptied label has grows the grid; undo gives the grid its layout back.
TEST_F(CrossTabCellUndo, AFontOnALabelThatABorderEmptiedUndoesToTheGridsLayout)
{
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    RDReportObject& summary = *crossTab.getDefinition()->cells().back()->getFieldObject(0);
    BorderValues values = summary.getAdornment().getValues();
    values.topLineStyle = values.bottomLineStyle = LineStyle::doubleLine;
    values.lineWidth = 40;
    ASSERT_OK(document.doCommand(std::make_unique<RDChangeAdornmentCommand>(document, summary, values)));
    RDReportObject* emptied = nullptr;
    crossTab.forEachContainedObject([&](RDReportObject& object) {
        if (!emptied && object.getHeight() == 0 && object.getWidth() > 0)
            emptied = &object;
    });
    ASSERT_NE(emptied, nullptr);
    const std::vector<TwipsRect> before = rectsInside(crossTab);
    const TwipsSize grid = crossTab.getSize();
    performAndCheck(fontOf(document, *emptied));
    ASSERT_OK(history().undo());
    EXPECT_EQ(crossTab.getSize(), grid);
    EXPECT_EQ(rectsInside(crossTab), before);
}

} // namespace
} // namespace zentyr::test
