// What is taken of an OLAP grid for charts and for the report wizard: the grid's state (its viewpoint and the
// engine's dimensions of its rows and columns), and the wizard's lookups in its report.
#include "designer/wizard/WizardReportContext.h"
#include "model/chart/RDOlapGridState.h"
#include "model/groups/RDGroupAreaPair.h"
#include "olap/RDOlapCubeInfo.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Holds only the cube. Each test builds its own report, because one changes the grid's options and
// the other adds a grid and a group.
class OlapGridStateTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
};

// The name is reached through the dimension's descriptor. The checks are EXPECTs because the
// ASSERT forms return without a value and so cannot be used in a function that returns a string.
std::wstring uniqueNameOf(IOlapDimension& dimension)
{
    ComPtr<IOlapDescriptor> descriptor;
    Bstr name;
    EXPECT_OLAP_DONE(dimension.descriptor(descriptor.put()));
    EXPECT_OLAP_DONE(descriptor->uniqueName(name.put()));
    return name.str();
}

TEST_F(OlapGridStateTest, TheStateHoldsTheGridsViewpointItsDimensionsAndItsLook)
{
    OlapGridReport report(sales);
    // Set before the state is filled, so that the look checked below must have been taken from the
    // grid.
    report.grid->olapDefinition().olapStyle().options().suppressEmptyRows = true;
    RDOlapGridState state;
    ComPtr<IOlapDimensions> none;
    state.getAxisTwoDimensions(none);
    EXPECT_FALSE(none) << "nothing without a viewpoint";

    ASSERT_OK(state.fillFromGrid(*report.grid));
    ComPtr<IOlapObject> viewpoint;
    state.getViewpoint(viewpoint);
    // The state hands out the very viewpoint object of the grid, not a copy of it.
    EXPECT_EQ(viewpoint.get(), report.viewpoint.get());
    // Both sizes are asserted because element 0 of each list is read next.
    ASSERT_EQ(state.rowDimensions().size(), 1u);
    ASSERT_EQ(state.columnDimensions().size(), 1u);
    EXPECT_EQ(uniqueNameOf(*state.rowDimensions()[0]), L"[Customer]");
    EXPECT_EQ(uniqueNameOf(*state.columnDimensions()[0]), L"[Time]");
    EXPECT_TRUE(state.look().options.suppressEmptyRows);

    // Axis two stands for the rows and axis one for the columns. Pointers to the two getters let
    // one loop body check both.
    for (const auto& [axis, expected] : {std::pair{&RDOlapGridState::getAxisTwoDimensions, L"[Customer]"},
                                         std::pair{&RDOlapGridState::getAxisOneDimensions, L"[Time]"}}) {
        ComPtr<IOlapDimensions> dimensions;
        (state.*axis)(dimensions);
        ASSERT_TRUE(dimensions);
        ComPtr<IOlapDimension> first;
        // The engine's collection is asked for item 1 to get its first dimension, while the
        // state's own lists start at 0.
        ASSERT_OLAP_DONE(dimensions->item(Variant(1L), first.put()));
        EXPECT_EQ(uniqueNameOf(*first), expected);
    }
}

TEST_F(OlapGridStateTest, TheWizardFindsTheGridNearestTheDetailsAboveThemFirstAndAGroupByItsField)
{
    OlapGridReport report(sales);
    // A second grid in the footer gives the search a choice; with one grid the order would not
    // show.
    RDSection& footer = report.section(AreaPairKind::report, false);
    report.place(std::make_unique<RDOlapGridObject>(footer), footer, {120, 0, 2000, 400});
    WizardReportContext context(*report.document);
    EXPECT_EQ(context.findFirstOlapGridObject(), report.grid) << "the header's, found before the footer's";

    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDGroupAreaPair& group = report.addGroup(customer);
    EXPECT_EQ(context.findAreaPairForField(&customer), &group);
    // No group is made on Amount, so the lookup falls back to the report's own area pair instead
    // of returning nothing.
    EXPECT_EQ(context.findAreaPairForField(&report.column(L"Orders.Amount")), report->getReportAreaPair());

    RDOlapCubeInfo* cube = report.grid->getCubeInfo();
    // Counts are compared with this starting value, as the cube is already in use by the grid.
    // Setting the object adds one use; release gives it back and clears the pointer.
    const std::int32_t uses = cube->getUseCount();
    context.setCountedObject(cube);
    EXPECT_EQ(cube->getUseCount(), uses + 1);
    context.release();
    EXPECT_EQ(cube->getUseCount(), uses);
    EXPECT_EQ(context.countedObject(), nullptr);
}

} // namespace
} // namespace zentyr::test
