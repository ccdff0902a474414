/*
 * Keeps the headings of a grid's two sides in vectors that own them, while the display and root
 * lists only point into those vectors. A filler first sizes or appends the slots and puts a
 * heading in each; linkHeadings then builds one tree for each side from the levels and flattens it
 * into the display order. The getters read the flattened order only when totals come first, and
 * otherwise the stored order. Whatever empties, removes or reorders rows also empties the row
 * lists, so linkHeadings must run again before the tree is read.
 */
#include "grids/DSValueGrid.h"

#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

namespace {

/// No grid holds more headings on a side: heading indexes are 16-bit.
constexpr std::uint32_t headingIndexLimit = 65535;

} // namespace

Status DSValueGrid::setHeadingCounts(std::uint32_t rowCount, std::uint32_t columnCount)
{
    // Both counts are checked before anything is emptied, so a refused call leaves the grid as it
    // was.
    if (rowCount > headingIndexLimit || columnCount > headingIndexLimit)
        return reportError(Status::notSupported);
    m_displayRows.clear();
    m_displayColumns.clear();
    m_rowRoots.clear();
    m_columnRoots.clear();
    // The clear matters: resize alone would keep the old headings in the slots that remain.
    m_rows.clear();
    m_columns.clear();
    m_rows.resize(rowCount);
    m_columns.resize(columnCount);
    return Status::ok;
}

Status DSValueGrid::setRowHeadingAt(std::uint16_t level, GridHeadingContent content, std::uint32_t index)
{
    if (index >= m_rows.size())
        return reportError(Status::notSupported);
    m_rows[index] =
        std::make_unique<DSGridRowHeading>(*this, level, static_cast<std::uint16_t>(index), std::move(content));
    return Status::ok;
}

Status DSValueGrid::setColumnHeadingAt(std::uint16_t level, GridHeadingContent content, std::uint32_t index)
{
    if (index >= m_columns.size())
        return reportError(Status::notSupported);
    m_columns[index] =
        std::make_unique<DSGridColumnHeading>(level, static_cast<std::uint16_t>(index), std::move(content));
    return Status::ok;
}

Status DSValueGrid::appendRowHeading(std::uint16_t level, GridHeadingContent content)
{
    // With 65535 rows the append is refused, so the highest index given is 65534 and the cast to
    // 16 bits loses nothing.
    if (m_rows.size() >= headingIndexLimit)
        return reportError(Status::notSupported);
    // The empty slot comes first because setRowHeadingAt takes only an index below the size: with
    // 3 rows the slot makes 4, and the heading goes to index 3.
    m_rows.push_back(nullptr);
    return setRowHeadingAt(level, std::move(content), getRowCount() - 1);
}

Status DSValueGrid::appendColumnHeading(std::uint16_t level, GridHeadingContent content)
{
    if (m_columns.size() >= headingIndexLimit)
        return reportError(Status::notSupported);
    m_columns.push_back(nullptr);
    return setColumnHeadingAt(level, std::move(content), getColumnCount() - 1);
}

bool DSValueGrid::hasAllHeadings() const
{
    // A grid without rows and columns passes.
    return std::all_of(m_rows.begin(), m_rows.end(), [](const auto& row) { return row != nullptr; }) &&
           std::all_of(m_columns.begin(), m_columns.end(), [](const auto& column) { return column != nullptr; });
}

std::uint32_t DSValueGrid::getVisibleRowCount() const
{
    // A slot still without its heading counts as not visible.
    return static_cast<std::uint32_t>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return row && !row->isHidden(); }));
}

std::uint32_t DSValueGrid::getVisibleColumnCount() const
{
    return static_cast<std::uint32_t>(std::count_if(m_columns.begin(), m_columns.end(),
                                                    [](const auto& column) { return column && !column->isHidden(); }));
}

DSGridRowHeading& DSValueGrid::getRow(std::uint32_t index, bool inDisplayOrder) const
{
    // The display list is empty until the headings are linked, and again after a row is removed or
    // the rows are reordered; the stored order answers then. The cast holds because linkSide joins
    // headings of one side only.
    if (inDisplayOrder && m_shape.rowTotalsFirst && index < m_displayRows.size())
        return static_cast<DSGridRowHeading&>(*m_displayRows[index]);
    return *m_rows[index];
}

DSGridColumnHeading& DSValueGrid::getColumn(std::uint32_t index, bool inDisplayOrder) const
{
    if (inDisplayOrder && m_shape.columnTotalsFirst && index < m_displayColumns.size())
        return static_cast<DSGridColumnHeading&>(*m_displayColumns[index]);
    return *m_columns[index];
}

const DSGridCell& DSValueGrid::getCell(std::uint32_t row, std::uint32_t column, bool inDisplayOrder) const
{
    DSGridRowHeading& heading = getRow(row, inDisplayOrder);
    // Cells are looked up by the column's own index, not by the place asked for: with totals
    // first, place 0 may show the column whose index is 4.
    const std::uint16_t index = getColumn(column, inDisplayOrder).getIndex();
    if (const DSGridCell* cell = heading.findCell(index))
        return *cell;
    if (!m_cursorCell)
        m_cursorCell = makeCell(nullptr, 0);
    m_cursorCell->moveTo(&heading, index);
    return *m_cursorCell;
}

// Linking

Status DSValueGrid::linkHeadings()
{
    m_rowRoots.clear();
    m_columnRoots.clear();
    // Every slot must hold its heading by now, since linkSide follows each pointer without a
    // check.
    linkSide(m_rows, m_shape.rowGroupCount, m_shape.rowLevelValues, m_rowRoots, *this);
    linkSide(m_columns, m_shape.columnGroupCount, m_shape.columnLevelValues, m_columnRoots, *this);
    computeDisplayOrder();
    return Status::ok;
}

// From the last heading to the first, each finds its parent as the nearest heading of a lower level met so far, and
// goes to the front of the parent's list: so every list ends in the headings' own order. Where members follow their
// parent the walk goes from the first heading to the last, and each goes to the back of its parent's list.
template <typename Heading>
void DSValueGrid::linkSide(const std::vector<std::unique_ptr<Heading>>& headings, std::uint16_t groupCount,
                           const std::vector<std::int32_t>& levelValues, std::vector<DSGridHeading*>& roots,
                           const DSValueGrid& grid)
{
    // A level beyond the list has the value 0, so two such levels count as the same kind.
    const auto levelValue = [&](std::uint16_t level) { return level < levelValues.size() ? levelValues[level] : 0; };
    std::vector<DSGridHeading*> lastAtLevel(groupCount + std::size_t{1}, nullptr);
    // Old links go first, or linking a second time would list the members twice.
    for (const std::unique_ptr<Heading>& heading : headings)
        heading->unlink();
    const bool forward = grid.membersFollowTheirParent();
    for (std::size_t step = 0; step < headings.size(); ++step) {
        DSGridHeading& heading = *headings[forward ? step : headings.size() - 1 - step];
        const std::uint16_t level = heading.getLevel();
        DSGridHeading* parent = nullptr;
        std::uint16_t parentLevel = level;
        // Leaves parentLevel at the level of the parent found. For the levels 2, 2, 1, 2, 1, 0
        // walked from the back, the 0 becomes the root, both 1s go under it, and each 2 goes under
        // the 1 that follows it.
        while (parent == nullptr && parentLevel-- > 0)
            parent = parentLevel < lastAtLevel.size() ? lastAtLevel[parentLevel] : nullptr;
        if (parent == nullptr) {
            roots.insert(forward ? roots.end() : roots.begin(), &heading);
        } else {
            if (!grid.isParentLevelUnlinked(parentLevel))
                heading.setParent(parent);
            const bool sameKind = levelValue(parentLevel) == levelValue(level);
            if (forward)
                parent->addChildAtBack(heading, sameKind);
            else
                parent->addChildAtFront(heading, sameKind);
        }
        if (level >= lastAtLevel.size())
            lastAtLevel.resize(level + std::size_t{1}, nullptr);
        lastAtLevel[level] = &heading;
        // Deeper levels are forgotten, or a later heading could join a parent in a branch already
        // left: after a 1 and then a 0, a 2 belongs to the 0.
        std::fill(lastAtLevel.begin() + level + 1, lastAtLevel.end(), nullptr);
    }
}

// Each heading before its members: those of another kind first, then those of its own kind.
void DSValueGrid::computeDisplayOrder()
{
    m_displayRows.clear();
    m_displayColumns.clear();
    m_displayRows.reserve(m_rows.size());
    m_displayColumns.reserve(m_columns.size());
    std::uint32_t counter = 0;
    for (DSGridHeading* root : m_rowRoots)
        appendRowToDisplay(*root, counter);
    counter = 0;
    for (DSGridHeading* root : m_columnRoots)
        appendColumnToDisplay(*root, counter);
}

// Reached through the virtual call for the roots only; the recursion below a root stays in
// appendToDisplay.
void DSValueGrid::appendRowToDisplay(DSGridHeading& heading, std::uint32_t& counter)
{
    appendToDisplay(heading, m_displayRows, counter);
}

void DSValueGrid::appendColumnToDisplay(DSGridHeading& heading, std::uint32_t& counter)
{
    appendToDisplay(heading, m_displayColumns, counter);
}

void DSValueGrid::appendToDisplay(DSGridHeading& heading, std::vector<DSGridHeading*>& display, std::uint32_t& counter)
{
    display.push_back(&heading);
    ++counter;
    for (DSGridHeading* child : heading.getOtherKindChildren())
        appendToDisplay(*child, display, counter);
    for (DSGridHeading* child : heading.getSameKindChildren())
        appendToDisplay(*child, display, counter);
}

void DSValueGrid::compactAll()
{
    for (const std::unique_ptr<DSGridRowHeading>& row : m_rows)
        row->compactCells();
    m_rows.shrink_to_fit();
    m_columns.shrink_to_fit();
}

// Changing the rows

void DSValueGrid::removeRow(std::uint32_t index)
{
    // The cursor cell may stand in the row about to be destroyed, so it lets go of that heading
    // first.
    if (m_cursorCell && m_cursorCell->getRowHeading() == m_rows[index].get())
        m_cursorCell->moveTo(nullptr, 0);
    m_rows.erase(m_rows.begin() + index);
    // Indexes must equal places, as reorderRows finds rows by them: with row 2 of 5 removed, the
    // former 3 and 4 become 2 and 3.
    for (std::uint32_t i = index; i < m_rows.size(); ++i)
        m_rows[i]->setIndex(static_cast<std::uint16_t>(i));
    m_displayRows.clear();
    m_rowRoots.clear();
}

void DSValueGrid::reorderRows(const std::vector<DSGridRowHeading*>& order)
{
    std::vector<std::unique_ptr<DSGridRowHeading>> reordered;
    reordered.reserve(m_rows.size());
    // A heading's index is its place until the rows are renumbered.
    for (DSGridRowHeading* row : order)
        reordered.push_back(std::move(m_rows[row->getIndex()]));
    // Destroys the old vector with any row that the order left out, so the order must name each
    // row once. The headings keep their addresses, so a cursor cell standing in one still refers
    // to it.
    m_rows = std::move(reordered);
    for (std::uint32_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setIndex(static_cast<std::uint16_t>(i));
    m_displayRows.clear();
    m_rowRoots.clear();
}

} // namespace zentyr
