/*
 * Sorts records into a tree of groups and turns the tree into a cross-tab grid. Nodes hold the
 * ordered groups of one level, and groups hold either a node of the next level or summary values;
 * below the last row level the same scheme continues with the column levels. A second tree holds
 * the column totals, and the cells of each row are linked to it. init starts a tree, addRecord
 * fills it, and buildGrid completes the totals, lets the grid call back for counts, headings and
 * cells, and drops the tree.
 */
#include "totals/crosstab/DSCrossTabTotaller.h"

#include "records/source/DSStatusSink.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

namespace {

/// The first bytes of a value, as many as a word holds, the rest zero.
std::uint64_t prefixOf(std::string_view bytes)
{
    return CrossTabGroupIndex::wordAt(bytes, 0);
}

Status addToValues(DSSummaryValues& values, TotallerRecord& record)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        RETURN_IF_ERROR(values.addRecord(i, record));
    return Status::ok;
}

} // namespace

void DSCrossTabGroupEnd::operator()(DSCrossTabGroupSubtotaller* group) const
{
    // Runs the destructor alone: the room belongs to the totaller's memory, which dropTree
    // releases as a whole.
    group->~DSCrossTabGroupSubtotaller();
}

void DSCrossTabNodeEnd::operator()(DSCrossTabGroupNode* node) const
{
    node->~DSCrossTabGroupNode();
}

// A group

DSCrossTabGroupSubtotaller::DSCrossTabGroupSubtotaller(DSCrossTabGroupNode& parent, const void* bytes, std::size_t size)
    : m_parent(parent)
{
    // The bytes may lie in the record or in the shared value buffer, so the group takes a copy.
    m_value.assign(bytes, size);
}

DSCrossTabGroupSubtotaller::~DSCrossTabGroupSubtotaller() = default;

// A group on the last level gets its summary values now, as records go straight into them. A group
// with a level below it waits for computeTotals.
Status DSCrossTabGroupSubtotaller::init()
{
    if (hasChildLevel()) {
        m_children = createChildNode();
        // The cells of a row of the last row level have their column totals at the top of the column groups.
        DSCrossTabColumnNode* columns = getTotaller().getColumnNode();
        // With 2 row groups, the node made by a group of level 2 is of level 3 and is linked to
        // the outermost column totals. The root makes those before the first record arrives.
        if (columns && getLevel() == getTotaller().getRowGroupCount())
            m_children->setColumnTotals(*columns);
    } else {
        m_values.attach(getTotaller().getSummaries());
    }
    return Status::ok;
}

DSCrossTabTotaller& DSCrossTabGroupSubtotaller::getTotaller() const
{
    return m_parent.getTotaller();
}

std::uint16_t DSCrossTabGroupSubtotaller::getLevel() const
{
    return m_parent.getLevel();
}

bool DSCrossTabGroupSubtotaller::hasChildLevel() const
{
    return getLevel() < getTotaller().getLastLevel();
}

// Negative when this group sorts before the key, as the binary searches of the nodes expect.
int DSCrossTabGroupSubtotaller::compareWithKey(const void* key) const
{
    return getTotaller().getDescription().compareGroupValues(getLevel(), m_value.get(), key);
}

namespace {

template <typename Node>
DSCrossTabNodePtr makeNode(DSCrossTabTotaller& totaller, std::uint16_t level)
{
    void* room = totaller.getMemory().allocate(sizeof(Node), alignof(Node));
    return DSCrossTabNodePtr(new (room) Node(totaller, level));
}

} // namespace

DSCrossTabNodePtr DSCrossTabGroupSubtotaller::createChildNode()
{
    return makeNode<DSCrossTabGroupNode>(getTotaller(), static_cast<std::uint16_t>(getLevel() + 1));
}

// Keeps the tree of column totals made of column nodes throughout, on which the casts of
// m_children to DSCrossTabColumnNode depend.
DSCrossTabNodePtr DSCrossTabColumnSubtotaller::createChildNode()
{
    return makeNode<DSCrossTabColumnNode>(getTotaller(), static_cast<std::uint16_t>(getLevel() + 1));
}

void DSCrossTabGroupSubtotaller::setHeadingExtras(ValueBytes second, ValueBytes name)
{
    // A group without extras allocates nothing for them.
    if (!second.isNull() || !name.isNull())
        m_extras = std::make_unique<std::array<ValueBytes, 2>>(std::array{std::move(second), std::move(name)});
}

// Links a cell to the column total it belongs to and passes the link one level down, so that a
// deeper node finds its cells by the total's own members. It has to follow init, which makes
// m_children.
void DSCrossTabGroupSubtotaller::setColumnTotal(DSCrossTabGroupSubtotaller& total)
{
    m_columnTotal = &total;
    if (m_children && total.m_children)
        m_children->setColumnTotals(*total.m_children);
}

Status DSCrossTabGroupSubtotaller::addRecord(TotallerRecord& record)
{
    if (m_children)
        return m_children->addRecord(record);
    // A linked cell adds the record to its column total in the same step. The links are missing in
    // the tree of column totals itself and in a cross-tab without column groups.
    return m_columnTotal ? m_values.addRecordWith(record, m_columnTotal->m_values) : addToValues(m_values, record);
}

/// Deepest first: a group's members hold their own totals before they are merged into it.
Status DSCrossTabGroupSubtotaller::computeTotals(DSSummaryValues* target)
{
    // For a count, a group whose two members hold 3 and 4 records gets 7, and hands that on to
    // `target`. A group that keeps its own values was filled by the records and is only merged
    // upwards.
    if (!keepsSummaryValues()) {
        if (!m_values.isAttached())
            m_values.attach(getTotaller().getSummaries());
        for (std::size_t i = 0; i < m_children->size(); ++i)
            RETURN_IF_ERROR(m_children->child(i).computeTotals(&m_values));
    }
    // No target means that nobody above needs this total.
    return target ? target->mergeAll(m_values) : Status::ok;
}

GridHeadingContent DSCrossTabGroupSubtotaller::makeHeading() const
{
    GridHeadingContent content;
    content.values[0] = m_value;
    // Trims the heading's copy; the group's own value stays whole, as comparisons still need it.
    getTotaller().getDescription().trimHeadingValue(getLevel(), content.values[0]);
    if (m_extras) {
        content.values[1] = (*m_extras)[0];
        content.values[2] = (*m_extras)[1];
    }
    return content;
}

// Headings are in post-order: a group's members, then the group's own heading, which stands for its total.
Status DSCrossTabGroupSubtotaller::addHeadings(DSCrossTabGrid& grid, std::uint32_t& index) const
{
    // A node of cells under a row gives no headings, so the walk down a row group ends at the last
    // row level.
    if (m_children && m_children->givesHeadings())
        for (std::size_t i = 0; i < m_children->size(); ++i)
            RETURN_IF_ERROR(m_children->child(i).addHeadings(grid, index));
    const std::uint16_t rowGroups = getTotaller().getRowGroupCount();
    // Members 0 and 1 are followed by their group at 2. Column levels count on from the rows: with
    // 2 row groups, level 3 is column level 1.
    if (getLevel() <= rowGroups)
        return grid.setRowHeadingAt(getLevel(), makeHeading(), index++);
    return grid.setColumnHeadingAt(static_cast<std::uint16_t>(getLevel() - rowGroups), makeHeading(), index++);
}

/// A row group's own cell is its total, in the last column; the grid completes the other cells of outer groups.
Status DSCrossTabGroupSubtotaller::passCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode* reference,
                                             std::uint32_t& row, std::uint32_t& column)
{
    const std::uint16_t rowGroups = getTotaller().getRowGroupCount();
    // Within a row only the column moves on: inner cells first, then the cell of the column group
    // that encloses them.
    if (getLevel() > rowGroups) {
        if (m_children)
            RETURN_IF_ERROR(m_children->passCells(grid, reference, row, column));
        return grid.addCell(row, column++, &m_values);
    }
    // Inner row groups take their rows first, each advancing `row`; `column` stays at the column
    // of totals.
    if (m_children && getLevel() < rowGroups) {
        RETURN_IF_ERROR(m_children->passCells(grid, reference, row, column));
    } else if (m_children) {
        // The cells of this row start at column 0 and have a counter of their own, so that
        // `column` still names the column of totals afterwards.
        std::uint32_t cellColumn = 0;
        RETURN_IF_ERROR(m_children->passCells(grid, reference, row, cellColumn));
    }
    // The row follows those of the members, which is the same order as that of the headings.
    return grid.addCell(row++, column, &m_values);
}

Status DSCrossTabColumnSubtotaller::passCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode* /*reference*/,
                                              std::uint32_t& row, std::uint32_t& column)
{
    // The group's own column plus those below it: a group with three innermost members covers 4.
    // passRowCells uses the span to skip a group that a row lacks.
    std::uint32_t span = 1;
    if (m_children) {
        RETURN_IF_ERROR(m_children->passCells(grid, nullptr, row, column));
        span += static_cast<const DSCrossTabColumnNode&>(*m_children).getSpanTotal();
    }
    m_span = static_cast<std::uint16_t>(span);
    return grid.addCell(row, column++, &m_values);
}

void DSCrossTabColumnSubtotaller::countColumns(std::uint32_t& count) const
{
    // Adds the inner groups alone; the node that holds this group has counted the group itself.
    if (m_children)
        static_cast<const DSCrossTabColumnNode&>(*m_children).countColumns(count);
}

// A node

DSCrossTabGroupNode::DSCrossTabGroupNode(DSCrossTabTotaller& totaller, std::uint16_t level)
    : DSCrossTabGroupNode(totaller, level, level <= totaller.getRowGroupCount())
{}

// The index and the list of totals take their room from the totaller's memory, so a node must be
// destroyed before that memory is released.
DSCrossTabGroupNode::DSCrossTabGroupNode(DSCrossTabTotaller& totaller, std::uint16_t level, bool givesHeadings)
    : m_totaller(totaller),
      m_level(level),
      m_givesHeadings(givesHeadings),
      m_index(totaller.getMemory()),
      m_childTotals(&totaller.getMemory())
{}

DSCrossTabGroupNode::~DSCrossTabGroupNode() = default;

template <typename Group>
DSCrossTabGroupPtr DSCrossTabGroupNode::makeGroup(const void* bytes, std::size_t size)
{
    void* room = m_totaller.getMemory().allocate(sizeof(Group), alignof(Group));
    return DSCrossTabGroupPtr(new (room) Group(*this, bytes, size));
}

DSCrossTabGroupPtr DSCrossTabGroupNode::createChild(const void* bytes, std::size_t size)
{
    return makeGroup<DSCrossTabGroupSubtotaller>(bytes, size);
}

// Makes the groups of this tree column groups, which know the span they cover.
DSCrossTabGroupPtr DSCrossTabColumnNode::createChild(const void* bytes, std::size_t size)
{
    return makeGroup<DSCrossTabColumnSubtotaller>(bytes, size);
}

Status DSCrossTabGroupNode::addRecord(TotallerRecord& record)
{
    DSCrossTabGroupSubtotaller* group = nullptr;
    RETURN_IF_ERROR(findOrMakeChild(record, group));
    return group->addRecord(record);
}

void DSCrossTabGroupNode::rememberFound(const CrossTabGroupIndex::Slot& slot)
{
    // The slot is good until the next insert into this index. Both places that insert call this
    // right after, so the pointer does not go stale.
    m_lastFound = &slot;
    m_lastSize = slot.size;
    m_lastPrefix = prefixOf(slot.value());
}

// A record's value is looked up by its bytes first; only a value not met before is placed by comparing it, since
// values that compare equal (texts that differ in case alone) share a group.
Status DSCrossTabGroupNode::findOrMakeChild(TotallerRecord& record, DSCrossTabGroupSubtotaller*& found)
{
    // Tries three ways in order of cost: the value found last, the index by bytes, and a binary
    // search by comparison. The last also adds the bytes to the index, so the same bytes are
    // compared just once in a node.
    DSCrossTabTotallerInfo& description = m_totaller.getDescription();
    ValueBytes& value = m_totaller.getValueBuffer();
    const void* at = nullptr;
    std::size_t size = 0;
    RETURN_IF_ERROR(description.getGroupValueBytes(m_level, record, value, at, size));
    const std::string_view bytes(static_cast<const char*>(at), size);
    // Up to 8 bytes, an equal size and prefix prove the values equal. A value of 20 bytes with the
    // same first 8 still has to be compared in full.
    if (m_lastFound && size == m_lastSize && prefixOf(bytes) == m_lastPrefix &&
        (size <= sizeof m_lastPrefix || m_lastFound->value() == bytes)) {
        found = m_lastFound->group;
        return Status::ok;
    }
    if (const CrossTabGroupIndex::Slot* known = m_index.find(bytes)) {
        rememberFound(*known);
        found = known->group;
        return Status::ok;
    }
    // Cells of a row are placed by their column total, not by comparing the record's value here.
    if (m_columnTotals)
        return findOrMakeCell(record, found);

    // The children are kept sorted by compareGroupValues; the order of headings and cells in the
    // grid comes from this.
    const auto place = std::lower_bound(
        m_children.begin(), m_children.end(), at,
        [](const DSCrossTabGroupPtr& group, const void* other) { return group->compareWithKey(other) < 0; });
    DSCrossTabGroupSubtotaller* group = nullptr;
    // The bytes are new but the group is not: "abc" after "ABC", where case does not count, gets a
    // second slot that leads to the same group.
    if (place != m_children.end() && (*place)->compareWithKey(at) == 0) {
        group = place->get();
    } else {
        // A new group keeps a copy of its value, made before the buffer is used again.
        DSCrossTabGroupPtr made = createChild(at, size);
        // Set up before it is inserted, so a failure leaves the node as it was.
        RETURN_IF_ERROR(made->init());
        if (m_givesHeadings) {
            ValueBytes second, name;
            // The extras come from the record that makes the group. The value buffer must not be
            // reused here, since `bytes` may point into it and is still to go into the index.
            RETURN_IF_ERROR(description.getHeadingExtras(m_level, record, second, name));
            made->setHeadingExtras(std::move(second), std::move(name));
        }
        group = m_children.insert(place, std::move(made))->get();
    }
    rememberFound(m_index.insert(bytes, *group));
    found = group;
    return Status::ok;
}

// The row's cell is the one of the record's column total, which holds every value that compares equal to it. The
// column lookup uses the value buffer, so the record's value is read again after it.
Status DSCrossTabGroupNode::findOrMakeCell(TotallerRecord& record, DSCrossTabGroupSubtotaller*& found)
{
    DSCrossTabGroupSubtotaller* total = nullptr;
    // The column node has no column totals of its own, so this call does not come back here. It
    // makes the total if the value is new to the whole cross-tab.
    RETURN_IF_ERROR(m_columnTotals->findOrMakeChild(record, total));
    const void* wanted = total->getValue1().get();
    // m_childTotals holds the column total of each cell at the same index as m_children, and both
    // are in the order of the totals' values.
    const auto place = std::lower_bound(
        m_childTotals.begin(), m_childTotals.end(), wanted,
        [](const DSCrossTabGroupSubtotaller* each, const void* value) { return each->compareWithKey(value) < 0; });
    const auto index = static_cast<std::size_t>(place - m_childTotals.begin());
    DSCrossTabGroupSubtotaller* cell = nullptr;
    ValueBytes& value = m_totaller.getValueBuffer();
    const void* at = nullptr;
    std::size_t size = 0;
    RETURN_IF_ERROR(m_totaller.getDescription().getGroupValueBytes(m_level, record, value, at, size));
    // The column node has one group for values that compare equal, so comparing addresses settles
    // whether the row has this cell.
    if (place != m_childTotals.end() && *place == total) {
        cell = m_children[index].get();
    } else {
        DSCrossTabGroupPtr made = createChild(at, size);
        // init makes the child node that setColumnTotal then links, so the order matters.
        RETURN_IF_ERROR(made->init());
        made->setColumnTotal(*total);
        // Both lists take the new entry at the same index; otherwise a later search would return
        // the wrong cell.
        m_childTotals.insert(place, total);
        cell = m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(made))->get();
    }
    rememberFound(m_index.insert(std::string_view(static_cast<const char*>(at), size), *cell));
    found = cell;
    return Status::ok;
}

namespace {

bool isAtColumn(const DSCrossTabGroupSubtotaller& cell, const DSCrossTabColumnSubtotaller& heading)
{
    // A linked cell is recognised by address, without comparing values.
    if (const DSCrossTabGroupSubtotaller* total = cell.getColumnTotal())
        return total == &heading;
    return cell.compareWithKey(heading.getValue1().get()) == 0;
}

} // namespace

Status DSCrossTabGroupNode::passCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode* reference, std::uint32_t& row,
                                      std::uint32_t& column)
{
    // A level beyond the row groups exists only with column groups, and then the root has made the
    // column node that arrives here as `reference`.
    if (m_level > m_totaller.getRowGroupCount())
        return passRowCells(grid, *reference, row, column);
    for (const DSCrossTabGroupPtr& group : m_children)
        RETURN_IF_ERROR(group->passCells(grid, reference, row, column));
    return Status::ok;
}

/// Walks a row's column groups beside the column totals, which hold every column group of the grid in the same order.
/// A row that has as many groups as the reference has them all; else a cell stands at the column of its own column
/// total, which it found when it was made.
Status DSCrossTabGroupNode::passRowCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode& reference, std::uint32_t row,
                                         std::uint32_t& column)
{
    // Every cell of a row has its column total in the reference, so equal counts mean equal sets
    // and the check of each cell can be left out.
    const bool hasAll = m_children.size() == reference.size();
    std::size_t next = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const DSCrossTabColumnSubtotaller& heading = reference.columnChild(i);
        DSCrossTabGroupSubtotaller* cell = next < m_children.size() ? m_children[next].get() : nullptr;
        // With columns X of span 3 and Y of span 1, a row that lacks X moves from column 0 to 3
        // and puts its Y cell there.
        if (cell == nullptr || (!hasAll && !isAtColumn(*cell, heading))) {
            column += heading.getSpan();
            continue;
        }
        ++next;
        // The heading's members become the reference for the cell's members, one level further
        // down.
        RETURN_IF_ERROR(
            cell->passCells(grid, static_cast<const DSCrossTabColumnNode*>(heading.getChildren()), row, column));
    }
    return Status::ok;
}

// Counts a row for each group and for each inner row group, without the grand total: two outer
// groups with 3 and 2 members make 7. It stops at the last row level, below which the nodes hold
// cells.
std::uint32_t DSCrossTabGroupNode::countRows() const
{
    auto count = static_cast<std::uint32_t>(m_children.size());
    if (m_level < m_totaller.getRowGroupCount())
        for (const DSCrossTabGroupPtr& group : m_children)
            count += group->getChildren()->countRows();
    return count;
}

void DSCrossTabColumnNode::countColumns(std::uint32_t& count) const
{
    count += static_cast<std::uint32_t>(size());
    for (std::size_t i = 0; i < size(); ++i)
        columnChild(i).countColumns(count);
}

/// Also gives every column group the number of grid columns that it covers.
Status DSCrossTabColumnNode::passCells(DSCrossTabGrid& grid, const DSCrossTabColumnNode* reference, std::uint32_t& row,
                                       std::uint32_t& column)
{
    // Started afresh on each walk; the group above adds 1 for its own column.
    m_spanTotal = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        DSCrossTabColumnSubtotaller& group = columnChild(i);
        RETURN_IF_ERROR(group.passCells(grid, reference, row, column));
        m_spanTotal += group.getSpan();
    }
    return Status::ok;
}

// The whole grid

bool DSCrossTabSubtotaller::hasChildLevel() const
{
    // The root's child node is for row groups alone; column groups hang on m_columnNode instead.
    return m_totaller.getRowGroupCount() > 0;
}

bool DSCrossTabSubtotaller::keepsSummaryValues() const
{
    // Without any groups the grand total is the only cell, and the records go directly into it.
    return m_totaller.getLastLevel() == 0;
}

Status DSCrossTabSubtotaller::init()
{
    if (hasChildLevel())
        m_children = std::make_unique<DSCrossTabGroupNode>(m_totaller, 1);
    else if (keepsSummaryValues())
        m_values.attach(m_totaller.getSummaries());
    // The column levels follow the row levels, so with 2 row groups this node is of level 3. It
    // must exist before the first row group is made, which links its cells to it.
    if (m_totaller.getColumnGroupCount() > 0)
        m_columnNode = std::make_unique<DSCrossTabColumnNode>(
            m_totaller, static_cast<std::uint16_t>(m_totaller.getRowGroupCount() + 1));
    return Status::ok;
}

// Passes the record to the row tree if there is one, else to the column tree, or to the grand
// total when there are no groups.
Status DSCrossTabSubtotaller::addRecord(TotallerRecord& record)
{
    bool keeps = true;
    RETURN_IF_ERROR(m_totaller.getDescription().keepsRecord(record, keeps));
    if (!keeps)
        return Status::ok;
    // With row groups, the record's cell hands it to its column total.
    if (m_children)
        return m_children->addRecord(record);
    if (keepsSummaryValues())
        RETURN_IF_ERROR(addToValues(m_values, record));
    if (m_columnNode)
        RETURN_IF_ERROR(m_columnNode->addRecord(record));
    return Status::ok;
}

Status DSCrossTabSubtotaller::finishTotals()
{
    if (m_children) {
        if (!m_values.isAttached())
            m_values.attach(m_totaller.getSummaries());
        // Completes each outermost row group and merges it into the grand total.
        for (std::size_t i = 0; i < m_children->size(); ++i)
            RETURN_IF_ERROR(m_children->child(i).computeTotals(&m_values));
    }
    if (!m_columnNode)
        return Status::ok;
    // With column groups alone, the grand total is the merge of the outermost column totals.
    const bool takesColumns = !m_children && !keepsSummaryValues();
    // Without records there are no columns, and the values stay unattached.
    if (takesColumns && m_columnNode->size() > 0 && !m_values.isAttached())
        m_values.attach(m_totaller.getSummaries());
    // With row groups the outer column totals still have to be completed from their members, but
    // they get no target: the rows have already given the grand total, and merging both would
    // count each record twice.
    for (std::size_t i = 0; i < m_columnNode->size(); ++i)
        RETURN_IF_ERROR(m_columnNode->child(i).computeTotals(takesColumns ? &m_values : nullptr));
    return Status::ok;
}

// The totaller

DSCrossTabTotaller::DSCrossTabTotaller(DSCrossTabTotallerInfo& description, DSStatusSink* sink)
    : m_description(description),
      m_sink(sink),
      m_summaries(description.getSummaries()),
      m_rowGroups(description.getRowGroupCount()),
      m_columnGroups(description.getColumnGroupCount())
{}

DSCrossTabTotaller::~DSCrossTabTotaller()
{
    dropTree();
}

void DSCrossTabTotaller::dropTree()
{
    // The destructors run over objects in m_memory, so the tree goes before the memory does.
    m_root.reset();
    m_memory.release();
}

// Makes the totaller ready for records, also after a grid was built; an earlier tree and this
// totaller's reference to its grid are dropped.
Status DSCrossTabTotaller::init()
{
    dropTree();
    m_root = std::make_unique<DSCrossTabSubtotaller>(*this);
    m_isBuilt = false;
    m_grid = nullptr;
    return m_root->init();
}

Status DSCrossTabTotaller::addRecord(TotallerRecord& record)
{
    // Once buildGrid has begun, the totaller takes no records until init is called again.
    if (m_isBuilt || !m_root)
        return reportError(Status::notSupported);
    // While the data source check answers true, records are passed over without an error.
    if (m_description.checkDataSourceState())
        return Status::ok;
    return m_root->addRecord(record);
}

Status DSCrossTabTotaller::finishTotalling()
{
    if (!m_root || m_description.checkDataSourceState())
        return Status::ok;
    return m_root->finishTotals();
}

Status DSCrossTabTotaller::buildGrid()
{
    if (m_isBuilt || !m_root)
        return reportError(Status::notSupported);
    // Set before the work starts, so a build that fails cannot be run again on a tree that is
    // partly merged.
    m_isBuilt = true;
    m_grid = nullptr;
    if (m_sink)
        m_sink->showCalculatingCrossTabSummaries();
    if (m_description.checkDataSourceState()) {
        dropTree();
        return Status::ok;
    }
    // Completes the outer totals first, because the grid reads the values while it is being built.
    RETURN_IF_ERROR(finishTotalling());
    RefPtr<DSCrossTabGrid> built = DSCrossTabGrid::create(m_description.getShape(), nullptr);
    built->setSummaryList(m_summaries);
    // The grid gets this totaller to call back, and the tree has to stay alive until it returns.
    RETURN_IF_ERROR(built->build(*this, m_sink));
    // The values now live in the grid's cells.
    dropTree();
    // Checked again, as the answer may have changed during the build; the grid is then dropped and
    // takeGrid returns null.
    if (!m_description.checkDataSourceState())
        m_grid = std::move(built);
    return Status::ok;
}

RefPtr<DSCrossTabGrid> DSCrossTabTotaller::takeGrid(bool detach)
{
    // Detaching hands over the totaller's own reference; otherwise the grid is shared with the
    // caller.
    return detach ? std::move(m_grid) : m_grid;
}

CrossTabGroupSort DSCrossTabTotaller::getRowGroupSort(std::uint16_t level) const
{
    return m_description.getRowGroupSort(level);
}

// The grid's callbacks

std::uint32_t DSCrossTabTotaller::getRowCount() const
{
    if (!m_root || !m_root->getChildren() || m_description.checkDataSourceState())
        return 1;
    // One row more than the groups have, for the grand total: 7 group rows make 8.
    return 1 + m_root->getChildren()->countRows();
}

std::uint32_t DSCrossTabTotaller::getColumnCount() const
{
    // Starts at 1 for the column of totals, which is there even without column groups.
    std::uint32_t count = 1;
    if (m_root && m_root->getColumnNode() && !m_description.checkDataSourceState())
        m_root->getColumnNode()->countColumns(count);
    return count;
}

Status DSCrossTabTotaller::addRowHeadings(DSCrossTabGrid& grid)
{
    if (!m_root || !m_root->getChildren() || m_description.checkDataSourceState())
        return Status::ok;
    // One running index through all the outermost groups, so that headings get the same numbers as
    // the rows that addCells fills.
    std::uint32_t index = 0;
    const DSCrossTabGroupNode& rows = *m_root->getChildren();
    for (std::size_t i = 0; i < rows.size(); ++i)
        RETURN_IF_ERROR(rows.child(i).addHeadings(grid, index));
    return Status::ok;
}

Status DSCrossTabTotaller::addColumnHeadings(DSCrossTabGrid& grid)
{
    if (!m_root || !m_root->getColumnNode() || m_description.checkDataSourceState())
        return Status::ok;
    std::uint32_t index = 0;
    const DSCrossTabColumnNode& columns = *m_root->getColumnNode();
    for (std::size_t i = 0; i < columns.size(); ++i)
        RETURN_IF_ERROR(columns.child(i).addHeadings(grid, index));
    return Status::ok;
}

Status DSCrossTabTotaller::addCells(DSCrossTabGrid& grid)
{
    if (!m_root || m_description.checkDataSourceState())
        return Status::ok;
    // The totals go to the last row and the last column.
    std::uint32_t totalRow = grid.getRowCount() - 1;
    std::uint32_t totalColumn = grid.getColumnCount() - 1;
    DSCrossTabColumnNode* columns = m_root->getColumnNode();
    if (columns) {
        std::uint32_t column = 0;
        // The column totals go first, because this walk sets the spans by which the rows skip the
        // columns they lack.
        RETURN_IF_ERROR(columns->passCells(grid, nullptr, totalRow, column));
    }
    RETURN_IF_ERROR(grid.addCell(totalRow, totalColumn, &m_root->getSummaryValues()));
    if (!m_root->getChildren())
        return Status::ok;
    std::uint32_t row = 0;
    // Row groups put their own totals in `totalColumn` and count their rows from 0.
    return m_root->getChildren()->passCells(grid, columns, row, totalColumn);
}

} // namespace zentyr
