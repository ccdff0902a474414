/*
 * Builds cross-tabs in a report's detail section and checks how they keep groups, cells, summaries
 * and labels through editing, storage, clipboard copies, pivots, layout, designer drawing and
 * field visits. The fixture's helpers place a grid over the Orders columns; a test then changes it
 * through its definition, style, lines or group options and reads the result back from the same
 * object, a reopened report or a canvas. On both axes index 0 is the grand total, so getRow(0) is
 * the total while getRowGroup(0) is the row at index 1. Option, format and line changes made
 * directly are followed by relayout or recalcLayout where a test measures geometry, since
 * positions are otherwise those of the last layout. The last part adds a plain grid row to test
 * promotion, and then measures the row header area.
 */
#include "model/crosstab/RDCrossTabObject.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/grid/ObjectInGridFmtOptions.h"
#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/LabelFormatSnapshot.h"
#include "model/crosstab/SummaryLabels.h"
#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "model/objects/text/RDTextObjectInCrossTab.h"
#include "support/dates/Dates.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StreamFixtures.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/model/grid/GridCanvas.h"
#include "tests/model/grid/TestGrid.h"
#include "tests/model/objects/ObjectFixture.h"

#include <algorithm>
#include <functional>

namespace zentyr::test {
namespace {

// The helpers use EXPECT_OK rather than ASSERT_OK because they return a value, and googletest's
// fatal assertions compile only in functions that return void. A failed step therefore does not
// stop the helper: the caller still gets a cross-tab, perhaps an incomplete one, and the first
// failure in the log is the one to read.
class CrossTabObjectTest : public ObjectFixture
{
protected:
    /// Customers down, dates across, labelled, and the summaries side by side: each column has a label for each one.
    RDCrossTabObject& placeCrossTabWithSummariesSideBySide()
    {
        // The unique_ptr is moved into the report, which owns the cross-tab from here on. The
        // returned reference is what the tests work with, so it is good only while the report
        // keeps the object.
        RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
        crossTab.crossTabStyle().setShowLabels(true);
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        // The orientation is changed last, when the summary and its labels exist. With true as the
        // second argument the tests go on to measure at once; the test that passes false clears
        // the row labels and calls relayout itself before it looks at the columns.
        EXPECT_OK(crossTab.crossTabDefinition().setSummaryOrientation(SummaryOrientation::horizontal, true));
        return crossTab;
    }

    /// Customers down, dates across, the sum of the amounts in each cell.
    RDCrossTabObject& placeCrossTab()
    {
        RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        return crossTab;
    }

    /// The same with the count of the customers under the sum, and the summaries' labels shown or not.
    RDCrossTabObject& placeCrossTabWithCount(bool labels)
    {
        RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
        // The label switch is set before the groups and summaries come, so labels are made as the
        // summaries are added. The tests that switch labels on afterwards call relayout before
        // they look for labels.
        crossTab.crossTabStyle().setShowLabels(labels);
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        // The count is added second, so it is summary 1 in the field list, object 1 in a cell and
        // label 1 in a labelled group. Tests that speak of the count or of its label use that
        // index.
        EXPECT_OK(crossTab.addSummarizedField(
            {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
        return crossTab;
    }

    /// The group's options, sorted in the order of two named groups, the rest named "Elsewhere".
    static RDGroupOptions inSpecifiedOrder(const RDGroupOptions& given, const wchar_t* first, const wchar_t* second)
    {
        // A copy is changed, so the group that the options came from stays as it is until the
        // caller hands the result to setGroupOptions.
        RDGroupOptions options(given);
        options.setSortDirection(SortDirection::specified);
        RDValueRangeList groups;
        groups.ranges = {{first, L"true"}, {second, L"true"}};
        options.setSpecifiedGroups(&groups);
        // This names the records that fall in neither range. It is separate from the name set with
        // setTopNOthersName: the test of group names sets both and expects this one for order 0,
        // and the other when the others flag is passed.
        options.setOthersName(L"Elsewhere");
        return options;
    }

    // Pure colours that differ from each other and from the green of the cell lines, so that a
    // single pixel tells which kind of line was drawn there, also at a corner where two kinds
    // meet.
    static constexpr COLORREF besideRowLabels = RGB(255, 0, 0), underRowLabels = RGB(0, 0, 255);

    /// Customers, then amounts down; the lines beside the row labels and under them in colours of their own, 60
    /// twips wide.
    RDCrossTabObject& placeCrossTabWithColouredRowLines()
    {
        RDCrossTabObject& crossTab = placeCrossTab();
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Amount")));
        // Three kinds are drawn at one width. The cells' horizontal lines continue the strokes
        // under the row labels, and their green keeps a sample that strays into the cells from
        // passing as a label line. The width of 60 twips lets the tests sample 30 twips off an
        // edge, in the middle of the band, where rounding to pixels cannot miss it.
        for (const auto& [kind, colour] : {std::pair{GridLineKind::rowLabelVertical, besideRowLabels},
                                           std::pair{GridLineKind::rowLabelHorizontal, underRowLabels},
                                           std::pair{GridLineKind::cellHorizontal, RGB(0, 160, 0)}}) {
            crossTab.lines().setLineDrawn(kind, true);
            crossTab.lines().setLineWidth(kind, 60);
            crossTab.lines().setLineColour(kind, colour);
        }
        return crossTab;
    }

    /// The cross-tab drawn in the designer, its colours read back at points of the report.
    struct Drawn
    {
        // The canvas is declared before the context because members are initialised in order of
        // declaration and the context is built from the canvas's device context. Destruction runs
        // the other way, so the context goes while its canvas still exists.
        GridCanvas canvas{2400, 1600};
        CSDrawContext context{DeviceContext(canvas.dc())};

        // Drawing happens once, at construction. A change to the cross-tab after that is not on
        // the canvas, so a test that alters options or layout makes another Drawn.
        explicit Drawn(RDCrossTabObject& crossTab) { EXPECT_OK(crossTab.drawContent(context, {}, std::nullopt)); }
        COLORREF at(Twips x, Twips y)
        {
            // Takes report twips and reads the pixel that the context maps them to. The bounds
            // check matters most for the tests that expect a colour to be absent: a point off the
            // canvas could satisfy an inequality without showing anything about the drawing.
            const POINT point = context.mapPoint({x, y});
            EXPECT_TRUE(point.x > 0 && point.x < canvas.width() && point.y > 0 && point.y < canvas.height());
            return canvas.at(point);
        }
    };

    // Gives "(none)" both for a null group and for a group whose condition has no field, which is
    // how the grand total shows itself. A group that is not null must have a condition, since that
    // pointer is followed unchecked.
    static std::wstring groupFieldName(const RDGridGroup* group)
    {
        const RDFieldDefinition* field = group ? group->getCondition()->getConditionField() : nullptr;
        return field ? field->getName() : L"(none)";
    }
};

// Follows the counts as a cross-tab grows from nothing. The group counts leave the grand total
// out, while getRowCount includes it, so the two differ by one as soon as a group exists.
TEST_F(CrossTabObjectTest, TheFirstGroupBringsTheGrandTotalAndEveryCellShowsEachSummary)
{
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    EXPECT_EQ(crossTab.getRowGroupCount(), 0);
    EXPECT_EQ(crossTab.getColumnGroupCount(), 0);
    EXPECT_EQ(crossTab.getName(), L"CrossTab1");

    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    EXPECT_EQ(crossTab.getRowGroupCount(), 1);
    // One user group gives two rows: the grand total at index 0, which groups on no field, and the
    // customers at index 1. getRowGroup(0) skips the total and so names the customers' field.
    EXPECT_EQ(crossTab.getRowCount(), 2u);
    EXPECT_EQ(groupFieldName(crossTab.getRow(0)), L"(none)");
    EXPECT_EQ(groupFieldName(crossTab.getRowGroup(0)), L"Orders.Customer");

    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
    EXPECT_EQ(crossTab.getSummaryCount(), 2u);
    // Two rows by two columns, totals included, make four cells. Two summaries give two objects in
    // each of them, whether the cell belongs to a total or not.
    EXPECT_EQ(crossTab.getDefinition()->cells().size(), 4u);
    for (const RDGridCell* cell : crossTab.getDefinition()->cells())
        EXPECT_EQ(cell->getFieldObjectCount(), 2u);
    const auto* count = objectCast<RDSummaryFieldDefinition>(crossTab.getSummaryField(1));
    ASSERT_NE(count, nullptr);
    // The summary field is tied to this cross-tab: it names the grid it is computed in, and its
    // key carries the operation asked for. Tests of copies and reopened reports check the same
    // link, since a summary that still pointed to another grid would belong to the wrong one.
    EXPECT_EQ(count->getCrossTab(), &crossTab);
    EXPECT_EQ(count->getKey().operation, SummaryOperation::count);
    EXPECT_TRUE(crossTab.isTotalledInPass());
    EXPECT_EQ(report->gridObjects().findCrossTabById(crossTab.getGridId()), &crossTab);

    // Removing the first summary leaves the second in its place in every cell.
    crossTab.removeSummaryAt(0);
    EXPECT_EQ(crossTab.getSummaryField(0), count);
    // Taking away the last row group does not empty the axis. The count of groups falls to 0, yet
    // one row is left, the grand total's, so code that walks the rows still finds one.
    ASSERT_OK(crossTab.removeRowGroup(0));
    EXPECT_EQ(crossTab.getRowGroupCount(), 0);
    EXPECT_EQ(crossTab.getRowCount(), 1u);
}

// Sends a cross-tab with a choice of settings that are not defaults through a whole report and
// back. One suppression switch is set and the other left alone, so a reader that exchanged the two
// would be caught as surely as one that dropped them.
TEST_F(CrossTabObjectTest, AReopenedReportHasTheSameCrossTab)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    crossTab.setSuppressRowGrandTotals(true);
    crossTab.setCrossTabOption(7);
    RDGroupOptions byMonth(&report.column(L"Orders.Date"), 4, SortDirection::descending);
    // addColumn takes a bare field, while addColumnGroup takes full options, here a group
    // condition and a direction. Both column groups use Orders.Date, so they are told apart by
    // position and options: the one added last is column group 1.
    ASSERT_OK(crossTab.addColumnGroup(byMonth));

    const auto reopened = report.roundTrip();
    auto& copy = objectAt<RDCrossTabObject>(reopened->detail());
    EXPECT_EQ(copy.getName(), crossTab.getName());
    EXPECT_EQ(copy.getRowGroupCount(), 1);
    EXPECT_EQ(copy.getColumnGroupCount(), 2);
    EXPECT_EQ(groupFieldName(copy.getRowGroup(0)), L"Orders.Customer");
    const RDGroupOptions& options = copy.getColumnGroup(1)->getGroupOptions();
    EXPECT_EQ(groupFieldName(copy.getColumnGroup(1)), L"Orders.Date");
    EXPECT_EQ(options.getGroupCondition(), 4);
    EXPECT_EQ(options.getSortDirection(), SortDirection::descending);
    ASSERT_EQ(copy.getSummaryCount(), 1u);
    const auto* sum = objectCast<RDSummaryFieldDefinition>(copy.getSummaryField(0));
    ASSERT_NE(sum, nullptr);
    // The summary must name the reopened cross-tab, not the one it was written from. The pointer
    // comparison would fail for a field that was resolved to the original's summary.
    EXPECT_EQ(sum->getCrossTab(), &copy);
    EXPECT_EQ(sum->getKey().field->getName(), L"Orders.Amount");
    // Two rows, the total and the customers, by three columns, the total and two date groups, give
    // six cells.
    EXPECT_EQ(copy.getDefinition()->cells().size(), 6u);
    EXPECT_TRUE(copy.getSuppressRowGrandTotals());
    EXPECT_FALSE(copy.getSuppressColumnGrandTotals());
    EXPECT_EQ(copy.getCrossTabOption(), 7);
}

// Written, read, written and read again, into the report that wrote it and into fresh ones: every read succeeds, and
// once read the cross-tab writes the same bytes each time. (A new cross-tab keeps together until it is first read.)
TEST_F(CrossTabObjectTest, AReadCrossTabIsWrittenAndReadAgainToTheSameBytes)
{
    // The cross-tab is given the parts most likely to lose something on the way: summary labels, a
    // group in specified order with its named ranges, and a second group on the same field with
    // other options.
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);
    RDCrossTabColumn& dates = *crossTab.getColumnGroup(0);
    dates.setGroupOptions(inSpecifiedOrder(dates.getGroupOptions(), L"Early", L"Late"));
    ASSERT_OK(crossTab.addColumnGroup(RDGroupOptions(&report.column(L"Orders.Date"), 4, SortDirection::descending)));

    const auto recordsOf = [&](const RDReportObject& object) {
        return storedRecords([&](CSRecordStream& out) { return object.writeRecords(out); }, contentsRecordOptions,
                             report.document.get());
    };
    // Reads the bytes as an object of the detail section, against the same document that wrote
    // them, so that field references can be found again. The object read belongs to the unique_ptr
    // passed in and is not placed in the section.
    const auto readInto = [&](const std::vector<std::byte>& bytes, std::unique_ptr<RDReportObject>& read) {
        return loadRecords(
            bytes, [&](CSRecordStream& in) { return RDReportObject::readReportObject(in, detail, read); },
            report.document.get());
    };
    std::unique_ptr<RDReportObject> first;
    ASSERT_OK(readInto(recordsOf(crossTab), first));
    std::unique_ptr<RDReportObject> second;
    // The second pass writes what the first pass read, not the cross-tab built above. It shows
    // that an object that came out of a reader is itself complete enough to be written and read.
    ASSERT_OK(readInto(recordsOf(*first), second));
    ASSERT_NE(objectCast<RDCrossTabObject>(second.get()), nullptr);
    EXPECT_EQ(objectCast<RDCrossTabObject>(second.get())->getColumnGroupCount(), 2);

    const auto reopened = report.roundTrip();
    const auto again = reopened->roundTrip();
    const std::vector<std::byte> bytes = reopened->records();
    // The forms are compared as hex text, so that a failure prints both and shows where they part.
    // The second comparison goes one round further, which catches a value that drifts a little
    // with each save.
    EXPECT_EQ(toHex(again->records()), toHex(bytes));
    EXPECT_EQ(toHex(again->roundTrip()->records()), toHex(bytes));
}

// Pins the end of the stored object record byte by byte, then cuts the style values off and reads
// the shorter record. The two halves belong together: the offsets used for the cut are the ones
// checked by the comparison before it.
TEST_F(CrossTabObjectTest, TheStyleValuesCloseTheObjectRecordAndOlderFilesLackAllButTheSuppressions)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    crossTab.setSuppressColumnGrandTotals(true);
    crossTab.crossTabStyle().values().extraValueB = 0x0102;
    // As in report files, strings carry their lengths and every length takes four bytes; but nothing is masked.
    const RecordOptions plain{.prefixedStrings = true, .allowNarrowLengths = false};
    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& out) { return crossTab.writeRecords(out); }, plain, report.document.get());

    // 185; its body ends, after the grid's record 184, with the suppressions of the column and row grand totals, the
    // two values, the four line switches and the labels.
    ASSERT_GT(bytes.size(), 28u);
    EXPECT_EQ(toHex(std::span(bytes).first(2)), "D0 B9");
    std::size_t length = 0;
    // Two bytes of tag are followed by four bytes of length, most significant first, so the body
    // starts at byte 6. For example, the bytes 00 00 01 2C give ((1 << 8) | 0x2C) = 300, and the
    // body would run from byte 6 up to byte 306.
    for (std::size_t i = 2; i < 6; ++i)
        length = (length << 8) | std::to_integer<std::size_t>(bytes[i]);
    ASSERT_LE(6 + length, bytes.size());
    // The 22 bytes read as 2 + 2 for the suppressions, 4 + 4 for the two values, 4 times 2 for the
    // line switches and 2 for the labels. The column switch comes first as 00 01, the untouched
    // extraValueA is -1 as FF FF FF FF, and extraValueB is 00 00 01 02. The value 0x0102 has two
    // different bytes, so a wrong byte order would show.
    EXPECT_EQ(toHex(std::span(bytes).subspan(6 + length - 22, 22)),
              "00 01 00 00 FF FF FF FF 00 00 01 02 00 00 00 00 00 00 00 00 00 00");

    // The same record as a file before the values: the two suppressions alone.
    std::vector<std::byte> older = bytes;
    // Of the closing 22 bytes the first 4 are the suppressions, so removing the last 18 of the
    // body leaves just them. What follows the record in the stream, if anything, keeps its place
    // behind the shortened body.
    older.erase(older.begin() + static_cast<std::ptrdiff_t>(6 + length - 18),
                older.begin() + static_cast<std::ptrdiff_t>(6 + length));
    // The record's length must shrink with its body, or the reader would take bytes beyond it for
    // the missing values. The loop writes the new length from its low byte at index 5 down to its
    // high byte at index 2, the reverse of the loop that read it.
    for (std::size_t i = 0; i < 4; ++i)
        older[5 - i] = std::byte(((length - 18) >> (8 * i)) & 0xFF);
    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(loadRecords(
        older, [&](CSRecordStream& in) { return RDReportObject::readReportObject(in, detail, read); },
        report.document.get()));
    auto* copy = objectCast<RDCrossTabObject>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->getSuppressColumnGrandTotals());
    // Both values come back as -1. For extraValueB that is telling, because the cross-tab written
    // had 0x0102 there: the value is the default of a record that lacks it, not something left
    // over.
    EXPECT_EQ(copy->crossTabStyle().values().extraValueA, -1);
    EXPECT_EQ(copy->crossTabStyle().values().extraValueB, -1);
    EXPECT_FALSE(copy->crossTabStyle().getShowLabels());
    EXPECT_EQ(copy->getSummaryCount(), 1u);
}

// Asks isTotalledInPass after each change, from both sides: first through what is summarised, then
// through what is grouped on. Taking the offending summary away restores the answer, so it follows
// from the current groups and summaries and is not remembered from an earlier state.
TEST_F(CrossTabObjectTest, GroupsOrSummariesThatNeedTotalsKeepTheGridOutOfTheRecordPass)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    EXPECT_TRUE(crossTab.isTotalledInPass());

    RDSummaryFieldDefinition& total = report.addSum(report.column(L"Orders.Amount"));
    // The formula divides an amount by the sum of the amounts, and that sum is not known while
    // records are still being read. getFormulaForm supplies the text by which a formula refers to
    // the summary, so the test does not depend on how that reference is spelled.
    RDFormulaFieldDefinition& share = report.addFormula(L"Share", L"{Orders.Amount} / " + total.getFormulaForm());
    ASSERT_OK(crossTab.addSummarizedField({.field = &share}));
    EXPECT_FALSE(crossTab.isTotalledInPass());
    // The share is summary 1, behind the sum that the helper added. Removing it leaves a plain sum
    // over a database field, which can be totalled in the pass again.
    crossTab.removeSummaryAt(1);
    EXPECT_TRUE(crossTab.isTotalledInPass());

    ASSERT_OK(crossTab.addRow(report.addFormula(L"Pages", L"PageNumber")));
    EXPECT_FALSE(crossTab.isTotalledInPass());
}

// Shows how the answer depends on the state of a group's formula: one over the record's own values
// is accepted, one on PageNumber and one that is a constant are refused, and an invalidated
// formula is accepted for as long as nothing is known of it.
TEST_F(CrossTabObjectTest, AGroupOnAFormulaKeepsThePassOpenUntilTheFormulaIsCompiled)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDFormulaFieldDefinition& doubled = report.addFormula(L"Doubled", L"{Orders.Amount} * 2");
    ASSERT_OK(crossTab.addRow(doubled));
    EXPECT_TRUE(crossTab.isTotalledInPass()) << "a formula of the record's values";

    RDFormulaFieldDefinition& pages = report.addFormula(L"Pages", L"PageNumber");
    ASSERT_OK(crossTab.addColumn(pages));
    EXPECT_FALSE(crossTab.isTotalledInPass());
    // Invalidating the formula discards what its compilation told about it, so the answer turns
    // from false to true although the group is unchanged. A caller that needs a firm answer has to
    // ask when the formulas are compiled.
    pages.invalidate();
    EXPECT_TRUE(crossTab.isTotalledInPass()) << "known only once compiled";
    // Column group 1 is the one on Pages, behind the dates at 0. It is removed before the constant
    // is tried, so that the next refusal can come from the constant alone.
    ASSERT_OK(crossTab.removeColumnGroup(1));

    ASSERT_OK(crossTab.addColumn(report.addFormula(L"One", L"1")));
    EXPECT_FALSE(crossTab.isTotalledInPass()) << "records are not grouped on a constant as they are read";
}

// Both axes need a parent field, and it must be the same one. The test passes through neither set,
// rows only, two different fields and one common field, and just the last of these counts as
// shared.
TEST_F(CrossTabObjectTest, RowsAndColumnsOfOneHierarchyShareTheirParentField)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDFieldDefinition& parent = report.column(L"Orders.Customer");
    EXPECT_FALSE(crossTab.sharesLinkedField());
    // groupOptions() gives the condition's own options to change in place, so the new parent field
    // counts at once, without a call of setGroupOptions.
    crossTab.getRowGroup(0)->crossTabCondition().groupOptions().setParentIDField(&parent);
    EXPECT_FALSE(crossTab.sharesLinkedField()) << "the rows alone";
    crossTab.getColumnGroup(0)->crossTabCondition().groupOptions().setParentIDField(&report.column(L"Orders.Date"));
    EXPECT_FALSE(crossTab.sharesLinkedField()) << "another field";
    crossTab.getColumnGroup(0)->crossTabCondition().groupOptions().setParentIDField(&parent);
    EXPECT_TRUE(crossTab.sharesLinkedField());

    // Each group's parent field tells its dependents of the change, and they keep it.
    struct Listener final : CSObject
    {
        std::vector<Notice> heard;
        void onDependencyChanged(CSObject&, Notice notice, NoticeData) override { heard.push_back(notice); }
    } listener;
    // The listener is a local object registered with a field that outlives it, so it is taken off
    // again before the function ends. A dependent left on the list would be called after its
    // destruction when the field next changes.
    parent.addDependent(listener);
    crossTab.notifyGroupFields();
    parent.removeDependent(listener);
    // Two notices arrive because two groups, one on each axis, name this same parent field, and
    // each group passes the change on by itself. One notice would mean that an axis was skipped.
    EXPECT_EQ(listener.heard, (std::vector<Notice>{Notice::fieldNameChanged, Notice::fieldNameChanged}));
    EXPECT_EQ(crossTab.getRowGroup(0)->getGroupOptions().getParentIDField(), &parent);
}

TEST_F(CrossTabObjectTest, EveryGroupHasItsValueLabelAndEverySummaryObjectIsSizedAsAFieldOfItsOwn)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    // The casts bring the row and the column to their common base, so that the braced list has one
    // element type and a single loop can check both axes.
    for (const RDGridGroup* group : {static_cast<const RDGridGroup*>(crossTab.getRowGroup(0)),
                                     static_cast<const RDGridGroup*>(crossTab.getColumnGroup(0))}) {
        ASSERT_NE(group, nullptr);
        const auto* label = objectCast<RDFieldObject>(group->getLabel());
        ASSERT_NE(label, nullptr) << "a group without its label";
        EXPECT_GT(label->getWidth(), 0);
        EXPECT_GT(label->getHeight(), 0);
    }
    for (const RDGridCell* cell : crossTab.getDefinition()->cells()) {
        ASSERT_EQ(cell->getFieldObjectCount(), 1u);
        const RDReportObject* sum = cell->getFieldObject(0);
        // A sum of amounts measured in the summary font, as the same field would be in a section.
        EXPECT_GT(sum->getWidth(), 0);
        // The height is that of the font used for new summary fields, taken from the cross-tab,
        // and not a number fixed in the test. It stays right when the fonts of the machine differ.
        EXPECT_EQ(sum->getHeight(), crossTab.getNewObjectFont(NewObjectFontKind::summaryField)->metrics().height);
        // A cell with one summary is as large as its object plus the margin on both sides. An
        // object 1000 twips wide with a horizontal margin of 80 would make a cell of 1160.
        EXPECT_EQ(cell->getSize().width, sum->getWidth() + 2 * cell->getHorizontalMargin());
        EXPECT_EQ(cell->getSize().height, sum->getHeight() + 2 * cell->getVerticalMargin());
    }
}

// Built together, each row label is as wide as its own name asks, at least an inch; one inserted later takes the
// first label's width.
TEST_F(CrossTabObjectTest, RowLabelsBuiltTogetherAreSizedByTheirNamesAndOneInsertedLaterLikeTheFirst)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    // The expected widths are worked out from the same default heading font that new labels get,
    // since the average character width depends on the fonts present. A font manager that is
    // missing ends the test here, as nothing could be measured without it.
    FontManager* fonts = crossTab.getFontManager();
    ASSERT_NE(fonts, nullptr);
    const LogicalFont* font = getNewObjectDefaultFont(*fonts, NewObjectFontKind::fieldHeading);
    ASSERT_NE(font, nullptr);
    const Twips average = font->metrics().averageCharWidth;
    ASSERT_GT(average, 0);
    const std::vector<std::wstring> names = {std::wstring(10, L'a'), std::wstring(30, L'b')};
    // A name asks for two characters more than it has, and gets at least 1440 twips, an inch. With
    // an average width of 100, ten characters ask for 12 * 100 = 1200 and get 1440, while thirty
    // get 32 * 100 = 3200.
    const auto byRule = [&](std::size_t characters) { return std::max<Twips>((characters + 2) * average, 1440); };
    // Guards the test against a font so narrow that both names fall under the inch: at an average
    // of 45 or less, 32 characters make no more than 1440. The two widths would then be equal and
    // the checks below could not tell the rules apart.
    ASSERT_NE(byRule(10), byRule(30));

    SummaryLabels labels;
    ASSERT_OK(labels.buildLabels(crossTab, names, LabelAxis::rows));
    ASSERT_EQ(labels.getLabelCount(), 2u);
    EXPECT_EQ(labels.getLabel(0)->getWidth(), byRule(10));
    EXPECT_EQ(labels.getLabel(1)->getWidth(), byRule(30));
    // The new name has thirty characters and would ask for the wider label by itself, so getting
    // the width for ten shows that it copies label 0. Inserting at 1 also moves the earlier label
    // to index 2, where it keeps the width it had.
    ASSERT_OK(labels.insertLabel(crossTab, 1, std::wstring(30, L'c'), LabelAxis::rows));
    EXPECT_EQ(labels.getLabel(1)->getWidth(), byRule(10));
    EXPECT_EQ(labels.getLabel(2)->getWidth(), byRule(30));
}

// The area is measured before there is a summary, although labels are already switched on, so the
// first size holds the group labels alone. The growth after two summaries is then the room made
// for the summary labels.
TEST_F(CrossTabObjectTest, TheRowLabelAreaMakesRoomForTheSummaryLabelsBesideTheGroupLabels)
{
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    crossTab.crossTabStyle().setShowLabels(true);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    const TwipsSize without = crossTab.getLabelAreaSize();
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
    ASSERT_TRUE(crossTab.crossTabDefinition().labelsInRows());

    const auto& total = static_cast<const RDCrossTabRow&>(*crossTab.getRow(0));
    ASSERT_EQ(total.labels().getLabelCount(), 2u);
    // A column of summary labels needs the label's width, a margin on either side and the line
    // before it. The check asks for at least this much growth, not for equality, since the labels
    // of another row may be what sizes the column.
    const Twips column = total.labels().getLabel(0)->getWidth() + 2 * total.getHorizontalMargin() +
                         crossTab.getLineWidth(GridLineKind::rowLabelVertical);
    EXPECT_GE(crossTab.getLabelAreaSize().width, without.width + column);
    // The cells start past the labels, and the grid holds them.
    for (const RDGridCell* cell : crossTab.getDefinition()->cells())
        EXPECT_GE(cell->getPosition().x, crossTab.getPosition().x + crossTab.getLabelAreaSize().width);
    // The grid's width covers the label area and the cells of a row together. A label area that
    // grew without the grid would push the last cells past its right edge.
    EXPECT_GE(crossTab.getWidth(), crossTab.getLabelAreaSize().width + crossTab.getRow(0)->getSize().width);
}

// Checks the same rule for both orientations with one helper: a summary's label lines up with that
// summary's object in the group's cells and stands in the strip just before the cells. Hit testing
// is checked with the positions, because the designer finds a label by the place where it was laid
// out.
TEST_F(CrossTabObjectTest, SummaryLabelsStandBesideTheirSummariesWhereTheDesignerFindsThem)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);
    RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    const auto centre = [](const RDReportObject& object) {
        const TwipsRect rect = object.getRect();
        return TwipsPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    };
    const auto checkLabels = [&](const RDGridGroup& group, const SummaryLabels& labels, bool rows) {
        // The first cell stands for the whole group, so the group must have a cell. Label i
        // belongs to field object i, and their starting edges must agree: the top edges when the
        // labels are in the rows, the left edges when they are in the columns.
        const RDGridCell& cell = *group.cells().front();
        const Twips cellsLeft = crossTab.getPosition().x + crossTab.getLabelAreaSize().width;
        const Twips cellsTop = crossTab.getPosition().y + crossTab.getLabelAreaSize().height;
        for (std::size_t i = 0; i < labels.getLabelCount(); ++i) {
            const RDReportObject& label = *labels.getLabel(i);
            const RDReportObject& shown = *cell.getFieldObject(i);
            if (rows) {
                EXPECT_EQ(label.getPosition().y, cell.getPosition().y + cell.getObjectOffset(shown).height) << i;
                EXPECT_LE(label.getRect().right, cellsLeft) << "in the labels' column, before the cells";
                // The two bounds pin the label to its own strip. Its right edge may not pass the
                // start of the cells, and its left edge may not lie further back than the width of
                // the summary label column, where the group labels begin.
                EXPECT_GE(label.getPosition().x, cellsLeft - crossTab.summaryLabelColumnWidth());
            } else {
                EXPECT_EQ(label.getPosition().x, cell.getPosition().x + cell.getObjectOffset(shown).width) << i;
                EXPECT_LE(label.getRect().bottom, cellsTop) << "in the labels' row, above the cells";
                EXPECT_GE(label.getPosition().y, cellsTop - crossTab.summaryLabelRowHeight());
            }
            // Asks for the object at the middle of the label and expects that very label, not the
            // group's heading or a neighbour. The group is given, so the search covers its own
            // labels and nothing of other groups.
            EXPECT_EQ(crossTab.hitTestGroup(&group, centre(label)), &label) << i;
        }
    };
    for (const RDGridRow* row : definition.rows())
        checkLabels(*row, static_cast<const RDCrossTabRow&>(*row).labels(), true);
    EXPECT_EQ(crossTab.summaryLabelRowHeight(), 0);

    // Side by side, the labels take a row of their own above the cells, and the grid grows by it.
    const TwipsSize stacked = crossTab.getLabelAreaSize();
    // False leaves the layout for later. The steps must keep this order: the orientation first,
    // then the row labels cleared, since they belong to the former one, then relayout, which makes
    // the column labels and measures again.
    ASSERT_OK(definition.setSummaryOrientation(SummaryOrientation::horizontal, false));
    for (RDGridRow* row : definition.rows())
        static_cast<RDCrossTabRow&>(*row).labels().clearLabels();
    ASSERT_OK(definition.relayout());
    ASSERT_TRUE(definition.labelsInColumns());
    const Twips labelRow = crossTab.summaryLabelRowHeight();
    const auto& total = static_cast<const RDCrossTabColumn&>(*definition.getColumn(0));
    ASSERT_EQ(total.labels().getLabelCount(), 2u);
    // The row of labels is as high as a label with a margin above and below and the line that
    // closes it. The grand total column can serve as the measure because labels stand on it as on
    // the other columns.
    EXPECT_EQ(labelRow, total.labels().getLabel(0)->getHeight() + 2 * total.getVerticalMargin() +
                            crossTab.getLineWidth(GridLineKind::columnLabelHorizontal));
    EXPECT_EQ(crossTab.getLabelAreaSize().height, stacked.height + labelRow);
    // From top to bottom the grid is the label area, the cells and the border under them. Had the
    // label row been added to the area but not to the grid, this sum would no longer match the
    // height.
    EXPECT_EQ(crossTab.getHeight(), crossTab.getLabelAreaSize().height + definition.getColumn(0)->getSize().height +
                                        crossTab.getLineWidth(GridLineKind::cellBottom));
    for (const RDGridColumn* column : definition.columns())
        checkLabels(*column, static_cast<const RDCrossTabColumn&>(*column).labels(), false);
}

// Gives formats to two levels and builds three rows, so that the rule for a row beyond the given
// levels shows too. Level 0 goes to the grand total, level 1 to the customers, and the dates find
// none and get no border.
TEST_F(CrossTabObjectTest, SummaryLabelsTakeTheLabelFormatOfTheirGroupsLevel)
{
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    GridLevelFmtOptions levels[2];
    setGridObjectBorder(levels[0].label, {.left = 1, .bottom = 3});
    setGridObjectBorder(levels[1].label, {.top = 1});
    // The style keeps the addresses, not the formats. The loop variable has to be a reference, so
    // that the address is that of the array's element; by value it would be that of a copy which
    // ends with each turn.
    for (const GridLevelFmtOptions& level : levels)
        crossTab.crossTabStyle().rowLevelFormats().push_back(&level);
    crossTab.crossTabStyle().setShowLabels(true);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Date")));
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    // Labels that are complete keep the look they have, so they are cleared first to make relayout
    // build them anew with the level formats that now stand in the style.
    for (RDGridRow* row : crossTab.crossTabDefinition().rows())
        static_cast<RDCrossTabRow&>(*row).labels().clearLabels();
    ASSERT_OK(crossTab.crossTabDefinition().relayout()); // builds them again, as a level's format stands now

    const auto labels = [&](std::size_t row) -> const SummaryLabels& {
        return static_cast<const RDCrossTabRow&>(*crossTab.getRow(row)).labels();
    };
    const auto label = [&](std::size_t row) { return labels(row).getLabel(0); };
    ASSERT_NE(label(0), nullptr);
    // The border numbers given above come out as line styles: 1 as a single line and 3 as a dashed
    // one. The two levels use different sides, left and bottom against top, so a label that took
    // the neighbouring level's format would be noticed.
    EXPECT_EQ(label(0)->getAdornment().leftLineStyle, LineStyle::singleLine) << "the grand total's level";
    EXPECT_EQ(label(0)->getAdornment().bottomLineStyle, LineStyle::dashedLine);
    EXPECT_EQ(label(1)->getAdornment().leftLineStyle, LineStyle::noLine) << "the outermost group's level is the next";
    // The style gives no third level, and a further group takes none.
    EXPECT_EQ(label(1)->getAdornment().topLineStyle, LineStyle::singleLine);
    EXPECT_EQ(label(2)->getAdornment().topLineStyle, LineStyle::noLine);

    // A summary added later takes the look of its group's level too.
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
    ASSERT_EQ(labels(0).getLabelCount(), 2u);
    EXPECT_EQ(labels(0).getLabel(1)->getAdornment().leftLineStyle, LineStyle::singleLine);
    // The format array is local to this test while the cross-tab lives on in the report, so the
    // pointers are removed before the array goes out of scope. Without this the style would hold
    // addresses of destroyed objects.
    crossTab.crossTabStyle().rowLevelFormats().clear();
}

// Stacked summaries stand in the first column of a cell's field grid, and side by side in its first row: those are the
// objects that make the cells of a row as tall as the tallest and of a column as wide as the widest.
TEST_F(CrossTabObjectTest, ACellsFirstColumnAndFirstRowAreThoseOfItsFieldGrid)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(false);
    // Row 1 and column 1 lie past the two grand totals, so this is the cell of customers and
    // dates. The test keeps the reference across the change of orientation, which must rearrange
    // the objects in the cell and not replace the cell.
    const RDGridCell& cell = *crossTab.crossTabDefinition().cellAt(1, 1);
    const std::vector<RDReportObject*> both{cell.getFieldObject(0), cell.getFieldObject(1)};
    const std::vector<RDReportObject*> first{cell.getFieldObject(0)};
    EXPECT_EQ(cell.getFirstColumnObjects(), both);
    EXPECT_EQ(cell.getFirstRowObjects(), first);
    ASSERT_OK(crossTab.crossTabDefinition().setSummaryOrientation(SummaryOrientation::horizontal, true));
    EXPECT_EQ(cell.getFirstColumnObjects(), first);
    EXPECT_EQ(cell.getFirstRowObjects(), both);
}

// The count may start no higher than the end of the sum and must end within the cell. The
// comparisons are inequalities, so spacing between the two is allowed, but an overlap or an object
// sticking out is not. Cells of the totals are held to the same rule.
TEST_F(CrossTabObjectTest, SummariesOfACellStandOneUnderAnotherWithinIt)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
    for (const RDGridCell* cell : crossTab.getDefinition()->cells()) {
        ASSERT_EQ(cell->getFieldObjectCount(), 2u);
        const RDReportObject& sum = *cell->getFieldObject(0);
        const RDReportObject& count = *cell->getFieldObject(1);
        EXPECT_GE(cell->getObjectOffset(count).height, cell->getObjectOffset(sum).height + sum.getHeight());
        EXPECT_LE(cell->getObjectOffset(count).height + count.getHeight(), cell->getSize().height);
    }
}

// Summary i stands at row i / c and column i mod c of each cell's field grid, c the columns of its first row: each
// summary a row of its own when stacked, all in one row side by side. A rectangle given to one summary's object sizes
// its row and column, and the cell keeps its margins around the grid.
TEST_F(CrossTabObjectTest, EachSummaryStandsInItsPlaceOfTheFieldGridInEitherOrientation)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(false);
    // With a third summary the middle one has neighbours on both sides, so its row or column index
    // differs from both 0 and the last index. With two summaries some mistakes in the index
    // arithmetic would go unseen.
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::maximum}));
    for (const SummaryOrientation orientation : {SummaryOrientation::vertical, SummaryOrientation::horizontal}) {
        ASSERT_OK(crossTab.crossTabDefinition().setSummaryOrientation(orientation, true));
        const bool stacked = orientation == SummaryOrientation::vertical;
        SCOPED_TRACE(stacked ? "stacked" : "side by side");
        for (RDGridCell* each : crossTab.getDefinition()->cells()) {
            auto& cell = static_cast<RDCrossTabCell&>(*each);
            ASSERT_EQ(cell.getFieldObjectCount(), 3u);
            EXPECT_EQ(cell.getFieldGridRowCount(), stacked ? 3u : 1u);
            EXPECT_EQ(cell.getFieldGridColumnCount(), stacked ? 1u : 3u);
            const std::size_t columns = cell.getFieldGridColumnCount();
            // Stacked there is one column, so summary 2 is looked up at row 2 / 1 = 2 and column 2
            // % 1 = 0. Side by side there are three, and the same summary is at row 2 / 3 = 0 and
            // column 2 % 3 = 2.
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_EQ(cell.getFieldObjectAt(i / columns, i % columns), cell.getFieldObject(i)) << i;
        }
        auto& cell = static_cast<RDCrossTabCell&>(*crossTab.getDefinition()->cells().front());
        const RDReportObject& count = *cell.getFieldObject(1);
        // Nine lies outside a grid of three, so the checks below can pass only if
        // setFieldObjectRect has written both results.
        std::size_t row = 9;
        std::size_t column = 9;
        ASSERT_TRUE(cell.setFieldObjectRect(count, TwipsRect::at(count.getPosition(), {2000, 700}), row, column));
        EXPECT_EQ(row, stacked ? 1u : 0u);
        EXPECT_EQ(column, stacked ? 0u : 1u);
        EXPECT_EQ(count.getWidth(), 2000);
        EXPECT_EQ(count.getHeight(), 700);
        // The neighbour is chosen by what it shares with the resized count. Stacked, the sum above
        // stands in the same column and must become 2000 wide; side by side, the maximum stands in
        // the same row and must become 700 high.
        const RDReportObject& other = *cell.getFieldObject(stacked ? 0 : 2);
        EXPECT_EQ(stacked ? other.getWidth() : other.getHeight(), stacked ? 2000 : 700) << "the shared column or row";
        EXPECT_GE(cell.getSize().width, 2000 + 2 * cell.getHorizontalMargin()) << "the grid within the margins";
        EXPECT_GE(cell.getSize().height, 700 + 2 * cell.getVerticalMargin()) << "the grid within the margins";
        // The cross-tab itself is a report object but none of this cell's summaries, so the call
        // must return false and change nothing. Callers can use the answer to find out which cell
        // an object belongs to.
        EXPECT_FALSE(cell.setFieldObjectRect(crossTab, TwipsRect::at({0, 0}, {10, 10}), row, column));
    }
}

// The short form of the paste test: counts, the group's field and a style switch. The suppression
// is set because it is not a default, so a paste that made a fresh style would fail.
TEST_F(CrossTabObjectTest, ACopyPastesWithItsGroupsAndSummaries)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    crossTab.setSuppressRowGrandTotals(true);
    const std::unique_ptr<RDCrossTabObject> pasted = copyAndPaste(crossTab, detail);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getRowGroupCount(), 1);
    EXPECT_EQ(pasted->getColumnGroupCount(), 1);
    EXPECT_EQ(groupFieldName(pasted->getRowGroup(0)), L"Orders.Customer");
    EXPECT_EQ(pasted->getSummaryCount(), 1u);
    EXPECT_TRUE(pasted->getSuppressRowGrandTotals());
}

// A copy pastes into the report that it came from, and only there: another file, or another report of the same file,
// refuses it with a message, and keeps its objects and its cross-tabs as they were.
TEST_F(CrossTabObjectTest, ACopyIsRefusedByAnotherReportAndTakenByItsOwnWithANewGridId)
{
    report.document->setPathName(L"C:\\Reports\\Sales.rpt");
    const RDCrossTabObject& crossTab = placeCrossTab();
    // The clipboard data is filled once and used for both refusals and for the paste that
    // succeeds. A refusal therefore must not use it up or alter it.
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(crossTab, *data));
    // Tries one paste that must fail and compares the target before and after. The image is an
    // optional function that gives the target's bytes: where it is empty, as for the subreport,
    // the counts of objects and cross-tabs are compared and the bytes are not.
    const auto expectRefused = [&](RDSection& section, const std::function<std::vector<std::byte>()>& image) {
        RDReportDefinition& target = *section.getReportDefinition();
        const std::size_t objects = section.objects().size();
        const std::size_t crossTabs = target.gridObjects().crossTabs().size();
        const std::vector<std::byte> before = image ? image() : std::vector<std::byte>{};
        // A new scripted user is made for each attempt, so the single message expected is the one
        // from this paste and not one left from an earlier refusal. It also answers in place of a
        // person, so no message box waits.
        ScriptedUser user;
        std::unique_ptr<RDReportObject> refused;
        EXPECT_EQ(createFromClipboardData(*data, section, refused), Status::userCancelled);
        EXPECT_EQ(refused, nullptr);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, L"The report object(s) selected cannot be pasted across reports.");
        EXPECT_EQ(section.objects().size(), objects);
        // The number of registered cross-tabs is watched apart from the section's objects, because
        // reading a grid can enter it in the report's list before the paste is refused. The entry
        // has to go with the refused object.
        EXPECT_EQ(target.gridObjects().crossTabs().size(), crossTabs) << "the refused cross-tab is still registered";
        if (image)
            EXPECT_TRUE(image() == before) << "the refused paste changed the report";
    };
    {
        SCOPED_TRACE("another file");
        TestReport other;
        other.document->setPathName(L"C:\\Reports\\Other.rpt");
        RDSection& otherDetail = other.detail();
        // The other report gets a cross-tab of its own first, so its registry is not empty. The
        // comparison then shows that an existing grid survives the refusal, besides that no new
        // one stays.
        other.place(std::make_unique<RDCrossTabObject>(otherDetail), otherDetail);
        expectRefused(otherDetail, [&] { return other.records(); });
    }
    {
        // The subreport shares the file's path, and only its name tells the two reports apart.
        SCOPED_TRACE("a subreport of the same file");
        RDReportDocument& sub = *report.document->addSubreportDocument();
        // The subreport's definition is given its database before it is initialised, and its name
        // after that. The name is what makes it another report, as the next check confirms that
        // the two paths are equal.
        sub.getReportDefinition()->setFieldDatabase(&report.database);
        ASSERT_OK(sub.getReportDefinition()->initialise());
        sub.setReportName(L"Order lines");
        EXPECT_EQ(sub.getPathName(), report.document->getPathName());
        expectRefused(*sub.getReportDefinition()->getSection(AreaPairKind::detail, 0, 0, true), {});
    }

    std::unique_ptr<RDReportObject> pasted;
    ASSERT_OK(createFromClipboardData(*data, detail, pasted));
    const auto* copy = objectCast<RDCrossTabObject>(pasted.get());
    ASSERT_NE(copy, nullptr);
    // The original is still in the report, so the copy has to take another id. With the same id,
    // findCrossTabById could not tell the two apart.
    EXPECT_NE(copy->getGridId(), crossTab.getGridId());
    EXPECT_EQ(copy->getSummaryCount(), 1u);
}

// Changes something on each kind of part before copying: a group's options, a row's colour, a
// label's size and growth, and the visibility of one summary object. The copy is then compared
// with the original part by part, so that a lost setting is reported where it belongs.
TEST_F(CrossTabObjectTest, APastedCrossTabHasTheOriginalsGroupsCellsAndLabels)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);
    RDGroupOptions byMonth(&report.column(L"Orders.Date"), 4, SortDirection::descending);
    ASSERT_OK(crossTab.addColumnGroup(byMonth));
    RDCrossTabRow& row = *crossTab.getRowGroup(0);
    row.setBackgroundColour(RGB(0x12, 0x34, 0x56));
    // Resized through the cross-tab, not on the label alone, so that the summary's row and the
    // labels of the other rows follow. The comparison of rectangles below thus also covers sizes
    // that came from the user and not from the font.
    ASSERT_TRUE(crossTab.resizeContainedObject(*row.labels().getLabel(1),
                                               TwipsRect::at(row.labels().getLabel(1)->getPosition(), {2500, 600})));
    row.labels().getLabel(0)->getObjectFormat().canGrow = true;
    RDGridCell& cell = *crossTab.crossTabDefinition().cellAt(1, 1);
    cell.getFieldObject(0)->getObjectFormat().visible = false;

    const std::unique_ptr<RDCrossTabObject> pasted = copyAndPaste(crossTab, detail);
    ASSERT_NE(pasted, nullptr);
    // The section places the copy, and the names of its groups and objects carry the id of a grid of its own: the
    // groups and cells keep their places, sizes, colours and looks.
    pasted->setPosition(crossTab.getPosition());
    pasted->recalcLayout();
    const RDCrossTabDefinition& from = crossTab.crossTabDefinition();
    const RDCrossTabDefinition& to = pasted->crossTabDefinition();
    ASSERT_EQ(to.getRowCount(), from.getRowCount());
    for (std::size_t r = 0; r < from.getRowCount(); ++r) {
        const auto& original = static_cast<const RDCrossTabRow&>(*from.getRow(r));
        const auto& copy = static_cast<const RDCrossTabRow&>(*to.getRow(r));
        EXPECT_EQ(copy.getRect(), original.getRect()) << "row " << r;
        EXPECT_EQ(copy.getBackgroundColour(), original.getBackgroundColour()) << "row " << r;
        ASSERT_EQ(copy.labels().getLabelCount(), original.labels().getLabelCount()) << "row " << r;
        for (std::size_t i = 0; i < original.labels().getLabelCount(); ++i) {
            EXPECT_EQ(copy.labels().getLabel(i)->getRect(), original.labels().getLabel(i)->getRect());
            EXPECT_EQ(copy.labels().getLabel(i)->getText(), original.labels().getLabel(i)->getText());
            EXPECT_EQ(copy.labels().getLabel(i)->getObjectFormat().canGrow,
                      original.labels().getLabel(i)->getObjectFormat().canGrow);
        }
    }
    ASSERT_EQ(to.getColumnCount(), from.getColumnCount());
    for (std::size_t c = 0; c < from.getColumnCount(); ++c) {
        EXPECT_EQ(to.getColumn(c)->getRect(), from.getColumn(c)->getRect()) << "column " << c;
        // The condition fields are compared as pointers. Copy and original are in the same report,
        // so both must refer to the one field definition and not to a duplicate of the same name.
        EXPECT_EQ(to.getColumn(c)->getCondition()->getConditionField(),
                  from.getColumn(c)->getCondition()->getConditionField());
    }
    for (std::size_t r = 0; r < from.getRowCount(); ++r) {
        for (std::size_t c = 0; c < from.getColumnCount(); ++c) {
            const RDGridCell& original = *from.cellAt(r, c);
            const RDGridCell& copy = *to.cellAt(r, c);
            EXPECT_EQ(copy.getRect(), original.getRect());
            ASSERT_EQ(copy.getFieldObjectCount(), original.getFieldObjectCount());
            for (std::size_t i = 0; i < original.getFieldObjectCount(); ++i) {
                EXPECT_EQ(copy.getFieldObject(i)->getRect(), original.getFieldObject(i)->getRect());
                EXPECT_EQ(copy.getFieldObject(i)->getObjectFormat().visible,
                          original.getFieldObject(i)->getObjectFormat().visible)
                    << "cell " << r << ", " << c << ", summary " << i;
            }
        }
    }
    EXPECT_EQ(pasted->getColumnGroup(1)->getGroupOptions().getSortDirection(), SortDirection::descending);
    EXPECT_TRUE(pasted->crossTabStyle().getShowLabels());
    ASSERT_EQ(pasted->getRowGroup(0)->labels().getLabelCount(), 2u) << "the labels come with the paste";
    EXPECT_EQ(pasted->getRowGroup(0)->labels().getLabel(1)->getHeight(), 600);
    EXPECT_EQ(pasted->getSize(), crossTab.getSize());
}

// Looks at the headings of a pasted grid: that the field format travels with them, and that they
// name the copy as their container. The second matters for later edits, because a heading tied to
// the original would report its changes to the wrong grid.
TEST_F(CrossTabObjectTest, APastedCrossTabsHeadingsBelongToItAndKeepTheirFieldFormats)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Amount")));
    RDFieldFormat& format = *crossTab.getRowGroup(1)->getLabel()->getFieldFormatOptions();
    // System defaults are switched off along with the two number settings, so that the format's
    // own values are the ones that count. The symbol # is unlikely as a default, so finding it in
    // the copy shows that it was copied.
    format.common().useSystemDefaults = false;
    format.number().currencySymbolType = CurrencySymbolType::fixed;
    format.number().decimalSymbol = L"#";

    const std::unique_ptr<RDCrossTabObject> pasted = copyAndPaste(crossTab, detail);
    ASSERT_NE(pasted, nullptr);
    pasted->setPosition(crossTab.getPosition());
    pasted->recalcLayout();
    const RDFieldFormat& copied = *pasted->getRowGroup(1)->getLabel()->getFieldFormatOptions();
    EXPECT_FALSE(copied.common().useSystemDefaults);
    EXPECT_EQ(copied.number().currencySymbolType, CurrencySymbolType::fixed);
    EXPECT_EQ(copied.number().decimalSymbol, L"#");

    const RDCrossTabDefinition& to = pasted->crossTabDefinition();
    for (std::size_t r = 0; r < to.getRowCount(); ++r) {
        // A group may lack one of the two labels, as the innermost has no total label, so null is
        // skipped. Those that exist, the grand total's included, must belong to the pasted
        // cross-tab.
        for (const RDReportObject* object : {to.getRow(r)->getLabel(), to.getRow(r)->getTotalLabel()}) {
            if (object)
                EXPECT_EQ(object->getContainingObject(), pasted.get()) << "row " << r;
        }
    }
    for (std::size_t c = 0; c < to.getColumnCount(); ++c) {
        for (const RDReportObject* object : {to.getColumn(c)->getLabel(), to.getColumn(c)->getTotalLabel()}) {
            if (object)
                EXPECT_EQ(object->getContainingObject(), pasted.get()) << "column " << c;
        }
    }
    // The designer's resize of the grand total's label reaches the copy's layout as it does the original's.
    const TwipsSize before = crossTab.getSize();
    for (RDCrossTabObject* grid : {&crossTab, pasted.get()}) {
        RDReportObject& total = *grid->crossTabDefinition().getRow(0)->getTotalLabel();
        // The size is set on the label itself, not through resizeContainedObject. The grid can
        // follow only if the label tells its container, which is why the container checked above
        // matters here.
        total.setSize({total.getWidth() + 600, total.getHeight() + 300});
    }
    // Makes sure that the resize had an effect on the original. If neither grid had reacted, the
    // comparison of the two sizes that follows would hold for no good reason.
    ASSERT_NE(crossTab.getSize(), before);
    EXPECT_EQ(pasted->getSize(), crossTab.getSize());
}

TEST_F(CrossTabObjectTest, CellsOfOneRowStoredAtDifferentHeightsReopenAsHighAsTheTallest)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDGridCell& tall = *crossTab.crossTabDefinition().cellAt(1, 1);
    // The object is made higher and only its own cell is measured again, so the two cells of the
    // row now disagree in height. That is the state to be stored; a full layout here would level
    // them before the file is written.
    tall.getFieldObject(0)->setHeight(tall.getFieldObject(0)->getHeight() + 400);
    tall.recomputeSize();
    const Twips height = tall.getSize().height;
    ASSERT_NE(crossTab.crossTabDefinition().getRow(1)->getTallestCell(), nullptr);

    const auto reopened = report.roundTrip();
    const RDCrossTabObject& copy = objectAt<RDCrossTabObject>(reopened->detail());
    const RDGridRow& row = *copy.crossTabDefinition().getRow(1);
    ASSERT_EQ(row.cells().size(), 2u);
    for (const RDGridCell* cell : row.cells())
        EXPECT_EQ(cell->getSize().height, height);
    // Before storing, the row named a tallest cell because one stood out. After reading, the cells
    // are equally high and none is left to name, so null is the sign that the row has been
    // levelled.
    EXPECT_EQ(row.getTallestCell(), nullptr);
}

// A pivot puts the groups that ran down across and those across down, each with its cells, heading objects, options
// and colour; the cell that crossed row r and column c crosses row c and column r, the cells list running column by
// column again. The style, the shares of a total and the summary labels follow, and a second pivot gives back the
// cross-tab's bytes.
TEST_F(CrossTabObjectTest, APivotExchangesTheAxesAndASecondGivesBackTheSameBytes)
{
    // The groups down first, so that the cells are made in the order of the matrix, column by column.
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Amount")));
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
    RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    crossTab.setSuppressRowGrandTotals(true);
    // Line switch 0 is set so that the pivot's exchange can be seen: after it, switch 2 is on and
    // 0 is off. The other settings here are one-sided as well, each on one axis only, for the same
    // reason.
    crossTab.crossTabStyle().setGrandTotalLine(0, true);
    crossTab.crossTabStyle().options().suppressEmptyRows = true;
    crossTab.getRowGroup(1)->setBackgroundColour(RGB(1, 2, 3));
    RDGroupOptions descending = crossTab.getRowGroup(0)->getGroupOptions();
    descending.setSortDirection(SortDirection::descending);
    crossTab.getRowGroup(0)->setGroupOptions(descending);
    auto& share = *objectCast<RDSummaryFieldDefinition>(crossTab.getSummaryField(1));
    share.setCrossTabPercentage(CrossTabPercentage::shareOfColumn, 1);
    // The heading object is remembered by address. After the pivot the same object must stand on
    // the column group, since a newly made heading would have lost the user's changes.
    const RDReportObject* customerLabel = crossTab.getRowGroup(0)->getLabel();

    const auto recordsOf = [&] {
        return storedRecords([&](CSRecordStream& out) { return crossTab.writeRecords(out); }, contentsRecordOptions,
                             report.document.get());
    };
    // Where two forms first differ, or "none".
    const auto firstDifference = [](const std::vector<std::byte>& a, const std::vector<std::byte>& b) {
        const auto [at, other] = std::ranges::mismatch(a, b);
        return at == a.end() && other == b.end() ? std::string("none") : std::to_string(at - a.begin());
    };
    const std::vector<std::byte> before = recordsOf();
    const std::size_t rows = definition.getRowCount();
    const std::size_t columns = definition.getColumnCount();
    ASSERT_EQ(rows, 3u);
    ASSERT_EQ(columns, 2u);
    // Stores the cells row by row before the pivot: with two columns, the cell of row r and column
    // c goes to index r * 2 + c. The pointers, not copies, are kept, because the pivot must move
    // the cells and not make new ones.
    std::vector<const RDGridCell*> crossing;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            crossing.push_back(definition.cellAt(r, c));

    ASSERT_OK(crossTab.pivot());
    ASSERT_EQ(crossTab.getRowGroupCount(), 1);
    ASSERT_EQ(crossTab.getColumnGroupCount(), 2);
    EXPECT_EQ(groupFieldName(crossTab.getRowGroup(0)), L"Orders.Date");
    EXPECT_EQ(groupFieldName(crossTab.getColumnGroup(0)), L"Orders.Customer");
    EXPECT_EQ(groupFieldName(crossTab.getColumnGroup(1)), L"Orders.Amount");
    EXPECT_EQ(crossTab.getColumnGroup(0)->getGroupOptions().getSortDirection(), SortDirection::descending);
    EXPECT_EQ(crossTab.getColumnGroup(0)->getLabel(), customerLabel) << "the heading goes along";
    EXPECT_EQ(crossTab.getColumnGroup(1)->getBackgroundColour(), RGB(1, 2, 3));
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const RDGridCell* cell = definition.cellAt(c, r);
            // Looks the old cells up with the indices exchanged. The cell once at row 2, column 1
            // is number 2 * 2 + 1 = 5 in the saved list; now it is at row 1, column 2, and, with
            // two rows in a column, again number 5 in the definition's list.
            EXPECT_EQ(cell, crossing[r * columns + c]) << r << ", " << c;
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getRow(), definition.getRow(c));
            EXPECT_EQ(cell->getColumn(), definition.getColumn(r));
            EXPECT_EQ(definition.cells()[r * columns + c], cell) << "column by column";
        }
    }
    // The suppression has moved from the row totals to the column totals, and the switch for empty
    // rows to the one for empty columns. The old sides are checked too, since copying a setting
    // instead of exchanging it would leave both on.
    EXPECT_FALSE(crossTab.getSuppressRowGrandTotals());
    EXPECT_TRUE(crossTab.getSuppressColumnGrandTotals());
    EXPECT_EQ(crossTab.crossTabStyle().values().grandTotalLines, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_TRUE(crossTab.crossTabStyle().options().suppressEmptyColumns);
    EXPECT_FALSE(crossTab.crossTabStyle().options().suppressEmptyRows);
    // A share of the column's total becomes a share of the row's, because the group that it is
    // measured against has changed axes. The level counts groups along that axis and stays as it
    // was.
    EXPECT_EQ(share.getCrossTabPercentage(), CrossTabPercentage::shareOfRow);
    EXPECT_EQ(share.getPercentageLevel(), 1);
    // The pivoted cross-tab is read back from its form as it stands.
    const std::vector<std::byte> pivoted = recordsOf();
    // The form must have changed, or the later check that the second pivot restores it would also
    // hold for a pivot that does nothing.
    EXPECT_NE(firstDifference(pivoted, before), "none");
    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(loadRecords(
        pivoted, [&](CSRecordStream& in) { return RDReportObject::readReportObject(in, detail, read); },
        report.document.get()));
    const auto* reread = objectCast<RDCrossTabObject>(read.get());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(groupFieldName(reread->getRowGroup(0)), L"Orders.Date");
    EXPECT_EQ(groupFieldName(reread->getColumnGroup(1)), L"Orders.Amount");
    ASSERT_NE(reread->crossTabDefinition().cellAt(1, 2), nullptr);
    EXPECT_EQ(reread->crossTabDefinition().cellAt(1, 2)->getSize(), definition.cellAt(1, 2)->getSize());

    ASSERT_OK(crossTab.pivot());
    EXPECT_EQ(firstDifference(recordsOf(), before), "none");
    EXPECT_EQ(share.getCrossTabPercentage(), CrossTabPercentage::shareOfColumn);
}

// The summary labels of stacked summaries stand beside them in the rows: after a pivot the rows that were columns carry
// them, and the columns that were rows none.
TEST_F(CrossTabObjectTest, APivotGivesTheSummaryLabelsToTheGroupsThatRunDownNow)
{
    // Starts with three rows and two columns, labelled in the rows. The pivot keeps the summaries
    // stacked, so the labels still belong to the rows, but two of those were columns without
    // labels until now and have to be given them.
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Amount")));
    const RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    ASSERT_TRUE(definition.labelsInRows());
    ASSERT_OK(crossTab.pivot());
    ASSERT_EQ(definition.getRowCount(), 2u);
    for (const RDGridRow* row : definition.rows())
        EXPECT_EQ(static_cast<const RDCrossTabRow&>(*row).labels().getLabelCount(), 2u);
    for (const RDGridColumn* column : definition.columns())
        EXPECT_TRUE(static_cast<const RDCrossTabColumn&>(*column).labels().isEmpty());
    // A label made during the pivot is given its section as one made at the start would be. The
    // grand total's row is not enough to look at; this is the label of the dates, which were a
    // column before.
    EXPECT_EQ(crossTab.getRowGroup(0)->labels().getLabel(0)->getSection(), &detail);
}

TEST_F(CrossTabObjectTest, AHiddenGrandTotalTakesItsLinesAwayUnlessTheCellLinesOnThatStrokeAreDrawn)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDGridLines& lines = crossTab.lines();
    lines.setLineWidth(GridLineKind::cellVertical, 40);
    lines.setLineWidth(GridLineKind::grandTotalCellVertical, 40);
    // The two ordinary vertical kinds are switched off, so that the grand total's line is the sole
    // reason for the stroke. Hiding the totals then takes its width to 0, and drawing the cell
    // lines brings the width back although the totals stay hidden.
    lines.setLineDrawn(GridLineKind::columnLabelVertical, false);
    lines.setLineDrawn(GridLineKind::cellVertical, false);
    lines.setLineDrawn(GridLineKind::grandTotalCellVertical, true);
    const Twips shown = crossTab.getLineWidth(GridLineKind::grandTotalCellVertical);
    ASSERT_GT(shown, 0);

    crossTab.setSuppressRowGrandTotals(true);
    EXPECT_EQ(crossTab.getLineWidth(GridLineKind::grandTotalCellVertical), 0);
    lines.setLineDrawn(GridLineKind::cellVertical, true);
    EXPECT_EQ(crossTab.getLineWidth(GridLineKind::grandTotalCellVertical), shown);
}

// The row grand totals are each row's total, the grand total column: the designer hatches that group alone and takes
// the vertical grand-total lines away; the column grand totals are the total row and its horizontal lines.
TEST_F(CrossTabObjectTest, EachGrandTotalSwitchAloneHatchesItsOwnTotalGroupAndTakesItsOwnLines)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDGridLines& lines = crossTab.lines();
    for (const GridLineKind kind : {GridLineKind::grandTotalCellVertical, GridLineKind::grandTotalColumnLabelVertical,
                                    GridLineKind::grandTotalCellHorizontal, GridLineKind::grandTotalRowLabelHorizontal,
                                    GridLineKind::columnLabelVertical, GridLineKind::cellVertical,
                                    GridLineKind::rowLabelHorizontal, GridLineKind::cellHorizontal}) {
        lines.setLineWidth(kind, 40);
        // Draws the grand totals' four kinds and leaves the four ordinary ones off, by comparing
        // enumerators. This relies on the grand totals' kinds coming at or after
        // grandTotalCellVertical and the others before it. The ordinary kinds must be off, as a
        // drawn one would keep the shared stroke in place.
        lines.setLineDrawn(kind, kind >= GridLineKind::grandTotalCellVertical);
    }
    // A row of the table gives the two switches and what must follow for the hatching and the
    // lines. The expected columns cross over: suppressing the row grand totals concerns the total
    // column and the vertical lines, and suppressing the column grand totals the total row and the
    // horizontal ones.
    struct Case
    {
        bool suppressRows, suppressColumns;
        bool totalColumnHatched, totalRowHatched;
        bool verticalLinesGo, horizontalLinesGo;
    };
    for (const Case& each :
         {Case{false, false, false, false, false, false}, Case{true, false, true, false, true, false},
          Case{false, true, false, true, false, true}, Case{true, true, true, true, true, true}}) {
        crossTab.setSuppressRowGrandTotals(each.suppressRows);
        crossTab.setSuppressColumnGrandTotals(each.suppressColumns);
        SCOPED_TRACE(testing::Message() << "rows " << each.suppressRows << ", columns " << each.suppressColumns);
        EXPECT_EQ(crossTab.getColumn(0)->isSuppressed(), each.totalColumnHatched);
        EXPECT_EQ(crossTab.getRow(0)->isSuppressed(), each.totalRowHatched);
        // The users' own groups must not be hatched in any of the four cases. A switch that marked
        // the whole axis would still satisfy the two checks above.
        EXPECT_FALSE(crossTab.getColumn(1)->isSuppressed());
        EXPECT_FALSE(crossTab.getRow(1)->isSuppressed());
        for (const GridLineKind kind :
             {GridLineKind::grandTotalCellVertical, GridLineKind::grandTotalColumnLabelVertical})
            EXPECT_EQ(crossTab.getLineWidth(kind), each.verticalLinesGo ? 0 : 40) << static_cast<int>(kind);
        for (const GridLineKind kind :
             {GridLineKind::grandTotalCellHorizontal, GridLineKind::grandTotalRowLabelHorizontal})
            EXPECT_EQ(crossTab.getLineWidth(kind), each.horizontalLinesGo ? 0 : 40) << static_cast<int>(kind);
    }
}

// The designer outlines the grand totals over the grid: a band of the line's width on the total column's edge that
// faces the other columns, and one on the total row's, each gone with its own switch.
TEST_F(CrossTabObjectTest, TheDesignerOutlinesEachShownGrandTotalOnTheEdgeThatFacesTheOtherGroups)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDGridLines& lines = crossTab.lines();
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    for (const auto& [kind, colour] : {std::pair{GridLineKind::grandTotalCellVertical, red},
                                       std::pair{GridLineKind::grandTotalCellHorizontal, blue}}) {
        lines.setLineDrawn(kind, true);
        lines.setLineWidth(kind, 60);
        lines.setLineColour(kind, colour);
    }
    crossTab.recalcLayout();
    const TwipsRect column = crossTab.getColumn(0)->getRect();
    const TwipsRect row = crossTab.getRow(0)->getRect();
    // The sample points are computed for totals that come last, so the order is confirmed first.
    // If the totals came first, the edges facing the other groups would be the right one and the
    // lower one, and the points would miss the bands.
    ASSERT_GT(column.left, crossTab.getColumn(1)->getRect().left) << "the total column stands last";
    ASSERT_GT(row.top, crossTab.getRow(1)->getRect().top) << "the total row stands last";
    // Halfway into each band: left of the total column, and above the total row in the first column.
    const TwipsPoint onColumnLine{column.left - 30, (column.top + column.bottom) / 2};
    const TwipsPoint onRowLine{row.left + 100, row.top - 30};

    // Sets both switches and draws on a new canvas each time, so that a band from an earlier
    // picture cannot be taken for one drawn now. It returns the colour on the column's line first
    // and the one on the row's line second.
    const auto colours = [&](bool suppressRows, bool suppressColumns) {
        crossTab.setSuppressRowGrandTotals(suppressRows);
        crossTab.setSuppressColumnGrandTotals(suppressColumns);
        GridCanvas canvas(2400, 1600);
        CSDrawContext context(DeviceContext(canvas.dc()));
        const POINT a = context.mapPoint(onColumnLine), b = context.mapPoint(onRowLine);
        EXPECT_TRUE(a.x > 0 && a.x < canvas.width() && a.y > 0 && a.y < canvas.height());
        EXPECT_TRUE(b.x > 0 && b.x < canvas.width() && b.y > 0 && b.y < canvas.height());
        EXPECT_OK(crossTab.drawContent(context, {}, std::nullopt));
        return std::pair{canvas.at(a), canvas.at(b)};
    };
    // The first picture shows both bands, which proves that the points are well placed. The checks
    // that follow expect a colour to be missing, and they mean something only because it was found
    // at the same points here.
    EXPECT_EQ(colours(false, false), (std::pair{red, blue}));
    EXPECT_NE(colours(true, false).first, red) << "the row grand totals hidden: no total column to outline";
    EXPECT_EQ(colours(true, false).second, blue);
    EXPECT_EQ(colours(false, true).first, red);
    EXPECT_NE(colours(false, true).second, blue) << "the column grand totals hidden: no total row to outline";
    crossTab.setSuppressColumnGrandTotals(false);
    crossTab.getStyle()->setShowGridLines(false);
    EXPECT_NE(colours(false, false).first, red) << "no outline while the grid lines are off";
}

TEST_F(CrossTabObjectTest, TheTotalLabelsAreasHaveTheirLinesWithTotalsFirstAndLast)
{
    // Customers, then amounts down: the customers' subtotal row has its total label beside the amounts' labels.
    RDCrossTabObject& crossTab = placeCrossTabWithColouredRowLines();
    const COLORREF red = besideRowLabels, blue = underRowLabels;
    for (const bool totalsFirst : {false, true}) {
        SCOPED_TRACE(totalsFirst ? "totals first" : "totals last");
        // The same cross-tab is laid out for both orders, and rectangles are fetched after
        // recalcLayout in each turn. Those from the first turn would point at other rows in the
        // second.
        crossTab.getStyle()->options().columnTotalsOnTop = totalsFirst;
        crossTab.recalcLayout();
        Drawn drawn(crossTab);
        const auto at = [&](Twips x, Twips y) { return drawn.at(x, y); };
        // The subtotal's total label: the lines under it (as deep as the lines between rows) and before it.
        const TwipsRect subtotal = crossTab.getRow(1)->getTotalRect();
        ASSERT_GT(subtotal.width(), 0);
        // The lines are 60 twips wide, so 30 below the label's bottom and 30 before its left edge
        // are the middles of the two bands. The third point lies where both would run and shows
        // which of them covers the corner.
        EXPECT_EQ(at((subtotal.left + subtotal.right) / 2, subtotal.bottom + 30), blue);
        EXPECT_EQ(at(subtotal.left - 30, (subtotal.top + subtotal.bottom) / 2), red);
        EXPECT_EQ(at(subtotal.left - 30, subtotal.bottom + 30), red) << "the line before reaches the one under it";
        // The grand total's: under it when it stands first; at the grid's bottom the border's depth (none here).
        const TwipsRect grand = crossTab.getRow(0)->getTotalRect();
        ASSERT_GT(grand.width(), 0);
        if (totalsFirst)
            EXPECT_EQ(at((grand.left + grand.right) / 2, grand.bottom + 30), blue);
        else
            EXPECT_NE(at((grand.left + grand.right) / 2, grand.bottom + 30), blue);
        // The last row is the innermost group's when the totals come first, and the grand total
        // otherwise. Its lower edge is the grid's own, where the border's line applies and not the
        // one between rows.
        const TwipsRect last = totalsFirst ? crossTab.getRow(2)->getLabelRect() : grand;
        EXPECT_NE(at((last.left + last.right) / 2, last.bottom + 30), blue) << "no row line under the grid's bottom";
    }
}

// With indented row labels each row's label area spans the labels from the grid's edge to the cells: its lines
// frame that area, the one under it from the edge on, and none stands before an indented label inside it.
TEST_F(CrossTabObjectTest, IndentedRowLabelsHaveTheirLinesAtTheEdgesOfTheWholeLabelArea)
{
    RDCrossTabObject& crossTab = placeCrossTabWithColouredRowLines();
    const COLORREF blue = underRowLabels, fill = RGB(250, 240, 200);
    crossTab.getStyle()->options().indentRowLabels = true;
    crossTab.getStyle()->options().indentWidth = 300;
    // The row gets a fill that is neither white nor a line colour, so that the point before the
    // indented label can be checked for exactly this colour. Expecting the fill is stricter than
    // expecting no red, as it also shows that the area itself was painted.
    crossTab.getRow(2)->setBackgroundColour(fill);
    crossTab.recalcLayout();
    Drawn drawn(crossTab);
    const auto at = [&](Twips x, Twips y) { return drawn.at(x, y); };
    // The amounts' row: its label stands indented, its area starts at the grid's left.
    const RDGridRow& amounts = *crossTab.getRow(2);
    const TwipsRect band = amounts.getRect();
    const Twips width = crossTab.getLabelAreaSize().width;
    // The label area is worked out back from the cells: the band starts where the cells do, so the
    // area begins the line's width and the area's width further left. It has the row's height and
    // covers the indent as well as the label.
    const TwipsRect label = amounts.getLabelRect(),
                    area = TwipsRect::at(
                        {band.left - width - crossTab.getLineWidth(GridLineKind::rowLabelRight), band.top},
                        {width, band.height()});
    // The indent has to be wide enough to sample inside it. With the label starting less than 200
    // twips in, the point 30 twips before it could fall on the line at the grid's edge.
    ASSERT_GT(label.left, area.left + 200) << "the label is indented within its area";
    const Twips middle = (area.top + area.bottom) / 2;
    EXPECT_EQ(at(area.left + 60, area.bottom + 30), blue) << "the line under the area starts at the grid's edge";
    EXPECT_EQ(at(label.left - 30, middle), fill) << "no line before the indented label inside the area";
}

// With the totals last the grand-total column stands at the grid's right edge: its heading's fill ends there.
TEST_F(CrossTabObjectTest, TheGrandTotalColumnsHeadingFillEndsAtTheGridsRightEdge)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    // A second column group gives the dates a subtotal, so a column other than the grand total has
    // a total heading too. The loop checks both for fill that runs past the grid.
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Amount")));
    const COLORREF fill = RGB(250, 240, 200);
    for (const bool totalsOnLeft : {false, true}) {
        SCOPED_TRACE(totalsOnLeft ? "totals first" : "totals last");
        crossTab.getStyle()->options().rowTotalsOnLeft = totalsOnLeft;
        crossTab.getColumn(0)->setBackgroundColour(fill);
        crossTab.recalcLayout();
        GridCanvas canvas(3600, 1600);
        CSDrawContext context(DeviceContext(canvas.dc()));
        EXPECT_OK(crossTab.drawContent(context, {}, std::nullopt));
        const TwipsRect grid = crossTab.getRect();
        for (const RDGridColumn* column : crossTab.crossTabDefinition().columns()) {
            const TwipsRect total = column->getTotalRect();
            // A column without a total label has an empty rectangle, from which no sample point
            // can be made. The innermost group is such a column, so skipping it is expected.
            if (total.width() <= 0)
                continue;
            const POINT inside = context.mapPoint({total.left + 40, total.top + 30});
            const POINT past = context.mapPoint({grid.right + 40, (total.top + total.bottom) / 2});
            // The point past the grid must be on the canvas for its colour to mean anything. This
            // grid has more columns than those of the other drawing tests, hence the wider canvas.
            ASSERT_TRUE(past.x < canvas.width());
            if (column == crossTab.getColumn(0))
                EXPECT_EQ(canvas.at(inside), fill);
            EXPECT_NE(canvas.at(past), fill) << "nothing of the heading past the grid";
        }
    }
}

// Feeds the reader beginnings of a valid record and expects an error for each of them. Length 0 is
// included, so an empty stream must be refused too and not taken for an empty object.
TEST_F(CrossTabObjectTest, ACutRecordIsRefusedAtEveryLength)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    const RecordOptions plain{.prefixedStrings = true, .allowNarrowLengths = false};
    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& out) { return crossTab.writeRecords(out); }, plain, report.document.get());
    // Every hundredth length, and each of the last hundred, where the closing records lie.
    std::size_t tried = 0;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // A length is skipped if it is no multiple of 100 and more than 100 short of the end. For
        // a record of 2000 bytes this tries 0, 100, 200 and so on, and from 1900 to 1999 every
        // length.
        if (length % 100 != 0 && length + 100 < bytes.size())
            continue;
        std::unique_ptr<RDReportObject> read;
        const Status status = loadRecords(
            std::span(bytes).first(length),
            [&](CSRecordStream& in) { return RDReportObject::readReportObject(in, detail, read); },
            report.document.get());
        EXPECT_NE(status, Status::ok) << "with " << length << " of " << bytes.size() << " bytes";
        ++tried;
    }
    // Guards the loop itself: the last hundred lengths alone give 100 tries, so more than that
    // means that at least one earlier cut was tried as well, and that the record was longer than a
    // hundred bytes.
    EXPECT_GT(tried, 100u);
}

// Record 184 counts the columns, rows and cells whose records follow; a file where the two disagree is damaged, and
// a child beyond the counts is not skipped unseen.
TEST_F(CrossTabObjectTest, CountsThatDisagreeWithTheChildRecordsAreRefused)
{
    // Each try writes a cross-tab of a report of its own, changes one count and reads the record back into that report.
    const auto attempt = [](std::size_t offset, int change, GridStoredCounts& counts) {
        TestReport own;
        RDSection& section = own.detail();
        RDCrossTabObject& crossTab = own.place(std::make_unique<RDCrossTabObject>(section), section);
        EXPECT_OK(crossTab.addRow(own.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addColumn(own.column(L"Orders.Date")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &own.column(L"Orders.Amount")}));
        const RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
        const GridStoredCounts held{static_cast<std::uint16_t>(definition.columns().size()),
                                    static_cast<std::uint16_t>(definition.rows().size()),
                                    static_cast<std::uint16_t>(definition.cells().size())};
        const RecordOptions plain{.prefixedStrings = true, .allowNarrowLengths = false};
        std::vector<std::byte> bytes =
            storedRecords([&](CSRecordStream& out) { return crossTab.writeRecords(out); }, plain, own.document.get());
        // The three counts stand together in record 184, big-endian, after the four switches of the style.
        const std::vector<std::byte> stored = {std::byte(held.columns >> 8), std::byte(held.columns & 0xFF),
                                               std::byte(held.rows >> 8),    std::byte(held.rows & 0xFF),
                                               std::byte(held.cells >> 8),   std::byte(held.cells & 0xFF)};
        const auto found = std::ranges::search(bytes, stored);
        EXPECT_FALSE(found.empty());
        // The six bytes are found by their value, so they must occur once. For this grid they are
        // 00 02 00 02 00 04: two columns, two rows and four cells. A second match would leave it
        // open which place holds the counts.
        EXPECT_TRUE(std::ranges::search(found.end(), bytes.end(), stored.begin(), stored.end()).empty());
        if (found.empty())
            return Status::notSupported;
        std::byte& count = bytes[static_cast<std::size_t>(found.begin() - bytes.begin()) + offset];
        // The offsets 1, 3 and 5 are the low bytes of the column, row and cell counts. Adding 1 to
        // the column count turns 2 into 3, a column more than the records hold; subtracting 1
        // gives 1, with a column's record left over.
        count = static_cast<std::byte>(std::to_integer<int>(count) + change);
        std::unique_ptr<RDReportObject> object;
        const Status status = loadRecords(
            bytes, [&](CSRecordStream& in) { return RDReportObject::readReportObject(in, section, object); },
            own.document.get());
        if (const auto* read = objectCast<RDCrossTabObject>(object.get())) {
            counts = read->storedCounts();
            EXPECT_EQ(counts.columns, held.columns);
            EXPECT_EQ(counts.rows, held.rows);
            EXPECT_EQ(counts.cells, held.cells);
        }
        return status;
    };
    GridStoredCounts counts;
    ASSERT_OK(attempt(1, 0, counts));
    EXPECT_EQ(counts.columns, 2) << "the dates and their total";

    struct Damage
    {
        const char* name;
        std::size_t offset;
        int change;
    };
    for (const Damage& damage : {Damage{"a column counted that is not there", 1, 1}, Damage{"a column more", 1, -1},
                                 Damage{"a row counted that is not there", 3, 1}, Damage{"a row more", 3, -1},
                                 Damage{"a cell counted that is not there", 5, 1}, Damage{"a cell more", 5, -1}}) {
        // Six cases: each of the three counts is wrong by one in either direction. All of them
        // must give invalidData, not merely some error, so a read that runs into the end of the
        // stream or quietly skips a child does not pass.
        SCOPED_TRACE(damage.name);
        EXPECT_EQ(attempt(damage.offset, damage.change, counts), StreamError::invalidData);
    }
}

// Looks at the labels of one row group: made with the summaries, written with the report and taken
// away with their summary. The group's row is held by reference throughout, so the last check sees
// the live cross-tab and not the reopened one.
TEST_F(CrossTabObjectTest, ShownLabelsFollowTheSummariesInTheRowsAndAreKeptInTheFile)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);

    const RDCrossTabRow& row = *crossTab.getRowGroup(0);
    ASSERT_EQ(row.labels().getLabelCount(), 2u);
    EXPECT_GE(row.labels().getLabel(0)->getWidth(), SummaryLabels::widthLimit) << "a row's label is at least an inch";
    EXPECT_EQ(row.labels().getLabel(1)->getWidth(), row.labels().getLabel(0)->getWidth())
        << "a later one takes the first's";
    // The column's group has labels of its own kind but they stay empty while the summaries are
    // stacked. Labels on both axes would name each value twice.
    EXPECT_EQ(crossTab.getColumnGroup(0)->labels().getLabelCount(), 0u) << "stacked summaries label the rows";
    EXPECT_EQ(row.labels().getLabel(0)->getContainingObject(), &crossTab);

    const auto reopened = report.roundTrip();
    const auto& copy = objectAt<RDCrossTabObject>(reopened->detail());
    ASSERT_EQ(copy.getRowGroup(0)->labels().getLabelCount(), 2u);
    EXPECT_EQ(copy.getRowGroup(0)->labels().getLabel(1)->getText(), row.labels().getLabel(1)->getText());

    // Removing the sum must remove its label from the row as well. A label left behind would shift
    // the pairing of label i with summary i.
    crossTab.removeSummaryAt(0);
    EXPECT_EQ(row.labels().getLabelCount(), 1u);
}

TEST_F(CrossTabObjectTest, EveryGroupHasATotalOfItsOwnButTheInnermost)
{
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Date")));
    // Written for rows and columns alike, it asks each group whether it has a total label at its
    // place in the list. The place is an argument because the answer depends on it: a group loses
    // that role as soon as another is added behind it, or gains one.
    const auto totals = [](const auto& groups) {
        std::vector<bool> own;
        for (std::size_t i = 0; i < groups.size(); ++i)
            own.push_back(groups[i]->hasTotalLabelAt(i));
        return own;
    };
    const RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    // The innermost customers' dates total in the cells of the customer around them.
    EXPECT_EQ(totals(definition.rows()), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(totals(definition.columns()), (std::vector<bool>{true})) << "the grand total alone has its own";
    // With a group on the columns, the grand total stays true and the new innermost group is
    // false. The dates among the rows show the same rule at a greater depth.
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Amount")));
    EXPECT_EQ(totals(definition.columns()), (std::vector<bool>{true, false}));
}

// A label and its summary's object share a row within the cell, so a new height given to the label
// has to reach the object. The width instead is shared by the labels of all rows, which stand in
// one column.
TEST_F(CrossTabObjectTest, ResizedLabelsTakeTheirSummarysRowAlong)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);
    const RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    const auto& row = static_cast<const RDCrossTabRow&>(*definition.getRow(1));
    const RDGridCell& first = *row.cells().front();

    // Laid out, a row's labels are as wide as the widest, and as high as their summaries' objects.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(row.labels().getLabel(i)->getHeight(), first.getFieldObject(i)->getHeight()) << i;
        EXPECT_EQ(row.labels().getLabel(i)->getWidth(), row.labels().getLabel(0)->getWidth()) << i;
    }

    RDReportObject& label = *row.labels().getLabel(1);
    const Twips height = first.getFieldObject(1)->getHeight() + 300;
    // The height is 300 more than the object has, so the row must grow. The position is unchanged,
    // which keeps this a pure resize. The call returns true because the label belongs to the grid.
    ASSERT_TRUE(crossTab.resizeContainedObject(label, TwipsRect::at(label.getPosition(), {3000, height})));
    EXPECT_EQ(first.getFieldObject(1)->getHeight(), height) << "the count's row follows its label";
    EXPECT_EQ(label.getHeight(), height);
    EXPECT_NE(first.getFieldObject(0)->getHeight(), height) << "the sum's row stays";
    for (const RDGridRow* each : definition.rows()) {
        for (const auto& other : static_cast<const RDCrossTabRow&>(*each).labels().all())
            EXPECT_EQ(other->getWidth(), 3000) << "every row's labels take the width";
    }

    // An object that is none of the grid's is left to its section.
    RDReportObject& outside = report.placeField(detail, report.column(L"Orders.Amount"));
    // False tells the caller that the object was not found among the grid's own, so the resize is
    // still to be done by whoever holds it.
    EXPECT_FALSE(crossTab.resizeContainedObject(outside, TwipsRect::at({0, 0}, {2000, 400})));
}

TEST_F(CrossTabObjectTest, HiddenGroupLabelsTakeNoRoomInTheDataArea)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Amount")));
    // While the labels show, the data area is the entire grid, labels included. This is the base
    // from which the hidden labels are subtracted below.
    EXPECT_EQ(crossTab.getDataAreaWidth(), crossTab.getGridSize().width);
    EXPECT_EQ(crossTab.getDataAreaHeight(), crossTab.getGridSize().height);

    RDCrossTabRow& outer = *crossTab.getRowGroup(0);
    RDCrossTabColumn& dates = *crossTab.getColumnGroup(0);
    // Calling setLabelFormat with null on groups that already have headings must leave them with
    // one, as the following check confirms. Their sizes are read further down, and the layout is
    // done again before the whole is measured.
    ASSERT_OK(outer.setLabelFormat(nullptr));
    ASSERT_OK(dates.setLabelFormat(nullptr));
    ASSERT_TRUE(outer.getLabel() && dates.getLabel());
    crossTab.recalcLayout();
    // Taken before the labels are suppressed and used unchanged afterwards, so the differences
    // below are against the full grid. The cross-tab is not laid out again in between, and the
    // data area answers from the options as they stand.
    const TwipsSize whole = crossTab.getGridSize();
    outer.crossTabCondition().groupOptions().setSuppressLabelInGrid(true);
    dates.crossTabCondition().groupOptions().setSuppressLabelInGrid(true);
    // A hidden row label gives back its width, the margin on either side and the line beside it. A
    // label of 1000 with margins of 80 and a line of 20 would free 1000 + 160 + 20 = 1180 twips.
    // For a column label the same holds with heights.
    EXPECT_EQ(crossTab.getDataAreaWidth(), whole.width - outer.getLabel()->getWidth() -
                                               2 * outer.getHorizontalMargin() -
                                               crossTab.getLineWidth(GridLineKind::rowLabelVertical));
    EXPECT_EQ(crossTab.getDataAreaHeight(), whole.height - dates.getLabel()->getHeight() -
                                                2 * dates.getVerticalMargin() -
                                                crossTab.getLineWidth(GridLineKind::columnLabelHorizontal));
}

// Record 38, the description of the grid for the export: before its values a cross-tab has a label column for each
// row group whose label shows (the innermost's always does on the page, so one is there even when every group asks
// to hide its label), and the summary labels' column when they stand beside the values; a label row for each column
// group likewise.
TEST_F(CrossTabObjectTest, ItsPageRecordCountsTheLabelColumnsAndRowsBeforeTheValues)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(false);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Amount")));
    const auto counts = [&]() {
        const std::vector<std::byte> bytes =
            storedRecords([&](CSRecordStream& stream) { return crossTab.writePageRecord(stream); });
        // The heading columns and rows (compact words), then the format text "Cross-Tab" and the name "CrossTab1",
        // each ending in a zero.
        return toHex(std::span(bytes).last(2 + 10 + 10).first(2));
    };
    ASSERT_EQ(crossTab.getName(), L"CrossTab1");
    // Two row groups give two label columns and the one column group a label row. Passing the
    // expected text through fromHex and toHex gives it the same spacing and case as the result, so
    // that only the bytes are compared.
    EXPECT_EQ(counts(), toHex(fromHex("02 01")));
    crossTab.crossTabStyle().setShowLabels(true);
    EXPECT_EQ(counts(), toHex(fromHex("03 01"))) << "the summary labels' column";
    crossTab.getRowGroup(1)->crossTabCondition().groupOptions().setSuppressLabelInGrid(true);
    crossTab.getColumnGroup(0)->crossTabCondition().groupOptions().setSuppressLabelInGrid(true);
    EXPECT_EQ(counts(), toHex(fromHex("03 01"))) << "the innermost groups' labels show all the same";
    crossTab.getRowGroup(0)->crossTabCondition().groupOptions().setSuppressLabelInGrid(true);
    // Of the two row labels the innermost is left, and the summary labels add one column, which
    // makes two. Switching the summary labels off next leaves the single column of the innermost
    // group.
    EXPECT_EQ(counts(), toHex(fromHex("02 01"))) << "the outer row group's label hidden";
    crossTab.crossTabStyle().setShowLabels(false);
    crossTab.setSuppressColumnGrandTotals(true);
    EXPECT_EQ(counts(), toHex(fromHex("01 01"))) << "the innermost row group's column, without a grand total";
    crossTab.setSuppressRowGrandTotals(true);
    EXPECT_EQ(counts(), toHex(fromHex("01 01"))) << "the innermost column group's row, without a grand total";
}

TEST_F(CrossTabObjectTest, ARelayoutGivesRemadeLabelsTheLookTheyHadAndNewOnesTheirOwn)
{
    RDCrossTabObject& crossTab = placeCrossTabWithSummariesSideBySide();
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
    RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    ASSERT_TRUE(definition.labelsInColumns());
    EXPECT_EQ(crossTab.getRowGroup(0)->labels().getLabelCount(), 0u) << "side-by-side summaries label the columns only";
    // The reference is to the column's set of labels, which stays in place over a relayout. The
    // labels in it do not, so the test fetches them again by index afterwards and does not use the
    // earlier reference to the sum's label.
    SummaryLabels& labels = static_cast<RDCrossTabColumn&>(*definition.getColumn(1)).labels();
    ASSERT_EQ(labels.getLabelCount(), 2u);
    const auto alignment = [&](std::size_t i) { return labels.getLabel(i)->getHorAlignment(); };
    EXPECT_EQ(alignment(0), HorizontalAlignment::right) << "a column's labels are made right-aligned";

    // The sum's label has a look and a text of its own, centred; the count's label goes.
    RDTextObjectInCrossTab& sum = *labels.getLabel(0);
    sum.getObjectFormat().canGrow = true;
    ASSERT_OK(sum.setText(L"Turnover"));
    ASSERT_OK(sum.setHorAlignment(HorizontalAlignment::centred));
    const RDParagraphList* edited = sum.getContent();
    // One label is now missing against two summaries, which is what makes relayout rebuild this
    // group. Without the removal the group would count as complete and its labels would not be
    // remade.
    ASSERT_OK(labels.removeLabel(1));
    const SummaryLabels& total = static_cast<RDCrossTabColumn&>(*definition.getColumn(0)).labels();
    const RDTextObjectInCrossTab* totalLabel = total.getLabel(1);
    ASSERT_OK(definition.relayout());

    ASSERT_EQ(labels.getLabelCount(), 2u) << "the missing label is made again, and with it the whole group's";
    EXPECT_TRUE(labels.getLabel(0)->getObjectFormat().canGrow) << "the sum's label has its look back";
    EXPECT_EQ(labels.getLabel(0)->getText(), L"Turnover") << "and the text that the user gave it";
    EXPECT_EQ(labels.getLabel(0)->getContent(), edited) << "the very paragraphs, no copy";
    EXPECT_EQ(alignment(0), HorizontalAlignment::centred) << "the paragraphs keep their own alignment";
    EXPECT_FALSE(labels.getLabel(1)->getObjectFormat().canGrow);
    EXPECT_EQ(alignment(1), HorizontalAlignment::right) << "the count's label is new";
    // The grand total's column serves as the control. It lacked nothing, so the very same label
    // object must still be there, which shows that a rebuild is decided group by group.
    EXPECT_EQ(total.getLabel(1), totalLabel) << "the grand total's labels were complete and stay";
    EXPECT_EQ(total.getLabel(1)->getHorAlignment(), HorizontalAlignment::right) << "as they were made";
}

// Covers the case where a saved text would be given to a second label while the first still shows
// it. If both held the same paragraphs, editing one would alter the other, so the second must
// receive a copy.
TEST_F(CrossTabObjectTest, AKeptTextThatALabelStillShowsGoesToAnotherAsACopy)
{
    RDCrossTabObject& crossTab = placeCrossTabWithSummariesSideBySide();
    RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    ASSERT_TRUE(definition.labelsInColumns());
    const auto label = [&](std::size_t column) {
        return static_cast<RDCrossTabColumn&>(*definition.getColumn(column)).labels().getLabel(0);
    };
    ASSERT_OK(label(0)->setText(L"All dates"));

    // A group added at the end takes the places of the others along the walk from the far end: each label takes the
    // look kept for the place that it now has, and the labels whose texts were kept are still there.
    LabelFormatSnapshot formats;
    // The looks are saved while there are two columns and restored when there are three. The
    // places do not match any more, and that mismatch is what the test needs.
    formats.saveFormats(definition);
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Customer")));
    ASSERT_EQ(definition.getColumnCount(), 3u);
    ASSERT_OK(formats.restoreFormats(definition));

    // Counted from the far end, the dates were at place 0 and the total at place 1. With the
    // customers added behind them, the dates have moved to place 1 and so take the total's text,
    // while the total, now at place 2, still shows it itself.
    EXPECT_EQ(label(1)->getText(), L"All dates");
    EXPECT_EQ(label(0)->getText(), L"All dates");
    EXPECT_NE(label(1)->getContent(), label(0)->getContent()) << "each label has paragraphs of its own";
    ASSERT_OK(label(1)->setText(L"Dates"));
    EXPECT_EQ(label(0)->getText(), L"All dates") << "an edit of one is not an edit of the other";
}

TEST_F(CrossTabObjectTest, AColumnsLabelWidensItsSummaryUpToAnInchAndNoFurther)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    ASSERT_OK(definition.setSummaryOrientation(SummaryOrientation::horizontal, true));
    const auto widths = [&] {
        std::vector<Twips> each;
        for (const RDGridCell* cell : definition.cells())
            each.push_back(cell->getFieldObject(0)->getWidth());
        return each;
    };
    const std::vector<Twips> before = widths();
    // The summary objects have to start below the limit, or their later width of an inch would not
    // show that the label widened them.
    ASSERT_LT(before.front(), SummaryLabels::widthLimit) << "the fixture's objects are narrower than an inch";

    // "Sum of Orders.Amount" is more than an inch of characters: its labels stop at an inch.
    crossTab.crossTabStyle().setShowLabels(true);
    ASSERT_OK(definition.relayout());
    for (const RDGridColumn* column : definition.columns()) {
        const SummaryLabels& labels = static_cast<const RDCrossTabColumn&>(*column).labels();
        ASSERT_EQ(labels.getLabelCount(), 1u);
        EXPECT_EQ(labels.getLabel(0)->getWidth(), SummaryLabels::widthLimit);
        for (const RDGridCell* cell : column->cells())
            EXPECT_EQ(cell->getFieldObject(0)->getWidth(), SummaryLabels::widthLimit) << "every cell of the column";
    }
}

// Builds the expected beginning of the stored definition by hand and compares it with what store
// writes, then loads the bytes into an empty cross-tab. The groups and summaries are named up
// front, so the load can be checked both for those names and for the full copies that come after
// them.
TEST_F(CrossTabObjectTest, TheDefinitionsCopyNamesItsGroupsAndSummariesBeforeTheirCopies)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    ASSERT_OK(
        crossTab.addSummarizedField({.field = &amount, .operation = SummaryOperation::nthLargest, .parameter = 3}));
    crossTab.crossTabStyle().setSuppressRowGrandTotals(true);
    crossTab.crossTabStyle().values().extraValueA = 7;
    RDFieldManager& fields = *crossTab.getFieldManager();
    // The bytes of a field reference come from the field manager itself. The test fixes where the
    // references stand in the archive without fixing how one is encoded.
    const auto ref = [&](RDFieldDefinition& field) {
        return storedArchive([&](CSArchive& archive) { return fields.writeFieldRef(&field, archive); });
    };
    // The archive's words have their low byte first, unlike the big-endian object records tested
    // above. The operation 15 is thus written as 0F 00.
    const auto word = [](std::uint16_t value) {
        return std::vector<std::byte>{std::byte(value & 0xFF), std::byte(value >> 8)};
    };
    std::vector<std::byte> expected;
    const auto append = [&](const std::vector<std::byte>& part) {
        expected.insert(expected.end(), part.begin(), part.end());
    };
    append(word(1)), append(ref(report.column(L"Orders.Customer")));                          // the row groups
    append(word(1)), append(ref(report.column(L"Orders.Date")));                              // the column groups
    append(word(2));                                                                          // two summaries:
    append(ref(amount)), append(word(0)), append(word(0)), append(word(0)), append(word(0));  // sum, no second field
    // A summary takes a field reference and four words, of which the first is the operation and
    // the last the parameter. For the sum all four are 0; here they are 15, 0, 0 and 3.
    append(ref(amount)), append(word(15)), append(word(0)), append(word(0)), append(word(3)); // the third largest
    append(word(2)); // then the rows' own copies

    const RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    const std::vector<std::byte> bytes = storedArchive([&](CSArchive& archive) { return definition.store(archive); });
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);

    RDCrossTabObject& copy = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) { return copy.crossTabDefinition().load(archive); }));
    EXPECT_EQ(groupFieldName(copy.getRowGroup(0)), L"Orders.Customer");
    EXPECT_EQ(groupFieldName(copy.getColumnGroup(0)), L"Orders.Date");
    ASSERT_EQ(copy.getSummaryCount(), 2u);
    const SummaryKey third = objectCast<RDSummaryFieldDefinition>(copy.getSummaryField(1))->getKey();
    EXPECT_EQ(third.operation, SummaryOperation::nthLargest);
    EXPECT_EQ(third.parameter, 3);
    // The key must name the cross-tab that was loaded into. The original is in the same report, so
    // a key that kept the old grid would find a valid object and the mistake would go unnoticed
    // elsewhere.
    EXPECT_EQ(third.crossTab, &copy);
    EXPECT_EQ(copy.crossTabDefinition().cells().size(), 4u);
    EXPECT_TRUE(copy.getSuppressRowGrandTotals()) << "the style read replaces the copy's own";
    EXPECT_EQ(copy.crossTabStyle().values().extraValueA, 7);

    // A copy cut short is refused.
    RDCrossTabObject& cut = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    // Three bytes are missing at the very end, so nearly everything can be read before the
    // shortage appears. The status must still report it; a caller may not take the cross-tab
    // filled so far for a whole one.
    EXPECT_NE(loadArchive(std::span(bytes).first(bytes.size() - 3),
                          [&](CSArchive& archive) { return cut.crossTabDefinition().load(archive); }),
              Status::ok);
}

TEST_F(CrossTabObjectTest, ACrossTabRefersToTheLinkedFieldsOfItsGroups)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDFieldDefinition& date = report.column(L"Orders.Date");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    // Collects anew for each question, so that an answer reflects the options at that moment. A
    // shared collector would keep fields from earlier visits and hide a reference that is no
    // longer reported.
    const auto refersTo = [&](const RDFieldDefinition& field) {
        FieldCollector collector;
        crossTab.collectFieldReferences(collector);
        return std::ranges::find(collector.fields(), &field) != collector.fields().end();
    };
    RDGroupOptions& customers = crossTab.getRowGroup(0)->crossTabCondition().groupOptions();
    EXPECT_TRUE(refersTo(report.column(L"Orders.Customer")));
    // Grouping on a field also gives the group a name field, which the report has to count as
    // referred to. It is asserted first because the next line follows the pointer.
    ASSERT_TRUE(customers.getGroupNameField());
    EXPECT_TRUE(refersTo(*customers.getGroupNameField()));
    // A hierarchy links two more fields to the group.
    customers.setHierarchical(true);
    customers.setInstanceIDField(&date);
    customers.setParentIDField(&amount);
    EXPECT_TRUE(refersTo(date));
    EXPECT_TRUE(refersTo(amount));
}

// The objects inside a grid take part in what the report does with the formulas of its objects. When a change of the
// report's structure ends, the grid has the links of its labels, summaries' labels and summaries rechecked, though not
// its own; and a visit of the grid's formulas reaches theirs.
TEST_F(CrossTabObjectTest, LinkRechecksAndFormulaVisitsReachTheObjectsInsideTheGrid)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);
    // While a structure change is open, links that are given texts do not make their formulas yet.
    // The change is opened before the four links are set and closed after, so whatever formulas
    // exist at the end come from the recheck.
    report.definition().beginStructureChange();
    const auto linkTo = [](RDReportObject& object) -> RDReportPartLink& {
        auto link = std::make_unique<RDReportPartLink>(&object);
        link->setText(RDReportPartLink::Item::reportUri, L"{Orders.Customer}");
        link->setText(RDReportPartLink::Item::objectName, L"Detail");
        // Taken before the move. The link itself stays at its address when the unique_ptr is
        // handed to the object, so the reference remains good for as long as the object keeps this
        // link.
        RDReportPartLink& held = *link;
        object.setReportPartLink(std::move(link));
        EXPECT_EQ(held.getFormula(RDReportPartLink::Item::reportUri), nullptr) << "none while the change lasts";
        return held;
    };
    const auto& cells = crossTab.crossTabDefinition().cells();
    ASSERT_FALSE(cells.empty());
    ASSERT_GT(cells.front()->getFieldObjectCount(), 0u);
    RDReportPartLink& summary = linkTo(*cells.front()->getFieldObject(0));
    RDReportObject* label = crossTab.getRowGroup(0)->getLabel();
    ASSERT_NE(label, nullptr);
    RDReportPartLink& heading = linkTo(*label);
    RDReportObject* summaryLabel = crossTab.getRowGroup(0)->labels().getLabel(1);
    ASSERT_NE(summaryLabel, nullptr);
    RDReportPartLink& naming = linkTo(*summaryLabel);
    RDReportPartLink& own = linkTo(crossTab);
    // Closing the change starts the recheck. Afterwards the links inside the grid have formulas
    // while the grid's own has none, so the same setup gives both the positive and the negative
    // case.
    EXPECT_OK(report.definition().endStructureChange(true));

    const RDFieldDefinition* summaryFormula = summary.getFormula(RDReportPartLink::Item::reportUri);
    const RDFieldDefinition* headingFormula = heading.getFormula(RDReportPartLink::Item::reportUri);
    const RDFieldDefinition* namingFormula = naming.getFormula(RDReportPartLink::Item::reportUri);
    ASSERT_NE(summaryFormula, nullptr);
    ASSERT_NE(headingFormula, nullptr);
    ASSERT_NE(namingFormula, nullptr);
    EXPECT_EQ(own.getFormula(RDReportPartLink::Item::reportUri), nullptr) << "the grid's own link is not rechecked";

    FieldCollector collector;
    crossTab.collectFieldReferences(collector);
    const auto visited = [&](const RDFieldDefinition* field) {
        return std::ranges::find(collector.fields(), field) != collector.fields().end();
    };
    EXPECT_TRUE(visited(summaryFormula));
    EXPECT_TRUE(visited(headingFormula));
    EXPECT_TRUE(visited(namingFormula));
}

// The labels that name several summaries are objects of the grid as well: a visit of the grid's formulas reaches the
// formulas of their formats.
TEST_F(CrossTabObjectTest, AFormulaVisitReachesTheFormatsOfTheSummariesLabels)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);
    std::vector<RDReportObject*> labels;
    const RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    for (const RDGridRow* row : definition.rows())
        for (const auto& label : static_cast<const RDCrossTabRow&>(*row).labels().all())
            labels.push_back(label.get());
    for (const RDGridColumn* column : definition.columns())
        for (const auto& label : static_cast<const RDCrossTabColumn&>(*column).labels().all())
            labels.push_back(label.get());
    // Two rows carry two labels each, the columns none while the summaries are stacked. The count
    // assures that the last element exists and belongs to a row.
    ASSERT_EQ(labels.size(), 4u) << "a label for each of the two summaries on each group that carries them";
    RDFormulaFieldDefinition& tip = report.fields().addFormulaField({}, {.kind = FormulaKind::formatting});
    // The formula has no name and is attached to one label's tool tip, so it can be reached only
    // through that label's format. Choosing the last label shows that the visit does not stop
    // after the first row or the first label.
    labels.back()->setConditionFormula(&tip, FormatPropertyId::toolTipText);
    ASSERT_EQ(labels.back()->getConditionFormula(FormatPropertyId::toolTipText), &tip);

    FieldCollector collector;
    crossTab.collectFieldReferences(collector);
    EXPECT_NE(std::ranges::find(collector.fields(), &tip), collector.fields().end());
}

// A formula that the formats of a grid's objects use is one of the report's: renamed, the formats' formulas name it
// by its new name and still compile, and while they use it, it is in use and is not deleted.
TEST_F(CrossTabObjectTest, AFormulaThatTheObjectsInsideTheGridUseIsRenamedInThemAndKeptInUse)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDFormulaFieldDefinition& limit = report.addFormula(L"Limit", L"\"many\"");
    std::vector<RDFormulaFieldDefinition*> tips;
    // Three kinds of object inside the grid are covered: a summary in a cell, the heading of a
    // group and the label of a total. They hang on different parents, and each has to be visited
    // for the rename and for the check of use.
    for (RDReportObject* object : {crossTab.crossTabDefinition().cells().front()->getFieldObject(0),
                                   crossTab.getRowGroup(0)->getLabel(), crossTab.getColumnGroup(0)->getTotalLabel()}) {
        ASSERT_NE(object, nullptr);
        RDFormulaFieldDefinition& tip = report.fields().addFormulaField({}, {.kind = FormulaKind::formatting});
        // The text refers to the formula by name, in braces with an at sign, and that is what the
        // rename has to rewrite. Checking canBeEvaluated as well shows that the new text was
        // accepted and not merely substituted.
        report->setFormulaText(tip, L"{@Limit}", FormulaSyntax::zentyrScript);
        object->setConditionFormula(&tip, FormatPropertyId::toolTipText);
        tips.push_back(&tip);
    }
    EXPECT_TRUE(limit.isUsed());

    report->renameFormula(limit, L"Most");
    for (const RDFormulaFieldDefinition* tip : tips) {
        EXPECT_EQ(tip->getText(), L"{@Most}");
        EXPECT_TRUE(tip->canBeEvaluated());
    }
    FieldCollector collector;
    crossTab.collectFieldReferences(collector);
    for (const RDFormulaFieldDefinition* tip : tips)
        EXPECT_NE(std::ranges::find(collector.fields(), tip), collector.fields().end());
    EXPECT_TRUE(limit.isUsed()) << "kept from deletion while the grid's formats use it";
}

// Tries makeGroupValue with the kinds of group that name themselves differently: a specified
// order, the same with ungrouped records kept apart, a date by day and by month, and a plain text.
// The expected order values depend on there being two named groups.
TEST_F(CrossTabObjectTest, AGroupInSpecifiedOrderShowsTheNameOfItsGroupAndTheOthersTheirs)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDCrossTabRow& customers = *crossTab.getRowGroup(0);
    RDGroupOptions options = inSpecifiedOrder(customers.getGroupOptions(), L"North", L"South");
    options.setTopNOthersName(L"The rest");
    options.setOrderFormula(&report.addFormula(L"Order", L"1"));
    customers.setGroupOptions(options);

    // Numbers are held multiplied by numberScale, so an order has to be scaled before it is passed
    // as a value. An unscaled -3 would not be recognised as the first group's order.
    const auto number = [](double order) {
        ValueBytes value;
        value.set(order * numberScale);
        return value;
    };
    const auto shown = [&](const RDGridGroup& group, const ValueBytes& value, bool others) {
        const ValueBytes made = group.makeGroupValue(value, others, ValueBytes());
        return made.isNull() ? std::wstring(L"(none)") : std::wstring(static_cast<const wchar_t*>(made.get()));
    };
    struct Case
    {
        ValueBytes value;
        bool others;
        std::wstring name;
    };
    // Of two named groups, the first's order is 2 - 2 - 1 - 1 = -3, the second's -2.
    const Case cases[] = {{number(-3), false, L"North"},     {number(-2), false, L"South"},
                          {number(0), false, L"Elsewhere"},  {number(1), false, L""},
                          {ValueBytes(), true, L"The rest"}, {ValueBytes(), false, L"(none)"}};
    for (const Case& each : cases)
        EXPECT_EQ(shown(customers, each.value, each.others), each.name)
            << (each.value.isNull() ? -99 : valueAs<double>(each.value.get()));

    // Where the records of no named group keep their own groups, each heading of theirs shows its own value.
    RDGroupOptions keeping(options);
    RDValueRangeList kept;
    kept.ranges = {{L"North", L"true"}, {L"South", L"true"}};
    kept.othersMode = OthersMode::ownGroups;
    keeping.setSpecifiedGroups(&kept);
    customers.setGroupOptions(keeping);
    ValueBytes own;
    own.setText(L"Oslo");
    // The third argument is the value that the record's own group has. In this mode an order past
    // the named groups returns it unchanged, here Oslo, while an order of a named group still
    // gives that group's name.
    EXPECT_EQ(customers.makeGroupValue(number(2), false, own), own);
    EXPECT_EQ(shown(customers, number(-3), false), L"North");

    // A group on a text shows its values as they are; one on dates names each value as a report group does: by
    // the day, or by the first day of the month that holds it, never the date's bytes.
    RDCrossTabColumn& dates = *crossTab.getColumnGroup(0);
    ValueBytes date;
    // Dates are passed as day numbers. The same 17 March 2025 is shown as itself when grouped by
    // day and as the first of March when grouped by month, so the group's condition and not the
    // value decides the text.
    date.set(dateToDayNumber(2025, 3, 17));
    EXPECT_EQ(shown(dates, date, false), L"3/17/2025");
    RDGroupOptions byMonth(dates.getGroupOptions());
    byMonth.setGroupCondition(4);
    dates.setGroupOptions(byMonth);
    EXPECT_EQ(shown(dates, date, false), L"3/1/2025");
    EXPECT_TRUE(dates.makeGroupValue(ValueBytes(), false, ValueBytes()).isNull());
    // Fresh options replace the specified order, so nothing from the earlier cases is left on the
    // group. The value then comes back equal to what was passed, without a name being made for it.
    customers.setGroupOptions(RDGroupOptions(&report.column(L"Orders.Customer")));
    ValueBytes name;
    name.setText(L"Abbott");
    EXPECT_EQ(customers.makeGroupValue(name, false, ValueBytes()), name);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// A grid's row that is not yet a cross-tab's, with the condition that it was given.
class PlainRow final : public RDGridRow
{
public:
    // The row is made without a definition and is given one by adoptRow. The position is the index
    // that it will have among the rows, so the caller must pass the place where it is going to
    // stand.
    PlainRow(std::unique_ptr<RDGridGroupCondition> condition, std::uint8_t position) : RDGridRow(nullptr, position)
    {
        setCondition(std::move(condition));
    }
};

// Puts a plain row into a real definition and promotes it. Condition and heading are compared by
// address, because the new row must take over the same objects; the alias, colour and rectangle
// are compared by value.
TEST_F(CrossTabObjectTest, APromotedGroupIsACrossTabGroupWithTheConditionNameColourAndPlaceItHad)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    auto condition = std::make_unique<RDCrossTabGroupCondition>();
    condition->setGroupOptions(RDGroupOptions(&report.column(L"Orders.Amount")));
    const RDGridGroupCondition* kept = condition.get();
    // Index 2 is the next free place behind the grand total and the customers. It agrees with
    // where adoptRow puts the row, as the lookup after the promotion shows.
    auto plain = std::make_unique<PlainRow>(std::move(condition), 2);
    plain->setAlias(L"Amounts");
    plain->setBackgroundColour(RGB(10, 20, 30));
    plain->setSize({1234, 567});
    plain->setY(890);
    plain->setLabel(std::make_unique<RDTextObject>());
    const RDReportObject* label = plain->getLabel();
    RDGridRow& added = *plain;
    definition.adoptRow(std::move(plain));

    ASSERT_OK(definition.promoteRow(added));
    ASSERT_EQ(definition.getRowCount(), 3u);
    // Fetched again by index, because the promotion puts an object of another class in the plain
    // row's place. The earlier reference was good for naming the row to promote and is not used
    // after that.
    const auto* promoted = dynamic_cast<const RDCrossTabRow*>(definition.getRow(2));
    ASSERT_NE(promoted, nullptr);
    EXPECT_EQ(promoted->getCondition(), kept);
    EXPECT_EQ(promoted->getGroupOptions().getConditionField(), &report.column(L"Orders.Amount"));
    EXPECT_EQ(promoted->getLabel(), label);
    EXPECT_EQ(promoted->getAlias(), L"Amounts");
    EXPECT_EQ(promoted->getBackgroundColour(), RGB(10, 20, 30));
    EXPECT_EQ(promoted->getPosition(), 2);
    // The left edge is 0 since no x was set; the top is the y of 890, and the lower edge 890 + 567
    // = 1457. The geometry is taken over as it was, before any layout has run.
    EXPECT_EQ(promoted->getRect(), (TwipsRect{0, 890, 1234, 890 + 567}));
    EXPECT_EQ(promoted->getDefinition(), &definition);
    // A cross-tab group stays itself.
    RDGridRow* customer = definition.getRow(1);
    // Promoting a row that is a cross-tab row already succeeds and leaves the same object in
    // place, so a caller may run over all rows without checking their class first.
    ASSERT_OK(definition.promoteRow(*customer));
    EXPECT_EQ(definition.getRow(1), customer);
    // It is one of the cross-tab's groups: the cross-tab lays it out with the others.
    ASSERT_OK(crossTab.invalidateGrid());
    EXPECT_EQ(crossTab.getRowGroupCount(), 2);
}

TEST_F(CrossTabObjectTest, OnlyAGroupOfTheDefinitionWithACrossTabConditionIsPromoted)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    // This row has a suitable condition but was never adopted, so it fails for not being in the
    // definition. The next case is the reverse: in the definition, but with a condition of another
    // class. Each refusal thus has a single cause.
    PlainRow outside(std::make_unique<RDCrossTabGroupCondition>(), 1);
    EXPECT_EQ(definition.promoteRow(outside), Status::notSupported);

    auto other = std::make_unique<PlainRow>(std::make_unique<TestCondition>(&report.column(L"Orders.Amount")), 2);
    RDGridRow& added = *other;
    definition.adoptRow(std::move(other));
    EXPECT_EQ(definition.promoteRow(added), Status::notSupported);
    EXPECT_EQ(definition.getRow(2), &added) << "a refused group stays where it was";
    // The plain row is taken out again so that the cross-tab is not left with a row of another
    // class, since code for these rows casts them to RDCrossTabRow without a check.
    definition.removeRowAt(2);
}

TEST_F(CrossTabObjectTest, TheRowHeaderExtentIsTheGrandTotalRowsWidthAndTheSummaryLabelColumn)
{
    // Without labels the extent is the grand total row's outer width alone. With labels a column
    // is added to it: one label, two margins and the line, as in the test of the label area.
    for (const bool labels : {false, true}) {
        SCOPED_TRACE(labels);
        RDCrossTabObject& crossTab = placeCrossTabWithCount(labels);
        const RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
        const auto& total = static_cast<const RDCrossTabRow&>(*definition.getRow(0));
        Twips expected = total.getOuterWidth();
        if (labels) {
            ASSERT_EQ(total.labels().getLabelCount(), 2u);
            expected += total.labels().getLabel(0)->getWidth() + 2 * total.getHorizontalMargin() +
                        crossTab.getLineWidth(GridLineKind::rowLabelVertical);
        }
        EXPECT_EQ(definition.getRowHeaderExtent(), expected);
        EXPECT_GT(expected, 0);
    }
}

// Beside several summaries, the row labels make room for a column of summary labels as wide as the labels of the first
// of the user's row groups, whose labels the page shows; the grand total's own labels do not size it.
TEST_F(CrossTabObjectTest, TheSummaryLabelsColumnIsAsWideAsTheLabelsOfTheFirstRowGroup)
{
    RDCrossTabObject& crossTab = placeCrossTabWithCount(true);
    ASSERT_TRUE(crossTab.crossTabDefinition().labelsInRows());
    const auto widen = [&](std::size_t row, Twips width) {
        // Widens the labels directly and lays the grid out, so the area returned is what the
        // layout makes of these widths. The row is given by index: 0 is the grand total and 1 the
        // first user group.
        for (const auto& label : static_cast<const RDCrossTabRow&>(*crossTab.getRow(row)).labels().all())
            label->setWidth(width);
        crossTab.recalcLayout();
        return crossTab.getLabelAreaSize().width;
    };
    // The grand total's labels are made wider than both widths tried next. If they counted, the
    // column would stay at 3000 and the difference between 700 and 1200 would be 0 instead of 500.
    widen(0, 3000);
    const Twips narrow = widen(1, 700);
    const Twips wide = widen(1, 1200);
    EXPECT_EQ(wide - narrow, 500);
    EXPECT_EQ(widen(0, 4000), wide) << "the grand total's labels leave the column as it is";
}

// The label columns of the rows: one a user row group whose label shows, the innermost always, since its label shows
// on the page whatever its group asks; without groups, the grand total's unless its totals are suppressed.
TEST_F(CrossTabObjectTest, EachRowGroupWhoseLabelShowsTakesALabelColumn)
{
    // The members with defaults let a case name just what is special about it. The member columns
    // has no default, and the table gives it in every case.
    struct Case
    {
        const char* name;
        std::size_t groups;
        bool suppressOuter = false;
        bool suppressInner = false;
        bool suppressGrandTotals = false;
        std::uint16_t columns;
    };
    const Case cases[] = {
        {.name = "no groups", .groups = 0, .columns = 1},
        {.name = "no groups, no grand totals", .groups = 0, .suppressGrandTotals = true, .columns = 0},
        {.name = "one group", .groups = 1, .columns = 1},
        {.name = "one group, its label suppressed", .groups = 1, .suppressInner = true, .columns = 1},
        {.name = "two groups", .groups = 2, .columns = 2},
        {.name = "the outer label suppressed", .groups = 2, .suppressOuter = true, .columns = 1},
        {.name = "the inner label suppressed", .groups = 2, .suppressInner = true, .columns = 2},
        {.name = "both suppressed, no grand totals",
         .groups = 2,
         .suppressOuter = true,
         .suppressInner = true,
         .suppressGrandTotals = true,
         .columns = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
        ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Amount")));
        if (c.groups > 0)
            ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        if (c.groups > 1)
            ASSERT_OK(crossTab.addRow(report.column(L"Orders.Date")));
        const auto suppress = [&](std::size_t group) {
            crossTab.getRowGroup(group)->crossTabCondition().groupOptions().setSuppressLabelInGrid(true);
        };
        if (c.suppressOuter)
            suppress(0);
        // The inner group is the last, at groups - 1. With one group this is also the outermost,
        // and its label column stays nonetheless. The subtraction needs at least one group, which
        // holds for the cases that set suppressInner.
        if (c.suppressInner)
            suppress(c.groups - 1);
        // The grand total's row is governed by the switch for the column grand totals, so this is
        // the one that decides the case without groups: one column when it is shown, none when it
        // is not.
        crossTab.setSuppressColumnGrandTotals(c.suppressGrandTotals);
        EXPECT_EQ(crossTab.crossTabDefinition().countRowTotalLevels(), c.columns);
    }
}

} // namespace
} // namespace zentyr::test
