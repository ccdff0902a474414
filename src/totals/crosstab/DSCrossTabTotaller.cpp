#include "totals/crosstab/DSCrossTabTotaller.h"

#include "records/source/DSStatusSink.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

DSCrossTabTotaller::DSCrossTabTotaller(CrossTabTotalling& definition, DSStatusSink* sink)
    : m_definition(definition),
      m_sink(sink),
      m_summaries(definition.getSummaries()),
      m_rowGroups(definition.getRowGroupCount()),
      m_columnGroups(definition.getColumnGroupCount())
{
    if (m_rowGroups > 0)
        m_root.members = createChildNode(1);
    else if (m_columnGroups == 0)
        m_root.values.attach(m_summaries); // a cross-tab without groups totals every record in its one cell
    if (m_columnGroups > 0)
        m_columnTotals = createChildNode(m_rowGroups + 1);
}

DSCrossTabTotaller::~DSCrossTabTotaller() = default;

std::unique_ptr<DSCrossTabTotaller::DSCrossTabGroupNode> DSCrossTabTotaller::createChildNode(std::uint16_t level) const
{
    auto node = std::make_unique<DSCrossTabGroupNode>();
    node->level = level;
    return node;
}

// Reading records

Status DSCrossTabTotaller::addRecord(TotallerRecord& record)
{
    if (m_isBuilt)
        return reportError(Status::notSupported);
    if (m_definition.isStopped())
        return Status::ok;
    bool keeps = true;
    RETURN_IF_ERROR(m_definition.keepsRecord(record, keeps));
    if (!keeps)
        return Status::ok;
    if (m_rowGroups > 0)
        RETURN_IF_ERROR(addToNode(*m_root.members, record, true));
    else if (m_columnGroups == 0)
        RETURN_IF_ERROR(addToLeaf(m_root, record));
    if (m_columnTotals)
        RETURN_IF_ERROR(addToNode(*m_columnTotals, record, true));
    return Status::ok;
}

/// `isHeading`: the groups of the node give the grid its headings (rows, or the column totals); the column groups
/// inside a row are only cells.
Status DSCrossTabTotaller::addToNode(DSCrossTabGroupNode& node, TotallerRecord& record, bool isHeading)
{
    RETURN_IF_ERROR(m_definition.getGroupValue(node.level, record, m_value));
    DSCrossTabGroupSubtotaller* group = nullptr;
    RETURN_IF_ERROR(findOrMakeGroup(node, m_value, record, isHeading, group));
    if (!group->members)
        return addToLeaf(*group, record);
    return addToNode(*group->members, record, isHeading && (node.level != m_rowGroups || m_columnGroups == 0));
}

// A record's value is looked up by its bytes first; only a value not met before is placed by comparing it, since
// values that compare equal (texts that differ in case alone) share a group.
Status DSCrossTabTotaller::findOrMakeGroup(DSCrossTabGroupNode& node, const ValueBytes& value, TotallerRecord& record,
                                           bool isHeading, DSCrossTabGroupSubtotaller*& found)
{
    const std::string_view bytes(static_cast<const char*>(value.get()), value.size());
    if (const auto known = node.byBytes.find(bytes); known != node.byBytes.end()) {
        found = known->second;
        return Status::ok;
    }

    std::vector<std::unique_ptr<DSCrossTabGroupSubtotaller>>& groups = node.groups;
    const auto compare = [&](const void* a, const void* b) {
        return m_definition.compareGroupValues(node.level, a, b);
    };
    const auto place = std::lower_bound(groups.begin(), groups.end(), value.get(),
                                        [&](const std::unique_ptr<DSCrossTabGroupSubtotaller>& group,
                                            const void* other) { return compare(group->value.get(), other) < 0; });
    DSCrossTabGroupSubtotaller* group = nullptr;
    if (place != groups.end() && compare((*place)->value.get(), value.get()) == 0) {
        group = place->get();
    } else {
        auto made = std::make_unique<DSCrossTabGroupSubtotaller>();
        made->value = value;
        if (node.level < lastLevel())
            made->members = createChildNode(node.level + 1);
        else
            made->values.attach(m_summaries);
        if (isHeading) {
            std::array<ValueBytes, 2> extras;
            RETURN_IF_ERROR(m_definition.getHeadingExtras(node.level, record, extras[0], extras[1]));
            if (!extras[0].isNull() || !extras[1].isNull())
                made->extras = std::make_unique<std::array<ValueBytes, 2>>(std::move(extras));
        }
        group = groups.insert(place, std::move(made))->get();
    }
    node.byBytes.emplace(bytes, group);
    found = group;
    return Status::ok;
}

GridHeadingContent DSCrossTabTotaller::headingOf(const DSCrossTabGroupSubtotaller& group) const
{
    GridHeadingContent content;
    content.values[0] = group.value;
    if (group.extras) {
        content.values[1] = (*group.extras)[0];
        content.values[2] = (*group.extras)[1];
    }
    return content;
}

Status DSCrossTabTotaller::addToLeaf(DSCrossTabGroupSubtotaller& group, TotallerRecord& record)
{
    for (std::size_t i = 0; i < group.values.size(); ++i)
        RETURN_IF_ERROR(group.values.addRecord(i, record));
    return Status::ok;
}

// Totals

Status DSCrossTabTotaller::finishTotalling()
{
    if (m_root.members)
        RETURN_IF_ERROR(computeTotals(m_root));
    if (!m_columnTotals)
        return Status::ok;
    for (const std::unique_ptr<DSCrossTabGroupSubtotaller>& group : m_columnTotals->groups)
        if (group->members)
            RETURN_IF_ERROR(computeTotals(*group));
    // With column groups alone, the grand total is the merge of the outermost column totals.
    if (m_rowGroups == 0)
        for (const std::unique_ptr<DSCrossTabGroupSubtotaller>& group : m_columnTotals->groups) {
            if (!m_root.values.isAttached())
                m_root.values.attach(m_summaries);
            RETURN_IF_ERROR(m_root.values.mergeAll(group->values));
        }
    return Status::ok;
}

/// Deepest first: a group's members hold their own totals before they are merged into it.
Status DSCrossTabTotaller::computeTotals(DSCrossTabGroupSubtotaller& group)
{
    if (!group.values.isAttached())
        group.values.attach(m_summaries);
    for (const std::unique_ptr<DSCrossTabGroupSubtotaller>& member : group.members->groups) {
        if (member->members)
            RETURN_IF_ERROR(computeTotals(*member));
        RETURN_IF_ERROR(group.values.mergeAll(member->values));
    }
    return Status::ok;
}

// The grid

Status DSCrossTabTotaller::buildGrid(RefPtr<DSCrossTabGrid>& grid)
{
    if (m_isBuilt)
        return reportError(Status::notSupported);
    m_isBuilt = true;
    grid = nullptr;
    if (m_sink)
        m_sink->showCalculatingCrossTabSummaries();
    if (m_definition.isStopped())
        return Status::ok;
    RETURN_IF_ERROR(finishTotalling());
    RefPtr<DSCrossTabGrid> built = DSCrossTabGrid::create(m_definition.getShape(), m_summaries);
    RETURN_IF_ERROR(built->build(*this, m_sink));
    // The values now live in the grid's cells.
    m_root.members.reset();
    m_columnTotals.reset();
    if (!m_definition.isStopped())
        grid = std::move(built);
    return Status::ok;
}

CrossTabGroupSort DSCrossTabTotaller::getRowGroupSort(std::uint16_t level) const
{
    return m_definition.getRowGroupSort(level);
}

namespace {

/// The groups of a node and of its members down to the level `deepest`.
template <typename GroupNode>
std::uint32_t countGroups(const GroupNode& node, std::uint16_t deepest)
{
    auto count = static_cast<std::uint32_t>(node.groups.size());
    if (node.level < deepest)
        for (const auto& group : node.groups)
            count += countGroups(*group->members, deepest);
    return count;
}

} // namespace

std::uint32_t DSCrossTabTotaller::getRowCount() const
{
    return 1 + (m_root.members ? countGroups(*m_root.members, m_rowGroups) : 0);
}

std::uint32_t DSCrossTabTotaller::getColumnCount() const
{
    return 1 + (m_columnTotals ? countGroups(*m_columnTotals, lastLevel()) : 0);
}

Status DSCrossTabTotaller::addRowHeadings(DSCrossTabGrid& grid)
{
    std::uint32_t index = 0;
    return m_root.members ? addRowHeadingsOf(*m_root.members, grid, index) : Status::ok;
}

Status DSCrossTabTotaller::addColumnHeadings(DSCrossTabGrid& grid)
{
    std::uint32_t index = 0;
    return m_columnTotals ? addColumnHeadingsOf(*m_columnTotals, grid, index) : Status::ok;
}

// Headings are in post-order: a group's members, then the group's own heading, which stands for its total.
Status DSCrossTabTotaller::addRowHeadingsOf(const DSCrossTabGroupNode& node, DSCrossTabGrid& grid,
                                            std::uint32_t& index) const
{
    for (const std::unique_ptr<DSCrossTabGroupSubtotaller>& group : node.groups) {
        if (node.level < m_rowGroups)
            RETURN_IF_ERROR(addRowHeadingsOf(*group->members, grid, index));
        RETURN_IF_ERROR(grid.setRowHeadingAt(node.level, headingOf(*group), index++));
    }
    return Status::ok;
}

Status DSCrossTabTotaller::addColumnHeadingsOf(const DSCrossTabGroupNode& node, DSCrossTabGrid& grid,
                                               std::uint32_t& index) const
{
    for (const std::unique_ptr<DSCrossTabGroupSubtotaller>& group : node.groups) {
        if (group->members)
            RETURN_IF_ERROR(addColumnHeadingsOf(*group->members, grid, index));
        RETURN_IF_ERROR(
            grid.setColumnHeadingAt(static_cast<std::uint16_t>(node.level - m_rowGroups), headingOf(*group), index++));
    }
    return Status::ok;
}

Status DSCrossTabTotaller::addCells(DSCrossTabGrid& grid)
{
    const std::uint32_t totalRow = grid.getRowCount() - 1;
    const std::uint32_t totalColumn = grid.getColumnCount() - 1;
    if (m_columnTotals) {
        std::uint32_t column = 0;
        RETURN_IF_ERROR(addColumnTotals(*m_columnTotals, grid, totalRow, column));
    }
    RETURN_IF_ERROR(grid.addCell(totalRow, totalColumn, &m_root.values));
    std::uint32_t row = 0;
    return m_root.members ? addRows(*m_root.members, grid, row) : Status::ok;
}

/// Also gives every node of the column totals the number of grid columns that its groups cover.
Status DSCrossTabTotaller::addColumnTotals(DSCrossTabGroupNode& node, DSCrossTabGrid& grid, std::uint32_t row,
                                           std::uint32_t& column)
{
    node.span = 0;
    for (const std::unique_ptr<DSCrossTabGroupSubtotaller>& group : node.groups) {
        if (group->members) {
            RETURN_IF_ERROR(addColumnTotals(*group->members, grid, row, column));
            node.span += group->members->span;
        }
        ++node.span;
        RETURN_IF_ERROR(grid.addCell(row, column++, &group->values));
    }
    return Status::ok;
}

/// A row group's own cell is its total, in the last column; the grid completes the other cells of outer groups.
Status DSCrossTabTotaller::addRows(DSCrossTabGroupNode& node, DSCrossTabGrid& grid, std::uint32_t& row)
{
    const std::uint32_t totalColumn = grid.getColumnCount() - 1;
    for (const std::unique_ptr<DSCrossTabGroupSubtotaller>& group : node.groups) {
        if (node.level < m_rowGroups) {
            RETURN_IF_ERROR(addRows(*group->members, grid, row));
        } else if (group->members) {
            std::uint32_t column = 0;
            RETURN_IF_ERROR(passCells(*group->members, *m_columnTotals, grid, row, column));
        }
        RETURN_IF_ERROR(grid.addCell(row++, totalColumn, &group->values));
    }
    return Status::ok;
}

/// Walks a row's column groups beside the column totals, which hold every column group of the grid in the same order:
/// a column that the row lacks stays empty, with all the columns of its members.
Status DSCrossTabTotaller::passCells(DSCrossTabGroupNode& cells, const DSCrossTabGroupNode& reference,
                                     DSCrossTabGrid& grid, std::uint32_t row, std::uint32_t& column)
{
    std::size_t next = 0;
    for (const std::unique_ptr<DSCrossTabGroupSubtotaller>& heading : reference.groups) {
        DSCrossTabGroupSubtotaller* cell = next < cells.groups.size() ? cells.groups[next].get() : nullptr;
        if (cell == nullptr ||
            m_definition.compareGroupValues(reference.level, cell->value.get(), heading->value.get()) != 0) {
            column += 1 + (heading->members ? heading->members->span : 0);
            continue;
        }
        ++next;
        if (heading->members)
            RETURN_IF_ERROR(passCells(*cell->members, *heading->members, grid, row, column));
        RETURN_IF_ERROR(grid.addCell(row, column++, &cell->values));
    }
    return Status::ok;
}

} // namespace zentyr
