// A cross-tab in a report's footer, through the page generator as a print makes pages: the figures of its cells
// judged by SQL over the report's table, and a grid taller than the room left going on over the next pages, each row
// shown once, the column labels again on every page.
#include "grids/DSObjectInstance.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "pages/formatted/PFFormattedOtherFieldObject.h"
#include "model/objects/text/RDTextLayout.h"
#include "pages/formatted/PFFormattedTextObject.h"
#include "fields/values/TypedValue.h"
#include "pages/grid/PFFormattedCrossTabObject.h"
#include "tests/pages/PagedReport.h"

#include <cmath>
#include <functional>
#include <map>

namespace zentyr::test {
namespace {

struct Shown
{
    std::vector<std::wstring> regions; ///< the row of each strip, in order: its region, or "total"
    std::map<std::wstring, double> sums;
    std::uint32_t pages = 0;
    std::vector<Twips> firstStripTops;
};

class CrossTabOnPages : public ::testing::Test
{
protected:
    void build(PagedReport& paged)
    {
        RDSection& footer = paged.reportFooter();
        footer.setHeight(2000);
        crossTab = &paged.report.place(std::make_unique<RDCrossTabObject>(footer), footer);
        ASSERT_OK(crossTab->addRow(paged.report.column(L"orders.region")));
        regionType = paged.report.column(L"orders.region").getValueType();
        ASSERT_OK(crossTab->addSummarizedField(
            {.field = &paged.report.column(L"orders.amount"), .operation = SummaryOperation::sum}));
    }

    /// Every formatted cross-tab of every page, with the section that holds it; the number of pages.
    static std::uint32_t
    forEachGrid(PagedReport& paged,
                const std::function<void(const PFFormattedSection&, const PFFormattedCrossTabObject&)>& visit)
    {
        const std::uint32_t pages = paged.countPages();
        for (std::uint32_t number = 1; number <= pages; ++number) {
            std::uint32_t reached = number;
            EXPECT_OK(paged.generator->getPage(reached, pageSize));
            const PFFormattedPage* page = paged.context->getPage(reached);
            EXPECT_NE(page, nullptr);
            if (!page)
                continue;
            for (const auto& section : page->sections())
                for (const auto& object : section->objects())
                    if (const auto* grid = dynamic_cast<const PFFormattedCrossTabObject*>(object.get()))
                        visit(*section, *grid);
        }
        return pages;
    }

    /// Runs a report of three orders in two regions whose grand total row is labelled `label`, and hands each of its
    /// row total label cells to `visit` with the text; the number of cells visited.
    std::size_t forEachRowTotalLabel(const wchar_t* label,
                                     const std::function<void(PFGridHeadingCell&, PFFormattedTextObject&)>& visit)
    {
        PagedReport paged(3, 2);
        build(paged);
        auto* total = dynamic_cast<RDTextObject*>(crossTab->getRow(0)->getTotalLabel());
        EXPECT_NE(total, nullptr);
        if (!total)
            return 0;
        EXPECT_OK(total->setText(label));
        paged.runThroughDocument();
        std::size_t visited = 0;
        forEachGrid(paged, [&](const PFFormattedSection&, const PFFormattedCrossTabObject& grid) {
            for (const auto& cell : grid.headingCells()) {
                if (cell->getKind() != PFGridHeadingKind::total || !cell->isRowHeading())
                    continue;
                auto* text = dynamic_cast<PFFormattedTextObject*>(cell->getObject());
                EXPECT_NE(text, nullptr);
                if (!text)
                    continue;
                visit(*cell, *text);
                ++visited;
            }
        });
        return visited;
    }

    /// Every formatted cross-tab of every page, its rows in order and the sum that each shows.
    Shown pagesOf(PagedReport& paged)
    {
        Shown shown;
        shown.pages = forEachGrid(paged, [&](const PFFormattedSection&, const PFFormattedCrossTabObject& each) {
            const PFFormattedCrossTabObject* grid = &each;
            if (grid->rows().empty())
                return;
            shown.firstStripTops.push_back(grid->rows().front()->y);
            for (const auto& cell : grid->valueCells()) {
                const DSGridHeading& heading = grid->getValueGridField()->getRow(cell->getGridRow(), true);
                // Regions are whole numbers, held as numbers in hundredths.
                const std::wstring name =
                    heading.getLevel() == 0
                        ? L"total"
                        : std::to_wstring(std::lround(valueToNumber(regionType, heading.getValue().get()) /
                                                      (regionType == ValueType::number ? numberScale : 1.0)));
                shown.regions.push_back(name);
                const auto* field = dynamic_cast<const PFFormattedOtherFieldObject*>(cell->objects().front().get());
                const void* bytes = nullptr;
                if (field && field->getValue())
                    EXPECT_OK(field->getValue()->getValue(bytes));
                shown.sums[name] = bytes ? valueAs<double>(bytes) / numberScale : NAN;
            }
        });
        return shown;
    }

    /// SQL's sums by region, and the grand total under "total".
    static std::map<std::wstring, double> sqlSums(PagedReport& paged)
    {
        std::map<std::wstring, double> sums;
        for (const std::string& row : paged.data.rows("SELECT region, sum(amount) FROM orders GROUP BY region"))
            sums[toWide(row.substr(0, row.find('|')))] = std::stod(row.substr(row.find('|') + 1));
        sums[L"total"] = std::stod(paged.data.rows("SELECT sum(amount) FROM orders").at(0));
        return sums;
    }

    RDCrossTabObject* crossTab = nullptr;
    ValueType regionType = ValueType::unknown;
};

TEST_F(CrossTabOnPages, TheFooterShowsEachRegionsSumAsSqlGroupsTheOrders)
{
    PagedReport paged(12, 4);
    build(paged);
    paged.runThroughDocument();
    const Shown shown = pagesOf(paged);
    EXPECT_EQ(shown.regions, (std::vector<std::wstring>{L"0", L"1", L"2", L"total"}));
    const auto expected = sqlSums(paged);
    ASSERT_EQ(shown.sums.size(), expected.size());
    for (const auto& [name, sum] : expected)
        EXPECT_NEAR(shown.sums.at(name), sum, 1e-9) << name;
}

// The printed grid is the report's kept instance of the cross-tab, which then holds the grid that the page shows, on
// strips of the cross-tab's own.
TEST_F(CrossTabOnPages, TheFormattedGridKeepsTheReportsInstanceOfItsGrid)
{
    PagedReport paged(12, 4);
    build(paged);
    paged.runThroughDocument();
    std::size_t grids = 0;
    forEachGrid(paged, [&](const PFFormattedSection&, const PFFormattedCrossTabObject& grid) {
        ++grids;
        const auto* instance = dynamic_cast<const DSGridInstance*>(grid.getSavedInstanceData());
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->getKey().getObject(), static_cast<RDReportObject*>(crossTab));
        EXPECT_EQ(instance->getValueGrid().get(), grid.getValueGridField());
        ASSERT_FALSE(grid.rows().empty());
        ASSERT_FALSE(grid.columns().empty());
    });
    EXPECT_EQ(grids, 1u);
}

TEST_F(CrossTabOnPages, EachGrandTotalLabelPrintsTotalOnALineOfItsOwn)
{
    PagedReport paged(12, 4);
    build(paged);
    ASSERT_OK(crossTab->addColumnGroup(RDGroupOptions(&paged.report.column(L"orders.region"))));
    paged.runThroughDocument();
    std::size_t totals = 0;
    forEachGrid(paged, [&](const PFFormattedSection&, const PFFormattedCrossTabObject& grid) {
        for (const auto& cell : grid.headingCells()) {
            if (cell->getKind() != PFGridHeadingKind::total)
                continue;
            ++totals;
            const auto* text = dynamic_cast<const PFFormattedTextObject*>(cell->getObject());
            ASSERT_NE(text, nullptr) << "the total label has its text";
            std::int32_t at = 0;
            EXPECT_TRUE(const_cast<PFFormattedTextObject*>(text)->findText(L"Total", at, true, 0, 0));
            // What prints is the lines placed: a label laid out at no width places none.
            EXPECT_EQ(text->getPlacedLineCount(), 1u);
            EXPECT_GT(text->getWidth(), 0);
            EXPECT_GT(text->getHeight(), 0);
        }
    });
    EXPECT_EQ(totals, 2u) << "the grand total row's and the grand total column's";
}

// A label of two lines laid out at a height of one shows its first; in a cell extended over more room its paragraphs
// are laid out again, and both lines show. A cell that was not extended keeps what it placed.
TEST_F(CrossTabOnPages, ATextInAnExtendedHeadingCellShowsTheLinesThatItsNewHeightHolds)
{
    const std::size_t judged =
        forEachRowTotalLabel(L"Grand\r\nTotal", [](PFGridHeadingCell& cell, PFFormattedTextObject& text) {
            EXPECT_EQ(text.getPlacedLineCount(), 1u);
            cell.growToY(cell.y - cell.height);
            ASSERT_OK(cell.placeObject({0, 0}));
            EXPECT_EQ(text.getPlacedLineCount(), 1u) << "a cell that was not extended";
            cell.markExtended();
            ASSERT_OK(cell.placeObject({0, 0}));
            EXPECT_EQ(text.getPlacedLineCount(), 2u);
        });
    EXPECT_EQ(judged, 1u);
}

// A label laid out for one width and shown in a cell of another is laid out again for the cell, narrower or wider,
// whether or not the cell was extended: the lines that print are broken for the width they stand in.
TEST_F(CrossTabOnPages, ATextInAHeadingCellOfAnotherWidthIsBrokenForThatWidth)
{
    const std::size_t judged =
        forEachRowTotalLabel(L"Grand Total", [](PFGridHeadingCell& cell, PFFormattedTextObject& text) {
            ASSERT_NE(text.getSharedText().layout, nullptr);
            // The label's own width holds "Grand" and not the whole label.
            EXPECT_EQ(text.getSharedText().layout->getLineCount(), 2u);
            const Twips right = cell.right();
            cell.setRight(right + 3000);
            ASSERT_OK(cell.placeObject({0, 0}));
            EXPECT_FALSE(cell.isExtended());
            EXPECT_EQ(text.getSharedText().layout->getLineCount(), 1u) << "on one line in the wider cell";
            cell.setRight(right);
            ASSERT_OK(cell.placeObject({0, 0}));
            EXPECT_EQ(text.getSharedText().layout->getLineCount(), 2u) << "broken again in the narrower cell";
        });
    EXPECT_EQ(judged, 1u);
}

TEST_F(CrossTabOnPages, AGridTallerThanTheRoomLeftGoesOnOverTheNextPagesWithItsColumnLabelsOnEach)
{
    // 60 regions of one order each: more rows than a page holds below the details.
    PagedReport paged(60, 1);
    build(paged);
    paged.report.detail().setHeight(100);
    paged.runThroughDocument();
    const Shown shown = pagesOf(paged);
    ASSERT_GT(shown.firstStripTops.size(), 1u) << "the grid goes on over more than one page";
    std::vector<std::wstring> expected;
    for (int region = 0; region < 60; ++region)
        expected.push_back(std::to_wstring(region));
    expected.push_back(L"total");
    // SQL's regions in their order, each once, over all pages.
    std::sort(expected.begin(), expected.end() - 1,
              [](const std::wstring& a, const std::wstring& b) { return std::stoi(a) < std::stoi(b); });
    EXPECT_EQ(shown.regions, expected);
    // Every page lays out the column labels first: its first row stands below them.
    for (const Twips top : shown.firstStripTops)
        EXPECT_EQ(top, crossTab->getLabelAreaSize().height);
    const auto sums = sqlSums(paged);
    for (const auto& [name, sum] : sums)
        EXPECT_NEAR(shown.sums.at(name), sum, 1e-9) << name;
}

TEST_F(CrossTabOnPages, ACrossTabInAGroupHeaderShowsTheSumsOfItsOwnGroupOnly)
{
    // Three regions of four orders; in each region's header a cross-tab of its orders by id.
    PagedReport paged(12, 4);
    paged.groupByRegion();
    RDSection& header = paged.groupHeader();
    header.setHeight(2000);
    crossTab = &paged.report.place(std::make_unique<RDCrossTabObject>(header), header);
    ASSERT_OK(crossTab->addRow(paged.report.column(L"orders.id")));
    ASSERT_OK(crossTab->addSummarizedField(
        {.field = &paged.report.column(L"orders.amount"), .operation = SummaryOperation::sum}));
    regionType = paged.report.column(L"orders.id").getValueType();
    paged.runThroughDocument();

    std::vector<std::string> shown, expected;
    forEachGrid(paged, [&](const PFFormattedSection& section, const PFFormattedCrossTabObject& each) {
        const PFFormattedCrossTabObject* grid = &each;
        // The group's region, from the record at which its header is printed; then SQL's sums of it.
        const std::uint32_t record = section.getCurrentRecordNumber();
        const std::string region =
            paged.data.rows("SELECT region FROM orders WHERE id = " + std::to_string(record + 1)).at(0);
        for (const std::string& row : paged.data.rows("SELECT id, sum(amount) FROM orders WHERE region = " + region +
                                                      " GROUP BY id ORDER BY id"))
            expected.push_back(region + ":" + row);
        expected.push_back(region + ":total|" +
                           paged.data.rows("SELECT sum(amount) FROM orders WHERE region = " + region).at(0));
        for (const auto& cell : grid->valueCells()) {
            const DSGridHeading& heading = grid->getValueGridField()->getRow(cell->getGridRow(), true);
            const std::string id =
                heading.getLevel() == 0
                    ? "total"
                    : std::to_string(std::lround(valueToNumber(regionType, heading.getValue().get()) /
                                                 (regionType == ValueType::number ? numberScale : 1.0)));
            const auto* field = dynamic_cast<const PFFormattedOtherFieldObject*>(cell->objects().front().get());
            const void* bytes = nullptr;
            if (field && field->getValue())
                EXPECT_OK(field->getValue()->getValue(bytes));
            shown.push_back(region + ":" + id + "|" +
                            (bytes ? numberText(valueAs<double>(bytes) / numberScale) : "NULL"));
        }
    });
    EXPECT_EQ(shown.size(), 3u * 5u) << "three headers of four orders and their total";
    EXPECT_EQ(shown, expected);
}

TEST_F(CrossTabOnPages, BesideAGridThatGrowsTheNextGridKeepsItsDesignDistanceWhenTheSectionAsksForIt)
{
    // Regions across and down make the first grid wider than its design; the second stands 300 twips to its right.
    constexpr Twips designGap = 300;
    for (const bool keepsDistance : {false, true}) {
        PagedReport paged(12, 4);
        build(paged);
        RDCrossTabObject& first = *crossTab;
        ASSERT_OK(first.addColumnGroup(RDGroupOptions(&paged.report.column(L"orders.region"))));
        RDSection& footer = paged.reportFooter();
        RDCrossTabObject& second = paged.report.place(std::make_unique<RDCrossTabObject>(footer), footer);
        ASSERT_OK(second.addRow(paged.report.column(L"orders.region")));
        ASSERT_OK(second.addSummarizedField(
            {.field = &paged.report.column(L"orders.amount"), .operation = SummaryOperation::sum}));
        second.setPosition({first.getRect().right + designGap, first.getPosition().y});
        footer.getSectionOptions().relativePositions = keepsDistance;
        paged.runThroughDocument();

        const PFFormattedCrossTabObject* shownFirst = nullptr;
        const PFFormattedCrossTabObject* shownSecond = nullptr;
        forEachGrid(paged, [&](const PFFormattedSection&, const PFFormattedCrossTabObject& grid) {
            (&grid.getReportObject() == &first ? shownFirst : shownSecond) = &grid;
        });
        ASSERT_NE(shownFirst, nullptr);
        ASSERT_NE(shownSecond, nullptr);
        ASSERT_GT(shownFirst->getTotalWidth(), first.getSize().width) << "the first grid grows past its design";
        const Twips expected =
            keepsDistance ? shownFirst->getX() + shownFirst->getTotalWidth() + designGap : second.getPosition().x;
        EXPECT_EQ(shownSecond->getX(), expected) << keepsDistance;
    }
}

} // namespace
} // namespace zentyr::test
