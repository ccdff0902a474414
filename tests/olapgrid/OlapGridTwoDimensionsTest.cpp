// An OLAP grid with two dimensions on an axis: each member of the outer dimension heads a span of the inner one's
// members and holds no cells of its own, and every cell, on the pages and in an export, is SQL's figure for the members
// of its row and its column.
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zentyr::test {
namespace {

/// The column of the sales that a level of the cube reads.
const std::map<std::pair<std::wstring, std::int16_t>, std::string> levelColumns{
    {{L"Customer", 1}, "region"}, {{L"Customer", 2}, "name"}, {{L"Time", 1}, "year"}, {{L"Season", 1}, "quarter"}};

/// The grid's groups on one axis, outermost first: the SQL column of each, and whether it is a level of the axis's
/// innermost dimension, whose members alone hold cells.
struct AxisGroups
{
    std::vector<std::string> columns;
    std::vector<bool> holdsCells;

    explicit AxisGroups(const std::vector<OlapGridLayout::Dimension>& dimensions)
    {
        for (std::size_t dimension = 0; dimension < dimensions.size(); ++dimension)
            for (std::int16_t level = 1; level <= dimensions[dimension].levels; ++level) {
                columns.push_back(levelColumns.at({dimensions[dimension].name, level}));
                holdsCells.push_back(dimension + 1 == dimensions.size());
            }
    }
};

/// What a heading stands for: the conditions of its members and its own and the outer ones', and whether it holds
/// cells. `captions` are the heading's captions a group at a time, empty where it shows none; `held` the members
/// in force before it, which it changes.
struct Heading
{
    std::string where;
    bool holdsCells = false;
};

Heading headingOf(const AxisGroups& groups, const std::vector<std::string>& captions, std::vector<std::string>& held)
{
    std::size_t deepest = captions.size();
    for (std::size_t group = 0; group < captions.size(); ++group)
        if (!captions[group].empty()) {
            held[group] = captions[group];
            deepest = group;
        }
    EXPECT_LT(deepest, captions.size()) << "a heading shows a caption";
    if (deepest >= captions.size())
        return {};
    for (std::size_t inner = deepest + 1; inner < held.size(); ++inner)
        held[inner].clear();
    Heading heading{.holdsCells = groups.holdsCells[deepest]};
    for (std::size_t group = 0; group <= deepest; ++group)
        heading.where += " AND " + groups.columns[group] + " = '" + held[group] + "'";
    return heading;
}

/// SQL's sum of the amounts of the sales that the conditions keep; empty where there are none.
std::string sumBySql(const SalesCube& sales, const std::string& where)
{
    return sales
        .rows("SELECT SUM(amount) FROM sales JOIN customers ON customers.id = sales.customer_id WHERE 1 = 1" + where)
        .at(0);
}

struct TwoDimensionCase
{
    const char* name;
    OlapGridLayout layout;
    bool everyLevel;
};

const TwoDimensionCase twoDimensionCases[] = {
    {"TwoOnTheRows", {.rows = {{L"Customer", 1}, {L"Season", 1}}, .columns = {{L"Time", 1}}}, false},
    // The inner dimension expanded: each region's row holds its subtotals, before its customers' rows.
    {"TwoOnTheRowsWithSubtotals", {.rows = {{L"Season", 1}, {L"Customer", 2}}, .columns = {{L"Time", 1}}}, true},
    {"TwoOnTheColumns", {.rows = {{L"Customer", 1}}, .columns = {{L"Time", 1}, {L"Season", 1}}}, false},
};

class OlapGridTwoDimensions : public OlapGridOverPicks
{
protected:
    void build(const TwoDimensionCase& shown)
    {
        useCube(seasonCubeFile());
        OlapGridOverPicks::build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);", AreaPairKind::report,
                                 shown.everyLevel, {}, shown.layout);
    }
};

// The separated values of the grid: a heading line a column group, then a line a row heading, whose first fields are
// its captions a row group at a time. Every field of a row and a column that hold cells is SQL's sum; those of an
// outer member's row or column are empty.
TEST_P(OlapGridTwoDimensions, AnExportWritesSqlsFigureInEveryCell)
{
    for (const TwoDimensionCase& shown : twoDimensionCases) {
        SCOPED_TRACE(shown.name);
        build(shown);
        RecordExport whole;
        ASSERT_OK(whole.run(*report().document, L"ztxf_sepv", 0)) << errorChainText();
        const AxisGroups rowGroups(shown.layout.rows);
        const AxisGroups columnGroups(shown.layout.columns);
        const std::vector<std::string> lines = linesOf(whole.output);
        const std::size_t headingLines = columnGroups.columns.size();
        const std::size_t labels = rowGroups.columns.size();
        ASSERT_GT(lines.size(), headingLines + 1) << whole.output;
        const std::size_t rows = lines.size() - headingLines - 1; // the picks' id ends the output

        std::vector<std::string> held(columnGroups.columns.size());
        std::vector<Heading> columns;
        const std::size_t width = fieldsOf(lines[0]).size();
        for (std::size_t field = labels; field < width; ++field) {
            std::vector<std::string> captions;
            for (std::size_t line = 0; line < headingLines; ++line)
                captions.push_back(fieldsOf(lines[line]).at(field));
            columns.push_back(headingOf(columnGroups, captions, held));
        }
        held.assign(labels, "");
        std::size_t cells = 0;
        std::size_t outerRows = 0;
        for (std::size_t line = headingLines; line < headingLines + rows; ++line) {
            const std::vector<std::string> fields = fieldsOf(lines[line]);
            ASSERT_EQ(fields.size(), width) << lines[line];
            const Heading row =
                headingOf(rowGroups, std::vector<std::string>(fields.begin(), fields.begin() + labels), held);
            outerRows += row.holdsCells ? 0 : 1;
            for (std::size_t column = 0; column < columns.size(); ++column) {
                const std::string& written = fields[labels + column];
                if (!row.holdsCells || !columns[column].holdsCells) {
                    EXPECT_EQ(written, "") << "an outer member's cell" << row.where << columns[column].where;
                    continue;
                }
                ++cells;
                const std::string sum = sumBySql(sales(), row.where + columns[column].where);
                if (sum.empty())
                    EXPECT_EQ(written, "") << row.where << columns[column].where;
                else
                    EXPECT_NEAR(std::stod(written), std::stod(sum), 0.005) << row.where << columns[column].where;
            }
        }
        // Every combination of the members is written, and each outer member once.
        std::string members = "SELECT COUNT(*) FROM (SELECT DISTINCT ";
        for (const std::string& column : rowGroups.columns)
            members += column + ", ";
        for (const std::string& column : columnGroups.columns)
            members += column + ", ";
        members.resize(members.size() - 2);
        members += " FROM sales JOIN customers ON customers.id = sales.customer_id) AS members";
        std::size_t expected = std::stoul(sales().rows(members).at(0));
        if (shown.everyLevel) // each region's subtotals too
            expected += std::stoul(sales()
                                       .rows("SELECT COUNT(*) FROM (SELECT DISTINCT region, year, quarter FROM "
                                             "sales JOIN customers ON customers.id = sales.customer_id) AS regions")
                                       .at(0));
        EXPECT_EQ(cells, expected);
        const std::string outerMembers = "SELECT COUNT(DISTINCT " + rowGroups.columns.front() +
                                         ") FROM sales JOIN customers ON customers.id = sales.customer_id";
        EXPECT_EQ(outerRows, rowGroups.holdsCells.front() ? 0 : std::stoul(sales().rows(outerMembers).at(0)));
    }
}

// A quarter of none is an outer member whose caption is empty: it heads one span of the regions below it, as every
// other quarter does, and adds no heading lines of its own.
TEST_P(OlapGridTwoDimensions, AnOuterMemberWithAnEmptyCaptionHeadsOneSpan)
{
    useCube(seasonCubeFile());
    sales().execute("UPDATE sales SET quarter = NULL WHERE quarter = 4");
    OlapGridOverPicks::build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);", AreaPairKind::report,
                             false, {}, {.rows = {{L"Season", 1}, {L"Customer", 1}}, .columns = {{L"Time", 1}}});
    RecordExport whole;
    ASSERT_OK(whole.run(*report().document, L"ztxf_sepv", 0)) << errorChainText();
    const std::vector<std::string> lines = linesOf(whole.output);
    ASSERT_GT(lines.size(), 2u) << whole.output;
    const std::size_t rows = lines.size() - 2; // a heading line before, the picks' id after
    const std::string joined = " FROM sales JOIN customers ON customers.id = sales.customer_id) AS members";
    const std::size_t quarters =
        std::stoul(sales().rows("SELECT COUNT(*) FROM (SELECT DISTINCT quarter" + joined).at(0));
    const std::size_t spans =
        std::stoul(sales().rows("SELECT COUNT(*) FROM (SELECT DISTINCT quarter, region" + joined).at(0));
    EXPECT_EQ(rows, quarters + spans) << whole.output;
    std::size_t emptyOuterLines = 0;
    for (std::size_t line = 1; line <= rows; ++line) {
        const std::vector<std::string> fields = fieldsOf(lines[line]);
        ASSERT_GE(fields.size(), 2u) << lines[line];
        emptyOuterLines += fields[0].empty() && fields[1].empty() ? 1 : 0;
    }
    EXPECT_EQ(emptyOuterLines, 1u) << whole.output;
}

/// The lines of the report's PDF after the grid's heading lines, a line's words at a time, and the number of pages.
std::vector<std::vector<std::string>> printedGridLines(RDReportDocument& document, const std::string& firstYear,
                                                       std::size_t& pages)
{
    std::vector<std::vector<std::string>> printed;
    const std::vector<Page> all = exportPdfPages(document);
    pages = all.size();
    for (const Page& page : all)
        for (const std::vector<Word>& line : linesOfPage(page)) {
            if (line.front().text == firstYear)
                continue; // a page that goes on repeats the heading line
            std::vector<std::string>& words = printed.emplace_back();
            for (const Word& word : line)
                words.push_back(word.text);
        }
    return printed;
}

// On the pages each region's line shows only its caption, and each quarter's line after it SQL's sums of the region's
// sales in that quarter, a year at a time. With rows so tall that the grid goes on over pages, each page reads the
// cells of its own rows from the cube, and they are the same.
TEST_P(OlapGridTwoDimensions, ThePagesPrintEachOuterMemberBeforeItsInnerMembersWithSqlsFigures)
{
    const std::vector<std::string> years = sales().rows("SELECT DISTINCT year FROM sales ORDER BY year");
    std::vector<std::vector<std::string>> expected;
    for (const std::string& region : sales().rows("SELECT DISTINCT region FROM customers ORDER BY region")) {
        expected.push_back({region});
        for (const std::string& quarter : sales().rows("SELECT DISTINCT quarter FROM sales ORDER BY quarter")) {
            std::vector<std::string>& line = expected.emplace_back(1, quarter);
            for (const std::string& year : years)
                line.push_back(sumBySql(sales(), " AND region = '" + region + "' AND quarter = '" + quarter +
                                                     "' AND year = '" + year + "'"));
        }
    }
    for (const bool overPages : {false, true}) {
        SCOPED_TRACE(overPages ? "over pages" : "on one page");
        build(twoDimensionCases[0]);
        if (overPages)
            for (std::size_t group = 0; group < report().grid->getRowCount(); ++group) {
                RDGridRow& row = *report().grid->getRow(group);
                row.setSize({row.getSize().width, 2500});
            }
        std::size_t pages = 0;
        std::vector<std::vector<std::string>> printed = printedGridLines(*report().document, years.front(), pages);
        EXPECT_EQ(pages > 1, overPages) << pages;
        ASSERT_GE(printed.size(), expected.size());
        printed.resize(expected.size()); // the picks' id follows the grid
        for (std::size_t line = 0; line < expected.size(); ++line) {
            ASSERT_EQ(printed[line].size(), expected[line].size()) << "line " << line;
            EXPECT_EQ(printed[line][0], expected[line][0]) << "line " << line;
            for (std::size_t word = 1; word < expected[line].size(); ++word)
                EXPECT_NEAR(figureOf(printed[line][word]).value_or(NAN), std::stod(expected[line][word]), 0.005)
                    << expected[line][0] << " in " << years[word - 1] << ", line " << line;
        }
    }
}

// A region's row without height stands on the line of its first quarter, so a page holds more of the grid's rows than
// its room over the lowest row says: the first run's pages still print the figure of every cell, on one page and
// over two.
TEST_P(OlapGridTwoDimensions, ThePagesPrintTheFiguresOfRowsBesideAnOuterMemberWithoutHeight)
{
    const std::vector<std::string> years = sales().rows("SELECT DISTINCT year FROM sales ORDER BY year");
    const std::string joined = " FROM sales JOIN customers ON customers.id = sales.customer_id) AS cells";
    const std::size_t cells =
        std::stoul(sales().rows("SELECT COUNT(*) FROM (SELECT DISTINCT region, quarter, year" + joined).at(0));
    for (const auto [height, pagesExpected] : {std::pair<Twips, std::size_t>{1050, 1}, {1200, 2}}) {
        SCOPED_TRACE(height);
        build(twoDimensionCases[0]);
        RDOlapGridDefinition& definition = report().grid->olapDefinition();
        ASSERT_EQ(definition.getRowCount(), 2u);
        definition.getRow(0)->setSize({definition.getRow(0)->getSize().width, 0});
        definition.getRow(1)->setSize({definition.getRow(1)->getSize().width, height});
        std::size_t pages = 0;
        std::vector<std::vector<std::string>> lines = printedGridLines(*report().document, years.front(), pages);
        ASSERT_FALSE(lines.empty());
        lines.pop_back(); // the picks' id
        std::vector<double> figures;
        for (const std::vector<std::string>& line : lines)
            for (const std::string& word : line)
                if (word.find('.') != std::string::npos)
                    if (const std::optional<double> figure = figureOf(word))
                        figures.push_back(*figure);
        EXPECT_EQ(pages, pagesExpected);
        EXPECT_EQ(figures.size(), cells);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, OlapGridTwoDimensions,
                         testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test
