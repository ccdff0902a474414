// The grid's side of its section heading in the designer: the room that the grid object gives the heading above or
// beside it, where the cells start, and what a point on the heading hits.
#include "model/objects/text/RDTextObject.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class SectionHeadingGridTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};

    RDOlapGridSectionHeadingObject& heading() const { return *report.grid->getHeading(); }
    RDTextObject& label(std::size_t index) const { return *heading().elements()[index]->getTextObject(); }

    /// Two labels of the measures' slice, 1000 by 300, on a heading placed as asked; the grid laid out again.
    void showLabels(OlapHeadingPlacement placement)
    {
        RDOlapSliceFieldList list;
        list.mode = static_cast<std::int32_t>(placement);
        for (int i = 0; i < 2; ++i)
            list.fields.emplace_back(report.grid->olapDefinition().sliceConditions()[0]->getDimensionField());
        ASSERT_OK(heading().applySliceFieldList(list, true));
        for (const auto& element : heading().elements())
            element->getTextObject()->setSize({1000, 300});
        heading().resizeBy(0, 0);
        report.grid->recalcLayout();
    }
};

// Above, the object is as wide as the wider of grid and heading and as high as both; to the left, as wide as both and
// as high as the higher. The cells start past the heading, and laying out again keeps the sizes.
TEST_F(SectionHeadingGridTest, TheGridGivesItsHeadingRoomAndStartsItsCellsPastIt)
{
    const TwipsSize grid = report.grid->getSize();
    const TwipsPoint firstRow = report.grid->olapDefinition().getRow(0)->getRect().topLeft();
    struct Case
    {
        OlapHeadingPlacement placement;
        bool above;
    };
    for (const Case& test : {Case{OlapHeadingPlacement::above, true}, Case{OlapHeadingPlacement::left, false}}) {
        showLabels(test.placement);
        const TwipsRect outer = heading().getOuterRect();
        ASSERT_GT(outer.height(), 0);
        for (int again = 0; again < 2; ++again) {
            report.grid->recalcLayout();
            EXPECT_EQ(report.grid->getGridSize(), grid);
            const TwipsSize expected =
                test.above ? TwipsSize{std::max(grid.width, outer.width()), grid.height + outer.height()}
                           : TwipsSize{grid.width + outer.width(), std::max(grid.height, outer.height())};
            EXPECT_EQ(report.grid->getSize(), expected) << test.above << " after " << again << " more layouts";
            const TwipsSize shift = test.above ? TwipsSize{0, outer.height()} : TwipsSize{outer.width(), 0};
            EXPECT_EQ(report.grid->getGridOrigin(), report.grid->getPosition() + shift);
            EXPECT_EQ(report.grid->olapDefinition().getRow(0)->getRect().topLeft(), firstRow + shift);
        }
        EXPECT_EQ(outer.topLeft(), report.grid->getPosition()) << "the heading at the grid's corner";
    }
}

// A point on a label hits the label's element (10), elsewhere on the heading the heading (9), and the grid's own test
// is not asked; below the heading the grid answers as ever.
TEST_F(SectionHeadingGridTest, APointOnTheHeadingHitsItsLabelOrTheHeading)
{
    showLabels(OlapHeadingPlacement::above);
    const TwipsRect second = label(1).getOuterRect();
    GridHit hit = report.grid->hitTest({second.left + 10, second.top + 10});
    EXPECT_EQ(hit.code, GridHitCode::onSectionHeadingElement);
    EXPECT_EQ(hit.row, 1);
    EXPECT_EQ(hit.column, -1);
    EXPECT_EQ(hit.object, &label(1));

    const TwipsPoint corner = heading().getOuterRect().topLeft();
    hit = report.grid->hitTest({corner.x + 10, corner.y + 10});
    EXPECT_EQ(hit.code, GridHitCode::onSectionHeading);
    EXPECT_EQ(hit.row, -1);
    EXPECT_EQ(hit.object, &heading());

    const TwipsRect firstRow = report.grid->olapDefinition().getRow(0)->getRect();
    hit = report.grid->hitTest({firstRow.left + 10, firstRow.top + 10});
    EXPECT_NE(hit.code, GridHitCode::onSectionHeading);
    EXPECT_NE(hit.code, GridHitCode::onSectionHeadingElement);
    EXPECT_NE(hit.code, GridHitCode::none);
}

} // namespace
} // namespace zentyr::test
