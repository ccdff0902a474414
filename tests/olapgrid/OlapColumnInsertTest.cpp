// A column that joins an OLAP grid at a place is laid out with the rest of the grid once it has its number and its
// level's formats: its label stands where the grid's layout puts it.
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridColumn.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(OlapColumnInsertTest, AColumnInsertedAtAPlaceHasItsLabelWhereTheLayoutPutsIt)
{
    const SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    const RDOlapGridGroupCondition& model = olapConditionOf(*definition.getColumn(1));
    auto column = std::make_unique<RDOlapGridColumn>(&definition, 1);
    bindNewOlapGroup(*column, true, *model.engineDimension(), *model.getLevelField(), model.getLevelRange());
    RDGridColumn* inserted = column.get();
    ASSERT_OK(definition.insertColumn(1, std::move(column)));
    ASSERT_NE(inserted->getLabel(), nullptr);
    const TwipsRect placed = inserted->getLabel()->getRect();
    const TwipsSize size = report.grid->getSize();
    report.grid->recalcLayout();
    EXPECT_EQ(inserted->getLabel()->getRect(), placed) << "the label was laid out before it was made";
    EXPECT_EQ(report.grid->getSize(), size);
}

} // namespace
} // namespace zentyr::test
