// The formatted cross-tab tests' fixture: a real cross-tab of a report over random sales, totalled by its totaller,
// formatted as the page would, and SQL's GROUP BY over the same sales to judge every figure by.
#pragma once

#include "companions/export/pagefile/EpfReader.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/crosstab/RDCrossTabStyle.h"
#include "pages/formatted/PFFormattedOtherFieldObject.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/grid/PFFormattedCrossTabObject.h"
#include "pages/grid/PFFormattedGridObjectState.h"
#include "pages/grid/PFGridEmptyCells.h"
#include "pages/grid/PFGridValueGridSource.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/window/DSRecordWindow.h"
#include "support/dates/Periods.h"
#include "support/drawing/CSDrawContext.h"
#include "support/files/CSMemFile.h"
#include "tests/grids/CrossTabFixture.h"
#include "tests/model/grid/GridCanvas.h"
#include "totals/crosstab/CrossTabDefinitionTotalling.h"
#include <cstring>

namespace zentyr::test {

using enum GridLineKind;

inline constexpr Twips plentyOfRoom = 10'000'000;

/// A formatted grid drawn on a white canvas as the printed page draws it, its pixels read back by points inside it.
class DrawnGrid
{
public:
    DrawnGrid(PFFormattedReportObject& grid, int width, int height)
        : canvas(width, height), context(DeviceContext(canvas.dc())), m_origin(grid.getOrigin())
    {
        EXPECT_OK(grid.draw(context, 0, 0, 0, 0));
    }
    /// The pixel of a point inside the grid.
    POINT map(Twips x, Twips y) const
    {
        const POINT at = context.mapPoint({m_origin.x + x, m_origin.y + y});
        EXPECT_TRUE(at.x >= 0 && at.x < canvas.width() && at.y >= 0 && at.y < canvas.height());
        return at;
    }
    COLORREF pixel(Twips x, Twips y) const { return canvas.at(map(x, y)); }

    GridCanvas canvas;
    CSDrawContext context;

private:
    TwipsPoint m_origin;
};

class FormattedCrossTabTest : public CrossTabFixture, public PFGridValueGridSource
{
protected:
    FormattedCrossTabTest()
        : object(report.place(std::make_unique<RDCrossTabObject>(report.detail()), report.detail())),
          window(makeRef<DSRecordWindow>(nullptr))
    {
        EXPECT_OK(object.addRow(region));
        EXPECT_OK(object.addColumnGroup(RDGroupOptions(&when, static_cast<GroupCondition>(Period::month))));
        EXPECT_OK(object.addSummarizedField({.field = &amount, .operation = SummaryOperation::sum}));
        crossTab.rows = {regionGroup()};
        crossTab.columns = {monthGroup()};
        giveObjectsTheirSizes();
        installGridValueGridSource(this);
    }
    ~FormattedCrossTabTest() override { installGridValueGridSource(nullptr); }

    /// The grid sums and counts the amounts, each row naming its two summaries in labels of one size; the objects
    /// are then given their sizes.
    const SummaryLabels& labelSumAndCount()
    {
        object.crossTabStyle().setShowLabels(true);
        object.crossTabDefinition().removeSummaryAt(0);
        EXPECT_OK(object.addSummarizedField({.field = &amount, .operation = SummaryOperation::sum}));
        EXPECT_OK(object.addSummarizedField({.field = &amount, .operation = SummaryOperation::count}));
        // The page names the summaries by the labels of the first of the user's row groups, the region (row 0 is
        // the grand total, which keeps labels of its own).
        const SummaryLabels& labels = static_cast<const RDCrossTabRow&>(*object.getRow(1)).labels();
        EXPECT_EQ(labels.getLabelCount(), 2u);
        for (const auto& label : labels.all())
            label->setSize({700, 240});
        giveObjectsTheirSizes();
        return labels;
    }

    /// The test report has no fonts to measure by: the labels and summaries get the sizes that text would give them,
    /// and the grid is laid out around them.
    void giveObjectsTheirSizes()
    {
        for (std::size_t i = 1; i < object.getRowCount(); ++i)
            EXPECT_OK(object.getRow(i)->setLabelFormat(nullptr));
        for (std::size_t i = 1; i < object.getColumnCount(); ++i)
            EXPECT_OK(object.getColumn(i)->setLabelFormat(nullptr));
        const auto size = [](RDReportObject* each, TwipsSize to) {
            if (each)
                each->setSize(to);
        };
        for (std::size_t i = 0; i < object.getRowCount(); ++i) {
            size(object.getRow(i)->getLabel(), {1100, 240});
            size(object.getRow(i)->getTotalLabel(), {600, 240});
        }
        for (std::size_t i = 0; i < object.getColumnCount(); ++i) {
            size(object.getColumn(i)->getLabel(), {900, 240});
            size(object.getColumn(i)->getTotalLabel(), {600, 240});
        }
        for (std::size_t r = 0; r < object.getRowCount(); ++r)
            for (std::size_t c = 0; c < object.getColumnCount(); ++c)
                if (RDGridCell* cell = object.findCellFor(r, c))
                    for (std::size_t k = 0; k < cell->getFieldObjectCount(); ++k)
                        size(cell->getFieldObject(k), {900, 240});
        object.recalcLayout();
    }

    Status getValueGrid(DSRecordWindow*, const RDGridObject& of, RefPtr<DSValueGrid>& out) override
    {
        EXPECT_EQ(&of, &object);
        out = grid;
        return Status::ok;
    }

    void total()
    {
        CrossTabDefinitionTotalling definition(object, strings);
        ASSERT_OK(definition.prepare());
        DSCrossTabTotaller totaller(definition);
        EXPECT_OK(totaller.init());
        for (Record& record : records)
            ASSERT_OK(totaller.addRecord(record));
        ASSERT_OK(totaller.buildGrid());
        RefPtr<DSCrossTabGrid> built = totaller.takeGrid(true);
        grid = built;
    }

    std::unique_ptr<PFFormattedCrossTabObject> format(Twips room, Twips printable = 0, PFPageStartState* next = nullptr,
                                                      PFPageStartState* resume = nullptr)
    {
        std::unique_ptr<PFFormattedReportObject> made;
        EXPECT_OK(object.createFormattedObject(made, *window));
        auto formatted =
            std::unique_ptr<PFFormattedCrossTabObject>(dynamic_cast<PFFormattedCrossTabObject*>(made.release()));
        EXPECT_TRUE(formatted);
        EXPECT_OK(formatted->initFromReportObject(window.get()));
        if (resume)
            formatted->setContinuedFromPreviousPage(true);
        bool dropped = false;
        EXPECT_OK(formatted->format({.room = {0, room},
                                     .resumeState = resume,
                                     .nextState = next,
                                     .window = window.get(),
                                     .printableWidth = printable},
                                    dropped));
        EXPECT_FALSE(dropped);
        return formatted;
    }

    /// A printable width on which two columns fit beside the row labels: the right edge of the second plus the widest
    /// separator stays below the page.
    Twips twoColumnsWide() const
    {
        const Twips width = object.getColumn(1)->getSize().width;
        const Twips line = object.getLineWidth(GridLineKind::cellVertical);
        const Twips widest = std::max(line, object.getLineWidth(GridLineKind::cellRight));
        return object.getPosition().x + object.getLabelAreaSize().width + 2 * width + line + widest + 1;
    }

    /// The grid totalled again and formatted with the two totals-first switches as given, with at least three rows
    /// and three columns.
    std::unique_ptr<PFFormattedCrossTabObject> formatTotalsFirst(bool columnTotalsOnTop, bool rowTotalsOnLeft)
    {
        object.getStyle()->options().columnTotalsOnTop = columnTotalsOnTop;
        object.getStyle()->options().rowTotalsOnLeft = rowTotalsOnLeft;
        object.recalcLayout();
        total();
        auto formatted = format(plentyOfRoom);
        EXPECT_GE(formatted->rows().size(), 3u);
        EXPECT_GE(formatted->columns().size(), 3u);
        return formatted;
    }

    /// The page records that the formatted grid writes at the section's corner.
    static std::vector<std::byte> pageRecords(const PFFormattedCrossTabObject& formatted)
    {
        CSMemFile file;
        const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
        EXPECT_OK(formatted.prepareForEpf(*writer));
        EXPECT_OK(formatted.writeToEpf(*writer, 0, 0));
        EXPECT_OK(writer->stream().flushBuffer());
        const auto view = file.bytes();
        return {reinterpret_cast<const std::byte*>(view.data()),
                reinterpret_cast<const std::byte*>(view.data()) + view.size()};
    }

    /// What the cell's object shows, as SQL writes a sum; "NULL" for no value.
    static std::string shown(const PFGridValueCell& cell)
    {
        EXPECT_EQ(cell.objects().size(), 1u);
        const auto* field = cell.objects().empty()
                                ? nullptr
                                : dynamic_cast<const PFFormattedOtherFieldObject*>(cell.objects().front().get());
        if (!field || !field->getValue())
            return "NULL";
        const void* bytes = nullptr;
        EXPECT_OK(field->getValue()->getValue(bytes));
        return bytes ? numberText(valueAs<double>(bytes)) : "NULL";
    }

    std::string sqlSum(std::uint32_t row, std::uint32_t column) const
    {
        const auto rowHeading = [&](std::uint32_t i) -> const DSGridHeading& { return grid->getRow(i); };
        const auto columnHeading = [&](std::uint32_t i) -> const DSGridHeading& { return grid->getColumn(i); };
        const std::string path = pathOf(crossTab.rows, row, grid->getRowCount(), rowHeading) +
                                 pathOf(crossTab.columns, column, grid->getColumnCount(), columnHeading);
        // A crossing without sales shows a sum of 0, as the grid gives it; one whose amounts are all null shows none.
        return sales
            .rows("SELECT CASE WHEN count(*) = 0 THEN '0' ELSE coalesce(sum(Cents), 'NULL') END FROM Sales" +
                  where(path))
            .at(0);
    }

    /// Adds a sale to the records and to SQL: `cents` null when negative.
    /// The style's grid lines on, with the four grand total separators as hairlines.
    void drawGrandTotalSeparators()
    {
        RDGridStyle& style = *object.getStyle();
        style.setShowGridLines(true);
        for (std::size_t which = 0; which < grandTotalLineKinds.size(); ++which) {
            style.lines().setLineDrawn(grandTotalLineKinds[which], true);
            style.lines().setLineWidth(grandTotalLineKinds[which], 0);
            object.crossTabStyle().values().grandTotalLines[which] = true;
        }
    }

    /// A sale of 1.00 in January, of the product in the region, for the grids that group by both; SQL does not see it.
    void addProductSale(const wchar_t* regionName, const wchar_t* productName)
    {
        Record& record = records.emplace_back();
        record.values[&region].setText(regionName);
        record.values[&product].setText(productName);
        record.values[&when].set(dateToDayNumber(2025, 1, 3));
        record.values[&amount].set(100.0);
    }

    void addSale(const char* regionName, int month, int cents)
    {
        Record& record = records.emplace_back();
        record.values[&region].setText(toWide(regionName));
        record.values[&when].set(dateToDayNumber(2025, month, 3));
        if (cents >= 0)
            record.values[&amount].set(static_cast<double>(cents));
        char day[16];
        std::snprintf(day, sizeof day, "2025-%02d-03", month);
        sales.execute(std::string("INSERT INTO Sales VALUES ('") + regionName + "', NULL, '" + day + "', " +
                      (cents >= 0 ? std::to_string(cents) : "NULL") + ", NULL)");
    }

    RDCrossTabObject& object;
    RefPtr<DSRecordWindow> window;
    RefPtr<DSValueGrid> grid;
};

} // namespace zentyr::test
