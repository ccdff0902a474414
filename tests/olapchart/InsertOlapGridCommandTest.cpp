// The designer's "Insert OLAP Grid": a grid made from an engine viewpoint, one step of the history, whose undo gives
// back the report's saved bytes and whose redo the very grid that it made.
#include "designer/commands/grids/RDInsertOlapGridCommand.h"
#include "model/definition/GridObjects.h"
#include "model/olap/OlapAxisBinding.h"
#include "olap/OlapEngineState.h"
#include "support/commands/CommandHistory.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// These tests run the insert command through the undo history of a report that already holds one
// OLAP grid. The helpers supply the command's input: one arranges an engine view on the report's
// connection, another makes slice conditions from that view's slicer, and the third finds the grid
// that a command added. A test usually saves the report's records first, runs the command, then
// compares records, grid and history. The cases cover a full insert with undo and redo, slices
// shown in the heading, a missing view, and the limit on the number of grids.
class InsertOlapGridCommandTest : public testing::Test
{
protected:
    // The cube comes before the report, which is built on it: members are destroyed in reverse
    // order, so the cube outlives the report.
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};

    /// A viewpoint of its own on the cube, as the grid's expert arranges one: every member of Customer's two levels.
    ComPtr<IOlapObject> arrangedView() const
    {
        // Each call creates a new engine object, so the view is not the one behind the report's
        // existing grid. The checks here are EXPECT because gtest's ASSERT macros return without a
        // value and don't compile in a function that returns one.
        ComPtr<IOlapObject> view;
        EXPECT_OK(createEngineObject(view));
        EXPECT_OK(createOlapViewpoint(report.connection.get(), *view));
        ComPtr<IOlapDimensions> rows;
        ComPtr<IOlapDimension> customer;
        ComPtr<IOlapSelection> selection;
        EXPECT_OK(getAxisDimensions(*view, OlapAxisNumber::rows, rows));
        EXPECT_OLAP_DONE(rows->item(Variant(1L), customer.put()));
        EXPECT_OLAP_DONE(customer->selection(selection.put()));
        // Expanding the regions brings the second level, the customers, into view. The
        // definition's count of two rows in the first test rests on this.
        for (const wchar_t* region : {L"[Customer]@North", L"[Customer]@South", L"[Customer]@West"})
            EXPECT_OLAP_DONE(selection->expand(Variant(region), 1, static_cast<long>(OlapExpansion::expand)));
        return view;
    }

    SliceConditions measuresOf(IOlapObject& view) const
    {
        // The condition needs both sides: the dimension found on this view's slicer, and the
        // report's fields with the existing grid's cube info, which the command is given too.
        ComPtr<IOlapDimensions> slicer;
        ComPtr<IOlapDimension> measures;
        EXPECT_OK(getAxisDimensions(view, OlapAxisNumber::slicer, slicer));
        EXPECT_OK(findEngineItemByName(L"Measures", *slicer, measures));
        SliceConditions slices;
        std::unique_ptr<RDOlapGridQualifyDimCondition> slice;
        EXPECT_OK(RDOlapGridQualifyDimCondition::createForEngineDimension(*measures, report.fields(),
                                                                          report.grid->getCubeInfo(), slice));
        slices.push_back(std::move(slice));
        return slices;
    }

    RDOlapGridObject* insertedGrid() const
    {
        // The fixture's own grid is always in the list, so fewer than two entries means that
        // nothing was inserted. A new grid is expected at the end.
        const auto& grids = report->gridObjects().olapGrids();
        return grids.size() < 2 ? nullptr : dynamic_cast<RDOlapGridObject*>(&grids.back()->asReportObject());
    }
};

TEST_F(InsertOlapGridCommandTest, OneStepPlacesAGridOfTheViewsAxesAndItsUndoGivesBackTheSavedBytes)
{
    CommandHistory& history = report.document->history();
    // Taken before the insert, as the state that the undo must restore byte for byte.
    const auto before = report.records();
    const ComPtr<IOlapObject> view = arrangedView();
    RDOlapGridFormatData look;
    look.options.suppressEmptyRows = true;
    RDSection& footer = report.section(AreaPairKind::report, false);
    auto command = std::make_unique<RDInsertOlapGridCommand>(*report.document, *report.grid->getCubeInfo(), view.get(),
                                                             OlapGridFieldEntries{}, measuresOf(*view), look, nullptr,
                                                             footer, TwipsRect{240, 0, 1000, 500});
    EXPECT_EQ(command->getName(), L"Insert OLAP Grid");
    ASSERT_OK(history.doCommand(std::move(command)));

    RDOlapGridObject* grid = insertedGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getSection(), &footer);
    const RDOlapGridDefinition& definition = grid->olapDefinition();
    // Compares pointers: the definition must hold the very view that was handed in, not a copy of
    // it.
    EXPECT_EQ(definition.viewpoint(), view.get());
    EXPECT_EQ(definition.getCubeInfo(), report.grid->getCubeInfo()) << "the report's entry of the same cube";
    ASSERT_EQ(definition.getRowCount(), 2u) << "a row a level that the view shows: regions and customers";
    ASSERT_EQ(definition.getColumnCount(), 1u) << "the years";
    EXPECT_TRUE(definition.olapStyle().options().suppressEmptyRows) << "the look asked for";
    ASSERT_EQ(definition.sliceConditions().size(), 1u);
    ComPtr<IOlapDimension> measures;
    definition.sliceConditions()[0]->getEngineDimension(measures);
    EXPECT_TRUE(measures) << "bound to the view's slicer";
    EXPECT_EQ(history.getUndoName(), std::optional<std::wstring>(L"Insert OLAP Grid"));
    const auto after = report.records();
    // Without this difference the comparison after the undo would prove nothing, as an insert that
    // left the records alone would pass it too.
    ASSERT_FALSE(after == before);

    ASSERT_OK(history.undo());
    EXPECT_EQ(insertedGrid(), nullptr);
    EXPECT_TRUE(report.records() == before) << "the undo gives back the saved bytes";

    ASSERT_OK(history.redo());
    // The grid is looked up again rather than through the pointer taken before the undo.
    ASSERT_NE(insertedGrid(), nullptr);
    EXPECT_TRUE(report.records() == after) << "the redo gives back the grid that the command made";
}

TEST_F(InsertOlapGridCommandTest, TheNewGridsHeadingShowsTheSlicesThatTheEditListed)
{
    const ComPtr<IOlapObject> view = arrangedView();
    SliceConditions slices = measuresOf(*view);
    RDOlapSliceFieldList shown;
    shown.mode = static_cast<std::int32_t>(OlapHeadingPlacement::left);
    // The two values differ, so a mix-up of first and second would show in the checks below.
    shown.firstValue = 150;
    shown.secondValue = 60;
    shown.flag = 1;
    shown.fields.emplace_back(slices[0]->getDimensionField());
    auto command = std::make_unique<RDInsertOlapGridCommand>(
        *report.document, *report.grid->getCubeInfo(), view.get(), OlapGridFieldEntries{}, slices,
        RDOlapGridFormatData{}, &shown, report.section(AreaPairKind::report, false), TwipsRect{240, 0, 1000, 500});
    ASSERT_OK(report.document->history().doCommand(std::move(command)));

    RDOlapGridObject* grid = insertedGrid();
    ASSERT_NE(grid, nullptr);
    RDOlapSliceFieldList heading;
    ASSERT_OK(grid->getHeading()->getSliceFieldList(heading));
    EXPECT_EQ(heading.mode, shown.mode);
    EXPECT_EQ(heading.firstValue, 150);
    EXPECT_EQ(heading.secondValue, 60);
    EXPECT_EQ(heading.flag, 1);
    ASSERT_EQ(heading.fields.size(), 1u);
    // Identity, not equality: the heading must refer to the field object that the new grid's own
    // slice condition holds.
    EXPECT_EQ(heading.fields[0].get(), grid->olapDefinition().sliceConditions()[0]->getDimensionField())
        << "the new grid's own slice of the measures";
}

TEST_F(InsertOlapGridCommandTest, ACommandWithoutAViewInsertsNothing)
{
    CommandHistory& history = report.document->history();
    const auto before = report.records();
    auto command = std::make_unique<RDInsertOlapGridCommand>(
        *report.document, *report.grid->getCubeInfo(), nullptr, OlapGridFieldEntries{}, SliceConditions{},
        RDOlapGridFormatData{}, nullptr, report.section(AreaPairKind::report), TwipsRect{240, 0, 1000, 500});
    EXPECT_NE(history.doCommand(std::move(command)), Status::ok);
    EXPECT_EQ(insertedGrid(), nullptr);
    // A command that failed must not stay in the history as a step to undo.
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(report.records() == before);
}

// A report's OLAP grids are told apart by a one-byte number: the 256th grid is refused, the 255th made.
TEST_F(InsertOlapGridCommandTest, AReportThatHolds255OlapGridsGetsNoMore)
{
    RDSection& section = report.section(AreaPairKind::report, false);
    std::vector<std::unique_ptr<RDOlapGridObject>> others;
    // Constructing a grid in the section is enough to add it to the report's list, which is what
    // ends the loop. With the fixture's one grid, 254 are made here. The vector owns them and,
    // being local, destroys them before the fixture's report goes.
    while (report->gridObjects().olapGrids().size() < 255)
        others.push_back(std::make_unique<RDOlapGridObject>(section));
    // Builds a new view and command for each try, since the history takes ownership of the command
    // it is given.
    const auto insert = [&] {
        const ComPtr<IOlapObject> view = arrangedView();
        return report.document->history().doCommand(std::make_unique<RDInsertOlapGridCommand>(
            *report.document, *report.grid->getCubeInfo(), view.get(), OlapGridFieldEntries{}, measuresOf(*view),
            RDOlapGridFormatData{}, nullptr, section, TwipsRect{240, 0, 1000, 500}));
    };
    EXPECT_EQ(insert(), Status::memoryFull);
    EXPECT_EQ(report->gridObjects().olapGrids().size(), 255u);
    EXPECT_FALSE(report.document->history().canUndo());

    // Destroying one grid takes it off the report's list: 255 becomes 254, and the next insert
    // brings it back to 255.
    others.pop_back();
    ASSERT_OK(insert());
    EXPECT_EQ(report->gridObjects().olapGrids().size(), 255u);
}

} // namespace
} // namespace zentyr::test
