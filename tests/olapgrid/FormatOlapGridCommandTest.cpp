// The designer's "Format OLAP Grid": an edit made in the engine inside one parent undo unit, then given to the grid by
// one command, whose undo gives back the report's saved bytes and the engine's figures before the edit, and whose redo
// those after it; and the images that the command keeps of the grid.
#include "designer/commands/grids/RDFormatOlapGridCommand.h"
#include "formats/object/RDAdornmentType.h"
#include "model/olap/OlapAxisBinding.h"
#include "olap/OlapMessages.h"
#include "support/commands/CommandHistory.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// Regions down and years across, the levels that a new viewpoint shows.
const OlapGridLayout topLevels{.rows = {{L"Customer", 1}}, .columns = {{L"Time", 1}}};

// A report's grid and the engine's undo manager are joined here, so that one edit can be followed
// through both histories. A test opens a parent unit, changes the engine's view, and hands the
// unit to a command with the new slice and look. It then compares the report's records and the
// engine's cells before the edit, after it and after each undo and redo.
class FormatOlapGridCommandTest : public testing::Test
{
protected:
    // The same manager goes to the connection, where the engine records its changes, and to the
    // grid's cube info, which keeps its location and takes the connection too. With two different
    // managers the unit opened by a test would not be the one that gathers the engine's changes.
    FormatOlapGridCommandTest()
    {
        EXPECT_EQ(undoManager.createInstance(olapUndoManagerClassId), S_OK);
        EXPECT_EQ(report.connection->attachUndoManager(undoManager.get()), S_OK);
        RDOlapCubeInfo& cube = *report.grid->getCubeInfo();
        cube.setLocation(cube.location(), report.connection.get(), undoManager.get());
    }

    RDOlapGridDefinition& definition() const { return report.grid->olapDefinition(); }
    IOlapObject& view() const { return *definition().viewpoint(); }
    CommandHistory& history() const { return report.document->history(); }

    // Opened before the engine is changed, as a parent unit gathers only what is added while it is
    // open. The unit stays open on return: the command that gets it has to close it, or the units
    // of later edits would nest inside it.
    ComPtr<IOleParentUndoUnit> openUnit() const
    {
        ComPtr<IOleParentUndoUnit> unit;
        EXPECT_EQ(unit.createInstance(olapParentUndoUnitClassId), S_OK);
        EXPECT_EQ(undoManager->Open(unit.get()), S_OK);
        return unit;
    }

    /// The engine slices the cube by the measure, as the grid's slice condition then says too.
    SliceConditions sliceBy(const wchar_t* measure) const
    {
        ComPtr<IOlapDimension> measures;
        ComPtr<IOlapHierarchy> hierarchy;
        ComPtr<IOlapMember> member;
        EXPECT_OK(findDimension(view(), L"Measures", measures));
        EXPECT_OLAP_DONE(measures->hierarchy(hierarchy.put()));
        EXPECT_OLAP_DONE(hierarchy->member(Bstr(measure).get(), member.put()));
        // This changes the engine at once, before any command runs, so an undoable edit needs its
        // unit open by now.
        EXPECT_OLAP_DONE(measures->setCurrentMember(member.get()));
        SliceConditions conditions;
        ComPtr<IOlapObject> unused;
        OlapGridFieldEntries entries;
        EXPECT_OK(definition().getState(unused, entries, conditions));
        // The engine was sliced above, and this makes the condition name the same measure. The two
        // must agree, as the command takes its slice from the conditions.
        conditions.front()->setMember(measure, 0);
        return conditions;
    }

    /// The look after the edit: empty rows suppressed, the regions' level in a colour of its own.
    RDOlapGridFormatData editedLook() const
    {
        RDOlapGridFormatData look;
        EXPECT_OK(takeFormatSnapshot(definition(), look));
        look.options.suppressEmptyRows = true;
        // The colour is set by the level's key and not by its place in the rows.
        look.levelSettings[L"[Customer]0"].backColour = RGB(200, 220, 240);
        return look;
    }

    // Read from the engine's viewpoint and not from the report, so that the figures check the
    // engine's own undo apart from the report's records.
    std::vector<double> cells() const { return viewpointCells(view()); }
    // Asking for the last description fails when the undo stack is empty, which tells whether
    // there is a step without taking it.
    bool engineCanUndo() const
    {
        Bstr description;
        return SUCCEEDED(undoManager->GetLastUndoDescription(description.put()));
    }

    // The cube comes first, as the report is built over it and must be gone before it.
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales, AreaPairKind::report, false, {}, topLevels};
    ComPtr<IOleUndoManager> undoManager;
};

TEST_F(FormatOlapGridCommandTest, UndoGivesBackTheBytesAndFiguresBeforeTheEditAndRedoThoseAfterIt)
{
    // A label with a border of its own, which the labels' looks must bring back.
    RDReportObject& regionLabel = *report.grid->getRow(0)->getLabel();
    RDAdornmentType border(regionLabel.getAdornment());
    border.bottomLineStyle = LineStyle::singleLine;
    // The border is set before the records are taken, so it belongs to the state that the undo has
    // to restore.
    ASSERT_OK(regionLabel.setAdornment(border));
    report.grid->recalcLayout(); // the grid's size as the border gives it
    const auto before = report.records();
    // The cube starts sliced by the amounts. The edit turns to the number of sales, whose figures
    // come from another query, so each check tells which measure the engine shows.
    expectCells(cells(), salesCellsBySql(sales, "SUM(amount)"), "the amounts before");

    // The unit has to be open before sliceBy, or the engine's change of slice would fall outside
    // it and the command's undo could not take it back.
    const ComPtr<IOleParentUndoUnit> unit = openUnit();
    const SliceConditions conditions = sliceBy(L"[Measures]@Sales");
    RDOlapSliceFieldList headingFields;
    ASSERT_OK(report.grid->getHeading()->getSliceFieldList(headingFields));
    // Only the list that was read out changes here. The grid's own heading moves when the command
    // applies the list.
    headingFields.mode = static_cast<std::int32_t>(OlapHeadingPlacement::left);
    auto command =
        std::make_unique<RDFormatOlapGridCommand>(*report.document, *report.grid, &view(), OlapGridFieldEntries{},
                                                  conditions, editedLook(), unit.get(), &headingFields, false);
    EXPECT_EQ(command->getName(), L"Format OLAP Grid");
    // The parent unit makes the command undoable; given none, it says that it cannot be undone.
    EXPECT_TRUE(command->canUndo());
    ASSERT_OK(history().doCommand(std::move(command))) << errorChainText() << lastOlapError();

    const auto edited = report.records();
    // Without this difference the comparisons after the undo and the redo would prove nothing.
    EXPECT_NE(edited, before);
    expectCells(cells(), salesCellsBySql(sales, "COUNT(sales.id)"), "the sales after the edit");
    EXPECT_TRUE(definition().olapStyle().options().suppressEmptyRows);
    EXPECT_EQ(report.grid->getRow(0)->getBackgroundColour(), RGB(200, 220, 240));
    EXPECT_EQ(report.grid->getHeading()->getPlacement(), OlapHeadingPlacement::left);
    EXPECT_EQ(definition().sliceConditions().front()->getMemberName(), L"[Measures]@Sales");

    ASSERT_OK(history().undo()) << errorChainText() << lastOlapError();
    EXPECT_EQ(report.records(), before) << "the grid, its slice, heading, style and labels as they were";
    expectCells(cells(), salesCellsBySql(sales, "SUM(amount)"), "the amounts after the undo");

    ASSERT_OK(history().redo()) << errorChainText() << lastOlapError();
    EXPECT_EQ(report.records(), edited);
    expectCells(cells(), salesCellsBySql(sales, "COUNT(sales.id)"), "the sales after the redo");

    // Undoing again after the redo shows that the redo left both the saved bytes and the engine's
    // unit fit for another round.
    ASSERT_OK(history().undo()) << errorChainText() << lastOlapError();
    EXPECT_EQ(report.records(), before) << "a second undo";
}

// Exchanging the axes replaces the grid's groups, so the undo must bring back not only their
// levels but also the labels' own looks. The double border on the regions' label is the trace that
// is followed.
TEST_F(FormatOlapGridCommandTest, AnEditThatExchangesTheAxesIsUndoneWithTheGroupsAndTheirLabels)
{
    RDReportObject& regionLabel = *report.grid->getRow(0)->getLabel();
    RDAdornmentType border(regionLabel.getAdornment());
    border.leftLineStyle = LineStyle::doubleLine;
    ASSERT_OK(regionLabel.setAdornment(border));
    report.grid->recalcLayout();
    const auto before = report.records();

    const ComPtr<IOleParentUndoUnit> unit = openUnit();
    ComPtr<IOlapDimension> customer;
    ComPtr<IOlapDimension> time;
    ASSERT_OK(findDimension(view(), L"Customer", customer));
    ASSERT_OK(findDimension(view(), L"Time", time));
    // The engine exchanges the axes inside the open unit, and the command then gets the entries,
    // conditions and look that are read from the definition after it.
    ASSERT_OLAP_DONE(view().exchangeDimensions(customer.get(), time.get()));
    SliceConditions conditions;
    OlapGridFieldEntries entries;
    ComPtr<IOlapObject> unused;
    ASSERT_OK(definition().getState(unused, entries, conditions));
    RDOlapGridFormatData look;
    ASSERT_OK(takeFormatSnapshot(definition(), look));
    ASSERT_OK(history().doCommand(std::make_unique<RDFormatOlapGridCommand>(
        *report.document, *report.grid, &view(), entries, conditions, look, unit.get(), nullptr, false)))
        << errorChainText() << lastOlapError();

    // The expected cells in the new layout: with the years down, the amounts of one year's regions
    // stand together, so the query orders by year first and by region second.
    std::vector<double> byYear;
    for (const std::string& row : sales.rows("SELECT SUM(amount) FROM sales JOIN customers ON customers.id = "
                                             "sales.customer_id GROUP BY year, region ORDER BY year, region"))
        byYear.push_back(std::stod(row));
    expectCells(cells(), byYear, "years down, regions across");
    ASSERT_EQ(report.grid->getRowCount(), 1u);
    // Each axis must be grouped on a field of its own; equal fields would mean that only one side
    // followed the exchange.
    EXPECT_NE(olapConditionOf(*report.grid->getRow(0)).getLevelField(),
              olapConditionOf(*report.grid->getColumn(0)).getLevelField());
    // The regions, now across, still show no level below the first.
    EXPECT_EQ(olapConditionOf(*report.grid->getColumn(0)).getLevelRange()->highestLevel(), 1);

    ASSERT_OK(history().undo()) << errorChainText() << lastOlapError();
    EXPECT_EQ(report.records(), before) << "regions down again, their label's border with them";
    // The records already cover this, but the direct check names the border if it is what was
    // lost.
    EXPECT_EQ(report.grid->getRow(0)->getLabel()->getAdornment().leftLineStyle, LineStyle::doubleLine);
    expectCells(cells(), salesCellsBySql(sales, "SUM(amount)"), "the amounts after the undo");
    ASSERT_OK(history().redo()) << errorChainText() << lastOlapError();
    expectCells(cells(), byYear, "after the redo");
}

// A command without a parent unit has nothing by which the engine could go back. The earlier steps
// of both histories go too, as they would otherwise undo to a state from before a change that
// stays.
TEST_F(FormatOlapGridCommandTest, AnEditWithoutAParentUnitCannotBeUndoneAndClearsBothHistories)
{
    // An earlier step in each history.
    const ComPtr<IOleParentUndoUnit> first = openUnit();
    ASSERT_OK(history().doCommand(std::make_unique<RDFormatOlapGridCommand>(
        *report.document, *report.grid, &view(), OlapGridFieldEntries{}, sliceBy(L"[Measures]@Sales"), editedLook(),
        first.get(), nullptr, true)));
    // Both histories must hold a step here, or finding them empty at the end would show nothing.
    ASSERT_TRUE(history().canUndo());
    ASSERT_TRUE(engineCanUndo());

    // No unit is opened this time, so the change of slice belongs to no parent that the command
    // could undo.
    const SliceConditions conditions = sliceBy(L"[Measures]@Amount");
    auto command =
        std::make_unique<RDFormatOlapGridCommand>(*report.document, *report.grid, &view(), OlapGridFieldEntries{},
                                                  conditions, editedLook(), nullptr, nullptr, true);
    EXPECT_FALSE(command->canUndo());
    ASSERT_OK(history().doCommand(std::move(command))) << errorChainText();
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(engineCanUndo()) << "the engine's history is discarded";
    // The edit itself still takes effect: only its undo is given up.
    expectCells(cells(), salesCellsBySql(sales, "SUM(amount)"), "the amounts");
    EXPECT_EQ(definition().sliceConditions().front()->getMemberName(), L"[Measures]@Amount");
}

// The group command takes the same arguments as the plain one, and also carries the look's level
// formats to the labels. One undo must take back both parts, the engine's slice and the label's
// border.
TEST_F(FormatOlapGridCommandTest, TheGroupGivesTheLevelFormatsToTheLabelsAndTakesThemBack)
{
    const auto before = report.records();
    const ComPtr<IOleParentUndoUnit> unit = openUnit();
    const SliceConditions conditions = sliceBy(L"[Measures]@Sales");
    RDOlapGridFormatData look = editedLook();
    // The first level of the rows: the regions.
    look.rowLevelFormats.resize(1);
    // The format at index 0 goes to the label of the grid's first row group, which is checked
    // after the command.
    setGridObjectBorder(look.rowLevelFormats[0].label, {.bottom = static_cast<std::int32_t>(LineStyle::doubleLine)});
    auto group = std::make_unique<RDFormatOlapGridGroupCommand>(
        *report.document, *report.grid, &view(), OlapGridFieldEntries{}, conditions, look, unit.get(), nullptr, true);
    ASSERT_OK(history().doCommand(std::move(group))) << errorChainText() << lastOlapError();
    const auto edited = report.records();
    EXPECT_EQ(report.grid->getRow(0)->getLabel()->getAdornment().bottomLineStyle, LineStyle::doubleLine);
    expectCells(cells(), salesCellsBySql(sales, "COUNT(sales.id)"), "the sales after the edit");

    ASSERT_OK(history().undo()) << errorChainText() << lastOlapError();
    EXPECT_EQ(report.records(), before);
    expectCells(cells(), salesCellsBySql(sales, "SUM(amount)"), "the amounts after the undo");
    ASSERT_OK(history().redo()) << errorChainText() << lastOlapError();
    EXPECT_EQ(report.records(), edited);
}

// The look's level keys follow the edited viewpoint: the axis's last dimension first, each level that it shows from 0.
TEST_F(FormatOlapGridCommandTest, AGroupThatCannotLogOnClosesTheEnginesUnitSoThatLaterEditsUndo)
{
    // A copy, as the cube info's own location is replaced below and has to be put back for the
    // second edit.
    const OlapCubeLocation reachable = report.grid->getCubeInfo()->location();
    OlapCubeLocation lacking = reachable;
    lacking.connectionUri = scrambleCubeString(L"olap:sqlite:CUBEFILE=\"missing.cube\";DATASOURCE=\"s.db\"");
    // With no connection given, the command has to log on by the location, which names a cube that
    // is not there. The undo manager stays, as the unit opened next must still be closed on it.
    report.grid->getCubeInfo()->setLocation(lacking, nullptr, undoManager.get());
    const ComPtr<IOleParentUndoUnit> failing = openUnit();
    {
        const RefusedDialogs refused; // the engine's connection dialog, which the failed logon asks with
        auto group = std::make_unique<RDFormatOlapGridGroupCommand>(
            *report.document, *report.grid, &view(), OlapGridFieldEntries{}, sliceBy(L"[Measures]@Sales"), editedLook(),
            failing.get(), nullptr, true);
        // The failure comes after sliceBy has changed the engine, so there is an open unit with a
        // change in it to deal with.
        EXPECT_EQ(history().doCommand(std::move(group)), OlapError::connectionFailed);
    }
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(engineCanUndo()) << "the failed edit's unit is kept nowhere";

    // The working location and connection return before the next edit, with the same undo manager,
    // which must have no unit left open.
    report.grid->getCubeInfo()->setLocation(reachable, report.connection.get(), undoManager.get());
    const ComPtr<IOleParentUndoUnit> unit = openUnit();
    ASSERT_OK(history().doCommand(std::make_unique<RDFormatOlapGridGroupCommand>(
        *report.document, *report.grid, &view(), OlapGridFieldEntries{}, sliceBy(L"[Measures]@Amount"), editedLook(),
        unit.get(), nullptr, true)))
        << errorChainText() << lastOlapError();
    // A unit still open from the failed edit would have taken this one in as its child, and the
    // manager's own stack would be empty.
    EXPECT_TRUE(engineCanUndo());
    ASSERT_OK(history().undo()) << errorChainText() << lastOlapError();
    // The engine's slice of the failed edit stays, as nothing undoes it.
    expectCells(cells(), salesCellsBySql(sales, "COUNT(sales.id)"), "the sales after the undo");
}

// Without cube info the grid offers neither a connection nor an undo manager, so the failing
// command has to reach the open unit through the connection of the viewpoint that it was given.
TEST_F(FormatOlapGridCommandTest, AGroupOnAGridWithoutACubeClosesTheUnitOnItsViewpointsConnection)
{
    RDOlapCubeInfo* cube = report.grid->getCubeInfo(); // the report's manager keeps it
    definition().setCubeInfo(nullptr);
    // Opened on the same manager, which the fixture also attached to the connection. That
    // attachment is the way left to the unit.
    const ComPtr<IOleParentUndoUnit> failing = openUnit();
    EXPECT_EQ(history().doCommand(std::make_unique<RDFormatOlapGridGroupCommand>(
                  *report.document, *report.grid, &view(), OlapGridFieldEntries{}, sliceBy(L"[Measures]@Sales"),
                  editedLook(), failing.get(), nullptr, true)),
              OlapError::connectionFailed);
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(engineCanUndo()) << "the failed edit's unit is kept nowhere";

    // The cube goes back before the second edit, which needs it to log on.
    definition().setCubeInfo(cube);
    const ComPtr<IOleParentUndoUnit> unit = openUnit();
    ASSERT_OK(history().doCommand(std::make_unique<RDFormatOlapGridGroupCommand>(
        *report.document, *report.grid, &view(), OlapGridFieldEntries{}, sliceBy(L"[Measures]@Amount"), editedLook(),
        unit.get(), nullptr, true)))
        << errorChainText() << lastOlapError();
    EXPECT_TRUE(engineCanUndo()) << "the next edit's unit went into the history, not into the one left open";
    ASSERT_OK(history().undo()) << errorChainText() << lastOlapError();
    // The failed edit left the engine sliced by the sales, and the second turned it to the
    // amounts. The undo takes back only the second, so the sales show again.
    expectCells(cells(), salesCellsBySql(sales, "COUNT(sales.id)"), "the sales after the undo");
}

// Refreshing rebuilds one side's keys from the dimensions on the axis. Settings are matched by key
// and not by index, so a level that moves keeps its colour and alias.
TEST(OlapLevelKeysTest, TheKeysOfAnAxisComeFromItsLastDimensionFirstAndKeepTheirSettings)
{
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales, AreaPairKind::report, true};
    IOlapObject& view = *report.grid->olapDefinition().viewpoint();
    ComPtr<IOlapDimension> time;
    ASSERT_OK(findDimension(view, L"Time", time));
    // Time goes to the first position of the rows and Customer becomes the last dimension, whose
    // keys then lead the list.
    ASSERT_OLAP_DONE(view.moveDimension(time.get(), static_cast<long>(OlapAxisNumber::rows), 1));
    ComPtr<IOlapDimensions> rows;
    ASSERT_OK(getAxisDimensions(view, OlapAxisNumber::rows, rows));

    RDOlapGridFormatData look;
    look.setRowLevelCount(1);
    // The only setting starts at index 0 under the key "[Customer]1". After the refresh
    // "[Customer]0" takes index 0, and the setting is found at index 1.
    ASSERT_TRUE(look.setRowLevel(0, L"[Customer]1", RGB(1, 2, 3), L"Buyer"));
    ASSERT_OK(look.refreshLevelKeys(*rows, report.grid->getCubeInfo(), true));
    EXPECT_EQ(look.rowLevelKeys,
              (std::vector<std::wstring>{L"[Customer]0", L"[Customer]1", L"[Time]0", L"[Time]1", L"[Time]2"}));
    std::wstring key;
    COLORREF colour = 0;
    std::wstring alias;
    ASSERT_TRUE(look.getRowLevel(1, key, colour, alias));
    EXPECT_EQ(colour, RGB(1, 2, 3)) << "a key that had a setting keeps it";
    EXPECT_EQ(alias, L"Buyer");
    // Index 2 is "[Time]0", a key that had no setting, so it reads as no colour and no alias.
    ASSERT_TRUE(look.getRowLevel(2, key, colour, alias));
    EXPECT_EQ(colour, noLevelColour);
    EXPECT_EQ(alias, L"");
    // Two levels of Customer and three of Time make five keys, so 5 is the first index past the
    // end.
    EXPECT_FALSE(look.getRowLevel(5, key, colour, alias));
    EXPECT_TRUE(look.columnLevelKeys.empty()) << "the other side is left";
}

// An image holds the grid's state as the command saves it. These tests capture images and read
// them back directly, with the base's live grid and the report's fields to resolve them against.
class OlapGridImageTest : public FormatOlapGridCommandTest
{
protected:
    RDFieldManager& fields() const { return report.fields(); }
};

TEST_F(OlapGridImageTest, AGridsImageReadsBackItsSliceAndHeadingOnlyWhereItHoldsOne)
{
    RDOlapGridSnapshot withHeading;
    RDOlapGridSnapshot without;
    // The flag decides whether the slice and the heading are put in the image. Both images keep
    // the viewpoint either way.
    ASSERT_OK(withHeading.captureFromGrid(*report.grid, true));
    ASSERT_OK(without.captureFromGrid(*report.grid, false));
    EXPECT_EQ(without.view(), &view());

    SliceConditions conditions;
    OlapGridFieldEntries entries;
    ComPtr<IOlapObject> read;
    std::unique_ptr<RDOlapGridSectionHeadingObject> heading;
    // A separate heading to read into, so that the grid's own stays as it is and can be compared.
    ASSERT_OK(RDOlapGridSectionHeadingObject::createForGrid(*report.grid, heading));
    // A failed reading must leave its outputs empty, and not half filled with what came before the
    // missing part.
    EXPECT_EQ(without.restoreWithHeading(conditions, heading.get(), entries, read, fields()), Status::notSupported);
    EXPECT_TRUE(conditions.empty()) << "what was read goes";
    EXPECT_FALSE(read);

    ASSERT_OK(withHeading.restoreWithHeading(conditions, heading.get(), entries, read, fields()));
    ASSERT_EQ(conditions.size(), 1u);
    ComPtr<IOlapDimension> bound;
    conditions.front()->getEngineDimension(bound);
    EXPECT_TRUE(bound) << "bound to the slicer's Measures";
    EXPECT_EQ(heading->elements().size(), report.grid->getHeading()->elements().size());
    // The image hands back the same viewpoint object that it captured, and not another one opened
    // on the cube.
    EXPECT_EQ(read.get(), &view());
}

TEST_F(OlapGridImageTest, AnEmptyImageGivesNothingAndASliceOffTheSlicerFails)
{
    SliceConditions conditions;
    std::optional<RDOlapSliceFieldList> headingFields;
    OlapGridFieldEntries entries;
    ComPtr<IOlapObject> read;
    RDOlapGridSnapshot empty;
    // An image that captured nothing succeeds and leaves the outputs empty, unlike one that lacks
    // only its heading, which is refused. A null heading does no harm here.
    EXPECT_OK(empty.restoreToLists(conditions, headingFields, entries, read, fields()));
    EXPECT_OK(empty.restoreWithHeading(conditions, nullptr, entries, read, fields()));
    EXPECT_TRUE(conditions.empty());
    EXPECT_FALSE(read);

    // Time is on the columns: a slice of it has no dimension on the slicer to bind to.
    ComPtr<IOlapDimension> time;
    ASSERT_OK(findDimension(view(), L"Time", time));
    SliceConditions slices;
    ComPtr<IOlapObject> unused;
    ASSERT_OK(definition().getState(unused, entries, slices));
    std::unique_ptr<RDOlapGridQualifyDimCondition> timeSlice;
    ASSERT_OK(RDOlapGridQualifyDimCondition::createForEngineDimension(*time, fields(), report.grid->getCubeInfo(),
                                                                      timeSlice));
    // The slice of Time goes after the one of Measures, so that the first binds and the second
    // fails. The reading must then drop the condition that it had already made.
    slices.push_back(std::move(timeSlice));
    RDOlapSliceFieldList list;
    RDOlapGridSnapshot image;
    // Capturing does not look at the slicer, so the list is accepted here, and the mismatch shows
    // only when the slices are bound again.
    ASSERT_OK(image.captureFromLists(slices, &list, {}, &view()));
    EXPECT_EQ(image.restoreToLists(conditions, headingFields, entries, read, fields()), OlapError::dimensionNotFound);
    EXPECT_TRUE(conditions.empty()) << "the Measures slice read before it goes";
    EXPECT_FALSE(headingFields);
    EXPECT_FALSE(read);
}

} // namespace
} // namespace zentyr::test
