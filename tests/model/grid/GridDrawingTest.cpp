/*
 * Draws a grid, and the dialog's sample of its border lines, into a bitmap in memory and reads
 * single pixels back. Line widths, colours and drawn flags steer both. The tests change these,
 * then check the colour at a point, or the kind of line that a click there finds; the points are
 * worked out in logical units and mapped to pixels.
 */
#include "model/grid/GridLineSample.h"
#include "model/grid/GridPainter.h"
#include "model/grid/RDGridObject.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/harness/StatusChecks.h"
#include "tests/model/grid/GridCanvas.h"
#include "tests/harness/TestReport.h"
#include "tests/model/grid/TestGrid.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(GridDrawingTest, BorderLinesAreDrawnInTheirColourOrInTheHintColour)
{
    TestReport report;
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    TestGrid& grid =
        report.place(std::make_unique<TestGrid>(&report.detail()), report.detail(), {1000, 500, 2000, 900});
    ASSERT_OK(grid.definition().appendRow(std::make_unique<TestRow>(&customer)));
    ASSERT_OK(grid.definition().appendColumn(std::make_unique<TestColumn>(&customer)));
    ASSERT_OK(grid.definition().addSummary(customer));
    // The line is 90 twips thick, so a point 45 above the grid's bottom edge lies in its middle.
    grid.lines().setLineWidth(GridLineKind::cellBottom, 90);
    grid.lines().setLineColour(GridLineKind::cellBottom, RGB(255, 0, 0));
    grid.recalcLayout();

    GridCanvas canvas(800, 400);
    CSDrawContext context(DeviceContext(canvas.dc()));
    // Below the middle of the cells, halfway into the bottom border.
    const TwipsRect rect = grid.getRect();
    const TwipsPoint inBorder{rect.left + grid.getLabelAreaSize().width +
                                  (rect.width() - grid.getLabelAreaSize().width) / 2,
                              rect.bottom - 45};
    const POINT pixel = context.mapPoint(inBorder);
    ASSERT_TRUE(pixel.x > 0 && pixel.x < canvas.width() && pixel.y > 0 && pixel.y < canvas.height());

    grid.drawGrid(context, {}, normalDrawing);
    EXPECT_EQ(canvas.at(pixel), RGB(255, 0, 0));

    // Without this, the red line of the first drawing could still be there to be read.
    canvas.clear();
    grid.drawGrid(context, {}, 0);
    EXPECT_EQ(canvas.at(pixel), gridHintColour());
}

/// The dialog's sample on a canvas whose logical units are ten times its pixels.
class GridLineSampleTest : public testing::Test
{
protected:
    // Ten units to a pixel make the canvas 8000 by 4000 units, enough for the sample of 6200 by
    // 3400 even when moved by (600, 300).
    GridLineSampleTest()
    {
        SetMapMode(canvas.dc(), MM_ANISOTROPIC);
        SetWindowExtEx(canvas.dc(), 10, 10, nullptr);
        SetViewportExtEx(canvas.dc(), 1, 1, nullptr);
    }
    /// The device point of a point of the sample, which is moved by (600, 300).
    POINT device(int x, int y) const
    {
        POINT point{600 + x, 300 + y};
        LPtoDP(canvas.dc(), &point, 1);
        return point;
    }

    // The sample is built from the lines and the canvas, so both have to be declared before it. It
    // sees changes made to the lines later, and the tests rely on that.
    GridCanvas canvas{800, 400};
    RDGridLines lines;
    GridLineSample sample{lines, canvas.dc(), RECT{0, 0, 6200, 3400}};
};

TEST_F(GridLineSampleTest, AClickFindsTheKindWhoseSegmentLiesThere)
{
    // device adds the offset and the mapping divides by ten: (750, 1800) becomes the pixel (135,
    // 210).
    EXPECT_EQ(sample.hitTestSample(device(750, 1800)), GridLineKind::rowLabelVertical);
    EXPECT_EQ(sample.hitTestSample(device(3000, 2005)), GridLineKind::cellHorizontal) << "its second segment";
    EXPECT_EQ(sample.hitTestSample(device(3000, 1000)), GridLineKind::columnLabelBottom);
    EXPECT_EQ(sample.hitTestSample(device(2000, 2200)), std::nullopt) << "inside a cell";

    lines.setLineWidth(GridLineKind::cellBottom, 200);
    EXPECT_EQ(sample.hitTestSample(device(3000, 3150)), GridLineKind::cellBottom) << "inside a wide line";
}

TEST_F(GridLineSampleTest, DrawnLinesShowInTheirColourAndOthersInLightGrey)
{
    // At 200 units the line is 20 pixels thick, so the point read below lies well inside it.
    lines.setLineWidth(GridLineKind::cellBottom, 200);
    lines.setLineColour(GridLineKind::cellBottom, RGB(0, 0, 255));
    lines.setLineDrawn(GridLineKind::rowLabelBottom, false);
    sample.drawSamples(std::nullopt, {});
    EXPECT_EQ(canvas.at(device(3000, 3100)), RGB(0, 0, 255));
    EXPECT_EQ(canvas.at(device(3000, 2600)), RGB(255, 255, 255)) << "inside a cell";
    EXPECT_EQ(sample.segmentRect(GridLineKind::grandTotalCellVertical, 0).right, 6200) << "no segment of its own";
}

} // namespace
} // namespace zentyr::test
