// Where a grid's lines run, worked out by hand for one small mesh: two value columns of 1200 twips right of row labels
// 1500 wide, two value rows of 300 below column labels 300 high, the grid starting at the object's corner.
//
//     x 0   20          1480 1500        2700        3900 3930
//     y 0   +--- column labels top (20) ----------------+
//     y 280            | column labels bottom (20)      |
//     y 300 | Apples   | | value row 1                  |  |
//     y 600 | -------- | | line between the rows (10)   |  |
//     y 610 | Total    | | value row 2                  |  |
//     y 910            +--- cells bottom (40) ----------+
#include "model/grid/RDGridStyle.h"
#include "pages/grid/PFGridLines.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "support/files/CSMemFile.h"
#include "tests/harness/TestReport.h"
#include "tests/model/grid/TestGrid.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace zentyr::test {
namespace {

using enum GridLineKind;

PFGridMesh mesh()
{
    PFGridMesh mesh;
    mesh.rows = {{1500, 300, 2400, 300}, {1500, 610, 2400, 300}};
    mesh.columns = {{1500, 300, 1200, 610}, {2700, 300, 1200, 610}};
    return mesh;
}

PFGridLineSet lineSet(std::initializer_list<std::pair<GridLineKind, Twips>> drawn)
{
    PFGridLineSet lines;
    lines.gridLinesOn = true;
    for (const auto& [kind, width] : drawn) {
        lines.drawn[static_cast<std::size_t>(kind)] = true;
        lines.widths[static_cast<std::size_t>(kind)] = width;
    }
    return lines;
}

const PFGridLineSet borders = lineSet({{cellHorizontal, 10},
                                       {cellVertical, 0},
                                       {cellBottom, 40},
                                       {cellRight, 30},
                                       {columnLabelBottom, 20},
                                       {columnLabelTop, 20},
                                       {rowLabelLeft, 20},
                                       {rowLabelRight, 20}});

std::string text(const std::vector<PFGridLineSegment>& segments)
{
    std::string out;
    for (const PFGridLineSegment& s : segments)
        out += std::to_string(s.kind) + ": " + std::to_string(s.x1) + "," + std::to_string(s.y1) + " " +
               std::to_string(s.x2) + "," + std::to_string(s.y2) + "\n";
    return out;
}

TEST(GridLines, LinesBetweenCellsThenBordersThatReachOverTheCornersOfTheirNeighbours)
{
    const std::string expected = "13: 1500,600 3930,610\n" // above the second row, over the right border's corner
                                 "12: 2700,300 2700,950\n" // a hairline left of the second column, down to the border
                                 "4: 0,300 20,910\n"
                                 "5: 1480,300 1500,910\n"
                                 "8: 1500,0 3900,20\n"
                                 "9: 1500,280 3900,300\n"
                                 "14: 1500,910 3900,950\n"
                                 "15: 3900,280 3930,950\n";
    EXPECT_EQ(text(collectGridLines(mesh(), {}, borders, true, PFEmptyHeadings::framed)), expected);

    PFGridMesh withoutRowLabels = mesh();
    withoutRowLabels.rowLabelsDrawn = false;
    const std::string noLeftBorder =
        text(collectGridLines(withoutRowLabels, {}, borders, true, PFEmptyHeadings::framed));
    EXPECT_EQ(noLeftBorder.find("\n4: "), std::string::npos) << noLeftBorder;
    EXPECT_NE(noLeftBorder.find("\n5: "), std::string::npos) << "the value area keeps its left border";
}

TEST(GridLines, NothingIsDrawnWithTheStylesGridLinesOffOrWithoutRowsOrColumns)
{
    PFGridLineSet off = borders;
    off.gridLinesOn = false;
    EXPECT_TRUE(collectGridLines(mesh(), {}, off, true, PFEmptyHeadings::framed).empty());
    PFGridMesh empty = mesh();
    empty.rows.clear();
    EXPECT_TRUE(collectGridLines(empty, {}, borders, true, PFEmptyHeadings::framed).empty());
}

// Heading cells draw their left and top lines unless a border stands there or their line flags leave them out, each
// reaching over the lines that cross it.
TEST(GridLines, HeadingCellsDrawTheLeftAndTopLinesThatTheirPlaceAndFlagsLeaveThem)
{
    PFGridLineSet lines = borders;
    for (const GridLineKind kind : {rowLabelVertical, rowLabelHorizontal, columnLabelVertical, columnLabelHorizontal}) {
        lines.drawn[static_cast<std::size_t>(kind)] = true;
        lines.widths[static_cast<std::size_t>(kind)] = 10;
    }
    constexpr auto noMargins = static_cast<std::uint16_t>(PFGridLineFlag::noMargins);
    constexpr auto leftLine = static_cast<std::uint16_t>(PFGridLineFlag::leftLine);
    const struct
    {
        const char* what;
        PFGridHeadingLines cell;
        PFEmptyHeadings empty;
        const char* lines;
    } cases[] = {
        {"at the left edge and the value area's top",
         {{20, 300, 1460, 300}, true, true, 0},
         PFEmptyHeadings::framed,
         ""},
        {"at the left edge, last row",
         {{20, 610, 1460, 300}, true, true, 0},
         PFEmptyHeadings::framed,
         "1: 20,600 1480,610\n"},
        {"an inner label of the last row",
         {{700, 610, 780, 300}, true, true, 0},
         PFEmptyHeadings::framed,
         "0: 690,610 700,910\n1: 690,600 1480,610\n"},
        {"a label continued, without margins",
         {{700, 610, 780, 300}, true, true, noMargins},
         PFEmptyHeadings::framed,
         ""},
        {"continued but keeping its lines",
         {{700, 610, 780, 300}, true, true, noMargins | leftLine},
         PFEmptyHeadings::framed,
         "0: 690,610 700,910\n1: 690,600 1480,610\n"},
        {"the last column heading, at the top",
         {{2700, 20, 1200, 260}, false, true, 0},
         PFEmptyHeadings::framed,
         "6: 2690,20 2700,280\n"},
        {"a column heading of the second row",
         {{2700, 150, 1200, 130}, false, true, 0},
         PFEmptyHeadings::framed,
         "6: 2690,140 2700,280\n7: 2700,140 3900,150\n"},
        {"an empty first column heading of an OLAP grid",
         {{1500, 150, 1200, 130}, false, false, 0},
         PFEmptyHeadings::unframed,
         ""},
    };
    for (const auto& c : cases) {
        const std::string all = text(collectGridLines(mesh(), {c.cell}, lines, true, c.empty));
        const std::string bordersOnly = text(collectGridLines(mesh(), {}, lines, true, c.empty));
        // The heading's lines stand between the cells' lines and the borders.
        const std::size_t cellLines = std::string("13: 1500,600 3930,610\n12: 2700,300 2700,950\n").size();
        EXPECT_EQ(all.substr(cellLines, all.size() - bordersOnly.size()), c.lines) << c.what << "\n" << all;
    }
    const std::string hidden = text(collectGridLines(mesh(), {cases[2].cell}, lines, false, PFEmptyHeadings::framed));
    EXPECT_EQ(hidden, text(collectGridLines(mesh(), {}, lines, false, PFEmptyHeadings::framed)))
        << "without the show-grid option headings draw no lines";
}

// What a grid object's style gives the lines: the widths that its layout uses and the kinds it draws, nothing while
// its grid lines are off; and the styles and colours that its line records name in the page's table.
TEST(GridLines, AGridObjectsStyleGivesTheLineSetAndThePagesLineStyles)
{
    TestReport report;
    TestGrid grid{&report.detail()};
    RDGridLines& lines = grid.lines();
    lines.setLineWidth(cellHorizontal, 40);
    lines.setLineStyle(cellVertical, GridLineStyle::dashed);
    lines.setLineColour(cellVertical, RGB(0, 0, 128));
    grid.getStyle()->setShowGridLines(true);

    const PFGridLineSet set = gridLineSetOf(grid);
    EXPECT_TRUE(set.gridLinesOn);
    for (std::size_t index = 0; index < gridLineKindCount; ++index) {
        const GridLineKind kind = gridLineKindAt(index);
        EXPECT_EQ(set.width(kind), grid.getLineWidth(kind)) << index;
        EXPECT_EQ(set.isDrawn(kind), lines.isLineDrawn(kind)) << index;
    }
    EXPECT_EQ(set.width(cellHorizontal), 40);

    CSMemFile file;
    const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    // Only the formats drawn, in kind order, each once: the black hairline of kind 0, the 40-twip black line of kind
    // 1 (kind 13's width reaches it), kind 12's dashed one; the grand-total kinds are not drawn and add nothing.
    lines.setLineColour(columnLabelTop, RGB(255, 0, 0));
    lines.setLineDrawn(columnLabelTop, false);
    registerGridLineStyles(*writer, grid);
    const std::vector<RDGridLineFormat> expected = {{0, GridLineStyle::single, RGB(0, 0, 0), true},
                                                    {40, GridLineStyle::single, RGB(0, 0, 0), true},
                                                    {0, GridLineStyle::dashed, RGB(0, 0, 128), true}};
    EXPECT_EQ(writer->gridLineFormats().formats(), expected);
    EXPECT_EQ(writer->gridLineStyleIndex(lines.getLine(cellVertical)), 2);
    EXPECT_EQ(writer->gridLineStyleIndex(lines.getLine(cellHorizontal)), 1);

    grid.getStyle()->setShowGridLines(false);
    EXPECT_FALSE(gridLineSetOf(grid).isDrawn(cellHorizontal));
    EXPECT_EQ(gridLineSetOf(grid).width(cellHorizontal), 0);
    CSMemFile other;
    const std::unique_ptr<EpfPageWriter> unlined = EpfPageWriter::create(other);
    registerGridLineStyles(*unlined, grid);
    EXPECT_EQ(unlined->gridLineFormats().size(), 0u) << "no table without grid lines";
}

} // namespace
} // namespace zentyr::test
