// Cross-tabs whose lines differ from the plain grid's: rows or columns left out (a group's subtotal, a grand total, the
// empty rows and columns), totals placed before their groups, groups in a specified order with the others gathered or
// left out, and a grid totalled after the records are read. Every heading and sum of the separated values, and the
// row headings on the PDF's pages, are judged by SQL's GROUP BY; a group's name stands on the first of its lines (its
// columns) that is shown.
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/grids/CrossTabReportFixture.h"
#include "model/grid/RDGridStyle.h"
#include "model/groups/RDValueRangeList.h"
#include "tests/harness/TempFolder.h"

#include <cmath>

namespace zentyr::test {
namespace {

/// A group of the cross-tab as SQL forms it: the value of a record's group, and what orders the groups.
struct Axis
{
    Axis(const char* column) : sql(column), order(column) {}
    Axis(std::string value, std::string orderedBy) : sql(std::move(value)), order(std::move(orderedBy)) {}
    std::string sql;
    std::string order;
};

struct Switches
{
    const char* name;
    std::vector<Axis> down, across;
    bool rowSubtotal = false;    ///< the outer row group's subtotal
    bool columnSubtotal = false; ///< the outer column group's subtotal
    bool totalColumn = false;    ///< the row grand totals
    bool totalRow = false;       ///< the column grand totals
    bool rowsTotalFirst = false;
    bool columnsTotalFirst = false;
    bool emptyRows = false;
    bool emptyColumns = false;
};

class CrossTabLines : public CrossTabReportFixture
{
protected:
    /// A row or column of the grid: its level (0 the grand total) and the values of its groups, as SQL writes them.
    struct Node
    {
        int level = 0;
        std::vector<std::string> path;
        bool shown = true;
    };

    static std::string condition(const std::vector<Axis>& fields, const std::vector<std::string>& path)
    {
        std::string where;
        for (std::size_t i = 0; i < path.size(); ++i)
            where += " AND " + fields[i].sql + " IS " + sqlLiteral(path[i]);
        return where;
    }

    /// The nodes of a side in the grid's order: each value of a group with its members, the group's total after
    /// them or before them, the grand total last or first.
    std::vector<Node> side(const std::vector<Axis>& fields, bool totalFirst)
    {
        std::vector<Node> nodes;
        const std::function<void(const std::vector<std::string>&)> walk = [&](const std::vector<std::string>& path) {
            const Axis& field = fields[path.size()];
            for (const std::string& value : sales.rows("SELECT coalesce(" + field.sql + ", 'NULL') FROM Sales WHERE 1" +
                                                       excluded + condition(fields, path) + " GROUP BY " + field.sql +
                                                       " ORDER BY min(" + field.order + ")")) {
                std::vector<std::string> inner = path;
                inner.push_back(value);
                const Node own{static_cast<int>(inner.size()), inner};
                if (inner.size() == fields.size()) {
                    nodes.push_back(own);
                    continue;
                }
                if (totalFirst)
                    nodes.push_back(own);
                walk(inner);
                if (!totalFirst)
                    nodes.push_back(own);
            }
        };
        if (totalFirst)
            nodes.push_back({});
        walk({});
        if (!totalFirst)
            nodes.push_back({});
        return nodes;
    }

    /// The sum of the orders of a row and a column as SQL gives it: 0 for none, "" for a sum of no amounts.
    std::string sum(const std::string& where)
    {
        return sales
            .rows("SELECT CASE WHEN count(*) = 0 THEN 0 ELSE coalesce(sum(Cents), '') END FROM Sales WHERE 1" +
                  excluded + where)
            .at(0);
    }
    /// Whether every cell within `where` (grouped by `fields`) has a sum of nothing or of zero.
    bool empty(const std::string& where, const std::vector<Axis>& fields)
    {
        std::string by;
        for (const Axis& field : fields)
            by += (by.empty() ? "" : ", ") + field.sql;
        return sales
                   .rows("SELECT count(*) FROM (SELECT coalesce(sum(Cents), 0) AS s FROM Sales WHERE 1" + excluded +
                         where + " GROUP BY " + by + ") WHERE s <> 0")
                   .at(0) == "0";
    }

    /// The headings of each shown node of a side: for group g, the group's value over the first shown node of its
    /// run, "Total" over a total of level g.
    static std::vector<std::vector<std::string>> headingsOf(const std::vector<Node>& nodes, std::size_t groups)
    {
        std::vector<std::vector<std::string>> headings;
        std::vector<std::vector<std::string>> named(groups);
        for (const Node& node : nodes) {
            if (!node.shown)
                continue;
            std::vector<std::string>& heading = headings.emplace_back(groups);
            for (std::size_t g = 0; g < groups; ++g) {
                if (node.level == static_cast<int>(g)) {
                    heading[g] = "Total";
                } else if (node.level > static_cast<int>(g)) {
                    const std::vector<std::string> run(node.path.begin(), node.path.begin() + g + 1);
                    if (named[g] != run)
                        heading[g] = node.path[g] == "NULL" ? "" : node.path[g];
                    named[g] = run;
                }
            }
        }
        return headings;
    }

    /// The lines that the separated values must hold, by SQL.
    std::vector<std::vector<std::string>> expectedLines(const Switches& s)
    {
        std::vector<Node> rows = side(s.down, s.rowsTotalFirst);
        std::vector<Node> columns = side(s.across, s.columnsTotalFirst);
        const auto hide = [&](std::vector<Node>& nodes, const std::vector<Axis>& fields, bool subtotal, bool grandTotal,
                              bool empties, const std::vector<Axis>& other) {
            for (Node& node : nodes) {
                if (node.level == 0)
                    node.shown = !grandTotal;
                else if (node.level < static_cast<int>(fields.size()))
                    node.shown = !subtotal;
                // A total row of empty cells goes too, its label notwithstanding.
                if (node.shown && empties)
                    node.shown = !empty(condition(fields, node.path), other);
            }
        };
        hide(rows, s.down, s.rowSubtotal, s.totalRow, s.emptyRows, s.across);
        hide(columns, s.across, s.columnSubtotal, s.totalColumn, false, s.down);
        // A column is empty when every cell of it is, whichever of the rows are shown.
        for (Node& column : columns)
            if (s.emptyColumns && column.shown)
                column.shown = !empty(condition(s.across, column.path), s.down);

        std::vector<std::vector<std::string>> lines;
        const std::vector<std::vector<std::string>> columnHeadings = headingsOf(columns, s.across.size());
        for (std::size_t g = 0; g < s.across.size(); ++g) {
            std::vector<std::string>& line = lines.emplace_back(s.down.size());
            for (const std::vector<std::string>& heading : columnHeadings)
                line.push_back(heading[g]);
        }
        const std::vector<std::vector<std::string>> rowHeadings = headingsOf(rows, s.down.size());
        std::size_t shownRow = 0;
        for (const Node& row : rows) {
            if (!row.shown)
                continue;
            std::vector<std::string>& line = lines.emplace_back(rowHeadings[shownRow++]);
            for (const Node& column : columns)
                if (column.shown)
                    line.push_back(sum(condition(s.down, row.path) + condition(s.across, column.path)));
        }
        return lines;
    }

    static bool same(const std::string& shown, const std::string& due)
    {
        if (shown == due)
            return true;
        if (shown.empty() || due.empty())
            return false;
        char* end = nullptr;
        const double a = std::strtod(shown.c_str(), &end);
        if (*end != '\0')
            return false;
        return std::fabs(a - std::stod(due)) <= 1e-9 * std::max(1.0, std::fabs(a));
    }

    /// The cross-tab alone in the report footer: its groups on the columns that `s` names, or as `design` adds
    /// them; a sum of the amounts; the switches as `s` says.
    RDCrossTabObject& build(TestReport& live, const Switches& s,
                            const std::function<void(RDCrossTabObject&)>& design = {})
    {
        addSqliteTable(live.definition(), sales, L"Orders");
        live.detail().setHeight(0);
        RDSection& footer = live.section(AreaPairKind::report, false);
        auto& object = live.place(std::make_unique<RDCrossTabObject>(footer), footer);
        if (design) {
            design(object);
        } else {
            for (const Axis& field : s.down)
                EXPECT_OK(object.addRow(live.column(L"Orders." + toWide(field.sql))));
            for (const Axis& field : s.across)
                EXPECT_OK(object.addColumnGroup(RDGroupOptions(&live.column(L"Orders." + toWide(field.sql)))));
        }
        EXPECT_OK(
            object.addSummarizedField({.field = &live.column(L"Orders.Cents"), .operation = SummaryOperation::sum}));
        if (s.rowSubtotal)
            object.getRowGroup(0)->crossTabCondition().groupOptions().setSuppressSubtotalInGrid(true);
        if (s.columnSubtotal)
            object.getColumnGroup(0)->crossTabCondition().groupOptions().setSuppressSubtotalInGrid(true);
        object.setSuppressRowGrandTotals(s.totalColumn);
        object.setSuppressColumnGrandTotals(s.totalRow);
        object.setSuppressEmptyRows(s.emptyRows);
        object.setSuppressEmptyColumns(s.emptyColumns);
        object.getStyle()->options().columnTotalsOnTop = s.rowsTotalFirst;
        object.getStyle()->options().rowTotalsOnLeft = s.columnsTotalFirst;
        object.recalcLayout();
        return object;
    }

    /// Random orders, and a product and a name whose amounts are only zeros and nothing, in two regions; with
    /// `emptyRegion`, a region of such amounts too.
    void makeOrdersWithEmpties(std::uint32_t seed, bool emptyRegion = false)
    {
        makeSales(150, seed);
        sales.execute("INSERT INTO Sales VALUES ('North', 'Zilch', '2025-03-01', 0, 'ann'),"
                      "('South', 'Zilch', '2025-04-01', NULL, 'bob'), ('East', 'Axle', '2025-05-01', 0, 'zed'),"
                      "('West', NULL, '2025-06-01', NULL, 'zed')");
        if (emptyRegion)
            sales.execute("INSERT INTO Sales VALUES ('Void', 'Axle', '2025-07-01', 0, 'ann'),"
                          "('Void', 'Bolt', '2025-08-01', NULL, 'cy')");
        copySalesToOrders();
    }

    void judge(const std::string& output, const Switches& s)
    {
        const std::vector<std::vector<std::string>> due = expectedLines(s);
        const std::vector<std::string> lines = linesOf(output);
        ASSERT_EQ(lines.size(), due.size()) << output;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> fields = fieldsOf(lines[i]);
            ASSERT_EQ(fields.size(), due[i].size()) << "line " << i << ": " << lines[i];
            for (std::size_t f = 0; f < fields.size(); ++f)
                EXPECT_TRUE(same(fields[f], due[i][f])) << "line " << i << ", field " << f << ": " << fields[f]
                                                        << " where " << due[i][f] << " is due: " << lines[i];
        }
    }
};

const Switches cases[] = {
    {.name = "the regions' subtotal", .down = {"Region", "Product"}, .across = {"Name"}, .rowSubtotal = true},
    {.name = "the regions' subtotal, totals first",
     .down = {"Region", "Product"},
     .across = {"Name"},
     .rowSubtotal = true,
     .rowsTotalFirst = true,
     .columnsTotalFirst = true},
    {.name = "the regions' subtotal and the total row",
     .down = {"Region", "Product"},
     .across = {"Name"},
     .rowSubtotal = true,
     .totalRow = true},
    {.name = "totals first",
     .down = {"Region", "Product"},
     .across = {"Region", "Name"},
     .rowsTotalFirst = true,
     .columnsTotalFirst = true},
    {.name = "the regions' column subtotal", .down = {"Product"}, .across = {"Region", "Name"}, .columnSubtotal = true},
    {.name = "the regions' column subtotal, totals first",
     .down = {"Product"},
     .across = {"Region", "Name"},
     .columnSubtotal = true,
     .columnsTotalFirst = true},
    {.name = "the column subtotal and the total column",
     .down = {"Product"},
     .across = {"Region", "Name"},
     .columnSubtotal = true,
     .totalColumn = true},
    {.name = "empty rows", .down = {"Region", "Product"}, .across = {"Name"}, .emptyRows = true},
    {.name = "empty rows under a suppressed subtotal, totals first",
     .down = {"Region", "Product"},
     .across = {"Name"},
     .rowSubtotal = true,
     .rowsTotalFirst = true,
     .emptyRows = true},
    {.name = "empty columns under a suppressed subtotal",
     .down = {"Product"},
     .across = {"Region", "Name"},
     .columnSubtotal = true,
     .emptyColumns = true},
    {.name = "both subtotals, both totals first, empty rows and columns",
     .down = {"Region", "Product"},
     .across = {"Region", "Name"},
     .rowSubtotal = true,
     .columnSubtotal = true,
     .rowsTotalFirst = true,
     .columnsTotalFirst = true,
     .emptyRows = true,
     .emptyColumns = true},
};

TEST_F(CrossTabLines, EachGroupIsNamedOnItsFirstShownLineAndColumnAndEverySumIsSqls)
{
    makeOrdersWithEmpties(printedSeed(), true);
    for (const Switches& s : cases) {
        SCOPED_TRACE(s.name);
        TestReport live;
        build(live, s);
        RecordExport run;
        ASSERT_OK(run.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
        judge(run.output, s);
        if (!s.emptyRows && !s.emptyColumns)
            continue;
        // The pages' layout leaves out the same rows and columns.
        ASSERT_FALSE(exportPdfPages(*live.document).empty());
        RecordExport afterPages;
        ASSERT_OK(afterPages.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
        EXPECT_EQ(afterPages.output, run.output);
    }
}

// The regions in an order of their own, the far ones first, then the north; the rest gathered as "Others", or left
// out of the whole cross-tab, its totals too.
TEST_F(CrossTabLines, SpecifiedGroupsStandInTheirOrderWithTheOthersGatheredOrLeftOut)
{
    makeOrdersWithEmpties(printedSeed());
    const std::string named =
        "CASE WHEN Region IN ('West', 'East') THEN 'Far' WHEN Region = 'North' THEN 'Up' ELSE 'Others' END";
    const std::string order = "CASE WHEN Region IN ('West', 'East') THEN 0 WHEN Region = 'North' THEN 1 ELSE 2 END";
    for (const OthersMode mode : {OthersMode::oneGroup, OthersMode::discard}) {
        SCOPED_TRACE(mode == OthersMode::discard ? "the others left out" : "the others gathered");
        excluded = mode == OthersMode::discard ? " AND " + order + " < 2" : "";
        for (const bool totalsFirst : {false, true}) {
            SCOPED_TRACE(totalsFirst ? "totals first" : "totals after");
            const Switches s{.name = "specified groups",
                             .down = {Axis(named, order), "Product"},
                             .across = {"Name"},
                             .rowsTotalFirst = totalsFirst,
                             .columnsTotalFirst = totalsFirst};
            TestReport live;
            build(live, s, [&](RDCrossTabObject& object) {
                EXPECT_OK(object.addRow(live.column(L"Orders.Region")));
                EXPECT_OK(object.addRow(live.column(L"Orders.Product")));
                EXPECT_OK(object.addColumnGroup(RDGroupOptions(&live.column(L"Orders.Name"))));
                RDValueRangeList groups;
                groups.ranges = {RDValueRange(L"Far", L"{Orders.Region} = 'West' or {Orders.Region} = 'East'"),
                                 RDValueRange(L"Up", L"{Orders.Region} = 'North'")};
                groups.othersMode = mode;
                RDGroupOptions& options = object.getRowGroup(0)->crossTabCondition().groupOptions();
                options.setSortDirection(SortDirection::specified);
                options.setSpecifiedGroups(&groups);
            });
            RecordExport run;
            ASSERT_OK(run.run(*live.document, L"ztxf_sepv", 0)) << errorChainText();
            judge(run.output, s);
        }
    }
}

// A cross-tab whose rows group on a value known only while the records print is totalled after they are read, and
// shows the same sums as one totalled while they are read.
TEST_F(CrossTabLines, ACrossTabTotalledAfterTheRecordsAreReadShowsSqlsSums)
{
    makeOrdersWithEmpties(printedSeed());
    for (const bool totalsFirst : {false, true}) {
        SCOPED_TRACE(totalsFirst ? "totals first" : "totals after");
        const Switches s{.name = "late rows",
                         .down = {"Region", "Product"},
                         .across = {"Name"},
                         .rowsTotalFirst = totalsFirst,
                         .columnsTotalFirst = totalsFirst};
        TestReport live;
        RDCrossTabObject& object = build(live, s, [&](RDCrossTabObject& crossTab) {
            EXPECT_OK(crossTab.addRow(live.addFormula(L"Late", L"WhilePrintingRecords; {Orders.Region}")));
            EXPECT_OK(crossTab.addRow(live.column(L"Orders.Product")));
            EXPECT_OK(crossTab.addColumnGroup(RDGroupOptions(&live.column(L"Orders.Name"))));
        });
        // Printing the records takes the pages, which the print and export job makes.
        constexpr std::int32_t separatedValues = 40;
        TempFolder folder;
        const std::wstring target = folder.file(L"late.csv");
        exportReportToFile(*live.document, separatedValues, target);
        EXPECT_FALSE(object.isTotalledInPass());
        judge(fileText(target), s);
    }
}

// On the PDF's pages, each row prints its headings as the separated values give them: a group's name on the first of
// its rows that is shown, whether its total comes after its rows, before them or not at all.
TEST_F(CrossTabLines, ThePagesNameEachGroupOnItsFirstShownRow)
{
    makeOrdersWithEmpties(printedSeed());
    for (Switches s : cases) {
        if (s.across.size() != 1)
            continue;
        SCOPED_TRACE(s.name);
        // Few enough columns for the page's width, so that each row prints once.
        s.across = {"Region"};
        TestReport live;
        build(live, s);
        // Each row's headings; a row that begins a page names the groups around it again.
        std::vector<std::string> due, dueAtTop;
        const std::vector<std::vector<std::string>> lines = expectedLines(s);
        std::vector<std::string> around(s.down.size());
        for (std::size_t i = s.across.size(); i < lines.size(); ++i) {
            std::string words, again;
            const auto add = [](std::string& to, const std::string& word) {
                if (!word.empty())
                    to += (to.empty() ? "" : " ") + word;
            };
            const auto own = std::ranges::find_if(lines[i].begin(), lines[i].begin() + s.down.size(),
                                                  [](const std::string& field) { return !field.empty(); });
            for (std::size_t f = 0; f < s.down.size(); ++f) {
                add(words, lines[i][f]);
                add(again, lines[i].begin() + f < own ? around[f] : lines[i][f]);
                if (!lines[i][f].empty())
                    around[f] = lines[i][f];
            }
            due.push_back(words);
            dueAtTop.push_back(again);
        }
        std::vector<std::string> shown;
        std::vector<bool> beginsPage;
        std::string printed;
        bool firstPage = true;
        for (const Page& page : exportPdfPages(*live.document)) {
            printed += "--- page\n";
            bool top = !firstPage;
            firstPage = false;
            for (const std::vector<Word>& line : linesOfPage(page)) {
                std::string words;
                bool figures = false;
                for (const Word& word : line) {
                    printed += word.text + " ";
                    if (figureOf(word.text))
                        figures = true;
                    else
                        words += (words.empty() ? "" : " ") + word.text;
                }
                printed += "\n";
                if (!figures)
                    continue;
                shown.push_back(words);
                beginsPage.push_back(top);
                top = false;
            }
        }
        ASSERT_EQ(shown.size(), due.size()) << printed;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i] == due[i] || (beginsPage[i] && shown[i] == dueAtTop[i]))
                << "row " << i << ": " << shown[i] << " where " << due[i] << " is due\n"
                << printed;
    }
}

// On the PDF's pages, each column heading prints over the columns that the grid shows: a region's name though its
// total column is left out, the names of the orderers under it, totals after their groups or before them.
TEST_F(CrossTabLines, ThePagesHeadEachGroupOfColumnsThoughItsTotalIsLeftOut)
{
    makeOrdersOf("('East', 'Axle', '2025-01-02', 100, 'ann'), ('East', 'Bolt', '2025-01-03', 250, 'bob'),"
                 "('West', 'Axle', '2025-02-01', 300, 'ann'), ('West', 'Cog', '2025-02-02', 50, 'bob')");
    for (const bool totalsFirst : {false, true}) {
        SCOPED_TRACE(totalsFirst ? "totals first" : "totals after");
        const Switches s{.name = "the regions' column subtotal",
                         .down = {"Product"},
                         .across = {"Region", "Name"},
                         .columnSubtotal = true,
                         .columnsTotalFirst = totalsFirst};
        TestReport live;
        build(live, s);
        const std::vector<std::vector<std::string>> lines = expectedLines(s);
        std::vector<std::string> due;
        for (std::size_t g = 0; g < s.across.size(); ++g) {
            std::string words;
            for (const std::string& field : lines[g])
                if (!field.empty())
                    words += (words.empty() ? "" : " ") + field;
            due.push_back(words);
        }
        std::vector<std::string> shown;
        std::string printed;
        const std::vector<Page> pages = exportPdfPages(*live.document);
        ASSERT_EQ(pages.size(), 1u);
        for (const std::vector<Word>& line : linesOfPage(pages[0])) {
            std::string words;
            bool figures = false;
            for (const Word& word : line) {
                printed += word.text + " ";
                figures = figures || figureOf(word.text).has_value();
                words += (words.empty() ? "" : " ") + word.text;
            }
            printed += "\n";
            if (figures)
                break;
            shown.push_back(words);
        }
        EXPECT_EQ(shown, due) << printed;
    }
}

} // namespace
} // namespace zentyr::test
