/*
 * Lets the export treat cross-tabs and OLAP grids alike: a table pairs each grid kind with a
 * stateless hooks object that answers questions about groups, labels, summaries and colours.
 * Callers look up the row by kind code or by grid record, then put their questions to its hooks.
 * The hooks cast the grid to their own kind, so they must be given only grids of the kind whose
 * row they came from.
 */
#include "export/engine/ExportGridKinds.h"

#include "export/engine/ExportGridRecords.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/objects/ObjectKinds.h"
#include "model/olap/RDOlapGridObject.h"

namespace zentyr {

namespace {

// Answers from the cross-tab's own definition, style and group conditions. The `rows` flag chooses
// between the row and the column side throughout.
class CrossTabHooks final : public ExportGridHooks
{
public:
    std::uint16_t userGroupCount(const RDGridObject& grid, bool rows) const override
    {
        return rows ? of(grid).getRowGroupCount() : of(grid).getColumnGroupCount();
    }
    bool suppressesSubtotal(const RDGridObject& grid, bool rows, std::size_t group) const override
    {
        return condition(grid, rows, group).getSuppressSubtotal();
    }
    bool suppressesLabel(const RDGridObject& grid, bool rows, std::size_t group) const override
    {
        return condition(grid, rows, group).getSuppressLabel();
    }
    ExportSummaryLayout summaryLayout(const RDGridObject& grid) const override
    {
        const auto& cells = of(grid).crossTabDefinition().cells();
        // The first cell speaks for the whole grid. Without cells, or with a first cell of another
        // type, the layout is `other`.
        const auto* cell = cells.empty() ? nullptr : dynamic_cast<const RDCrossTabCell*>(cells.front());
        if (!cell)
            return ExportSummaryLayout::other;
        switch (cell->getOrientation()) {
        case FieldGridArrangement::stacked: return ExportSummaryLayout::vertical;
        case FieldGridArrangement::sideBySide: return ExportSummaryLayout::horizontal;
        }
        return ExportSummaryLayout::other;
    }
    bool showsSummaryLabels(const RDGridObject& grid) const override
    {
        return of(grid).crossTabStyle().getShowLabels();
    }
    const SummaryLabels::Label* summaryLabel(const RDGridGroup* group, bool rows, std::uint16_t summary) const override
    {
        const SummaryLabels* labels = nullptr;
        // The group must be of the type that `rows` announces. A column group asked for as a row
        // fails the cast and has no label, and so does a null group.
        if (const auto* row = rows ? dynamic_cast<const RDCrossTabRow*>(group) : nullptr)
            labels = &row->labels();
        else if (const auto* column = rows ? nullptr : dynamic_cast<const RDCrossTabColumn*>(group))
            labels = &column->labels();
        return labels ? labels->getLabel(summary) : nullptr;
    }
    RDFieldDefinition* summaryField(const RDGridObject& grid, std::uint16_t summary) const override
    {
        return of(grid).getSummaryField(summary);
    }
    COLORREF grandTotalColour(const RDGridObject& grid, bool rows) const override
    {
        return rows ? of(grid).getColumnGrandTotalColor() : of(grid).getRowGrandTotalColor();
    }
    std::wstring othersName(const RDGridGroup& group) const override
    {
        // Both the condition and its group options may be absent; the name is then empty.
        const RDGridGroupCondition* condition = group.getCondition();
        const RDGroupOptions* options = condition ? condition->reportGroupOptions() : nullptr;
        return options ? options->getTopNOthersName() : std::wstring();
    }

private:
    /// The row that hands out these hooks is the cross-tab's, so the grid has the cross-tab's role.
    static const RDCrossTabObject& of(const RDGridObject& grid) { return grid.crossTabRole()->asCrossTabObject(); }
    // The group is dereferenced without a test, so `group` must be the index of an existing group
    // on that side.
    static const RDCrossTabGroupCondition& condition(const RDGridObject& grid, bool rows, std::size_t group)
    {
        return rows ? of(grid).getRowGroup(group)->crossTabCondition()
                    : of(grid).getColumnGroup(group)->crossTabCondition();
    }
};

// The table below keeps the address of this object, which has no state, so all grids of the kind
// can share it.
const CrossTabHooks crossTabHooks;

/// An OLAP grid's groups are the levels that it shows, each of them a user's, and the cube totals what it shows: the
/// grid has no totals, labels or colours of its own to report.
class OlapHooks final : public ExportGridHooks
{
public:
    std::uint16_t userGroupCount(const RDGridObject& grid, bool rows) const override
    {
        return static_cast<std::uint16_t>(rows ? grid.getRowCount() : grid.getColumnCount());
    }
    bool suppressesSubtotal(const RDGridObject&, bool, std::size_t) const override { return false; }
    bool suppressesLabel(const RDGridObject&, bool, std::size_t) const override { return false; }
    ExportSummaryLayout summaryLayout(const RDGridObject&) const override { return ExportSummaryLayout::other; }
    bool showsSummaryLabels(const RDGridObject&) const override { return false; }
    const SummaryLabels::Label* summaryLabel(const RDGridGroup*, bool, std::uint16_t) const override { return nullptr; }
    RDFieldDefinition* summaryField(const RDGridObject& grid, std::uint16_t summary) const override
    {
        // The index is checked against the count before the summary is fetched: with two
        // summaries, 0 and 1 are looked up and 2 gives null.
        const RDReportObject* object = summary < grid.getSummaryCount() ? grid.getSummary(summary) : nullptr;
        return object ? object->getFieldDefinition() : nullptr;
    }
    COLORREF grandTotalColour(const RDGridObject&, bool) const override { return noGroupColour; }
    std::wstring othersName(const RDGridGroup&) const override { return {}; }
    // Only OLAP grids override this hook; cross-tabs keep the base class's answer. A heading
    // counts only if it exists, has a placement other than none and contains at least one element;
    // otherwise the result is null.
    RDReportObject* sectionHeading(const RDGridObject& grid) const override
    {
        RDOlapGridSectionHeadingObject* heading = static_cast<const RDOlapGridObject&>(grid).getHeading();
        const bool shown =
            heading && heading->getPlacement() != OlapHeadingPlacement::none && !heading->elements().empty();
        return shown ? heading : nullptr;
    }
};

const OlapHooks olapHooks;

// Adding a grid kind takes a hooks class and a row here. The rows hold addresses of the hooks
// objects, and lookups return addresses of the rows, so both must last as long as the program uses
// them.
const ExportGridKind exportGridKinds[] = {
    {.kind = ObjectKinds::crossTab, .hooks = &crossTabHooks},
    {.kind = ObjectKinds::olapGrid, .hooks = &olapHooks},
};

} // namespace

// Null means that the code belongs to no grid kind in the table, so callers must test the result.
const ExportGridKind* findExportGridKind(ObjectKind code)
{
    for (const ExportGridKind& row : exportGridKinds)
        if (row.kind.is(code))
            return &row;
    return nullptr;
}

// The OLAP flag is tested first and settles the kind without looking at the object, so a flagged
// record finds its row even when its object is null. An unflagged record needs an object, whose
// kind code is then looked up; without one the result is null.
const ExportGridKind* findExportGridKind(const GridObjectRecordData& grid)
{
    if (grid.isOlapGrid)
        return findExportGridKind(ObjectKind::olapGrid);
    return grid.object ? findExportGridKind(grid.object->kind().code) : nullptr;
}

} // namespace zentyr
