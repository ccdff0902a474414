// "Format OLAP Grid" given no viewpoint of the edit: there are no axes to read the look's levels from, so the command
// stops before it changes anything, and the grid keeps its own viewpoint.
#include "designer/commands/grids/RDFormatOlapGridCommand.h"
#include "olap/OlapMessages.h"
#include "support/commands/CommandHistory.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(FormatOlapGridWithoutViewTest, AnEditWithoutAViewpointCannotOpenTheCubeAndChangesNothing)
{
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    IOlapObject* viewpoint = definition.viewpoint();
    const auto before = report.records();
    RDOlapGridFormatData look;
    ASSERT_OK(takeFormatSnapshot(definition, look));
    look.options.suppressEmptyRows = true;

    auto command =
        std::make_unique<RDFormatOlapGridCommand>(*report.document, *report.grid, nullptr, OlapGridFieldEntries{},
                                                  SliceConditions{}, look, nullptr, nullptr, true);
    EXPECT_EQ(report.document->history().doCommand(std::move(command)), OlapError::cannotOpenCube);
    EXPECT_EQ(definition.viewpoint(), viewpoint);
    EXPECT_EQ(definition.sliceConditions().size(), 1u);
    EXPECT_TRUE(report.records() == before);
}

} // namespace
} // namespace zentyr::test
