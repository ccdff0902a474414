/*
 * Passes questions and changes on to a reference-counted definition, and walks its rows, columns
 * and cells to carry an operation to the objects inside. Rows and columns are addressed by their
 * place in the definition's lists, so a position from locateObject leads findNested back to the
 * same object only while those lists stay unchanged. Resizing comes before measuring: cells and
 * headings take their sizes first, then recalcLayout works out the whole. The walks do nothing
 * without a definition, while the plain forwards need one.
 */
#include "model/grid/RDGridObject.h"

#include "model/AreaPairKind.h"
#include "model/areas/RDSection.h"
#include "model/grid/GridRecords.h"
#include "model/objects/ObjectKinds.h"
#include "support/commands/RDObjectLocator.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The margins of a cell that shows them.
constexpr Twips shownCellMargin = defaultGridCellMargin;

} // namespace

RDGridObject::RDGridObject(RDSection* section, RDGridObjectDefinition* definition) : RDReportObject(section)
{
    // The member starts as null, so this only takes a count and has nothing to release.
    setDefinition(definition);
}

RDGridObject::~RDGridObject()
{
    // Gives back the count that the grid holds; the definition may live on while others hold it.
    setDefinition(nullptr);
}

const ObjectKindRow& RDGridObject::kind() const
{
    return ObjectKinds::grid;
}

void RDGridObject::setDefinition(RDGridObjectDefinition* definition)
{
    // The new count is taken before the old one is given back. With the same definition passed
    // again, the count goes up and then down, and never reaches zero in between.
    if (definition)
        definition->hold();
    if (m_definition)
        m_definition->release();
    m_definition = definition;
}

Status RDGridObject::insertRow(std::size_t position, std::unique_ptr<RDGridRow> row)
{
    // Needs a definition, unlike getRowCount, which answers 0 without one. Ownership of the row
    // goes with the call.
    return m_definition->insertRow(position, std::move(row));
}

Status RDGridObject::insertColumn(std::size_t position, std::unique_ptr<RDGridColumn> column)
{
    return m_definition->insertColumn(position, std::move(column));
}

std::uint16_t RDGridObject::getHeadingRowCount(bool withSummaryLabels) const
{
    return m_definition ? m_definition->getHeadingRowCount(withSummaryLabels) : 0;
}

std::uint16_t RDGridObject::getHeadingColumnCount(bool withSummaryLabels) const
{
    return m_definition ? m_definition->getHeadingColumnCount(withSummaryLabels) : 0;
}

COLORREF RDGridObject::getRowBackgroundColour(std::size_t index) const
{
    return m_definition->getRow(index)->getBackgroundColour();
}

COLORREF RDGridObject::getColumnBackgroundColour(std::size_t index) const
{
    return m_definition->getColumn(index)->getBackgroundColour();
}

const ObjectInGridFmtOptions* RDGridObject::getCellDefaultFormat(const RDGridCell& cell) const
{
    const RDGridStyle* style = getStyle();
    if (!style || !m_definition)
        return nullptr;
    // Finds a group's index by comparing pointers. A group that is not in the list gives -1, which
    // is passed on as it is to the style's choice of format.
    const auto positionIn = [](const auto& groups, const RDGridGroup* group) {
        const auto found = std::ranges::find(groups, group);
        return found == groups.end() ? -1 : static_cast<int>(found - groups.begin());
    };
    return RDGridStyle::getCellFormat(positionIn(m_definition->rows(), cell.getRow()),
                                      positionIn(m_definition->columns(), cell.getColumn()), style->cellFormats());
}

Status RDGridObject::pivot()
{
    if (!m_definition)
        return Status::ok;
    // A failure returns here, before any cell is resized.
    RETURN_IF_ERROR(m_definition->pivot());
    // The cells that shared a column now share a row: each group takes the size of its largest cell again.
    equalizeCells();
    return Status::ok;
}

void RDGridObject::collectConditionFields(FieldCollector& collector, bool flag) const
{
    if (!m_definition)
        return;
    for (const RDGridRow* row : m_definition->rows())
        row->collectConditionField(collector, flag);
    for (const RDGridColumn* column : m_definition->columns())
        column->collectConditionField(collector, flag);
}

std::uint16_t RDGridObject::getPlacementGroupNumber() const
{
    const RDSection* section = getSection();
    if (!section || section->getAreaPairKind() != AreaPairKind::group)
        return 0;
    // The offset keeps the first group apart from no group: group number 0 gives 1, and 0 is left
    // for a grid outside the group areas.
    return static_cast<std::uint16_t>(section->getGroupNumber() + 1);
}

RDGridCell* RDGridObject::getReferenceCellMarginsShown(bool& shown) const
{
    RDGridCell* reference = m_definition ? m_definition->getReferenceCell() : nullptr;
    // Only the vertical margin of one cell is compared, and it must match exactly: a margin of 50
    // counts as not shown.
    shown = !reference || reference->getVerticalMargin() == shownCellMargin;
    return reference;
}

void RDGridObject::setCellMarginsShown(bool shown)
{
    if (!m_definition)
        return;
    const Twips margin = shown ? shownCellMargin : 0;
    for (std::size_t i = 0; i < m_definition->getRowCount(); ++i) {
        // A cell is changed only where its row and its column both show totals. With 3 rows and 4
        // columns, one of each without totals, 2 x 3 = 6 positions are visited; the other cells
        // keep their margins. The layout is not measured again here.
        if (!m_definition->getRow(i)->showsTotal())
            continue;
        for (std::size_t j = 0; j < m_definition->getColumnCount(); ++j) {
            if (!m_definition->getColumn(j)->showsTotal())
                continue;
            if (RDGridCell* cell = m_definition->cellAt(i, j)) {
                cell->setHorizontalMargin(margin);
                cell->setVerticalMargin(margin);
            }
        }
    }
}

bool RDGridObject::equalizeCells()
{
    if (!m_definition)
        return false;
    bool handled = false;
    for (RDGridRow* row : m_definition->rows()) {
        const RDGridCell* tallest = row->getTallestCell();
        if (!tallest)
            continue;
        handled = true;
        // The tallest cell's own rectangles serve as the pattern, and the row spreads each of
        // them. Groups without such a cell are skipped.
        for (const RDReportObject* object : tallest->getFirstColumnObjects())
            row->resizeObject(*object, object->getRect());
    }
    for (RDGridColumn* column : m_definition->columns()) {
        // Sought after the rows are done, so the widest cell is judged by the sizes that the first
        // pass left.
        const RDGridCell* widest = column->getWidestCell();
        if (!widest)
            continue;
        handled = true;
        for (const RDReportObject* object : widest->getFirstRowObjects())
            column->resizeObject(*object, object->getRect());
    }
    // One layout serves both passes, and none is made when no group had a cell to follow.
    if (handled)
        recalcLayout();
    return handled;
}

void RDGridObject::setEnableShowGrid(bool show)
{
    setShowGrid(show);
    // getLineWidth and isLineShown look at this switch alone, so it is the one that takes the
    // lines' widths away.
    setShowGridLines(show);
}

std::uint16_t RDGridObject::firstColumnRecordTag() const
{
    // A cross-tab answers with its own.
    return GridRecord::olapGridColumnTag;
}

Twips RDGridObject::getLineWidth(GridLineKind kind) const
{
    const RDGridStyle* style = getStyle();
    if (!style || !style->getShowGridLines())
        return 0;
    return style->lines().getEffectiveWidth(kind);
}

std::vector<bool> RDGridObject::getSuppressionSwitches() const
{
    // The order is fixed, since an entry is known only by its position: four switches of the whole
    // grid, then the rows, then the columns. With 2 rows and 3 columns there are 9 entries, and
    // the first column's is at 4 + 2 = 6.
    std::vector<bool> switches = {getSuppressRowGrandTotals(), getSuppressColumnGrandTotals(), getSuppressEmptyRows(),
                                  getSuppressEmptyColumns()};
    const auto subtotalHidden = [](const RDGridGroup* group) {
        // A group without a condition counts as not suppressed, so it still fills its position.
        return group && group->getCondition() && group->getCondition()->getSuppressSubtotal();
    };
    for (std::size_t row = 0; row < getRowCount(); ++row)
        switches.push_back(subtotalHidden(getRow(row)));
    for (std::size_t column = 0; column < getColumnCount(); ++column)
        switches.push_back(subtotalHidden(getColumn(column)));
    return switches;
}

bool RDGridObject::isLineShown(GridLineKind kind) const
{
    const RDGridStyle* style = getStyle();
    // Asks for the kind's own flag, not its effective width. A kind of width 40 that is not drawn,
    // but shares its width with a drawn one, gives false here and 40 from getLineWidth.
    return style && style->getShowGridLines() && style->lines().isLineDrawn(kind);
}

void RDGridObject::setLabelAreaSize(TwipsSize size)
{
    m_rowLabelWidth = size.width;
    m_columnLabelHeight = size.height;
}

// The objects inside

Status RDGridObject::setContainerSection(RDSection* section)
{
    RETURN_IF_ERROR(RDReportObject::setContainerSection(section));
    if (!m_definition)
        return Status::ok;
    for (RDGridRow* row : m_definition->rows())
        RETURN_IF_ERROR(row->setSection(section));
    for (RDGridColumn* column : m_definition->columns())
        RETURN_IF_ERROR(column->setSection(section));
    for (RDGridCell* cell : m_definition->cells())
        RETURN_IF_ERROR(cell->setSection(section));
    return Status::ok;
}

void RDGridObject::setRect(const TwipsRect& rect)
{
    // The rectangle is stored first because the groups are placed from the grid's position.
    RDReportObject::setRect(rect);
    if (keepsStoredLayout())
        return;
    placeGroups();
    recalcLayout();
}

bool RDGridObject::containsObject(const RDReportObject& object) const
{
    if (!m_definition)
        return false;
    return std::ranges::any_of(m_definition->rows(), [&](const RDGridRow* row) { return row->ownsObject(object); }) ||
           std::ranges::any_of(m_definition->columns(),
                               [&](const RDGridColumn* column) { return column->ownsObject(object); }) ||
           std::ranges::any_of(m_definition->cells(),
                               [&](const RDGridCell* cell) { return cell->containsObject(object); });
}

bool RDGridObject::locateObject(const RDReportObject& object, RDObjectLocator& locator) const
{
    if (!m_definition)
        return false;
    const auto& rows = m_definition->rows();
    const auto& columns = m_definition->columns();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->getObjectRef(object, locator.positionInHeading)) {
            // Only the row is set for a row heading. findNested takes it as one only while the
            // column is none, so the locator must come in with its indexes at none.
            locator.row = static_cast<std::uint16_t>(i);
            return true;
        }
    }
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (columns[j]->getObjectRef(object, locator.positionInHeading)) {
            locator.column = static_cast<std::uint16_t>(j);
            return true;
        }
    }
    for (const RDGridCell* cell : m_definition->cells()) {
        for (std::size_t k = 0; k < cell->getFieldObjectCount(); ++k) {
            if (cell->getFieldObject(k) != &object)
                continue;
            const auto row = std::ranges::find(rows, cell->getRow());
            const auto column = std::ranges::find(columns, cell->getColumn());
            // An object that is first in the cell of the third row and second column gives row 2,
            // column 1 and position 0.
            locator.row = static_cast<std::uint16_t>(row - rows.begin());
            locator.column = static_cast<std::uint16_t>(column - columns.begin());
            locator.positionInCell = static_cast<std::uint16_t>(k);
            return true;
        }
    }
    return false;
}

RDReportObject* RDGridObject::findNested(const RDObjectLocator& locator) const
{
    if (!m_definition)
        return nullptr;
    constexpr std::uint16_t none = RDObjectLocator::none;
    // A heading position decides the case, and any cell position is then ignored. An index beyond
    // the present groups gives null, so a locator may outlast the group it named.
    if (locator.positionInHeading != none) {
        if (locator.column == none && locator.row != none && locator.row < getRowCount())
            return getRow(locator.row)->getObjectByRef(locator.positionInHeading);
        if (locator.column != none && locator.column < getColumnCount())
            return getColumn(locator.column)->getObjectByRef(locator.positionInHeading);
        return nullptr;
    }
    if (locator.positionInCell == none || locator.row == none || locator.column == none)
        return nullptr;
    const RDGridCell* cell = m_definition->cellAt(locator.row, locator.column);
    return cell && locator.positionInCell < cell->getFieldObjectCount() ? cell->getFieldObject(locator.positionInCell)
                                                                        : nullptr;
}

void RDGridObject::refreshTextLayout()
{
    if (!m_definition)
        return;
    for (RDGridColumn* column : m_definition->columns())
        column->updateTotalLabel();
    for (RDGridRow* row : m_definition->rows())
        row->updateTotalLabel();
}

void RDGridObject::recheckReportPartLink()
{
    // The base class is left out here, whereas collectFieldReferences calls it first and then
    // visits the same objects.
    forEachContainedObject([](RDReportObject& object) { object.recheckReportPartLink(); });
}

void RDGridObject::refreshFieldElements()
{
    if (!m_definition)
        return;
    for (RDGridRow* row : m_definition->rows())
        row->updateObjectFields();
    for (RDGridColumn* column : m_definition->columns())
        column->updateObjectFields();
    for (const RDGridCell* cell : m_definition->cells()) {
        // Rows and columns refresh their own objects above; for the cells, each summary object is
        // handed over singly.
        for (std::size_t i = 0; i < cell->getFieldObjectCount(); ++i)
            refreshEmbeddedFields(*cell->getFieldObject(i));
    }
}

void RDGridObject::collectFieldReferences(FieldCollector& collector) const
{
    RDReportObject::collectFieldReferences(collector);
    forEachContainedObject([&](const RDReportObject& object) { object.collectFieldReferences(collector); });
}

} // namespace zentyr
