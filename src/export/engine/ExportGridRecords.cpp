/*
 * Turns a grid object into its export record and frees such records again. The kind row's hooks
 * say how many groups each axis has and give the summaries, colours and section heading; without
 * hooks the record keeps to headings, style switches and lines. The filling stores each finished
 * part in the record before the next one can fail, so one freeing routine serves both a complete
 * record and a half-built one. The record borrows the grid it was made from, so the grid has to
 * outlive it.
 */
#include "export/engine/ExportGridRecords.h"

#include "export/engine/ExportAreaRecords.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportGridKinds.h"
#include "export/engine/ExportRecordHeap.h"
#include "model/groups/RDGroupOptions.h"
#include "model/grid/RDGridGroup.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/ObjectKinds.h"
#include "model/grid/RDGridStyle.h"

namespace zentyr {

namespace {

// The colour keeps its bits and only changes sign type, so a COLORREF with all bits set comes out
// as -1, the value that a heading without a colour holds.
std::int32_t colourOf(COLORREF colour)
{
    return static_cast<std::int32_t>(colour);
}

// Takes an array that was only partly filled, since freeHeadingRecord passes over null entries;
// `count` must be the length that the array was made with.
void freeHeadings(HeadingRecord** headings, std::uint16_t count)
{
    if (!headings)
        return;
    for (std::uint16_t index = 0; index < count; ++index)
        freeHeadingRecord(exportHeap::loadField<HeadingRecord*>(&headings[index]));
    exportHeap::destroyArray(headings);
}

// Field records are released rather than destroyed, and entries that a failed build never reached
// are skipped.
void freeSummaries(FieldRecord** summaries, std::uint16_t count)
{
    if (!summaries)
        return;
    for (std::uint16_t index = 0; index < count; ++index)
        if (FieldRecord* field = exportHeap::loadField<FieldRecord*>(&summaries[index]))
            releaseFieldRecord(field);
    exportHeap::destroyArray(summaries);
}

// The array has a fixed length, so no count travels with it; it must be one that buildLines made.
void freeLines(GridLineRecord** lines)
{
    if (!lines)
        return;
    for (std::size_t index = 0; index < gridLineRecordCount; ++index)
        exportHeap::destroy(exportHeap::loadField<GridLineRecord*>(&lines[index]));
    exportHeap::destroyArray(lines);
}

/// The groups of one axis, the grand total's included: the grand total stands at 0, user group i at i + 1.
struct Axis
{
    // Counts the user's groups only, so the heading array is one longer.
    std::size_t groupCount;
    // Takes the index with the grand total at 0, and gives null where the grid has no such group.
    RDGridGroup* (*group)(const RDGridObject& grid, std::size_t index);
    // Read only when buildHeadings is told to colour the total; 0 stands here for a grid without
    // hooks.
    COLORREF grandTotalColour;
};

/// Entry 0 the grand total (with the colour that the kind gives it, if it gives one), entry i group i - 1 with its
/// colour.
ExportBuildResult buildHeadings(HeadingRecord**& headings, std::uint16_t& count, const RDGridObject& grid,
                                const Axis& axis, bool colouredTotal, ExportContext& context)
{
    // Three user groups give a count of 4: entry 0 for the total and 1 to 3 for the groups. The
    // count is set even if the array cannot be made, so the caller has to look at the pointer
    // before it trusts the count.
    count = static_cast<std::uint16_t>(axis.groupCount + 1);
    headings = exportHeap::makeArray<HeadingRecord*>(count);
    if (!headings)
        return ExportBuildResult::memoryFull;
    // The groups come first and the total last. A failure on the way leaves the later entries and
    // entry 0 unfilled, and the caller still takes the array over to free it.
    for (std::size_t index = 1; index <= axis.groupCount; ++index) {
        RDGridGroup* group = axis.group(grid, index);
        HeadingRecord* heading = nullptr;
        // An index for which the grid has no group still gets a heading, made like the total's and
        // with the colour -1, so that no entry of a finished array is null.
        if (group)
            RETURN_IF_BUILD_FAILED(buildHeadingRecord(heading, *group, context));
        else
            RETURN_IF_BUILD_FAILED(buildGrandTotalHeadingRecord(heading, context));
        heading->backgroundColour = group ? colourOf(group->getBackgroundColour()) : -1;
        exportHeap::storeField(&headings[index], heading);
    }
    HeadingRecord* total = nullptr;
    RETURN_IF_BUILD_FAILED(buildGrandTotalHeadingRecord(total, context));
    if (colouredTotal)
        total->backgroundColour = colourOf(axis.grandTotalColour);
    exportHeap::storeField(&headings[0], total);
    return ExportBuildResult::ok;
}

// The bound matters because a kind's hooks may count more groups than the grid has rows; such an
// index gives null instead of a read past the end.
RDGridGroup* rowAt(const RDGridObject& grid, std::size_t index)
{
    return index < grid.getRowCount() ? grid.getRow(index) : nullptr;
}

RDGridGroup* columnAt(const RDGridObject& grid, std::size_t index)
{
    return index < grid.getColumnCount() ? grid.getColumn(index) : nullptr;
}

// A grid without summaries keeps both pointers null and a count of 0. The hooks choose the field
// for each summary, so kinds that hold their summaries differently share this code.
ExportBuildResult buildSummaries(GridObjectRecordData& record, const RDGridObject& grid, const ExportGridHooks& hooks,
                                 ExportContext& context)
{
    const std::size_t count = grid.getSummaryCount();
    record.summaryCount = static_cast<std::uint16_t>(count);
    if (count == 0)
        return ExportBuildResult::ok;
    // Summary 0 is built twice, once here and once as entry 0 of the array. The two are separate
    // records, and each is released on its own when the grid's record is freed.
    FieldRecordData* first = nullptr;
    RETURN_IF_BUILD_FAILED(buildFieldRecord(first, hooks.summaryField(grid, 0), context));
    record.firstSummary = first;
    FieldRecord** summaries = exportHeap::makeArray<FieldRecord*>(count);
    if (!summaries)
        return ExportBuildResult::memoryFull;
    // Handed to the record before it is filled, so that a failure in the loop leaves the array
    // where freeGridObjectRecord finds it.
    record.summaries = summaries;
    for (std::size_t index = 0; index < count; ++index) {
        FieldRecordData* field = nullptr;
        RETURN_IF_BUILD_FAILED(
            buildFieldRecord(field, hooks.summaryField(grid, static_cast<std::uint16_t>(index)), context));
        exportHeap::storeField<FieldRecord*>(&summaries[index], field);
    }
    return ExportBuildResult::ok;
}

ExportBuildResult buildLines(GridObjectRecordData& record, const RDGridStyle& style)
{
    GridLineRecord** lines = exportHeap::makeArray<GridLineRecord*>(gridLineRecordCount);
    if (!lines)
        return ExportBuildResult::memoryFull;
    record.lines = lines;
    // Held in a local for the whole loop, because each format below is a reference taken from it.
    const RDGridLines set = style.lines();
    for (std::size_t index = 0; index < gridLineRecordCount; ++index) {
        auto* line = exportHeap::make<GridLineRecord>();
        if (!line)
            return ExportBuildResult::memoryFull;
        // The index is both the place in the array and the line kind, so the order of GridLineKind
        // fixes the order of the records.
        const RDGridLineFormat& format = set.getLine(static_cast<GridLineKind>(index));
        line->kind = static_cast<std::uint16_t>(index);
        line->width = static_cast<std::uint32_t>(format.getWidth());
        line->style = static_cast<std::uint16_t>(format.getStyle());
        line->colour = static_cast<std::uint32_t>(format.getColour());
        line->drawn = format.isDrawn() ? 1 : 0;
        exportHeap::storeField(&lines[index], line);
    }
    return ExportBuildResult::ok;
}

// Fills in the order headings, summaries, section heading, style. It frees nothing itself:
// whatever it has stored when it fails is left to the caller, which frees the whole record.
ExportBuildResult fillGridObjectRecord(GridObjectRecordData& record, const RDGridObject& grid, ExportContext& context)
{
    // A kind without hooks of its own is described as a grid alone: every group past the grand total is a user's.
    const ExportGridKind* kind = findExportGridKind(grid.kind().code);
    const ExportGridHooks* hooks = kind ? kind->hooks : nullptr;
    // Without hooks the grand total is taken off the grid's own count, so 4 rows give 3 groups.
    // The test for zero keeps the unsigned subtraction from wrapping round.
    const std::size_t rows =
        hooks ? hooks->userGroupCount(grid, true) : (grid.getRowCount() ? grid.getRowCount() - 1 : 0);
    const std::size_t columns =
        hooks ? hooks->userGroupCount(grid, false) : (grid.getColumnCount() ? grid.getColumnCount() - 1 : 0);

    std::uint16_t count = 0;
    HeadingRecord** headings = nullptr;
    const ExportBuildResult rowsBuilt =
        buildHeadings(headings, count, grid, {rows, rowAt, hooks ? hooks->grandTotalColour(grid, true) : 0},
                      hooks != nullptr, context);
    // Stored before the result is looked at, so that a partly built array belongs to the record.
    // The count falls to 0 when there is no array.
    record.rowHeadings = headings;
    record.rowHeadingCount = headings ? count : 0;
    if (failed(rowsBuilt))
        return ExportBuildResult::memoryFull;
    headings = nullptr;
    const ExportBuildResult columnsBuilt =
        buildHeadings(headings, count, grid, {columns, columnAt, hooks ? hooks->grandTotalColour(grid, false) : 0},
                      hooks != nullptr, context);
    record.columnHeadings = headings;
    record.columnHeadingCount = headings ? count : 0;
    if (failed(columnsBuilt))
        return ExportBuildResult::memoryFull;

    record.isOlapGrid = grid.kind().is(ObjectKind::olapGrid) ? 1 : 0;
    record.firstSummary = nullptr;
    record.summaries = nullptr;
    if (hooks) {
        RETURN_IF_BUILD_FAILED(buildSummaries(record, grid, *hooks, context));
        record.summaryLayout = static_cast<std::uint16_t>(hooks->summaryLayout(grid));
        record.showsSummaryLabels = hooks->showsSummaryLabels(grid) ? 1 : 0;
    }
    record.showsSectionHeading = 0;
    record.sectionHeading = nullptr;
    if (RDReportObject* heading = hooks ? hooks->sectionHeading(grid) : nullptr) {
        ObjectRecordData* headingRecord = nullptr;
        const ExportBuildResult built = buildObjectRecord(headingRecord, *heading, context);
        // The record and its flag are set before a failure is returned. The flag also tells
        // freeGridObjectRecord that there is a section heading to free, so the two must change
        // together.
        record.sectionHeading = headingRecord;
        record.showsSectionHeading = headingRecord ? 1 : 0;
        RETURN_IF_BUILD_FAILED(built);
    }

    const RDGridStyle* style = grid.getStyle();
    // The style is needed for the switches and the lines, so a grid without one ends in
    // badArgument even though its headings are built by now.
    if (!style)
        return ExportBuildResult::badArgument;
    // Either of the style's two switches is enough to set the flag.
    record.showsGridLines = style->getShowGridLines() || style->getShowGrid() ? 1 : 0;
    record.rowTotalsOnLeft = style->getRowTotalsOnLeft() ? 1 : 0;
    record.columnTotalsOnTop = style->getColumnTotalsOnTop() ? 1 : 0;
    record.suppressEmptyRows = style->options().suppressEmptyRows ? 1 : 0;
    record.suppressEmptyColumns = style->options().suppressEmptyColumns ? 1 : 0;
    return buildLines(record, *style);
}

} // namespace

ExportBuildResult buildHeadingRecord(HeadingRecord*& record, const RDGridGroup& group, ExportContext& context)
{
    record = nullptr;
    RDGridGroupCondition* condition = group.getCondition();
    // A group without a condition has no field to name, so it gets the same heading as the grand
    // total.
    if (!condition)
        return buildGrandTotalHeadingRecord(record, context);
    auto* heading = exportHeap::make<HeadingRecord>();
    if (!heading)
        return ExportBuildResult::memoryFull;
    FieldRecordData* field = nullptr;
    if (const ExportBuildResult built = buildFieldRecord(field, condition->getConditionField(), context);
        failed(built)) {
        // The field was not built, so the heading owns nothing yet and is destroyed alone.
        exportHeap::destroy(heading);
        return built;
    }
    heading->field = field;
    // Without group options the condition, the order and both switches stay as the new record has
    // them.
    if (const RDGroupOptions* options = condition->reportGroupOptions()) {
        heading->condition = static_cast<std::uint16_t>(options->getGroupCondition());
        // Only sort direction 1 sets the flag; each other direction gives 0.
        heading->specifiedOrder = static_cast<std::int32_t>(options->getSortDirection()) == 1 ? 1 : 0;
        heading->firstSwitch = condition->getSuppressSubtotal() ? 1 : 0;
        heading->secondSwitch = condition->getSuppressLabel() ? 1 : 0;
    }
    record = heading;
    return ExportBuildResult::ok;
}

ExportBuildResult buildGrandTotalHeadingRecord(HeadingRecord*& record, ExportContext& context)
{
    record = nullptr;
    auto* heading = exportHeap::make<HeadingRecord>();
    if (!heading)
        return ExportBuildResult::memoryFull;
    FieldRecordData* field = nullptr;
    if (const ExportBuildResult built = buildTextFieldRecord(field, nullptr, context); failed(built)) {
        exportHeap::destroy(heading);
        return built;
    }
    heading->field = field;
    record = heading;
    return ExportBuildResult::ok;
}

void freeHeadingRecord(HeadingRecord* record)
{
    if (!record)
        return;
    // The heading owns its field record, which has to be released before the heading that points
    // to it goes.
    if (FieldRecord* field = record->field)
        releaseFieldRecord(field);
    exportHeap::destroy(record);
}

ExportBuildResult makeGridObjectRecord(GridObjectRecordData** record, const RDGridObject& grid, ExportContext& context)
{
    if (!record)
        return ExportBuildResult::badArgument;
    *record = nullptr;
    auto* made = exportHeap::make<GridObjectRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    // Only the address is kept. The cell table is later built by reading the grid through this
    // pointer.
    made->object = &grid;
    if (const ExportBuildResult built = fillGridObjectRecord(*made, grid, context); failed(built)) {
        // Frees the parts stored so far, which is why each step of the filling hands over its
        // memory before it can return a failure.
        freeGridObjectRecord(made);
        return built;
    }
    *record = made;
    return ExportBuildResult::ok;
}

void freeGridObjectRecord(GridObjectRecord* record)
{
    if (!record)
        return;
    // The counts must still be those set at building, since they alone say how many entries each
    // array holds.
    freeHeadings(record->rowHeadings, record->rowHeadingCount);
    freeHeadings(record->columnHeadings, record->columnHeadingCount);
    if (FieldRecord* first = record->firstSummary)
        releaseFieldRecord(first);
    freeSummaries(record->summaries, record->summaryCount);
    freeLines(record->lines);
    if (record->showsSectionHeading == 1)
        freeObjectRecord(record->sectionHeading);
    // Cast back to the type that the record was made as, so that the heap destroys the whole of
    // it.
    exportHeap::destroy(static_cast<GridObjectRecordData*>(record));
}

} // namespace zentyr
