/*
 * Keeps the rows, columns and cells of a grid in step through every change to its structure. A
 * cell is known in three lists at once (the grid's, its row's and its column's) and points back at
 * both groups, so a method that makes, drops or turns cells has to bring all of these into line.
 * Inserting and appending both run through placeGroup, which has createCell make the crossing
 * cells and falls back on removeRow or removeColumn to undo a failure. Readers go round that path
 * with the adopt methods or serializeContent, which take groups and cells as they stand.
 */
#include "model/grid/RDGridObjectDefinition.h"

#include "fields/RDFieldDefinition.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridRow.h"
#include "model/grid/RDGridStyle.h"
#include "model/ModelMessages.h"
#include "support/collections/ArchivedLists.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <type_traits>

namespace zentyr {
namespace {

/// As many as an 8-bit position numbers.
constexpr std::size_t maxGroupsOfAnAxis = 256;

/// The level formats go up to the third level, which every deeper group shares.
std::size_t levelOf(std::size_t position)
{
    return gridLevelIndex(position);
}

// A group that shows no total still gets an answer when it is in the list: the number of
// total-showing groups before it. With totals shown by the first and third of three groups, the
// third gives 1, and so does the second. A group that is not in the list gives the full list size,
// not the count of matrix groups.
template <class Group>
std::size_t matrixIndexIn(const std::vector<Group*>& groups, const RDGridGroup* group)
{
    std::size_t index = 0;
    for (const Group* each : groups) {
        if (each == group)
            return index;
        if (each->showsTotal())
            ++index;
    }
    return groups.size();
}

template <class Group>
Group* matrixGroupIn(const std::vector<Group*>& groups, std::size_t index)
{
    for (Group* each : groups) {
        // The count goes down only at groups that show a total, because the test before it stops
        // the others. With totals at the first and third places, index 1 passes the first, skips
        // the second and returns the third.
        if (each->showsTotal() && index-- == 0)
            return each;
    }
    return nullptr;
}

void insertAt(std::vector<RDGridCell*>& cells, RDGridCell* cell, int position)
{
    // A place past the end appends rather than fails, so an empty list takes its first cell at
    // whatever place is asked for.
    if (position == atEnd || static_cast<std::size_t>(position) >= cells.size())
        cells.push_back(cell);
    else
        cells.insert(cells.begin() + position, cell);
}

} // namespace

RDGridObjectDefinition::~RDGridObjectDefinition()
{
    // Each row is taken off the list before its destructor runs, which happens at the end of the
    // turn of the loop.
    while (!m_rows.empty()) {
        std::unique_ptr<RDGridRow> last(m_rows.back());
        m_rows.pop_back();
    }
    for (RDGridColumn* column : m_columns)
        std::unique_ptr<RDGridColumn> owned(column);
    for (RDGridCell* cell : m_cells)
        std::unique_ptr<RDGridCell> owned(cell);
}

// With the count already at zero the definition is deleted too, so one that was never held goes at
// the first release. Nothing may touch the object after this call unless another holder remains.
void RDGridObjectDefinition::release()
{
    if (m_holders > 0)
        --m_holders;
    if (m_holders == 0)
        std::unique_ptr<RDGridObjectDefinition> last(this);
}

// Without an owner this does nothing, so a grid can be built or changed before it is given to a
// grid object.
void RDGridObjectDefinition::notifyOwner() const
{
    if (m_owner)
        m_owner->recalcLayout();
}

// Only the cells in the new row's own list are pointed at it; those of the old row are left alone,
// as are the columns' lists. Neither the numbers nor the layout are brought up to date here.
std::unique_ptr<RDGridRow> RDGridObjectDefinition::replaceRow(std::size_t index, std::unique_ptr<RDGridRow> row)
{
    row->setDefinition(this);
    for (RDGridCell* cell : row->cells())
        cell->setRow(row.get());
    return std::unique_ptr<RDGridRow>(std::exchange(m_rows[index], row.release()));
}

std::unique_ptr<RDGridColumn> RDGridObjectDefinition::replaceColumn(std::size_t index,
                                                                    std::unique_ptr<RDGridColumn> column)
{
    column->setDefinition(this);
    for (RDGridCell* cell : column->cells())
        cell->setColumn(column.get());
    return std::unique_ptr<RDGridColumn>(std::exchange(m_columns[index], column.release()));
}

Twips RDGridObjectDefinition::getRowLabelWidth() const
{
    const std::size_t dimensions = getRowDimensionCount();
    // The test for zero keeps the unsigned subtraction from wrapping round to a huge dimension
    // number.
    const std::size_t first = getFirstRowOfRowDimension(dimensions == 0 ? 0 : dimensions - 1);
    return first < m_rows.size() ? m_rows[first]->getOuterWidth() : 0;
}

void RDGridObjectDefinition::reserve(std::size_t columns, std::size_t rows, std::size_t cells)
{
    m_columns.reserve(columns);
    m_rows.reserve(rows);
    m_cells.reserve(cells);
}

// A missing style, or a level past the end of its formats, hands null to both setters. The label
// comes first, and if it fails the total label is not tried; placeGroup then removes the whole
// group.
Status RDGridObjectDefinition::applyLevelFormats(RDGridGroup& group, std::size_t level, bool isRow)
{
    const RDGridStyle* style = getStyle();
    const std::vector<const GridLevelFmtOptions*>* formats =
        style ? (isRow ? &style->rowLevelFormats() : &style->columnLevelFormats()) : nullptr;
    const GridLevelFmtOptions* entry = formats && level < formats->size() ? (*formats)[level] : nullptr;
    RETURN_IF_ERROR(group.setLabelFormat(entry ? &entry->label : nullptr));
    return group.setTotalLabelFormat(entry ? &entry->totalLabel : nullptr);
}

// Rows and columns join their lists in the same steps: a cell for every crossing group that shows a total (made
// before the group joins its list, so that the cells copy the reference cell of the grid as it was), then the list,
// the numbers and the level's formats. What differs is the list, and which of a cell's two places the new group's
// position gives.
template <class Group>
Status RDGridObjectDefinition::placeGroup(std::unique_ptr<Group> group, std::optional<std::size_t> position)
{
    constexpr bool isRow = std::is_same_v<Group, RDGridRow>;
    auto& groups = [this]() -> std::vector<Group*>& {
        if constexpr (isRow)
            return m_rows;
        else
            return m_columns;
    }();
    const auto remove = [this](Group* removed) {
        if constexpr (isRow)
            removeRow(removed);
        else
            removeColumn(removed);
    };
    // A group's position is a byte, in its record and in the group-name fields that name it: one more group would
    // take the number of another.
    if (groups.size() >= maxGroupsOfAnAxis)
        return reportError(ModelError::tooManyGridGroups);
    // The plain pointer is kept because the list takes the group over below, while the number,
    // formats and any removal still need it. After remove it points at a deleted group.
    Group* added = group.get();
    added->setDefinition(this);
    const int cellPlace = position ? static_cast<int>(*position) : atEnd;
    if (added->showsTotal()) {
        const auto& crossing = [this]() -> const auto& {
            if constexpr (isRow)
                return m_columns;
            else
                return m_rows;
        }();
        for (auto* other : crossing) {
            if (!other->showsTotal())
                continue;
            Status status = Status::ok;
            // A new row's place is the place of its cells within each column, so it goes into the
            // column position. In the row's own list the cells are appended, which gives column
            // order because the columns are walked from first to last. For a new column the two
            // places change over.
            if constexpr (isRow)
                status = createCell(*added, *other, cellPlace, atEnd);
            else
                status = createCell(*other, *added, atEnd, cellPlace);
            if (failed(status)) {
                // The group has to stand in its list before the removal, which takes it from
                // there, unlinks and deletes the cells made so far and then deletes the group
                // itself.
                groups.push_back(group.release());
                remove(added);
                return status;
            }
        }
    }
    // A position past the end is cut to the list size: 7 in a list of 3 becomes 3 and appends. The
    // level formats below go by this corrected place, not by the one asked for.
    const std::size_t place = std::min(position.value_or(groups.size()), groups.size());
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(place), group.release());
    // A column inserted at a place is laid out as soon as it stands in its list, before its numbers and formats, and
    // not again; any other group once it has them. A removal for formats that fail tells the owner as well.
    const bool laidOutAtOnce = !isRow && position.has_value() && laysOutInsertedColumnAtOnce();
    if (laidOutAtOnce)
        notifyOwner();
    if constexpr (isRow)
        renumberRows();
    else
        renumberColumns();
    if (const Status status = applyLevelFormats(*added, levelOf(place), isRow); failed(status)) {
        remove(added);
        return status;
    }
    if (!laidOutAtOnce)
        notifyOwner();
    return Status::ok;
}

Status RDGridObjectDefinition::insertRow(std::size_t position, std::unique_ptr<RDGridRow> row)
{
    return placeGroup(std::move(row), position);
}

Status RDGridObjectDefinition::insertColumn(std::size_t position, std::unique_ptr<RDGridColumn> column)
{
    return placeGroup(std::move(column), position);
}

Status RDGridObjectDefinition::appendRow(std::unique_ptr<RDGridRow> row)
{
    return placeGroup(std::move(row), std::nullopt);
}

// With no position a column is not laid out at once, whatever the kind answers, so the owner is
// told after the numbers and formats are set.
Status RDGridObjectDefinition::appendColumn(std::unique_ptr<RDGridColumn> column)
{
    return placeGroup(std::move(column), std::nullopt);
}

// The cell's row and column must drop their pointers to it themselves, as removeRow and
// removeColumn do on both sides.
void RDGridObjectDefinition::deleteCell(RDGridCell* cell)
{
    std::erase(m_cells, cell);
    std::unique_ptr<RDGridCell> owned(cell);
}

void RDGridObjectDefinition::removeRow(RDGridRow* row)
{
    if (!row)
        return;
    if (row->showsTotal()) {
        for (RDGridColumn* column : m_columns) {
            // The columns let go of their pointers while the cells still exist; the cells are
            // deleted only after this loop.
            if (column->showsTotal())
                std::erase(column->cells(), row->getCellFor(column));
        }
        for (RDGridCell* cell : row->cells())
            deleteCell(cell);
        // The pointers left in the list refer to deleted cells, so they go before anything can
        // follow them.
        row->cells().clear();
    }
    std::erase(m_rows, row);
    // The row is out of the list by now but lives until the function returns, so it outlasts both
    // the owner's layout and the renumbering.
    std::unique_ptr<RDGridRow> owned(row);
    notifyOwner();
    renumberRows();
}

void RDGridObjectDefinition::removeColumn(RDGridColumn* column)
{
    if (!column)
        return;
    if (column->showsTotal()) {
        for (RDGridRow* row : m_rows) {
            if (row->showsTotal())
                std::erase(row->cells(), column->getCellFor(row));
        }
        for (RDGridCell* cell : column->cells())
            deleteCell(cell);
        column->cells().clear();
    }
    std::erase(m_columns, column);
    // As with a row, the column stays alive until the end of the function, through the layout and
    // the renumbering.
    std::unique_ptr<RDGridColumn> owned(column);
    notifyOwner();
    renumberColumns();
}

// The target counts in the list as it is once the row is taken out. Moving from 0 to 2 in A, B, C
// gives B, C, A, and from 2 to 0 gives C, A, B. The stored positions stay as they were until
// renumberRows is called, which swapRows does by itself.
void RDGridObjectDefinition::moveRow(std::size_t from, std::size_t to)
{
    RDGridRow* moved = m_rows[from];
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(from));
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(to), moved);
}

void RDGridObjectDefinition::moveColumn(std::size_t from, std::size_t to)
{
    RDGridColumn* moved = m_columns[from];
    m_columns.erase(m_columns.begin() + static_cast<std::ptrdiff_t>(from));
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(to), moved);
}

void RDGridObjectDefinition::swapRows(std::size_t a, std::size_t b)
{
    std::swap(m_rows[a], m_rows[b]);
    for (RDGridColumn* column : m_columns) {
        if (a < column->cells().size() && b < column->cells().size())
            column->swapCells(a, b);
    }
    renumberRows();
}

void RDGridObjectDefinition::swapColumns(std::size_t a, std::size_t b)
{
    std::swap(m_columns[a], m_columns[b]);
    for (RDGridRow* row : m_rows) {
        if (a < row->cells().size() && b < row->cells().size())
            row->swapCells(a, b);
    }
    renumberColumns();
}

void RDGridObjectDefinition::renumberRows()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // placeGroup refuses a group beyond 256, so the last index that it can lead to here is
        // 255, which still fits the byte.
        m_rows[i]->setPosition(static_cast<std::uint8_t>(i));
        m_rows[i]->bindLabel();
    }
}

void RDGridObjectDefinition::renumberColumns()
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i]->setPosition(static_cast<std::uint8_t>(i));
        m_columns[i]->bindLabel();
    }
}

// Unlike appendRow this makes no cells, sets no formats or numbers and does not tell the owner;
// the row arrives with its contents.
void RDGridObjectDefinition::adoptRow(std::unique_ptr<RDGridRow> row)
{
    row->setDefinition(this);
    m_rows.push_back(row.release());
}

void RDGridObjectDefinition::adoptColumn(std::unique_ptr<RDGridColumn> column)
{
    column->setDefinition(this);
    m_columns.push_back(column.release());
}

// The cell gets no summaries and joins no group's list here, in contrast to addCell.
void RDGridObjectDefinition::adoptCell(std::unique_ptr<RDGridCell> cell)
{
    cell->setDefinition(this);
    m_cells.push_back(cell.release());
}

// The base's makers return null, so a kind that does not override them gets Status::memoryFull as
// soon as there is a group to turn. Once both sets of new groups exist, no later step returns a
// failure.
Status RDGridObjectDefinition::pivot()
{
    // The groups of each axis are built on the other before anything changes, so that a failure leaves the grid
    // as it was.
    std::vector<std::unique_ptr<RDGridColumn>> newColumns;
    for (const RDGridRow* row : m_rows) {
        std::unique_ptr<RDGridColumn> column = newColumnFrom(*row);
        if (!column)
            return reportError(Status::memoryFull);
        newColumns.push_back(std::move(column));
    }
    std::vector<std::unique_ptr<RDGridRow>> newRows;
    for (const RDGridColumn* column : m_columns) {
        std::unique_ptr<RDGridRow> row = newRowFrom(*column);
        if (!row)
            return reportError(Status::memoryFull);
        newRows.push_back(std::move(row));
    }
    // Each new group becomes the one that it was built from: its condition, cells, heading objects, name and colour.
    // Its heading area turns with it, what ran across the band running along it.
    const auto becomes = [](RDGridGroup& made, RDGridGroup& source) {
        made.takeOver(source);
        const TwipsSize heading = made.getHeadingSize();
        made.setHeadingSize({heading.height, heading.width});
    };
    for (std::size_t i = 0; i < newColumns.size(); ++i)
        becomes(*newColumns[i], *m_rows[i]);
    for (std::size_t i = 0; i < newRows.size(); ++i)
        becomes(*newRows[i], *m_columns[i]);
    // The old groups are set aside so that the member lists can be filled anew, and are deleted
    // once the new groups have taken over what they held. The cells outlive them, as a group does
    // not own its cells.
    const std::vector<RDGridColumn*> oldColumns = std::exchange(m_columns, {});
    const std::vector<RDGridRow*> oldRows = std::exchange(m_rows, {});
    for (std::unique_ptr<RDGridColumn>& column : newColumns) {
        column->setDefinition(this);
        m_columns.push_back(column.release());
    }
    for (std::unique_ptr<RDGridRow>& row : newRows) {
        row->setDefinition(this);
        m_rows.push_back(row.release());
    }
    for (RDGridRow* row : oldRows)
        std::unique_ptr<RDGridRow> owned(row);
    for (RDGridColumn* column : oldColumns)
        std::unique_ptr<RDGridColumn> owned(column);

    // A row's cells ran from its first column to its last, which are the first and last rows of the column that it
    // now is: each group's list runs along the other axis still. The cells list is made again column by column from
    // them, as the cells were added in whatever order the groups came and not in the order of the matrix.
    std::vector<RDGridCell*> ordered;
    ordered.reserve(m_cells.size());
    // Until these loops have run, the cells still point back at the old groups. With two rows of
    // three cells, a b c and d e f, the first row is now a column holding a b c and the second one
    // holding d e f, so the new order is a b c d e f.
    for (RDGridColumn* column : m_columns) {
        for (RDGridCell* cell : column->cells()) {
            cell->setColumn(column);
            ordered.push_back(cell);
        }
    }
    for (RDGridRow* row : m_rows) {
        for (RDGridCell* cell : row->cells())
            cell->setRow(row);
    }
    std::vector<RDGridCell*> sortedOrder = ordered;
    std::vector<RDGridCell*> sortedCells = m_cells;
    std::ranges::sort(sortedOrder);
    std::ranges::sort(sortedCells);
    // The new order replaces the old only when both hold exactly the same cells. A cell that no
    // column lists, or that is listed twice, makes them differ; the old list then stays, so that
    // no owned cell is lost and none is deleted twice.
    if (sortedOrder == sortedCells)
        m_cells = std::move(ordered);
    renumberRows();
    renumberColumns();
    // The owner lays out last, when the lists, back pointers and numbers all agree.
    notifyOwner();
    return Status::ok;
}

// Goes by the cells' back pointers and searches the whole list, so it also works while the lists
// of the groups are out of order. In a grid without rows or columns the reference lookup passes
// null here, which matches only a cell that has no group on that axis.
RDGridCell* RDGridObjectDefinition::findCell(const RDGridRow* row, const RDGridColumn* column) const
{
    const auto found = std::ranges::find_if(
        m_cells, [&](const RDGridCell* cell) { return cell->getRow() == row && cell->getColumn() == column; });
    return found == m_cells.end() ? nullptr : *found;
}

// The indexes count all groups, not just those in the matrix. The cell is the one that both groups
// list, so the result is null when they share none, as with a group that has no cells.
RDGridCell* RDGridObjectDefinition::cellAt(std::size_t row, std::size_t column) const
{
    if (row >= m_rows.size() || column >= m_columns.size())
        return nullptr;
    const std::vector<RDGridCell*>& columnCells = m_columns[column]->cells();
    for (RDGridCell* cell : m_rows[row]->cells()) {
        if (std::ranges::find(columnCells, cell) != columnCells.end())
            return cell;
    }
    return nullptr;
}

std::size_t RDGridObjectDefinition::getMatrixRowIndex(const RDGridGroup* row) const
{
    return matrixIndexIn(m_rows, row);
}

std::size_t RDGridObjectDefinition::getMatrixColumnIndex(const RDGridGroup* column) const
{
    return matrixIndexIn(m_columns, column);
}

RDGridRow* RDGridObjectDefinition::getMatrixRow(std::size_t index) const
{
    return matrixGroupIn(m_rows, index);
}

RDGridColumn* RDGridObjectDefinition::getMatrixColumn(std::size_t index) const
{
    return matrixGroupIn(m_columns, index);
}

Status RDGridObjectDefinition::addCell(std::unique_ptr<RDGridCell> cell, RDGridRow* row, RDGridColumn* column,
                                       int positionInColumn, int positionInRow)
{
    cell->setDefinition(this);
    // The reference is looked up before the cell joins any list, so a cell cannot be taken for its
    // own reference. If a copy fails, the cell is still held by the argument and is destroyed with
    // it, and the grid is unchanged. The first cell of a grid finds no reference and starts
    // without summaries.
    if (const RDGridCell* reference = getReferenceCell()) {
        for (std::size_t i = 0; i < reference->getFieldObjectCount(); ++i)
            RETURN_IF_ERROR(cell->addFieldObject(nullptr, nullptr, reference->getFieldObject(i)));
    }
    RDGridCell* added = cell.release();
    m_cells.push_back(added);
    added->setRow(row);
    added->setColumn(column);
    // A null row or column leaves the cell out of that list but still in the grid's, which owns
    // it.
    if (row)
        insertAt(row->cells(), added, positionInRow);
    if (column)
        insertAt(column->cells(), added, positionInColumn);
    return Status::ok;
}

// The first cell speaks for all, as summaries are added to and removed from every cell together.
std::size_t RDGridObjectDefinition::getSummaryCount() const
{
    return m_cells.empty() ? 0 : m_cells.front()->getFieldObjectCount();
}

RDReportObject* RDGridObjectDefinition::getSummary(std::size_t index) const
{
    return m_cells.front()->getFieldObject(index);
}

const ObjectInGridFmtOptions* RDGridObjectDefinition::defaultSummaryFormat(const RDGridCell& cell) const
{
    return m_owner ? m_owner->getCellDefaultFormat(cell) : nullptr;
}

Status RDGridObjectDefinition::addSummary(RDFieldDefinition& summary)
{
    std::size_t firstCount = 0;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        RDGridCell& cell = *m_cells[i];
        // The count before adding is the index that the new summary gets. With two summaries in
        // each cell and a failure at the third cell, the first two cells hold the new one at index
        // 2. removeSummaryAt(2) takes it from them and passes over the cells that still count two.
        if (i == 0)
            firstCount = cell.getFieldObjectCount();
        if (const Status status = cell.addFieldObject(&summary, defaultSummaryFormat(cell), nullptr); failed(status)) {
            // Only the cells before this one have the new summary, at the place where the first cell's count ended;
            // the removal tells the owner.
            removeSummaryAt(firstCount);
            return status;
        }
    }
    notifyOwner();
    return Status::ok;
}

void RDGridObjectDefinition::removeSummaryAt(std::size_t index)
{
    for (RDGridCell* cell : m_cells) {
        // The test lets this serve as the undo step of addSummary, when some cells do not have the
        // summary yet.
        if (cell->getFieldObjectCount() > index)
            cell->removeFieldObjectAt(index);
    }
    notifyOwner();
}

void RDGridObjectDefinition::collectSummaryFields(std::vector<RDReportObject*>& list, RDFieldDefinition& summary) const
{
    // The summary brings itself up to date first, as its objects are found by it.
    ignoreStatus(summary.refresh());
    // One position is found and then used for every cell, which relies on the summaries standing
    // in the same order in each.
    std::optional<std::size_t> position;
    for (const RDGridCell* cell : m_cells) {
        for (std::size_t i = 0; i < cell->getFieldObjectCount(); ++i) {
            // The search runs on to the end of the cell, so when a field is shown twice, at 0 and
            // 2, position 2 is the one collected.
            if (cell->getFieldObject(i)->getFieldDefinition() == &summary)
                position = i;
        }
        if (position)
            break;
    }
    if (!position)
        return;
    // The field is not compared again here; a cell with too few objects is passed over.
    for (const RDGridCell* cell : m_cells) {
        if (*position < cell->getFieldObjectCount())
            list.push_back(cell->getFieldObject(*position));
    }
}

std::uint16_t RDGridObjectDefinition::getHeadingRowCount(bool withSummaryLabels) const
{
    return static_cast<std::uint16_t>(getColumnLabelRowCount() + (withSummaryLabels && hasSummaryLabelRow() ? 1 : 0));
}

// The extra column for a leading grand total does not depend on the summary labels being asked
// for. Three label columns, a summary label column and a leading grand total with indented row
// labels give 5, or 4 without the summary labels.
std::uint16_t RDGridObjectDefinition::getHeadingColumnCount(bool withSummaryLabels) const
{
    std::uint16_t count = getRowLabelColumnCount();
    if (withSummaryLabels && hasSummaryLabelColumn())
        ++count;
    const RDGridStyle* style = getStyle();
    if (m_owner && m_owner->leadsWithGrandTotal() && style && style->getIndentRowLabels() &&
        !style->getSuppressColumnGrandTotals())
        ++count;
    return count;
}

// Adding one to the dimension, rather than taking one from the count, avoids wrapping below zero
// if a kind reports no dimensions.
bool RDGridObjectDefinition::isInLastRowDimension(std::size_t row) const
{
    // A kind without dimensions of its own (a cross-tab) keeps the base's one, in which every row lies.
    return getRowDimensionOfRow(row) + 1 == getRowDimensionCount();
}

// Rows are searched before columns and the first match ends the search, so a row wins over a
// column of the same name. The type is left as the caller set it when the group found has neither
// a specified order nor a condition field, although the result is still true.
bool RDGridObjectDefinition::findGroupByAlias(std::wstring_view name, ValueType& type) const
{
    const auto check = [&](const RDGridGroup& group) {
        if (!equalsNoCase(group.getAlias(), name))
            return false;
        if (group.isSpecifiedOrder())
            type = ValueType::string;
        else if (const RDGridGroupCondition* condition = group.getCondition();
                 condition && condition->getConditionField())
            type = condition->getConditionField()->getValueType();
        return true;
    };
    return std::ranges::any_of(m_rows, [&](const RDGridRow* row) { return check(*row); }) ||
           std::ranges::any_of(m_columns, [&](const RDGridColumn* column) { return check(*column); });
}

// Fields are compared by address, not by name or content. The first match wins, rows before
// columns, and the place is written only when there is one.
bool RDGridObjectDefinition::findGroupByConditionField(const RDFieldDefinition& field, GridGroupPlace& place) const
{
    const auto groupsOn = [&](const RDGridGroup& group) {
        return group.getCondition() && group.getCondition()->getConditionField() == &field;
    };
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (groupsOn(*m_rows[i])) {
            place = {true, i};
            return true;
        }
    }
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (groupsOn(*m_columns[i])) {
            place = {false, i};
            return true;
        }
    }
    return false;
}

// The row and column are set only on success; a caller must not read them after false unless it
// set them itself.
bool RDGridObjectDefinition::findCellWithObject(const RDReportObject& object, RDGridRow*& row,
                                                RDGridColumn*& column) const
{
    for (const RDGridCell* cell : m_cells) {
        if (cell->containsObject(object)) {
            row = cell->getRow();
            column = cell->getColumn();
            return true;
        }
    }
    return false;
}

bool RDGridObjectDefinition::hasSpecifiedOrderGroup() const
{
    return std::ranges::any_of(m_rows, [](const RDGridRow* row) { return row->isSpecifiedOrder(); }) ||
           std::ranges::any_of(m_columns, [](const RDGridColumn* column) { return column->isSpecifiedOrder(); });
}

// The index is not checked, so it must be below the row count.
std::wstring RDGridObjectDefinition::getRowAlias(std::size_t index) const
{
    return m_rows[index]->getAlias();
}

std::wstring RDGridObjectDefinition::getColumnAlias(std::size_t index) const
{
    return m_columns[index]->getAlias();
}

Status RDGridObjectDefinition::serializeContent(CSArchive& archive)
{
    // Each list keeps what was read whole even when the rest is not, and the grid owns that at once, so that a grid
    // that goes takes along every cell and group that it has read and none is left behind to refer to it. What is not
    // adopted stays the archive's.
    const auto adoptAll = [&archive](auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Status status = list[i] ? archive.adopt(*list[i]) : reportError(StreamError::invalidData);
            if (failed(status)) {
                // The failing entry and all after it leave the list, since the grid's destructor
                // deletes whatever stays there. If the third of five entries fails, the first two
                // remain.
                list.resize(i);
                return status;
            }
        }
        return Status::ok;
    };
    // What was read is adopted even if the reading failed part way, and the reading error is then
    // the one reported, ahead of any from adopting.
    const auto readOwned = [&](auto& list) {
        const Status status = serializeObjects(archive, list);
        const Status adopted = adoptAll(list);
        return failed(status) ? status : adopted;
    };
    // The order of cells, rows, columns is that of the stored lists and cannot be changed on its
    // own. A failure stops the reading of the lists that follow.
    Status status = readOwned(m_cells);
    if (succeeded(status))
        status = readOwned(m_rows);
    if (succeeded(status))
        status = readOwned(m_columns);
    RETURN_IF_ERROR(status);
    // The back pointers are set from the groups' own lists, so this has to wait until all three
    // lists are in. After a failed read it is not reached, and the cells are not linked here.
    for (RDGridRow* row : m_rows) {
        row->setDefinition(this);
        for (RDGridCell* cell : row->cells())
            cell->setRow(row);
    }
    for (RDGridColumn* column : m_columns) {
        column->setDefinition(this);
        for (RDGridCell* cell : column->cells())
            cell->setColumn(column);
    }
    return Status::ok;
}

} // namespace zentyr
