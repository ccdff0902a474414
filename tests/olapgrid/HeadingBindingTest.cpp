// A grid read from a file opens its viewpoint on the cube and binds its groups, its slices and the slices of its
// section heading's elements to the engine's dimensions, so that the heading names the members that slice the cube.
#include "model/olap/RDOlapGridQualifyDimCondition.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "model/olap/RDOlapSliceFieldList.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(HeadingBindingTest, AReopenedGridsViewpointBindsTheSlicesOfItsHeadingsElements)
{
    const SalesCube sales{SalesDatabase::sqlite};
    const OlapGridReport report{sales};
    RDOlapSliceFieldList list;
    list.fields.emplace_back(report.grid->olapDefinition().sliceConditions()[0]->getDimensionField());
    ASSERT_OK(report.grid->getHeading()->applySliceFieldList(list, true));
    const auto reopened = report.roundTrip();
    const auto& grids = (*reopened)->gridObjects().olapGrids();
    ASSERT_EQ(grids.size(), 1u);
    auto& grid = dynamic_cast<RDOlapGridObject&>(grids.front()->asReportObject());
    RDOlapGridSectionHeadingObject* heading = grid.getHeading();
    ASSERT_NE(heading, nullptr);
    ASSERT_FALSE(heading->elements().empty());
    ASSERT_OK(grid.openViewpoint());

    for (const auto& element : heading->elements()) {
        ComPtr<IOlapDimension> dimension;
        element->getCondition()->getEngineDimension(dimension);
        ASSERT_NE(dimension, nullptr) << "the element of " << element->getCondition()->getDimensionName();
    }
    ASSERT_OK(heading->buildElementTexts());
    EXPECT_EQ(heading->elements()[0]->getTextObject()->getText(), L"Amount") << "the member that slices the cube";
}

} // namespace
} // namespace zentyr::test
