/*
 * Reorders and thins the rows of a cross-tab grid in place, from the outermost row level inwards.
 * Each level with keys is sorted before it is cut, since both cuts take the leading groups as they
 * stand and `countWithTies` looks for ties only right after the last group kept. The two cuts
 * differ in how they find the number to keep; both then go from block to block through `cutBlock`,
 * which answers where the next block starts. Cells are finished only when no more rows will be
 * merged.
 */
#include "grids/CrossTabGroupSorting.h"

#include "grids/DSCrossTabGrid.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <optional>

namespace zentyr {

Status CrossTabGroupSorting::apply()
{
    const std::uint16_t levels = m_grid.getShape().rowGroupCount;
    // Outer levels go first: a group cut there takes its inner rows along, so later levels need
    // not sort or count them. A top count wins over a percentage when both are set.
    for (std::uint16_t level = 1; level <= levels; ++level) {
        const CrossTabGroupSort sort = m_filler.getRowGroupSort(level);
        if (sort.keys.empty())
            continue;
        sortLevel(level, sort);
        if (sort.topCount != 0)
            RETURN_IF_ERROR(keepTopCount(level, sort));
        else if (sort.topPercentage != 0.0)
            RETURN_IF_ERROR(keepTopPercentage(level, sort));
    }
    for (std::uint32_t row = 0; row < m_grid.getRowCount(); ++row) {
        m_grid.getRow(row).compactCells();
        RETURN_IF_ERROR(m_grid.getRow(row).finishCells());
    }
    return m_grid.computePercentages();
}

namespace {

const DSSummaryValues* totalCellOf(const DSGridRowHeading& row, std::uint32_t columnCount)
{
    // Without columns, `columnCount - 1` would wrap round and ask for column 65535.
    if (columnCount == 0)
        return nullptr;
    const DSGridCell* cell = row.findCell(static_cast<std::uint16_t>(columnCount - 1));
    const DSSummaryValues* values = cell ? cell->getValues() : nullptr;
    return values && values->isAttached() ? values : nullptr;
}

} // namespace

int CrossTabGroupSorting::compareRows(const DSGridRowHeading& a, const DSGridRowHeading& b,
                                      const CrossTabGroupSort& sort) const
{
    const DSSummaryValues* first = totalCellOf(a, m_grid.getColumnCount());
    const DSSummaryValues* second = totalCellOf(b, m_grid.getColumnCount());
    const DSSummaryInfoList& summaries = m_grid.getSummaries();
    for (const CrossTabSortKey& key : sort.keys) {
        if (key.summaryIndex >= summaries.size())
            continue;
        const RDFieldDefinition* field = summaries[key.summaryIndex].getSummaryField();
        int order = 0;
        // A row without a total counts as less than one that has it: it comes first in ascending
        // order and last in descending order. Two such rows tie on this key.
        if (!first || !second)
            order = (first != nullptr) - (second != nullptr);
        else if (field)
            order = first->compareSummary(*second, *field);
        if (key.isDescending)
            order = -order;
        if (order != 0)
            return order;
    }
    return 0;
}

// Each block of the level is sorted, its groups keeping their order where they tie; each group's detail rows go with
// it, and the rows of outer levels keep their places.
void CrossTabGroupSorting::sortLevel(std::uint16_t level, const CrossTabGroupSort& sort)
{
    const std::uint32_t count = m_grid.getRowCount();
    std::vector<DSGridRowHeading*> sorted;
    std::size_t blockStart = 0;
    // `sorted` holds the groups of the blocks one after another. Only the part from `blockStart`
    // on is sorted, so no group leaves its block.
    const auto sortBlock = [&] {
        std::stable_sort(
            sorted.begin() + static_cast<std::ptrdiff_t>(blockStart), sorted.end(),
            [&](const DSGridRowHeading* a, const DSGridRowHeading* b) { return compareRows(*a, *b, sort) < 0; });
        blockStart = sorted.size();
    };
    for (std::uint32_t row = 0; row < count; ++row) {
        DSGridRowHeading& heading = m_grid.getRow(row);
        if (heading.getLevel() == level)
            sorted.push_back(&heading);
        else if (heading.getLevel() < level)
            sortBlock();
    }
    sortBlock();

    std::vector<DSGridRowHeading*> order;
    order.reserve(count);
    for (DSGridRowHeading* group : sorted) {
        // `getIndex` still gives the place before sorting, as the grid itself is changed only by
        // `reorderRows` at the end.
        std::uint32_t first = group->getIndex();
        while (first > 0 && m_grid.getRow(first - 1).getLevel() > level)
            --first;
        for (std::uint32_t detail = first; detail < group->getIndex(); ++detail)
            order.push_back(&m_grid.getRow(detail));
        order.push_back(group);
    }
    // Outer rows return to their old indices. They must be inserted in ascending order, so that
    // the places before each are already filled: for A1, A2, A, B1, B with level 2 sorted to A2,
    // A1, B1, putting A at 2 and B at 4 gives A2, A1, A, B1, B.
    for (std::uint32_t row = 0; row < count; ++row)
        if (m_grid.getRow(row).getLevel() < level)
            order.insert(order.begin() + row, &m_grid.getRow(row));
    m_grid.reorderRows(order);
}

Status CrossTabGroupSorting::keepTopCount(std::uint16_t level, const CrossTabGroupSort& sort)
{
    // `cutBlock` moves `start` past the outer row that closes the block, so the loop advances even
    // over a block without groups.
    for (std::uint32_t start = 0; start < m_grid.getRowCount();) {
        std::uint32_t count = sort.topCount;
        if (sort.keepsTies)
            count = countWithTies(level, start, count, sort);
        RETURN_IF_ERROR(cutBlock(level, start, count, sort.discardOthers, start));
    }
    return Status::ok;
}

std::uint32_t CrossTabGroupSorting::countWithTies(std::uint16_t level, std::uint32_t start, std::uint32_t count,
                                                  const CrossTabGroupSort& sort) const
{
    if (count == 0 || m_grid.getRowCount() < count)
        return count;
    const DSGridRowHeading* last = nullptr;
    std::uint32_t seen = 0;
    for (std::uint32_t row = start; row < m_grid.getRowCount(); ++row) {
        const DSGridRowHeading& heading = m_grid.getRow(row);
        if (heading.getLevel() < level)
            break;
        if (heading.getLevel() != level)
            continue;
        // From here on `seen` stays ahead of `count`, so `last` is set once. With a count of 2 and
        // totals 9, 7, 7, 5, the third group ties with the second and raises the count to 3; the
        // fourth ends the search.
        if (++seen == count) {
            last = &heading;
        } else if (last) {
            if (compareRows(heading, *last, sort) != 0)
                break;
            ++count;
        }
    }
    return count;
}

// Detail rows are dropped with the group that they belong to, which follows them; the others row takes the place of
// the first group left out, and the later ones are merged into it.
Status CrossTabGroupSorting::cutBlock(std::uint16_t level, std::uint32_t start, std::uint32_t count, bool discards,
                                      std::uint32_t& next)
{
    std::uint32_t kept = 0;
    bool hasOthers = false;
    std::uint32_t row = start;
    // `row` stays put after a removal or a merge, because the next row moves up. With a count of 1
    // and the rows a, A, b, B, c, C, T (details in small letters, T the outer row), b and c are
    // removed, B becomes the others row and C is merged into it. That leaves a, A, B, T, and
    // `next` is 4.
    while (row < m_grid.getRowCount()) {
        DSGridRowHeading& heading = m_grid.getRow(row);
        if (heading.getLevel() < level) {
            ++row;
            break;
        }
        if (heading.getLevel() > level) {
            if (kept >= count)
                m_grid.removeRow(row);
            else
                ++row;
        } else if (kept < count) {
            ++kept;
            ++row;
        } else if (discards) {
            m_grid.removeRow(row);
        } else if (!hasOthers) {
            heading.makeOthers();
            hasOthers = true;
            ++row;
        } else {
            RETURN_IF_ERROR(m_grid.mergeRowIntoPrevious(row));
        }
    }
    next = row;
    return Status::ok;
}

Status CrossTabGroupSorting::totalOf(const DSGridRowHeading& row, const CrossTabGroupSort& sort, bool& hasValue,
                                     double& value) const
{
    hasValue = false;
    value = 0.0;
    const std::uint16_t index = sort.keys.front().summaryIndex;
    const DSSummaryInfoList& summaries = m_grid.getSummaries();
    const DSGridCell* cell =
        m_grid.getColumnCount() == 0 ? nullptr : row.findCell(static_cast<std::uint16_t>(m_grid.getColumnCount() - 1));
    if (cell == nullptr || index >= summaries.size() || summaries[index].getSummaryField() == nullptr)
        return Status::ok;
    std::optional<double> number;
    RETURN_IF_ERROR(cell->getNumber(*summaries[index].getSummaryField(), number));
    hasValue = number.has_value();
    value = number.value_or(0.0);
    return Status::ok;
}

// Shares are taken of the block's total; when some totals are negative, every value is first raised by the smallest,
// so that each share is at least 0.
Status CrossTabGroupSorting::keepTopPercentage(std::uint16_t level, const CrossTabGroupSort& sort)
{
    const bool isDescending = sort.keys.front().isDescending;
    for (std::uint32_t start = 0; start < m_grid.getRowCount();) {
        struct Total
        {
            bool hasValue;
            double value;
        };
        std::vector<Total> totals;
        double total = 0.0;
        std::optional<double> smallest;
        bool metNoValue = false;
        for (std::uint32_t row = start; row < m_grid.getRowCount(); ++row) {
            const DSGridRowHeading& heading = m_grid.getRow(row);
            if (heading.getLevel() < level)
                break;
            if (heading.getLevel() != level)
                continue;
            Total each{};
            RETURN_IF_ERROR(totalOf(heading, sort, each.hasValue, each.value));
            totals.push_back(each);
            total += each.value;
            // The smallest value is read off the sort order: ascending, it is the first value met;
            // descending, the last one before any group without a value.
            if (!each.hasValue)
                metNoValue = true;
            else if (!isDescending ? !smallest : !metNoValue)
                smallest = each.value;
        }
        const double least = smallest.value_or(0.0);
        const auto withValue = static_cast<double>(
            std::count_if(totals.begin(), totals.end(), [](const Total& each) { return each.hasValue; }));
        // Descending totals of 6, 4 and -2 add up to 8; raised by 2 each they are 8, 6 and 0 out
        // of 14, about 57, 43 and 0 per cent. Groups without a value are not raised.
        if (least < 0.0)
            total -= withValue * least;

        std::uint32_t count = 0;
        // The group that reaches the limit is kept too: of 40, 30, 20 and 10, a limit of 60 keeps
        // two groups, at 70 per cent. With a total of 0 there are no shares and the count stays 0.
        if (total != 0.0) {
            double share = 0.0;
            for (const Total& each : totals) {
                share += (each.value - (least < 0.0 && each.hasValue ? least : 0.0)) / total * 100.0;
                ++count;
                if (share >= sort.topPercentage)
                    break;
            }
        }
        if (sort.keepsTies)
            count = countWithTies(level, start, count, sort);
        RETURN_IF_ERROR(cutBlock(level, start, count, sort.discardOthers, start));
    }
    return Status::ok;
}

} // namespace zentyr
