// The grid's side of its section heading in the designer: the room that the grid object gives the heading above or
// beside it, where the cells start, what a point on the heading hits, how the heading is drawn and which fields the
// grid and its heading name.
#include "fields/FieldCollector.h"
#include "formats/object/RDAdornmentType.h"
#include "model/objects/text/RDTextObject.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/model/grid/GridCanvas.h"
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

    /// Two labels, 1000 by 300, on a heading placed as asked.
    void showLabels(OlapHeadingPlacement placement) const { showSliceLabels(*report.grid, placement, 2, {1000, 300}); }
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
            EXPECT_EQ(report.grid->getPlacedOrigin(), report.grid->getPosition()) << "the grid's own place is kept";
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

// In the designer the grid draws its placed heading first: each label framed, showing its dimension's caption only
// while it is drawn. A heading that is not placed is not drawn.
TEST_F(SectionHeadingGridTest, TheGridDrawsItsPlacedHeadingsLabels)
{
    constexpr COLORREF blue = RGB(0, 0, 255);
    showLabels(OlapHeadingPlacement::above);
    label(1).getAdornment().backColour = blue;
    const TwipsRect second = label(1).getRect();
    const auto drawnColour = [&] {
        GridCanvas canvas(2400, 1600);
        CSDrawContext context(DeviceContext(canvas.dc()));
        const POINT at = context.mapPoint({second.right - 20, second.bottom - 20});
        EXPECT_TRUE(at.x > 0 && at.x < canvas.width() && at.y > 0 && at.y < canvas.height());
        EXPECT_OK(report.grid->drawContent(context, {}, std::nullopt));
        return canvas.at(at);
    };
    EXPECT_EQ(drawnColour(), blue);
    EXPECT_EQ(label(1).getText(), L"Amount") << "the label's own text again";

    RDOlapSliceFieldList notPlaced;
    notPlaced.mode = static_cast<std::int32_t>(OlapHeadingPlacement::none);
    notPlaced.fields.emplace_back(report.grid->olapDefinition().sliceConditions()[0]->getDimensionField());
    ASSERT_OK(heading().applySliceFieldList(notPlaced, false));
    report.grid->recalcLayout();
    label(0).getAdornment().backColour = blue;
    EXPECT_NE(drawnColour(), blue);
}

using SectionHeadingFields = OlapGridOverPicks;

// The grid names its slice's dimension and level fields; the heading names the fields that its labels show while the
// grid labels its members by their captions, and nothing otherwise.
TEST_P(SectionHeadingFields, TheGridAndItsHeadingNameTheFieldsThatTheLabelsShow)
{
    buildInGroupsOfMeasures();
    RDOlapGridSectionHeadingObject& heading = *report().grid->getHeading();
    RDOlapDimensionFieldDefinition* measures =
        report().grid->olapDefinition().sliceConditions()[0]->getDimensionField();
    RDOlapSliceFieldList list;
    list.fields.emplace_back(measures);
    ASSERT_OK(heading.applySliceFieldList(list, true));
    RDFieldDefinition* measure = &report().column(L"picks.measure");

    FieldCollector grid;
    report().grid->collectFieldReferences(grid);
    EXPECT_NE(std::ranges::count(grid.fields(), measures), 0);
    EXPECT_NE(std::ranges::count(grid.fields(), measure), 0);

    for (const auto& [kind, named] : {std::pair<std::uint16_t, std::size_t>{1, 1}, {0, 0}}) {
        report().grid->olapDefinition().setMemberLabelKind(kind);
        FieldCollector own;
        heading.collectFieldReferences(own);
        EXPECT_EQ(own.fields(), named ? std::vector<RDFieldDefinition*>{measure} : std::vector<RDFieldDefinition*>{})
            << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, SectionHeadingFields, testing::Values(SalesDatabase::sqlite),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
