/*
 * Implements a cross-tab as a grid object: it joins the report's registry of grid objects, builds
 * rows, columns and summaries through its definition, lays out and draws the grid, and reads and
 * writes it. Row 0 and column 0 are the grand totals, and the user's groups follow them, so much
 * of the code depends on that order. A new definition has to exist before anything is added or
 * read, since rows, columns, cells and style are reached through it. The grid id links the object
 * to its groups' options, its summaries and the saved grids, so a new id means attaching those
 * again. The readers take values in exactly the order in which the writers put them.
 */
#include "model/crosstab/RDCrossTabObject.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/FieldCollector.h"
#include "grids/DSValueGridManager.h"
#include "records/manager/DataSourceManager.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/CrossTabMessages.h"
#include "model/crosstab/CrossTabRecords.h"
#include "model/definition/GridObjects.h"
#include "model/grid/GridPainter.h"
#include "model/objects/ObjectKinds.h"
#include "pages/grid/PFFormattedCrossTabObject.h"
#include "formats/object/RDReportObjectFormat.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>

namespace zentyr {

// The axes

std::size_t CrossTabAxis::getGroupCount() const
{
    // An axis keeps no count of its own: it asks the cross-tab, so groups added later are seen at
    // once.
    return m_rows ? m_crossTab.getRowGroupCount() : m_crossTab.getColumnGroupCount();
}

RDFieldDefinition* CrossTabAxis::getGroupField(std::size_t index) const
{
    // The cast brings both branches to the base type, as row and column groups are different
    // classes and the conditional needs one common type.
    const RDGridGroup* group =
        m_rows ? static_cast<const RDGridGroup*>(m_crossTab.getRowGroup(index)) : m_crossTab.getColumnGroup(index);
    // Null stands for a missing group, a group without a condition and a condition without a field
    // alike; callers cannot tell them apart.
    return group && group->getCondition() ? group->getCondition()->getConditionField() : nullptr;
}

std::wstring CrossTabAxis::getGroupValueText(std::size_t index) const
{
    // A group whose text was never set gives an empty text, so the index need not be checked by
    // the caller.
    return index < m_valueTexts.size() ? m_valueTexts[index] : std::wstring();
}

void CrossTabAxis::setGroupValueText(std::size_t index, std::wstring text)
{
    // The list grows only as far as needed: setting index 2 on an empty list makes three entries,
    // of which 0 and 1 stay empty.
    if (index >= m_valueTexts.size())
        m_valueTexts.resize(index + 1);
    m_valueTexts[index] = std::move(text);
}

// The object

RDCrossTabObject::RDCrossTabObject() = default;

RDCrossTabObject::RDCrossTabObject(RDSection& section) : RDGridObject(&section, nullptr)
{
    // Comes before the rest of the constructor, because whatever touches rows, columns or style
    // needs a definition to be there.
    ignoreStatus(createDefinition());
    designObjectFormat().canGrow = true;
    // A grid is split at a page break, never kept together: as one read from a file is.
    designObjectFormat().keepTogether = false;
    enterReport();
}

RDCrossTabObject::~RDCrossTabObject()
{
    // The registry refers to this object, so the entry has to go while the object still exists.
    leaveReport();
}

const ObjectKindRow& RDCrossTabObject::kind() const
{
    return ObjectKinds::crossTab;
}

// Gives the cross-tab its grid id and enters it in the registry. With keepGridId the present id is
// kept if no other cross-tab of the report holds it; otherwise a new one is asked for.
void RDCrossTabObject::enterReport(bool keepGridId)
{
    RDReportDefinition* report = getReportDefinition();
    // Entering the same report twice changes nothing, so the id and the registration stay as they
    // are.
    if (!report || m_report == report)
        return;
    // Example: a cross-tab put back with id 4 keeps 4 while that id is free; if another cross-tab
    // has taken 4 meanwhile, newGridId supplies a different one.
    GridId id = getGridId();
    // A report that holds every id it can give keeps the cross-tab out of its registry, and the grid id at 0.
    const bool keeps = keepGridId && !report->gridObjects().findCrossTabById(id);
    if (!keeps && failed(report->gridObjects().newGridId(*this, id)))
        return;
    // The id is set before the registration, and m_report only after it: a set m_report therefore
    // means that there is an entry which leaveReport must remove.
    setGridId(id);
    report->gridObjects().registerGridObject(*this);
    m_report = report;
    // Before its cells find their summaries: a cross-tab put back with its id finds those that an undo kept.
    takeBackSummaries();
}

void RDCrossTabObject::takeBackSummaries()
{
    // Offers each summary field of the report this object and its id, and leaves it to the summary
    // whether it belongs here. Without a report or a field manager there is nothing to take back.
    if (RDFieldManager* fields = m_report ? m_report->getFieldManager() : nullptr)
        for (RDSummaryFieldDefinition* summary : fields->fields<RDSummaryFieldDefinition>())
            summary->returnToCrossTab(*this, getGridId());
}

void RDCrossTabObject::restoreGridId(std::uint8_t id)
{
    // The present id stays if it is the wanted one already, if the cross-tab is in no registry, or
    // if another cross-tab holds the wanted id.
    if (id == getGridId() || !m_report || m_report->gridObjects().findCrossTabById(id))
        return;
    setGridId(id);
    // The group name fields carry the grid id in their owner index, so they must follow it: for
    // group 2, going from id 3 to id 5 changes the index from 770 (3 * 256 + 2) to 1282 (5 * 256 +
    // 2).
    attachGroupConditions();
    takeBackSummaries();
}

// Ties the options of each row and column, grand totals included, to this object's present grid
// id. Call it again whenever the id changes or the groups come into a report by another way than
// being added there.
void RDCrossTabObject::attachGroupConditions()
{
    // The casts are unchecked and rely on the definition holding cross-tab rows and columns only;
    // serialize() promotes plain grid groups before it casts them.
    for (RDGridRow* row : crossTabDefinition().rows())
        static_cast<RDCrossTabRow&>(*row).crossTabCondition().attach(*row);
    for (RDGridColumn* column : crossTabDefinition().columns())
        static_cast<RDCrossTabColumn&>(*column).crossTabCondition().attach(*column);
}

void RDCrossTabObject::collectKeptFields(FieldCollector& collector) const
{
    // This first pass goes through the user's groups only. The loops below run over the whole
    // definition, so that the options of the grand totals at index 0 are collected as well.
    collectFieldReferences(collector);
    for (RDGridRow* row : crossTabDefinition().rows())
        static_cast<const RDCrossTabRow&>(*row).getGroupOptions().collectFieldReferences(collector);
    for (RDGridColumn* column : crossTabDefinition().columns())
        static_cast<const RDCrossTabColumn&>(*column).getGroupOptions().collectFieldReferences(collector);
}

void RDCrossTabObject::leaveReport()
{
    // Uses the report remembered at registration, not the one the object belongs to now. A
    // cross-tab that was never registered has a null m_report and leaves nothing behind, so a
    // second call does no harm.
    if (m_report)
        m_report->gridObjects().unregisterGridObject(*this);
    m_report = nullptr;
}

// Gives the object a new definition with a style of its own, without any rows or columns. The
// readers call it first, so that they fill an empty grid.
Status RDCrossTabObject::createDefinition()
{
    // Both objects stay in unique pointers until their new owner has them: the style is released
    // only once the definition that holds it exists, so an exception thrown while the definition
    // is being allocated frees the style.
    auto style = std::make_unique<RDCrossTabStyle>();
    auto definition = std::make_unique<RDCrossTabDefinition>(*style);
    style.release(); // held by the definition
    // The owner is set before the definition is handed over, so the object never holds a
    // definition that does not know its cross-tab.
    definition->setCrossTabOwner(this);
    setDefinition(definition.release());
    return Status::ok;
}

Status RDCrossTabObject::addRow(RDFieldDefinition& field, std::wstring_view alias)
{
    return addRowGroup(RDGroupOptions(&field), alias);
}

Status RDCrossTabObject::addColumn(RDFieldDefinition& field, std::wstring_view alias)
{
    return addColumnGroup(RDGroupOptions(&field), alias);
}

Status RDCrossTabObject::addRowGroup(const RDGroupOptions& options, std::wstring_view alias)
{
    RDCrossTabDefinition& definition = crossTabDefinition();
    // New groups go to the end, but never to position 0, which is the grand total's. With no rows
    // yet the position is 1; with the total and one group (two rows) it is 2.
    return definition.addRowGroup(definition.getRowCount() == 0 ? 1 : definition.getRowCount(), options, alias);
}

Status RDCrossTabObject::addColumnGroup(const RDGroupOptions& options, std::wstring_view alias)
{
    RDCrossTabDefinition& definition = crossTabDefinition();
    // Columns follow the same rule as rows: position 0 is left to the grand total even while the
    // grid is still empty.
    return definition.addColumnGroup(definition.getColumnCount() == 0 ? 1 : definition.getColumnCount(), options,
                                     alias);
}

Status RDCrossTabObject::addSummarizedField(const SummaryKey& key)
{
    // The present count is the index after the last summary, so the new one is appended.
    return crossTabDefinition().addSummary(getSummaryCount(), key);
}

// The total of a row stands in the grand total column, so this colour is that of column 0, not of
// a row. Without columns the result is noGroupColour.
COLORREF RDCrossTabObject::getRowGrandTotalColor() const
{
    return getColumnCount() > 0 ? getColumn(0)->getBackgroundColour() : noGroupColour;
}

void RDCrossTabObject::setRowGrandTotalColor(COLORREF colour)
{
    // The colour belongs to the grand total, which a cross-tab without groups makes first.
    if (succeeded(crossTabDefinition().ensureGrandTotals()) && getColumnCount() > 0)
        getColumn(0)->setBackgroundColour(colour);
}

// The other way round from the row total: the totals of the columns stand in row 0, which
// therefore holds their colour.
COLORREF RDCrossTabObject::getColumnGrandTotalColor() const
{
    return getRowCount() > 0 ? getRow(0)->getBackgroundColour() : noGroupColour;
}

void RDCrossTabObject::setColumnGrandTotalColor(COLORREF colour)
{
    // The grand totals are made on demand, so the colour can be set before any group is added. If
    // they cannot be made, the colour is left unset and the caller is not told.
    if (succeeded(crossTabDefinition().ensureGrandTotals()) && getRowCount() > 0)
        getRow(0)->setBackgroundColour(colour);
}

void RDCrossTabObject::setGrandTotalColours(COLORREF row, COLORREF column)
{
    setRowGrandTotalColor(row);
    setColumnGrandTotalColor(column);
}

bool RDCrossTabObject::summariesInColumns() const
{
    return crossTabDefinition().getSummaryOrientation() == SummaryOrientation::horizontal;
}

std::uint16_t RDCrossTabObject::firstColumnRecordTag() const
{
    return CrossTabRecord::column.tag;
}

namespace {

/// The kinds that a hidden row grand total takes away, and those of the cells whose drawing keeps them.
constexpr GridLineKind rowGrandTotalKinds[] = {GridLineKind::columnLabelVertical, GridLineKind::cellVertical,
                                               GridLineKind::grandTotalCellVertical,
                                               GridLineKind::grandTotalColumnLabelVertical};
// The ordinary lines of the same direction. While either of them is drawn, the grand total kinds
// keep their width too, as the test is made for the whole set and not for each kind.
constexpr GridLineKind rowGrandTotalKeepers[] = {GridLineKind::columnLabelVertical, GridLineKind::cellVertical};
constexpr GridLineKind columnGrandTotalKinds[] = {GridLineKind::rowLabelHorizontal, GridLineKind::cellHorizontal,
                                                  GridLineKind::grandTotalCellHorizontal,
                                                  GridLineKind::grandTotalRowLabelHorizontal};
constexpr GridLineKind columnGrandTotalKeepers[] = {GridLineKind::rowLabelHorizontal, GridLineKind::cellHorizontal};

template <std::size_t size>
bool isAmong(GridLineKind kind, const GridLineKind (&kinds)[size])
{
    return std::ranges::find(kinds, kind) != std::end(kinds);
}

} // namespace

// Gives a line's width as the layout and the drawing use it, with 0 for lines that went away with
// a hidden grand total. Positions are computed from this width, so a change here moves labels and
// bands as well as lines.
Twips RDCrossTabObject::getLineWidth(GridLineKind kind) const
{
    const Twips width = RDGridObject::getLineWidth(kind);
    const RDGridLines& drawn = lines();
    const auto anyDrawn = [&](const auto& keepers) {
        return std::ranges::any_of(keepers, [&](GridLineKind keeper) { return drawn.isLineDrawn(keeper); });
    };
    // Example: with row grand totals hidden and neither columnLabelVertical nor cellVertical
    // drawn, the four vertical kinds measure 0. If cellVertical is drawn, all four keep the width
    // of the base class, the grand total kinds included.
    if (getSuppressRowGrandTotals() && isAmong(kind, rowGrandTotalKinds) && !anyDrawn(rowGrandTotalKeepers))
        return 0;
    // The same rule for the horizontal kinds; the two tests are independent, as no kind is in both
    // lists.
    if (getSuppressColumnGrandTotals() && isAmong(kind, columnGrandTotalKinds) && !anyDrawn(columnGrandTotalKeepers))
        return 0;
    return width;
}

Status RDCrossTabObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour)
{
    // The base draws the grid first, so the grand total lines come to lie on top of the cell lines
    // that they run along.
    RETURN_IF_ERROR(RDGridObject::drawContent(context, offset, colour));
    drawOutline(context, offset, colour ? 0 : normalDrawing);
    return Status::ok;
}

// Draws up to four bands that set the grand totals apart: one through the cells and one through
// the labels, for the total row and again for the total column. A hidden grand total gets neither
// of its two.
void RDCrossTabObject::drawOutline(CSDrawContext& context, TwipsSize offset, int mode) const
{
    const RDGridStyle* style = getStyle();
    const RDGridRow* totalRow = getRowCount() > 0 ? getRow(0) : nullptr;
    const RDGridColumn* totalColumn = getColumnCount() > 0 ? getColumn(0) : nullptr;
    // The bands are measured from row 0 and column 0, so a grid that lacks either draws none of
    // them, even if the other total is there.
    if (!style || !style->getShowGridLines() || !totalRow || !totalColumn)
        return;
    using enum GridLineKind;
    const auto w = [&](GridLineKind kind) { return getLineWidth(kind); };
    const auto draw = [&](GridLineKind kind, const TwipsRect& band) {
        // Each kind is tested for itself, so the line through the cells may show while the one
        // through the labels does not.
        if (!lines().isLineDrawn(kind))
            return;
        const GridLineStyle lineStyle = lines().getLineStyle(kind);
        // A dashed or dotted hairline is not merged with a cell line under it.
        if (band.width() == 0 || band.height() == 0)
            drawPenLine(context, GridLineStyle::single, RGB(0xFF, 0xFF, 0xFF), {band.left, band.top},
                        {band.right, band.bottom});
        drawGridLineBand(context, band, lineStyle, lineColour(kind, mode));
    };
    // The rectangles of the total row and column are moved by the same offset as the grid's own
    // corner; otherwise the band ends would not meet.
    const TwipsPoint at{getPosition().x + offset.width, getPosition().y + offset.height};
    const TwipsRect grid = TwipsRect::at(at, getGridSize());
    if (!getSuppressColumnGrandTotals()) {
        // The total row's edge that faces the other rows: its top, or its bottom while the totals come first.
        const TwipsRect band = totalRow->getRect().movedBy({offset.width, offset.height});
        const Twips width = w(grandTotalCellHorizontal);
        const Twips y = getColumnTotalsOnTop() ? band.bottom + width : band.top;
        // Starts one cell line to the left of the total row's cells and runs past the right side
        // by the outer line's width, so that it closes up with the vertical lines.
        draw(grandTotalCellHorizontal, {band.left - w(cellVertical), y - width, grid.right + w(columnLabelRight), y});
        const Twips labels = w(grandTotalRowLabelHorizontal);
        const Twips labelY = getColumnTotalsOnTop() ? band.bottom + labels : band.top;
        // The part through the labels ends short of the cells by the width of the rowLabelRight
        // line, leaving that line uncrossed.
        draw(grandTotalRowLabelHorizontal,
             {grid.left + w(rowLabelLeft), labelY - labels, band.left - w(rowLabelRight), labelY});
    }
    if (!getSuppressRowGrandTotals()) {
        // The total column's edge that faces the other columns: its left, or its right while the totals come first.
        const TwipsRect band = totalColumn->getRect().movedBy({offset.width, offset.height});
        const Twips width = w(grandTotalCellVertical);
        const Twips x = getRowTotalsOnLeft() ? band.right + width : band.left;
        draw(grandTotalCellVertical, {x - width, band.top - w(cellHorizontal), x, grid.bottom + w(cellBottom)});
        const Twips labels = w(grandTotalColumnLabelVertical);
        const Twips labelX = getRowTotalsOnLeft() ? band.right + labels : band.left;
        draw(grandTotalColumnLabelVertical,
             {labelX - labels, grid.top + w(columnLabelTop), labelX, band.top - w(rowLabelTop)});
    }
}

// Looks among the group's summary labels first, which only cross-tab groups have, and then leaves
// the rest of the group's objects to the base class.
RDReportObject* RDCrossTabObject::hitTestGroup(const RDGridGroup* group, TwipsPoint point) const
{
    const SummaryLabels* labels = nullptr;
    if (const auto* row = objectCast<RDCrossTabRow>(group))
        labels = &row->labels();
    else if (const auto* column = objectCast<RDCrossTabColumn>(group))
        labels = &column->labels();
    if (labels) {
        for (const auto& label : labels->all()) {
            const TwipsRect rect = label->getRect();
            // The left and top edges belong to the label, the right and bottom ones do not. For
            // labels from 100 to 400 and from 400 to 700, x = 400 hits only the second.
            if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom)
                return label.get();
        }
    }
    return RDGridObject::hitTestGroup(group, point);
}

// Layout of the labels

namespace {

/// The group of the kind whose label it is, and the label's summary.
template <class Group, class Groups>
std::pair<Group*, std::size_t> findLabel(const Groups& groups, const RDReportObject& object)
{
    // Groups of another kind are passed over, and the first group that knows the object as its
    // label ends the search.
    for (auto* each : groups) {
        auto* group = objectCast<Group>(each);
        if (const std::optional<std::size_t> index = group ? group->labels().indexOf(object) : std::nullopt)
            return {group, *index};
    }
    // The null group is the sign that the object is no summary label; the index 0 beside it has no
    // meaning then.
    return {nullptr, 0};
}

} // namespace

// Lets the base lay out the grid, then makes room for the summary labels and places everything
// again. The order matters: the labels' sizes decide the room, and the room decides where the
// cells begin.
void RDCrossTabObject::recalcLayout()
{
    // A layout taken from storage is left as it is; neither sizes nor positions are computed anew.
    if (keepsStoredLayout())
        return;
    // The widths and heights added further down are added to what the base has just computed, so
    // its pass has to come first.
    RDGridObject::recalcLayout();
    const RDCrossTabDefinition& definition = crossTabDefinition();
    // The labels get their sizes before summaryLabelColumnWidth() and summaryLabelRowHeight()
    // measure them.
    for (const RDGridRow* row : definition.rows())
        static_cast<const RDCrossTabRow&>(*row).sizeLabels();
    for (const RDGridColumn* column : definition.columns())
        static_cast<const RDCrossTabColumn&>(*column).sizeLabels();
    // Summary labels that run in the rows stand in a column of their own between the groups' labels and the cells,
    // and those that run in the columns in a row of their own above the cells; the label area takes them in, as the
    // grid's layout does not know them.
    const Twips column = summaryLabelColumnWidth();
    // Both values are 0 unless labels run that way. Example: a label area of 2000 by 600 with
    // column 900 and row 0 becomes 2900 by 600, and the whole object grows by 900 in width only.
    const Twips row = summaryLabelRowHeight();
    if (column > 0 || row > 0) {
        const TwipsSize labels = getLabelAreaSize();
        setLabelAreaSize({labels.width + column, labels.height + row});
        setWidth(getWidth() + column);
        setHeight(getHeight() + row);
    }
    // The groups' objects stand where the new sizes put them, which the report saves.
    placeGroups();
    // Needs the enlarged label area, from which it finds the first cell, and the groups' objects
    // in their final places, beside which the labels stand.
    placeSummaryLabels(column, row);
}

void RDCrossTabObject::placeSummaryLabels(Twips column, Twips row)
{
    const RDCrossTabDefinition& definition = crossTabDefinition();
    // The top left corner of the cells: the room for the summary labels lies just before it,
    // inside the label area.
    const TwipsPoint cells = getPosition() + getLabelAreaSize();
    // Each label stands beside (above) its summary's object in the group's first cell, within its spacing.
    if (column > 0) {
        // The line's width comes first, then the labels. With the cells at 3000 and a column of
        // 920, of which 20 are the line, the labels start at 2100 and have 900 up to the cells.
        const Twips left = cells.x - column + getLineWidth(GridLineKind::rowLabelVertical);
        for (const RDGridRow* each : definition.rows())
            static_cast<const RDCrossTabRow&>(*each).positionLabels(left);
    }
    if (row > 0) {
        // Worked out like the left edge, but upwards from the cells: the row's whole height is
        // taken off and the line's width given back.
        const Twips top = cells.y - row + getLineWidth(GridLineKind::columnLabelHorizontal);
        for (const RDGridColumn* each : definition.columns())
            static_cast<const RDCrossTabColumn&>(*each).positionLabels(top);
    }
}

const RDCrossTabRow* RDCrossTabObject::summaryLabelRow() const
{
    // The grand total stands first; the first of the user's groups follows it.
    const RDCrossTabDefinition& definition = crossTabDefinition();
    const std::size_t count = definition.getRowCount();
    // With three rows this is row 1, the first user group; with one row it is the grand total
    // itself; with none it is null, which callers must test.
    return count == 0 ? nullptr : static_cast<const RDCrossTabRow*>(definition.getRow(count > 1 ? 1 : 0));
}

const RDCrossTabColumn* RDCrossTabObject::summaryLabelColumn() const
{
    const RDCrossTabDefinition& definition = crossTabDefinition();
    const std::size_t count = definition.getColumnCount();
    return count == 0 ? nullptr : static_cast<const RDCrossTabColumn*>(definition.getColumn(count > 1 ? 1 : 0));
}

Twips RDCrossTabObject::summaryLabelColumnWidth() const
{
    const RDCrossTabRow* first = summaryLabelRow();
    // Returning 0 here makes recalcLayout() reserve no room and placeSummaryLabels() leave the
    // rows' labels alone.
    if (!crossTabDefinition().labelsInRows() || !first || first->labels().isEmpty())
        return 0;
    // Every label of the column is as wide as the widest, and has the group's spacing on either side.
    return first->getLabelColumnWidth(0) + getLineWidth(GridLineKind::rowLabelVertical);
}

Twips RDCrossTabObject::summaryLabelRowHeight() const
{
    const RDCrossTabColumn* first = summaryLabelColumn();
    // As for the column of labels: 0 means that no row of labels is needed, and nothing is moved
    // for it.
    if (!crossTabDefinition().labelsInColumns() || !first || first->labels().isEmpty())
        return 0;
    // Every label of the row is as high as the tallest, and has the group's spacing above and below.
    return first->getLabelRowHeight(0) + getLineWidth(GridLineKind::columnLabelHorizontal);
}

// Resizes an object inside the grid, with the summary labels added to what the base knows. The
// result tells whether the object belonged to the grid; false means that nothing was changed here.
bool RDCrossTabObject::resizeContainedObject(RDReportObject& object, const TwipsRect& rect)
{
    // The base is asked first; only an object that it does not take can be a summary label.
    if (RDGridObject::resizeContainedObject(object, rect))
        return true;
    const RDCrossTabDefinition& definition = crossTabDefinition();
    if (definition.labelsInRows()) {
        const auto [row, index] = findLabel<RDCrossTabRow>(definition.rows(), object);
        if (!row)
            return false;
        // Labels in the rows share one column, so a new width goes to every label of every row.
        // The height concerns only the one summary's row, which is set through its cell object
        // below.
        for (const RDGridRow* each : definition.rows()) {
            for (const auto& label : static_cast<const RDCrossTabRow&>(*each).labels().all())
                label->setWidth(rect.width());
        }
        // The summary's row follows the label.
        if (RDReportObject* shown = row->firstCellObject(index))
            row->resizeObject(*shown, TwipsRect::at(shown->getPosition(), {shown->getWidth(), rect.height()}));
    } else if (definition.labelsInColumns()) {
        const auto [column, index] = findLabel<RDCrossTabColumn>(definition.columns(), object);
        if (!column)
            return false;
        // Here the roles change: the labels share one row, so the height goes to all of them, and
        // the width to the one summary's column.
        for (const RDGridColumn* each : definition.columns()) {
            for (const auto& label : static_cast<const RDCrossTabColumn&>(*each).labels().all())
                label->setHeight(rect.height());
        }
        if (RDReportObject* shown = column->firstCellObject(index))
            column->resizeObject(*shown, TwipsRect::at(shown->getPosition(), {rect.width(), shown->getHeight()}));
    } else {
        // The summaries have no labels in either direction, so the object cannot be one of them.
        return false;
    }
    // The sizes set above are only input; this pass works out the label room and the positions
    // from them.
    recalcLayout();
    return true;
}

// Measures the width in one of two ways. Without indented row labels it is the grid's width less
// the headings that are hidden; with them, the widest indented heading plus the lines and summary
// labels beside it.
Twips RDCrossTabObject::getDataAreaWidth() const
{
    const RDCrossTabDefinition& definition = crossTabDefinition();
    // A heading needs its margin on both sides even when there is no object for it, which then
    // counts as 0 wide.
    const auto headingWidth = [](const RDReportObject* object, const RDGridGroup& group) {
        return (object ? object->getWidth() : 0) + 2 * group.getHorizontalMargin();
    };
    // Example: a grid 5000 wide has one group whose label is hidden, 1000 wide with margins of 40
    // and a line of 20. The result is 5000 - (1000 + 80 + 20) = 3900.
    if (!getIndentRowLabels()) {
        Twips width = getGridSize().width;
        for (std::size_t i = 0; i < getRowGroupCount(); ++i) {
            const RDCrossTabRow& row = *getRowGroup(i);
            if (row.crossTabCondition().getSuppressLabel())
                width -= headingWidth(row.getLabel(), row) + getLineWidth(GridLineKind::rowLabelVertical);
        }
        return width;
    }
    // Indented, each heading that shows stands one indent further in than the one before it.
    Twips widest = 0;
    std::size_t counted = 0;
    const auto count = [&](Twips width) {
        // Counted before the indent is taken, so the first heading has none. With an indent of 200
        // and headings 1000, 900 and 500 wide, the ends are at 1000, 1100 and 900, and the widest
        // is 1100, not the first.
        ++counted;
        widest = std::max(widest, static_cast<Twips>(counted - 1) * getIndentWidth() + width);
    };
    // The grand total's heading takes the first place without an indent. When it is hidden it is
    // not counted, and the first group that shows moves up into that place.
    if (definition.getRowCount() > 0 && !getSuppressColumnGrandTotals()) {
        const RDGridRow& total = *definition.getRow(0);
        count(headingWidth(total.getTotalLabel(), total));
    }
    for (std::size_t i = 0; i < getRowGroupCount(); ++i) {
        const RDCrossTabRow& row = *getRowGroup(i);
        // A group with a hidden subtotal adds neither a width nor a step of indent, so the groups
        // after it stand one step further out.
        if (!row.crossTabCondition().getSuppressSubtotal())
            count(headingWidth(row.getLabel(), row));
    }
    // The outer lines on the left and right of the headings are added once, whatever the number of
    // headings.
    Twips width = widest + getLineWidth(GridLineKind::rowLabelRight) + getLineWidth(GridLineKind::rowLabelLeft);
    if (definition.labelsInRows() && definition.getRowCount() > 0) {
        // One label can speak for the whole column, since the labels that run in the rows are kept
        // equally wide.
        const SummaryLabels& labels = static_cast<const RDCrossTabRow&>(*definition.getRow(0)).labels();
        if (!labels.isEmpty())
            width += labels.getLabel(0)->getWidth() + getLineWidth(GridLineKind::rowLabelVertical);
    }
    return width;
}

// The grid's height less the headings of column groups with a hidden label. A heading 300 high
// with margins of 40 and a line of 20 takes off 400. Indenting plays no part, as it concerns row
// labels only.
Twips RDCrossTabObject::getDataAreaHeight() const
{
    Twips height = getGridSize().height;
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i) {
        const RDCrossTabColumn& column = *getColumnGroup(i);
        if (column.crossTabCondition().getSuppressLabel()) {
            const RDReportObject* heading = column.getLabel();
            height -= (heading ? heading->getHeight() : 0) + 2 * column.getVerticalMargin() +
                      getLineWidth(GridLineKind::columnLabelHorizontal);
        }
    }
    return height;
}

bool RDCrossTabObject::hasObjectFormatText(std::wstring& text) const
{
    return describeAs(CrossTabText::displayName, text);
}

void RDCrossTabObject::collectFieldReferences(FieldCollector& collector) const
{
    RDGridObject::collectFieldReferences(collector);
    // Each group's field, its name, its linked fields and its name and order formulas.
    const auto collectGroup = [&](const RDGroupOptions& options) { options.collectFieldReferences(collector); };
    for (std::size_t i = 0; i < getRowGroupCount(); ++i)
        collectGroup(getRowGroup(i)->getGroupOptions());
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i)
        collectGroup(getColumnGroup(i)->getGroupOptions());
}

// Passes the new name on to the specified groups within the options of each user group. The grand
// totals are not visited.
void RDCrossTabObject::renameField(std::wstring_view oldName, std::wstring_view newName, FieldKind fieldKind)
{
    for (std::size_t i = 0; i < getRowGroupCount(); ++i)
        getRowGroup(i)->crossTabCondition().groupOptions().renameFieldInSpecifiedGroups(oldName, newName, fieldKind);
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i)
        getColumnGroup(i)->crossTabCondition().groupOptions().renameFieldInSpecifiedGroups(oldName, newName, fieldKind);
}

void RDCrossTabObject::refreshGrid()
{
    // A label that cannot be remade leaves the cross-tab as it was laid out; the error is on the chain.
    ignoreStatus(reportError(invalidateGrid()));
}

Status RDCrossTabObject::invalidateGrid()
{
    // The new layout comes first; if it fails, the grids in the saved data stay untouched.
    RETURN_IF_ERROR(crossTabDefinition().relayout());
    // A cross-tab that is totalled in the pass over the records keeps the grids it has; only
    // pivot() discards those too.
    if (isTotalledInPass())
        return Status::ok;
    RDReportDefinition* report = getReportDefinition();
    // A report without a document, or saved data without a grid manager, has no stored grids to
    // drop, and that is no error.
    if (RDReportDocument* document = report ? report->getReportDocument() : nullptr)
        if (DSCrossTabGridManager* grids = document->savedData().manager().getCrossTabGridManager())
            grids->removeGridsOfObject(getGridId());
    return Status::ok;
}

std::optional<ValueType> RDCrossTabObject::findGroupValueType(std::wstring_view name) const
{
    // The type is handed on only when the lookup succeeds, so callers never see the initial value
    // as an answer.
    ValueType type{};
    if (findGroupByAlias(name, type))
        return type;
    return std::nullopt;
}

Status RDCrossTabObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow&)
{
    formatted = std::make_unique<PFFormattedCrossTabObject>(*this, nullptr);
    return Status::ok;
}

// Report files

Status RDCrossTabObject::writeRecords(CSRecordStream& stream) const
{
    const CrossTabStyleValues& values = crossTabStyle().values();
    const auto& lines = values.grandTotalLines;
    RETURN_IF_ERROR(stream.beginRecord(CrossTabRecord::object));
    RETURN_IF_ERROR(RDGridObject::writeRecords(stream));
    // The order is fixed by readStyleValues(): later values can only be added at the end, since a
    // reader stops at the first value that a shorter record lacks.
    RETURN_IF_ERROR(stream.write(asWord(values.suppressColumnGrandTotals), asWord(values.suppressRowGrandTotals),
                                 values.extraValueA, values.extraValueB, asWord(lines[0]), asWord(lines[1]),
                                 asWord(lines[2]), asWord(lines[3]), asWord(values.showLabels)));
    // The record is closed before the contents follow, so these stand beside it and not inside.
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(writeContentRecords(stream));
    return stream.writeRecord(CrossTabRecord::objectEnd);
}

Status RDCrossTabObject::readStyleValues(CSRecordStream& stream)
{
    // Files written before the later values existed end after the two suppressions.
    CrossTabStyleValues values;
    // Read into a local copy: values that an older record lacks keep their defaults, and a failed
    // read leaves the style as it was. The four line values come as one unit, all or none.
    auto& lines = values.grandTotalLines;
    RETURN_IF_ERROR(stream.read(asWord(values.suppressColumnGrandTotals), asWord(values.suppressRowGrandTotals),
                                ifMore(values.extraValueA), ifMore(values.extraValueB),
                                ifMore(asWord(lines[0]), asWord(lines[1]), asWord(lines[2]), asWord(lines[3])),
                                ifMore(asWord(values.showLabels))));
    RDCrossTabStyle& style = crossTabStyle();
    style.values() = values;
    // Each line is also handed to the style by its own setter, after the plain copy of the values.
    for (std::size_t i = 0; i < lines.size(); ++i)
        style.setGrandTotalLine(i, lines[i]);
    return Status::ok;
}

namespace {

/// Reads as many children of one kind as the grid record counted. A child missing where one was counted, or one more
/// than were counted, means that the counts and the records disagree: the file is damaged.
template <class Child, class Make, class Adopt>
Status readCountedChildren(CSRecordStream& stream, std::uint16_t tag, std::uint16_t count, Make make, Adopt adopt)
{
    // A count of 0 reads nothing and succeeds, so an empty grid needs no special case.
    for (std::uint16_t i = 0; i < count; ++i) {
        bool next = false;
        RETURN_IF_ERROR(stream.peekRecordTag(tag, next));
        if (!next)
            return reportError(StreamError::invalidData);
        // The child is adopted only after it has been read in full. If reading fails, it is
        // destroyed here and the definition never holds a half-read child.
        std::unique_ptr<Child> child = make();
        RETURN_IF_ERROR(child->readRecords(stream));
        adopt(std::move(child));
    }
    return Status::ok;
}

} // namespace

Status RDCrossTabObject::readChildRecords(CSRecordStream& stream)
{
    RDCrossTabDefinition& definition = crossTabDefinition();
    // The counts come from the grid record, so RDGridObject::readRecords() must have run before
    // this.
    const GridStoredCounts& counts = storedCounts();
    // Columns, rows and cells are stored in this order. Each kind is read to its count before the
    // next begins, and a child of another kind at the wrong place ends the reading with
    // invalidData.
    RETURN_IF_ERROR(readCountedChildren<RDCrossTabColumn>(
        stream, CrossTabRecord::column.tag, counts.columns,
        [&] { return std::make_unique<RDCrossTabColumn>(&definition, 0); },
        [&](std::unique_ptr<RDCrossTabColumn> column) { definition.adoptColumn(std::move(column)); }));
    RETURN_IF_ERROR(readCountedChildren<RDCrossTabRow>(
        stream, CrossTabRecord::row.tag, counts.rows, [&] { return std::make_unique<RDCrossTabRow>(&definition, 0); },
        [&](std::unique_ptr<RDCrossTabRow> row) { definition.adoptRow(std::move(row)); }));
    RETURN_IF_ERROR(readCountedChildren<RDCrossTabCell>(
        stream, CrossTabRecord::cell.tag, counts.cells,
        [&] { return std::make_unique<RDCrossTabCell>(&definition, FieldGridArrangement::stacked); },
        [&](std::unique_ptr<RDCrossTabCell> cell) { definition.adoptCell(std::move(cell)); }));
    // A child beyond the counts would otherwise be skipped unseen on the way to the end record.
    for (const std::uint16_t tag : {CrossTabRecord::column.tag, CrossTabRecord::row.tag, CrossTabRecord::cell.tag}) {
        bool next = false;
        // A failed peek counts as no further child here; the end record that is read next then
        // decides whether the file is complete.
        if (succeeded(stream.peekRecordTag(tag, next)) && next)
            return reportError(StreamError::invalidData);
    }
    return Status::ok;
}

Status RDCrossTabObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    // The definition is made anew first, because the grid records, the style values and the
    // children are all read into it.
    RETURN_IF_ERROR(createDefinition());
    RETURN_IF_ERROR(stream.openRecord(CrossTabRecord::object));
    RETURN_IF_ERROR(RDGridObject::readRecords(stream));
    // Follows the base's records inside the same record, as writeRecords() put it there, and has
    // to come before the record is closed.
    RETURN_IF_ERROR(readStyleValues(stream));
    RETURN_IF_ERROR(stream.closeRecord());
    RETURN_IF_ERROR(readContentRecords(stream, section));
    RETURN_IF_ERROR(readChildRecords(stream));
    RETURN_IF_ERROR(stream.readRecord(CrossTabRecord::objectEnd));
    // The groups' options follow the grid into the report.
    RDReportDefinition* report = getReportDefinition();
    if (report && !m_report) {
        // Registers directly instead of through enterReport(): no new id is asked for, so the
        // object goes in under the grid id that it has after reading.
        report->gridObjects().registerGridObject(*this);
        m_report = report;
    }
    // Waits until the children and the registration are done, since attaching needs the groups
    // themselves and the grid id.
    attachGroupConditions();
    if (!equalizeCells())
        recalcLayout();
    return Status::ok;
}

// Copies

namespace {

/// Whether a second field follows a summary in the copy form.
enum class SecondField : std::uint16_t { none = 0, present = 1 };

/// The fields of the user groups: the paste makes each group on its field before the group's copy is read into it.
Status storeGroupFields(CSArchive& archive, RDFieldManager& fields, const std::vector<const RDGridGroup*>& groups)
{
    // The count comes first and the loader makes exactly that many groups from it. Only the user's
    // groups are passed in, and each must have a condition.
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(groups.size())));
    for (const RDGridGroup* group : groups)
        RETURN_IF_ERROR(fields.writeFieldRef(group->getCondition()->getConditionField(), archive));
    return Status::ok;
}

Status storeSummary(CSArchive& archive, RDFieldManager& fields, const SummaryKey& key)
{
    RETURN_IF_ERROR(fields.writeFieldRef(key.field, archive));
    // The flag tells the loader whether a second field reference follows; without it the bytes
    // after it would be read as something else.
    const SecondField second = key.secondField ? SecondField::present : SecondField::none;
    // The zero word in the middle has no use here, but loadContent() reads past it, so it must
    // stay.
    RETURN_IF_ERROR(archive.write(asShort(key.operation), std::uint16_t{0}, asWord(second)));
    if (key.secondField)
        RETURN_IF_ERROR(fields.writeFieldRef(key.secondField, archive));
    return archive.write(key.parameter, asShort(key.crossTabPercentage), asShort(key.percentageLevel));
}

/// A counted list of group copies, read into the groups that the paste made, which must be as many.
template <class Groups>
Status storeGroupCopies(CSArchive& archive, const Groups& groups)
{
    // The lists passed in hold the grand total too: with two user groups the count written here is
    // 3, while the list of group fields has 2.
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(groups.size())));
    for (const auto* group : groups)
        RETURN_IF_ERROR(group->store(archive));
    return Status::ok;
}

template <class Groups>
Status loadGroupCopies(CSArchive& archive, const Groups& groups)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    // Compared before any group is loaded. A copy of three rows can only go into a definition with
    // three rows, as nothing in the copy says which group an entry belongs to.
    if (count != groups.size())
        return reportError(StreamError::invalidData);
    for (auto* group : groups)
        RETURN_IF_ERROR(group->load(archive));
    return Status::ok;
}

/// Every cell, row by row and each column within a row; a pair without its cell is a damaged copy.
template <class Cell, class Each>
Status forEachCell(const RDCrossTabDefinition& definition, const Each& each)
{
    // Cells are stored without their position, so storing and loading must both run in this order.
    // With two rows and three columns the fourth cell is row 1, column 0.
    for (std::size_t row = 0; row < definition.getRowCount(); ++row) {
        for (std::size_t column = 0; column < definition.getColumnCount(); ++column) {
            Cell* cell = definition.cellAt(row, column);
            if (!cell)
                return reportError(StreamError::invalidData);
            RETURN_IF_ERROR(each(*cell));
        }
    }
    return Status::ok;
}

} // namespace

Status RDCrossTabObject::storeContent(CSArchive& archive) const
{
    // Fields are stored as references that the field manager writes, so a cross-tab without one
    // cannot be copied.
    RDFieldManager* fields = getFieldManager();
    if (!fields)
        return reportError(Status::notSupported);
    const RDCrossTabDefinition& definition = crossTabDefinition();
    // The grand totals are left out of this list, because loadContent() makes them itself before
    // it adds the groups.
    std::vector<const RDGridGroup*> rows;
    for (std::size_t i = 0; i < getRowGroupCount(); ++i)
        rows.push_back(getRowGroup(i));
    std::vector<const RDGridGroup*> columns;
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i)
        columns.push_back(getColumnGroup(i));
    // Rows before columns: the loader tells the two lists apart by this order alone.
    RETURN_IF_ERROR(storeGroupFields(archive, *fields, rows));
    RETURN_IF_ERROR(storeGroupFields(archive, *fields, columns));
    RETURN_IF_ERROR(archive.write(asShort(definition.getSummaryOrientation())));
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(getSummaryCount())));
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        const auto* summary = objectCast<RDSummaryFieldDefinition>(getSummaryField(i));
        // A summary that is not of the expected kind is written as an empty key, so that the count
        // stays right. The loader reads it to the end and then leaves it out, as it has no field.
        RETURN_IF_ERROR(storeSummary(archive, *fields, summary ? summary->getKey() : SummaryKey{}));
    }
    // The groups' and cells' own copies: options, headings, labels, sizes and the looks of the summaries' objects.
    RETURN_IF_ERROR(storeGroupCopies(archive, definition.rows()));
    // Rows, columns and then cells, whose number follows from the two lists and is therefore not
    // stored.
    RETURN_IF_ERROR(storeGroupCopies(archive, definition.columns()));
    RETURN_IF_ERROR(
        forEachCell<const RDGridCell>(definition, [&](const RDGridCell& cell) { return cell.store(archive); }));
    const CrossTabStyleValues& values = crossTabStyle().values();
    // The same five values, in the same order, end loadContent(). The four grand total lines of
    // the record form are not among them.
    return archive.write(asShort(values.suppressColumnGrandTotals), asShort(values.suppressRowGrandTotals),
                         values.extraValueA, values.extraValueB, asShort(values.showLabels));
}

Status RDCrossTabObject::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDGridObject::store(archive));
    return storeContent(archive);
}

// Rebuilds the grid in two steps: first it makes the groups and summaries through the same calls
// as a user's additions, then it reads the stored copies into what was made. The second step only
// fits if the first gave the same number of rows, columns and cells.
Status RDCrossTabObject::loadContent(CSArchive& archive)
{
    RDFieldManager* fields = getFieldManager();
    if (!fields)
        return reportError(Status::notSupported);
    RDCrossTabDefinition& definition = crossTabDefinition();
    // Puts the grand totals at index 0 before any group is added; the group copies read below
    // count them too.
    RETURN_IF_ERROR(definition.ensureGrandTotals());
    for (const bool rows : {true, false}) {
        std::uint16_t count = 0;
        RETURN_IF_ERROR(archive.read(count));
        for (std::size_t i = 0; i < count; ++i) {
            RDFieldDefinition* field = nullptr;
            RETURN_IF_ERROR(fields->readFieldRefByIndex(field, archive));
            const RDGroupOptions options(field);
            // Each group is added at the end, so the groups come out in the stored order, to which
            // their copies are matched later.
            RETURN_IF_ERROR(rows ? addRowGroup(options) : addColumnGroup(options));
        }
    }
    SummaryOrientation orientation = SummaryOrientation::vertical;
    std::uint16_t summaryCount = 0;
    RETURN_IF_ERROR(archive.read(asShort(orientation), summaryCount));
    for (std::size_t i = 0; i < summaryCount; ++i) {
        SummaryKey key;
        SecondField second = SecondField::none;
        RETURN_IF_ERROR(fields->readFieldRefByIndex(key.field, archive));
        // Reads past the zero word that storeSummary() puts between the operation and the flag.
        RETURN_IF_ERROR(archive.read(asShort(key.operation), unused<std::uint16_t>(), asWord(second)));
        if (second != SecondField::none)
            RETURN_IF_ERROR(fields->readFieldRefByIndex(key.secondField, archive));
        RETURN_IF_ERROR(archive.read(key.parameter, asShort(key.crossTabPercentage), asShort(key.percentageLevel)));
        // Tested only after the whole entry has been read, so that a summary without a field is
        // dropped and the next one still starts at the right place.
        if (key.field)
            RETURN_IF_ERROR(addSummarizedField(key));
    }
    // Set once the summaries are there, and before the groups' and cells' copies are read, so that
    // these go into a grid that already runs the right way. A vertical copy makes no call.
    if (orientation == SummaryOrientation::horizontal)
        RETURN_IF_ERROR(definition.setSummaryOrientation(orientation, false));
    RETURN_IF_ERROR(loadGroupCopies(archive, definition.rows()));
    RETURN_IF_ERROR(loadGroupCopies(archive, definition.columns()));
    RETURN_IF_ERROR(forEachCell<RDGridCell>(definition, [&](RDGridCell& cell) { return cell.load(archive); }));
    // Read straight into the style, so a failure here may leave some of these values already
    // changed.
    CrossTabStyleValues& values = crossTabStyle().values();
    return archive.read(asShort(values.suppressColumnGrandTotals), asShort(values.suppressRowGrandTotals),
                        values.extraValueA, values.extraValueB, asShort(values.showLabels));
}

Status RDCrossTabObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    // Starts from an empty definition: groups left from before would upset the counts that
    // loadContent() compares.
    RETURN_IF_ERROR(createDefinition());
    RETURN_IF_ERROR(RDGridObject::loadFromClipboard(archive, data, section));
    RETURN_IF_ERROR(loadContent(archive));
    // Runs last, when the groups, the summaries and the sizes from their copies are all in place.
    recalcLayout();
    return Status::ok;
}

Status RDCrossTabObject::serialize(CSArchive& archive)
{
    // This form is only read. An archive that is storing is refused before the present definition
    // is replaced.
    if (archive.isStoring())
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(createDefinition());
    RETURN_IF_ERROR(RDGridObject::serialize(archive));
    // The older form names each group's class: a group that is a grid's but not a cross-tab's becomes one, or the
    // file is refused.
    RDCrossTabDefinition& definition = crossTabDefinition();
    for (std::size_t i = 0; i < definition.getRowCount(); ++i) {
        // The row is fetched from the definition again after this call, as promotion may put
        // another object at the index. The cast on the next line holds only once it has succeeded.
        RETURN_IF_ERROR(definition.promoteRow(*definition.getRow(i)));
        static_cast<RDCrossTabRow&>(*definition.getRow(i)).crossTabCondition().attach(*definition.getRow(i));
    }
    for (std::size_t i = 0; i < definition.getColumnCount(); ++i) {
        // Columns need the same order: promote, fetch again, and only then cast and attach.
        RETURN_IF_ERROR(definition.promoteColumn(*definition.getColumn(i)));
        static_cast<RDCrossTabColumn&>(*definition.getColumn(i)).crossTabCondition().attach(*definition.getColumn(i));
    }
    if (!equalizeCells())
        recalcLayout();
    return Status::ok;
}

Status RDCrossTabObject::pivot()
{
    // If the base cannot turn the grid, the method ends here and the saved data still matches the
    // unchanged layout.
    RETURN_IF_ERROR(RDGridObject::pivot());
    // The grids that the saved data keep of the cross-tab, and those of the charts drawn from it, are laid out the old
    // way, also those totalled while the records are read: the next run totals them again.
    RDReportDefinition* report = getReportDefinition();
    // Goes by the object and not by the grid id, and without the test for totals made in the pass,
    // which is where it differs from invalidateGrid().
    if (RDReportDocument* document = report ? report->getReportDocument() : nullptr)
        document->savedData().forgetObject(*this);
    return Status::ok;
}

} // namespace zentyr
