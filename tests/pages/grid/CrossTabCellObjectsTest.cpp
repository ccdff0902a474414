// The formatted object of a summary's field in a cross-tab cell: chosen by the summary's value type and shown with
// the value that the cell brings, or with none when that value is blank.
#include "fields/SummaryOperation.h"
#include "fields/values/DSFieldDataValue.h"
#include "model/crosstab/RDCrossTabCell.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "model/objects/text/RDTextObjectInCrossTab.h"
#include "pages/grid/PFFormattedTextObjectInCrossTab.h"
#include "pages/formatted/PFFormattedOtherFieldObject.h"
#include "pages/formatted/PFFormattedStringFieldObject.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Builds a cross-tab with one row group and two summaries, a sum of a numeric column and a maximum
// of a text column, and checks the objects formatted for its first cell. The summary tests go
// through formatCell, which wraps raw bytes in a data value and has the summary's own field object
// create the formatted one. The last test leaves the summaries aside and checks how a label's
// position adds up with that of its grid.
class CrossTabCellObjectsTest : public ::testing::Test
{
protected:
    // The order of the two addSummarizedField calls fixes the indexes that the tests pass to
    // formatCell: 0 is the sum, 1 the maximum.
    CrossTabCellObjectsTest()
        : crossTab(report.place(std::make_unique<RDCrossTabObject>(report.detail()), report.detail())),
          window(makeRef<DSRecordWindow>(nullptr))
    {
        EXPECT_EQ(crossTab.addRow(report.column(L"Orders.Customer")), Status::ok);
        EXPECT_EQ(crossTab.addSummarizedField(
                      {.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::sum}),
                  Status::ok);
        EXPECT_EQ(crossTab.addSummarizedField(
                      {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::maximum}),
                  Status::ok);
    }

    RDFieldObjectInCrossTab& summaryObject(std::size_t summary)
    {
        const auto& cells = crossTab.crossTabDefinition().cells();
        EXPECT_FALSE(cells.empty());
        // The cast is to a reference, so an object of another type throws std::bad_cast and fails
        // the test instead of yielding null.
        return dynamic_cast<RDFieldObjectInCrossTab&>(*cells.front()->getFieldObject(summary));
    }

    /// The formatted object of `summary` for a cell value of `bytes` (none for null).
    std::unique_ptr<PFFormattedReportObject> formatCell(std::size_t summary, const void* bytes)
    {
        RDFieldObjectInCrossTab& object = summaryObject(summary);
        // Stays null when there are no bytes, and that null is what the call below receives as a
        // blank cell.
        RefPtr<DSFieldDataValue> value;
        if (bytes)
            value = RefPtr<DSFieldDataValue>(new DSFieldDataValue(object.getFieldDefinition(), bytes));
        std::unique_ptr<PFFormattedReportObject> formatted;
        EXPECT_EQ(object.createCellFormattedObject(formatted, *window, value.get()), Status::ok);
        return formatted;
    }

    // Declared first because members are initialised in declaration order and crossTab refers to
    // an object placed in this report.
    TestReport report;
    RDCrossTabObject& crossTab;
    RefPtr<DSRecordWindow> window;
};

TEST_F(CrossTabCellObjectsTest, ANumericSummaryShowsTheCellsValue)
{
    const double hundredths = 123456;
    auto formatted = formatCell(0, &hundredths);
    auto* field = dynamic_cast<PFFormattedOtherFieldObject*>(formatted.get());
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->getValue(), nullptr);
    const void* bytes = nullptr;
    ASSERT_EQ(field->getValue()->getValue(bytes), Status::ok);
    // The stored number comes back unscaled: 123456 goes in and 123456 is expected, not 1234.56.
    EXPECT_EQ(*static_cast<const double*>(bytes), hundredths);

    auto none = formatCell(0, nullptr);
    ASSERT_NE(dynamic_cast<PFFormattedOtherFieldObject*>(none.get()), nullptr);
    EXPECT_EQ(static_cast<PFFormattedFieldObject&>(*none).getValue(), nullptr);
}

TEST_F(CrossTabCellObjectsTest, AStringSummaryGetsTheTextFormatterAndAnEmptyTextIsBlank)
{
    auto formatted = formatCell(1, L"Zeta");
    auto* text = dynamic_cast<PFFormattedStringFieldObject*>(formatted.get());
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getValue(), nullptr);

    // The pointer is not null, so formatCell does build a data value here, unlike for the blank
    // number above; the formatted object still ends up without one.
    auto empty = formatCell(1, L"");
    ASSERT_NE(dynamic_cast<PFFormattedStringFieldObject*>(empty.get()), nullptr);
    EXPECT_EQ(static_cast<PFFormattedFieldObject&>(*empty).getValue(), nullptr);
}

TEST_F(CrossTabCellObjectsTest, ALabelsTextStandsWhereItsGridPutsIt)
{
    std::unique_ptr<RDTextObjectInCrossTab> label;
    ASSERT_EQ(RDTextObjectInCrossTab::createTextObjectInCrossTab(label, report.detail(), L"Region", crossTab),
              Status::ok);
    std::unique_ptr<PFFormattedReportObject> formatted;
    ASSERT_EQ(label->createFormattedObject(formatted, *window), Status::ok);
    auto* text = dynamic_cast<PFFormattedTextObjectInCrossTab*>(formatted.get());
    ASSERT_NE(text, nullptr);
    text->setOrigin({120, 60});
    EXPECT_EQ(text->getOriginInSection(), (TwipsPoint{120, 60})); // alone: its own place

    // Inside a grid at (1000, 500) of its section, and so is a copy of it.
    PFFormattedTextObject grid(*label, nullptr);
    grid.setOrigin({1000, 500});
    // Any formatted object can act as the grid here, as its origin is what counts: 1000 + 120
    // gives 1120 across and 500 + 60 gives 560 down.
    text->setGrid(&grid);
    EXPECT_EQ(text->getOriginInSection(), (TwipsPoint{1120, 560}));
    // The text's own rectangle stays relative to the grid, so its left edge is still 120, not
    // 1120.
    EXPECT_EQ(text->getOuterRect().left, 120);
    const auto copy = text->clone();
    ASSERT_NE(dynamic_cast<PFFormattedTextObjectInCrossTab*>(copy.get()), nullptr);
    EXPECT_EQ(static_cast<PFFormattedTextObjectInCrossTab&>(*copy).getOriginInSection(), (TwipsPoint{1120, 560}));
}

} // namespace
} // namespace zentyr::test
