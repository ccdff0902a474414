// The kind record of a cross-tab in the export model, read back by the offsets that a module reads it at.
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportGridRecords.h"
#include "export/engine/ExportModel.h"
#include "fields/SummaryOperation.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/RDCrossTabRow.h"
#include "model/crosstab/RDCrossTabStyle.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr::test {
namespace {

// Copies the bytes out with memcpy, so the address needs no particular alignment and the record's
// declared type plays no part. Value must be trivially copyable, and the offset counts bytes from
// the start of the record. Nothing checks it against the record's size, so the caller has to pass
// an offset that lies inside.
template <class Value>
Value at(const void* record, std::size_t offset)
{
    Value value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(record) + offset, sizeof value);
    return value;
}

/// A 32-bit pointer field on the 32-bit server, a pointer-wide one here: the offsets of the 64-bit layout.
template <class Pointer>
Pointer* pointerAt(const void* record, std::size_t offset)
{
    // The template argument is what the stored pointer points at: pointerAt<HeadingRecord*> gives
    // a HeadingRecord**, the start of an array of record pointers. The result is the pointer held
    // in the record, not the address of the field.
    return at<Pointer*>(record, offset);
}

// Each test starts with a fresh report whose detail section holds one cross-tab without groups or
// summaries. Tests fill the cross-tab, build its record through the context and free the record
// themselves.
class GridObjectRecordsTest : public ::testing::Test
{
protected:
    // The report receives the new object as a unique_ptr and the fixture keeps only a reference,
    // so crossTab is usable just as long as the report holds the object.
    GridObjectRecordsTest()
        : crossTab(report.place(std::make_unique<RDCrossTabObject>(report.detail()), report.detail()))
    {}
    // A destructor's body runs before the members are destroyed, so the field list is emptied
    // while the report and the cross-tab still exist.
    ~GridObjectRecordsTest() override { context.fields.clear(); }

    // Members are built in the order of their declaration and destroyed in reverse, so the guard
    // comes before the report and outlives it.
    GuardPages guard;
    TestReport report;
    // Has to stay below report, because its initialiser already calls report.place and
    // report.detail.
    RDCrossTabObject& crossTab;
    ExportContext context;
};

// Sets the model up with values that differ between neighbouring fields, builds the record, and
// compares it field by field. A value written to the wrong axis or the wrong offset then shows up
// as a mismatch.
TEST_F(GridObjectRecordsTest, ACrossTabGivesItsHeadingsSummariesSwitchesAndLines)
{
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& date = report.column(L"Orders.Date");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    ASSERT_EQ(crossTab.addRow(customer), Status::ok);
    // The 4 is expected again as the condition of the column heading at index 1.
    RDGroupOptions byMonth(&date, 4);
    // The column heading must read specifiedOrder 1, while the customer row, whose direction is
    // left alone, must read 0.
    byMonth.setSortDirection(SortDirection::descending);
    ASSERT_EQ(crossTab.addColumnGroup(byMonth), Status::ok);
    ASSERT_EQ(crossTab.addSummarizedField({.field = &amount, .operation = SummaryOperation::sum}), Status::ok);
    // The same field with another operation must give a field record of its own, which the pointer
    // comparison of summary entries 0 and 1 checks below.
    ASSERT_EQ(crossTab.addSummarizedField({.field = &amount, .operation = SummaryOperation::count}), Status::ok);
    crossTab.getRowGroup(0)->setBackgroundColour(0x00112233);
    // The names cross over: the row grand total is drawn as a column, so 0x00445566 is expected at
    // column heading 0, and 0x00778899 from the next call at row heading 0.
    crossTab.setRowGrandTotalColor(0x00445566);    // the total column
    crossTab.setColumnGrandTotalColor(0x00778899); // the total row
    // The cast is unchecked and holds only while the condition of a row group is an
    // RDCrossTabGroupCondition.
    auto& row = static_cast<RDCrossTabGroupCondition&>(*crossTab.getRowGroup(0)->getCondition());
    // This is a copy, so the changed label switch reaches the row only through the setGroupOptions
    // call.
    RDGroupOptions hidden = row.getGroupOptions();
    hidden.setSuppressLabelInGrid(true);
    row.setGroupOptions(hidden);
    RDCrossTabStyle& style = crossTab.crossTabStyle();
    style.setShowGridLines(false);
    style.setShowGrid(true);
    // One switch of each pair is turned on, for columns but not for rows here, and for column
    // totals but not for row totals next. Exchanged fields in the record would fail the checks.
    style.options().suppressEmptyColumns = true;
    style.options().columnTotalsOnTop = true;
    style.lines().setLineFormat(GridLineKind::cellRight,
                                RDGridLineFormat(40, GridLineStyle::dashed, 0x000000FF, false));

    GridObjectRecordData* record = nullptr;
    ASSERT_EQ(makeGridObjectRecord(&record, crossTab, context), ExportBuildResult::ok);
    ASSERT_NE(record, nullptr);
    // Offsets count from the address of the GridObjectRecordData, so the part laid out as
    // GridObjectRecord must begin exactly there.
    const void* bytes = record;
    EXPECT_EQ(at<std::uint16_t>(bytes, 0), sizeof(GridObjectRecord));
    // One customer group plus the grand total makes 2; the column count is 2 in the same way, from
    // the date group.
    EXPECT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, rowHeadingCount)), 2);
    EXPECT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, columnHeadingCount)), 2);
    EXPECT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, summaryCount)), 2);
    EXPECT_EQ(at<std::uint32_t>(bytes, offsetof(GridObjectRecord, showsGridLines)), 1u); // one switch of two is on
    EXPECT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, lineCount)), 20);
    EXPECT_EQ(at<std::uint32_t>(bytes, offsetof(GridObjectRecord, showsSectionHeading)), 0u);
    EXPECT_EQ(at<std::uint32_t>(bytes, offsetof(GridObjectRecord, isOlapGrid)), 0u);
    EXPECT_EQ(at<std::int32_t>(bytes, offsetof(GridObjectRecord, columnTotalsOnTop)), 1);
    EXPECT_EQ(at<std::int32_t>(bytes, offsetof(GridObjectRecord, rowTotalsOnLeft)), 0);
    EXPECT_EQ(at<std::int32_t>(bytes, offsetof(GridObjectRecord, suppressEmptyRows)), 0);
    EXPECT_EQ(at<std::int32_t>(bytes, offsetof(GridObjectRecord, suppressEmptyColumns)), 1);
    EXPECT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, summaryLayout)), 1); // stacked
    // The test never sets this switch, so the expected value comes from the style itself.
    EXPECT_EQ(at<std::int32_t>(bytes, offsetof(GridObjectRecord, showsSummaryLabels)), style.getShowLabels() ? 1 : 0);

    // Headings: the grand total first with the colour of the total row (rows) or column (columns).
    auto** rows = pointerAt<HeadingRecord*>(bytes, offsetof(GridObjectRecord, rowHeadings));
    auto** columns = pointerAt<HeadingRecord*>(bytes, offsetof(GridObjectRecord, columnHeadings));
    // Steps through the pointer array by bytes: index 1 reads at one pointer's width. The index
    // must be below the heading count of that axis, since nothing here checks it.
    const auto heading = [](HeadingRecord** headings, std::size_t index) -> const void* {
        return at<HeadingRecord*>(headings, index * sizeof(HeadingRecord*));
    };
    // Follows two pointers, from heading to field and from field to name, then copies the text so
    // that the comparison is by content and not by address. The name pointer must not be null,
    // because std::wstring reads from it up to the terminator.
    const auto fieldName = [](const void* heading) {
        const auto* field = at<FieldRecord*>(heading, offsetof(HeadingRecord, field));
        return std::wstring(at<const wchar_t*>(field, offsetof(FieldRecord, name)));
    };
    EXPECT_EQ(fieldName(heading(rows, 0)), L"");
    EXPECT_EQ(at<std::int32_t>(heading(rows, 0), offsetof(HeadingRecord, backgroundColour)), 0x00778899);
    EXPECT_EQ(at<std::int32_t>(heading(columns, 0), offsetof(HeadingRecord, backgroundColour)), 0x00445566);
    EXPECT_EQ(fieldName(heading(rows, 1)), customer.getFormulaForm());
    EXPECT_EQ(at<std::int32_t>(heading(rows, 1), offsetof(HeadingRecord, backgroundColour)), 0x00112233);
    EXPECT_EQ(at<std::int32_t>(heading(rows, 1), offsetof(HeadingRecord, firstSwitch)), 0);
    EXPECT_EQ(at<std::int32_t>(heading(rows, 1), offsetof(HeadingRecord, secondSwitch)), 1); // label hidden
    EXPECT_EQ(at<std::uint16_t>(heading(rows, 1), offsetof(HeadingRecord, specifiedOrder)), 0);
    EXPECT_EQ(fieldName(heading(columns, 1)), date.getFormulaForm());
    EXPECT_EQ(at<std::uint16_t>(heading(columns, 1), offsetof(HeadingRecord, condition)), 4);
    EXPECT_EQ(at<std::uint16_t>(heading(columns, 1), offsetof(HeadingRecord, specifiedOrder)), 1);
    // No colour was set on the date group, and -1 stands for that. It cannot be confused with the
    // colours used here, whose top byte is zero and which are therefore never negative.
    EXPECT_EQ(at<std::int32_t>(heading(columns, 1), offsetof(HeadingRecord, backgroundColour)), -1);

    // Summaries in their order; the first is referenced once more at its own field.
    auto** summaries = pointerAt<FieldRecord*>(bytes, offsetof(GridObjectRecord, summaries));
    const auto* first = pointerAt<FieldRecord>(bytes, offsetof(GridObjectRecord, firstSummary));
    EXPECT_EQ(at<FieldRecord*>(summaries, 0), first);
    EXPECT_NE(at<FieldRecord*>(summaries, sizeof(FieldRecord*)), first);
    // The count lives in FieldRecordData, so the cast relies on the field record having been
    // created as that type.
    EXPECT_EQ(static_cast<const FieldRecordData*>(first)->references, 3); // the field list, 18 and entry 0

    // Every line kind, drawn or not, in kind order.
    auto** lines = pointerAt<GridLineRecord*>(bytes, offsetof(GridObjectRecord, lines));
    // The position in the array equals the number of the line kind, so a line can be looked up by
    // its kind without a search.
    for (std::uint16_t kind = 0; kind < 20; ++kind) {
        const void* line = at<GridLineRecord*>(lines, kind * sizeof(GridLineRecord*));
        EXPECT_EQ(at<std::uint16_t>(line, 0), 28);
        EXPECT_EQ(at<std::uint16_t>(line, 8), kind);
        if (kind == indexOf(GridLineKind::cellRight)) {
            EXPECT_EQ(at<std::uint32_t>(line, 12), 40u);
            EXPECT_EQ(at<std::uint16_t>(line, 16), static_cast<std::uint16_t>(GridLineStyle::dashed));
            EXPECT_EQ(at<std::uint32_t>(line, 20), 0x000000FFu);
            EXPECT_EQ(at<std::int32_t>(line, 24), 0);
        } else {
            // Lines that the test left alone must agree with what the style reports for the same
            // kind, so their defaults are not repeated here.
            EXPECT_EQ(at<std::int32_t>(line, 24), style.lines().getLine(static_cast<GridLineKind>(kind)).isDrawn());
        }
    }
    // Freeing drops two of the three references, those of firstSummary and entry 0. Reading first
    // afterwards works only because the context's field list still keeps that record alive.
    freeGridObjectRecord(record);
    // Every reference that the record held is given back: the field list alone holds the summary now.
    EXPECT_EQ(static_cast<const FieldRecordData*>(first)->references, 1);
}

// In the test above both axes count 2, which would hide a count taken from the wrong axis. Here
// the rows count 3 and the columns 2.
TEST_F(GridObjectRecordsTest, EachAxisCountsItsOwnGroupsWhenTheAxesDiffer)
{
    // Two row groups and one column group: each axis holds its grand total and then its own groups, in order.
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& date = report.column(L"Orders.Date");
    ASSERT_EQ(crossTab.addRow(customer), Status::ok);
    ASSERT_EQ(crossTab.addRow(amount), Status::ok);
    ASSERT_EQ(crossTab.addColumnGroup(RDGroupOptions(&date, 4)), Status::ok);
    crossTab.setRowGrandTotalColor(0x00445566);    // the total column
    crossTab.setColumnGrandTotalColor(0x00778899); // the total row

    GridObjectRecordData* record = nullptr;
    ASSERT_EQ(makeGridObjectRecord(&record, crossTab, context), ExportBuildResult::ok);
    const void* bytes = record;
    // These two stop the test on a mismatch, because the lambdas below read up to row index 2 and
    // column index 1 and would run past a shorter array.
    ASSERT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, rowHeadingCount)), 3);
    ASSERT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, columnHeadingCount)), 2);
    // The offset chooses the axis, rowHeadings or columnHeadings, and the index chooses the
    // heading within it.
    const auto headingField = [&](std::size_t offset, std::size_t index) {
        const void* heading = at<HeadingRecord*>(pointerAt<HeadingRecord*>(bytes, offset), index * sizeof(void*));
        const auto* field = at<FieldRecord*>(heading, offsetof(HeadingRecord, field));
        return std::wstring(at<const wchar_t*>(field, offsetof(FieldRecord, name)));
    };
    // Reads index 0 only, which is the grand total on either axis.
    const auto headingColour = [&](std::size_t offset) {
        const void* heading = at<HeadingRecord*>(pointerAt<HeadingRecord*>(bytes, offset), 0);
        return at<std::int32_t>(heading, offsetof(HeadingRecord, backgroundColour));
    };
    const std::size_t rows = offsetof(GridObjectRecord, rowHeadings);
    const std::size_t columns = offsetof(GridObjectRecord, columnHeadings);
    EXPECT_EQ(headingField(rows, 0), L"");
    EXPECT_EQ(headingField(rows, 1), customer.getFormulaForm());
    EXPECT_EQ(headingField(rows, 2), amount.getFormulaForm());
    EXPECT_EQ(headingField(columns, 0), L"");
    EXPECT_EQ(headingField(columns, 1), date.getFormulaForm());
    EXPECT_EQ(headingColour(rows), 0x00778899);
    EXPECT_EQ(headingColour(columns), 0x00445566);
    freeGridObjectRecord(record);
}

// The grand totals do not depend on groups, so each axis still counts 1. Without summaries the
// count is 0 and both summary pointers are null, not an empty array, so a reader has to look at
// the count before following them.
TEST_F(GridObjectRecordsTest, ACrossTabWithoutGroupsOrSummariesHasOnlyItsGrandTotals)
{
    GridObjectRecordData* record = nullptr;
    ASSERT_EQ(makeGridObjectRecord(&record, crossTab, context), ExportBuildResult::ok);
    const void* bytes = record;
    EXPECT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, rowHeadingCount)), 1);
    EXPECT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, columnHeadingCount)), 1);
    EXPECT_EQ(at<std::uint16_t>(bytes, offsetof(GridObjectRecord, summaryCount)), 0);
    EXPECT_EQ(pointerAt<FieldRecord>(bytes, offsetof(GridObjectRecord, firstSummary)), nullptr);
    EXPECT_EQ(pointerAt<FieldRecord*>(bytes, offsetof(GridObjectRecord, summaries)), nullptr);
    freeGridObjectRecord(record);
    // Without a place to store the record the call must report badArgument, and there is nothing
    // to free.
    EXPECT_EQ(makeGridObjectRecord(nullptr, crossTab, context), ExportBuildResult::badArgument);
}

/// The report's model for a module of interface `version`.
struct ReportModel
{
    ReportModel(RDReportDocument& document, std::uint16_t version)
    {
        // Has to be set before the build, which takes the context: the tests below read areaPairs
        // for 0x0806 and bands for 0x0400.
        context.interfaceVersion = version;
        ReportRecordData* built = nullptr;
        // A constructor cannot use the ASSERT macros of gtest, so the outcome is kept for the test
        // to check before it reads the record.
        result = buildReportRecord(built, document, L"Orders", nullptr, context, nullptr);
        record = built;
    }
    ~ReportModel()
    {
        // The record goes first and gives back its references while the field list still exists;
        // only then is the list emptied. This also runs after a failed build, with whatever
        // pointer the build left.
        freeReportRecord(record);
        context.fields.clear();
    }

    // Each model has its own context, so the two interface versions share neither the version
    // number nor a field list.
    ExportContext context;
    ReportRecordData* record = nullptr;
    ExportBuildResult result = ExportBuildResult::ok;
};

// Builds the same document twice, for two interface versions, and walks from the root record down
// to the grid's record. The heading count tells which cross-tab was found: 2 for the one in the
// details, 3 for the one added to the report header.
TEST_F(GridObjectRecordsTest, TheReportsModelCarriesTheCrossTabsRecordForEveryKindOfModule)
{
    ASSERT_EQ(crossTab.addRow(report.column(L"Orders.Customer")), Status::ok);
    ASSERT_EQ(
        crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::sum}),
        Status::ok);
    const auto gridOf = [](const void* kindRecord) {
        // ASSERT_NE would need a lambda that returns nothing, so a null record is reported here
        // and then gives 0, which matches neither expected count.
        EXPECT_NE(kindRecord, nullptr);
        return kindRecord ? at<std::uint16_t>(kindRecord, offsetof(GridObjectRecord, rowHeadingCount)) : 0;
    };
    {
        // Area pairs: the details' object record of the grid kind.
        ReportModel model(*report.document, 0x0806);
        ASSERT_EQ(model.result, ExportBuildResult::ok);
        const ReportRecord* root = model.record;
        bool found = false;
        for (std::uint16_t pair = 0; pair < at<std::uint16_t>(root, offsetof(ReportRecord, bandCount)); ++pair) {
            const AreaPairRecord* area = at<AreaPairRecord**>(root, offsetof(ReportRecord, areaPairs))[pair];
            if (at<std::uint16_t>(area, offsetof(AreaPairRecord, bandKind)) !=
                static_cast<std::uint16_t>(ExportBandKind::details))
                continue;
            // Index 0 is enough for section and object, since the fixture's cross-tab is the only
            // object that this test has in the details.
            const SectionRecord* section = at<SectionRecord**>(area, offsetof(AreaPairRecord, sections))[0];
            const ObjectRecord* object = at<ObjectRecord**>(section, offsetof(SectionRecord, objects))[0];
            EXPECT_EQ(at<std::uint16_t>(object, offsetof(ObjectRecord, objectKind)),
                      static_cast<std::uint16_t>(ExportObjectKind::grid));
            EXPECT_EQ(gridOf(at<void*>(object, offsetof(ObjectRecord, kindRecord))), 2);
            found = true;
        }
        // Without this the test would pass when no area pair of the details kind turns up and the
        // loop checks nothing.
        EXPECT_TRUE(found);
    }
    {
        // Below area pairs: the details' band carries the record of the first grid of the headers and footers.
        RDSection& header = report.section(AreaPairKind::report, true);
        // Two row groups give this cross-tab 3 row headings against 2 in the details, so the count
        // below proves which of them the band carries. It is added only after the first model is
        // gone.
        auto& first = report.place(std::make_unique<RDCrossTabObject>(header), header);
        ASSERT_EQ(first.addRow(report.column(L"Orders.Customer")), Status::ok);
        ASSERT_EQ(first.addRow(report.column(L"Orders.Date")), Status::ok);
        ReportModel model(*report.document, 0x0400);
        ASSERT_EQ(model.result, ExportBuildResult::ok);
        const ReportRecord* root = model.record;
        bool found = false;
        for (std::uint16_t band = 0; band < at<std::uint16_t>(root, offsetof(ReportRecord, bandCount)); ++band) {
            const BandRecord* record = at<BandRecord**>(root, offsetof(ReportRecord, bands))[band];
            if (at<std::uint16_t>(record, offsetof(BandRecord, bandKind)) !=
                static_cast<std::uint16_t>(ExportBandKind::details))
                continue;
            // The field's name covers two uses, so it is read as a DetailRecord only once the band
            // kind has been found to be details.
            const void* detail = at<void*>(record, offsetof(BandRecord, groupOrDetail));
            EXPECT_EQ(gridOf(at<GridObjectRecord*>(detail, offsetof(DetailRecord, grid))), 3);
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
} // namespace zentyr::test
