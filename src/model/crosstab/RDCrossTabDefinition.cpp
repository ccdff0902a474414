/*
 * Keeps a cross-tab's groups, cells, summaries and summary labels in step while it is edited,
 * pivoted, copied or rebuilt from a description. Entry 0 of both axes is the grand total, so user
 * groups are shifted by one; a summary is an index shared by the cells' field grids and by the
 * labels of the axis that carries them. Adding or removing a group or a summary ends with a notice
 * to the owner. Applying a description takes the style, the orientation, the groups and the
 * summaries in that order, as the later steps read what the earlier ones set.
 */
#include "support/errors/ErrorChain.h"
#include "model/crosstab/RDCrossTabDefinition.h"

#include "fields/FieldCollector.h"
#include "fields/FieldUse.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/PercentFormat.h"
#include "formats/field/RDFieldFormat.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/LabelFormatSnapshot.h"
#include "model/crosstab/CrossTabOwner.h"
#include "model/grid/RDGridObject.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

namespace zentyr {

namespace {

/// The groups of a list that the user sees, which follow the grand total.
std::uint16_t userCount(std::size_t entries)
{
    // A list with the grand total alone, or with nothing in it, has no user groups; the test also
    // keeps 0 - 1 from wrapping round. Three entries give 2.
    return entries < 2 ? 0 : static_cast<std::uint16_t>(entries - 1);
}

/// A field whose values come from totals, which a grid totalled while the records are read cannot have yet.
bool isTotalValued(const RDFieldDefinition& field)
{
    return field.isSummaryField() || field.isRunningTotalField() || field.isGroupNameField() ||
           field.isEvaluatedWhilePrintingRecords();
}

// The field itself is judged first and then the fields it draws on, so a formula that uses a
// running total counts as well.
bool dependsOnTotals(RDFieldDefinition& field)
{
    if (isTotalValued(field))
        return true;
    // Summaries are not entered: one found among the collected fields is already enough for a yes,
    // whatever it sums.
    FieldCollector collector({.intoSummaries = false});
    collector.add(&field);
    for (const RDFieldDefinition* each : collector.fields()) {
        if (each != &field && isTotalValued(*each))
            return true;
    }
    return false;
}

/// Whether records can be grouped on the field while they are read: a column, an expression the database computes,
/// or a formula of the record's own values.
bool isGroupable(const RDFieldDefinition& field)
{
    return field.isDatabaseField() || field.isSQLExpressionField() ||
           (field.isFormulaFieldBase() && field.isEvaluatedWhileReadingRecords());
}

/// The second field that the group's options link to, after the condition field: a hierarchy's parent field.
template <class Group>
RDFieldDefinition* secondLinkedField(const Group* group)
{
    // A null group gives null, so the result of getUserRow or getUserColumn can be passed in
    // unchecked.
    return group ? group->getGroupOptions().getParentIDField() : nullptr;
}

// The group's condition as the cross-tab kind, or null for a null group. The cast is unchecked, so
// a group passed in must have a condition and it must be a cross-tab one.
template <class Group>
const RDCrossTabGroupCondition* conditionOf(const Group* group)
{
    return group ? &static_cast<const RDCrossTabGroupCondition&>(*group->getCondition()) : nullptr;
}

} // namespace

RDCrossTabDefinition::RDCrossTabDefinition(RDCrossTabStyle& style)
{
    setStyle(style);
}

// Gives back the hold that setStyle took.
RDCrossTabDefinition::~RDCrossTabDefinition()
{
    if (m_style)
        m_style->release();
}

void RDCrossTabDefinition::setStyle(RDCrossTabStyle& style)
{
    // The new style is held before the old one is released. Should both be the same object,
    // releasing first could end its last hold and leave a dead style to be held.
    style.hold();
    if (m_style)
        m_style->release();
    m_style = &style;
}

// Sets both views of the owner together: the cross-tab side, asked for label widths and colours,
// and the base's grid object, which leads to the field manager. Null clears both, and methods that
// need the field manager then return notSupported.
void RDCrossTabDefinition::setCrossTabOwner(CrossTabOwner* owner)
{
    m_crossTabOwner = owner;
    setOwner(owner ? &owner->ownerGrid() : nullptr);
}

std::uint16_t RDCrossTabDefinition::getRowGroupCount() const
{
    return userCount(getRowCount());
}

std::uint16_t RDCrossTabDefinition::getColumnGroupCount() const
{
    return userCount(getColumnCount());
}

RDCrossTabRow* RDCrossTabDefinition::getUserRow(std::size_t index) const
{
    // User group i is entry i + 1, behind the grand total: index 0 reads getRow(1). An index past
    // the last user group gives null.
    return index < getRowGroupCount() ? objectCast<RDCrossTabRow>(getRow(index + 1)) : nullptr;
}

RDCrossTabColumn* RDCrossTabDefinition::getUserColumn(std::size_t index) const
{
    return index < getColumnGroupCount() ? objectCast<RDCrossTabColumn>(getColumn(index + 1)) : nullptr;
}

// New cells take the arrangement of those already there, read from the first cell. Before there is
// a cell the orientation is none, which ends up as stacked.
FieldGridArrangement RDCrossTabDefinition::cellArrangement() const
{
    const SummaryOrientation orientation = getSummaryOrientation();
    return orientation == SummaryOrientation::horizontal ? FieldGridArrangement::sideBySide
                                                         : FieldGridArrangement::stacked;
}

Status RDCrossTabDefinition::createCell(RDGridRow& row, RDGridColumn& column, int positionInColumn, int positionInRow)
{
    // The crossing gets an RDCrossTabCell; the unchecked casts of cells() further down rely on
    // that kind.
    auto cell = std::make_unique<RDCrossTabCell>(this, cellArrangement());
    return addCell(std::move(cell), &row, &column, positionInColumn, positionInRow);
}

// Makes entry 0 of an axis that is still empty and leaves a filled one alone, so it can be called
// ahead of any change. If the column fails after the row went in, a later call makes just the
// column.
Status RDCrossTabDefinition::ensureGrandTotals()
{
    if (getRowCount() == 0)
        RETURN_IF_ERROR(insertRow(0, std::make_unique<RDCrossTabRow>(this, 0)));
    if (getColumnCount() == 0)
        RETURN_IF_ERROR(insertColumn(0, std::make_unique<RDCrossTabColumn>(this, 0)));
    return Status::ok;
}

namespace {

/// Puts a cross-tab group in the place of `group` in `list`, through `replace`, taking over all that it was; a group
/// already of the kind stays.
template <class CrossTabKind, class Group, class Replace>
Status promoteGroup(RDGridObjectDefinition& definition, const std::vector<Group*>& list, Group& group, Replace replace)
{
    if (dynamic_cast<CrossTabKind*>(&group))
        return Status::ok;
    // The group must stand in the list, and a condition it has must already be a cross-tab one,
    // because crossTabCondition() is used on the replacement below. Both are checked before the
    // list is changed; a group without a condition passes.
    const auto found = std::ranges::find(list, &group);
    const RDGridGroupCondition* condition = group.getCondition();
    if (found == list.end() || (condition && !dynamic_cast<const RDCrossTabGroupCondition*>(condition)))
        return reportError(Status::notSupported);
    auto replacement = std::make_unique<CrossTabKind>(&definition, group.getPosition());
    replacement->takeOver(group);
    // Taken before the move: `replacement` is null once replace() has the pointer, while the
    // object lives on in the list.
    CrossTabKind& added = *replacement;
    replace(static_cast<std::size_t>(found - list.begin()), std::move(replacement));
    // The condition is attached only when the new group stands in its place. `group` is not read
    // after replace(), which may have destroyed it.
    added.crossTabCondition().attach(added);
    return Status::ok;
}

} // namespace

Status RDCrossTabDefinition::promoteRow(RDGridRow& group)
{
    // Rows and columns differ just in the list searched and in the call that makes the exchange;
    // the rest is shared in promoteGroup.
    return promoteGroup<RDCrossTabRow>(*this, rows(), group, [this](std::size_t index, std::unique_ptr<RDGridRow> row) {
        replaceRow(index, std::move(row));
    });
}

Status RDCrossTabDefinition::promoteColumn(RDGridColumn& group)
{
    return promoteGroup<RDCrossTabColumn>(
        *this, columns(), group,
        [this](std::size_t index, std::unique_ptr<RDGridColumn> column) { replaceColumn(index, std::move(column)); });
}

// The row labels and the column of summary labels together. Row labels 2000 twips wide and a
// summary label column of 900 give 2900; without an owner the second part counts as 0.
Twips RDCrossTabDefinition::getRowHeaderExtent() const
{
    return getRowLabelWidth() + (m_crossTabOwner ? m_crossTabOwner->summaryLabelColumnWidth() : 0);
}

// A position without a field still gets an empty name. Name i thus belongs to summary i, and the
// list is as long as getSummaryCount(), with which relayout() compares the number of labels.
std::vector<std::wstring> RDCrossTabDefinition::summaryNames() const
{
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        const RDFieldDefinition* field = getSummaryField(i);
        names.push_back(field ? field->getDisplayName() : std::wstring());
    }
    return names;
}

namespace {

/// A column's label wider than its summary's object widens that object in every cell of the column, and a narrower
/// one takes the object's width: the label is never wider than the larger of its limit and the object.
void fitColumnLabels(RDCrossTabColumn& column)
{
    // The first cell stands for the column when the widths are compared; a column without cells is
    // left as it is.
    const RDGridCell* first = column.cells().empty() ? nullptr : column.cells().front();
    const SummaryLabels& labels = column.labels();
    for (std::size_t i = 0; first && i < labels.getLabelCount() && i < first->getFieldObjectCount(); ++i) {
        // A label of 1200 over an object of 900 gives 1200, and the objects grow to it. A label of
        // 700 over the same object gives 900, and the label grows instead.
        const Twips width = std::max(labels.getLabel(i)->getWidth(), first->getFieldObject(i)->getWidth());
        for (RDGridCell* cell : column.cells()) {
            // A cell that holds fewer objects than the first one is passed over for this summary.
            RDReportObject* shown = i < cell->getFieldObjectCount() ? cell->getFieldObject(i) : nullptr;
            // The call hands back the resulting size here; it is not needed.
            TwipsSize size;
            if (shown && shown->getWidth() < width)
                cell->resizeObject(*shown, TwipsRect::at(shown->getPosition(), {width, shown->getHeight()}), size);
        }
        // Set after the cells, from the same width, so that the label and the first cell's object
        // are measured alike.
        labels.getLabel(i)->setWidth(width);
    }
}

} // namespace

const ObjectInGridFmtOptions* RDCrossTabDefinition::levelLabelFormat(const RDGridGroup& group, bool row) const
{
    // The grand total, the outermost group and all further ones each have an entry of the style's label formats.
    const std::vector<const GridLevelFmtOptions*>& formats =
        row ? m_style->rowLevelFormats() : m_style->columnLevelFormats();
    const std::size_t level = gridLevelIndex(group.getPosition());
    // Null when the style has no entry for the level or an empty one. The label builders are
    // handed that null as it is.
    return level < formats.size() && formats[level] ? &formats[level]->label : nullptr;
}

// Does its work only if the group lies on the axis that carries the labels. A group of the other
// axis, labels switched off, a missing owner or a cross-tab without cells all end in ok with
// nothing made, so callers need not test first.
Status RDCrossTabDefinition::buildLabelsOf(RDGridGroup& group)
{
    RDGridObject* grid = getOwner();
    if (!grid)
        return Status::ok;
    const std::vector<std::wstring> names = summaryNames();
    if (auto* row = objectCast<RDCrossTabRow>(&group); row && labelsInRows())
        return row->labels().buildLabels(*grid, names, LabelAxis::rows, levelLabelFormat(group, true));
    if (auto* column = objectCast<RDCrossTabColumn>(&group); column && labelsInColumns()) {
        // The labels must exist before the widths are matched, as fitColumnLabels measures them
        // and may widen the column's objects.
        RETURN_IF_ERROR(column->labels().buildLabels(*grid, names, LabelAxis::columns, levelLabelFormat(group, false)));
        fitColumnLabels(*column);
    }
    return Status::ok;
}

Status RDCrossTabDefinition::addRowGroup(std::size_t position, const RDGroupOptions& options, std::wstring_view name)
{
    // Comes before the clamp, whose bounds are 1 and the number of entries: on an empty list the
    // lower bound would lie above the upper, which std::clamp does not allow.
    RETURN_IF_ERROR(ensureGrandTotals());
    // The position counts entries, so 1 is the outermost user group and nothing gets in front of
    // the grand total. With three entries 0 becomes 1, and 9 becomes 3, which appends.
    position = std::clamp<std::size_t>(position, 1, getRowCount());
    auto row = std::make_unique<RDCrossTabRow>(this, static_cast<std::uint8_t>(position));
    // Kept as a reference because `row` is moved into the grid below and is null from then on.
    RDCrossTabRow& added = *row;
    added.setAlias(std::wstring(name));
    // The options come first: inserting applies the level's label format, which makes the group's value label from
    // the condition's field.
    added.setGroupOptions(options);
    RETURN_IF_ERROR(insertRow(position, std::move(row)));
    // The groups behind the new one still have their old positions. They are put right before the
    // labels are built, since levelLabelFormat picks the format by position.
    renumberRows();
    RETURN_IF_ERROR(buildLabelsOf(added));
    notifyOwner();
    return Status::ok;
}

// The same steps in the same order as for a row. The difference lies in buildLabelsOf, which for a
// column may also widen the summary objects to fit the labels.
Status RDCrossTabDefinition::addColumnGroup(std::size_t position, const RDGroupOptions& options, std::wstring_view name)
{
    RETURN_IF_ERROR(ensureGrandTotals());
    position = std::clamp<std::size_t>(position, 1, getColumnCount());
    auto column = std::make_unique<RDCrossTabColumn>(this, static_cast<std::uint8_t>(position));
    RDCrossTabColumn& added = *column;
    added.setAlias(std::wstring(name));
    // The options come first: inserting applies the level's label format, which makes the group's value label from
    // the condition's field.
    added.setGroupOptions(options);
    RETURN_IF_ERROR(insertColumn(position, std::move(column)));
    renumberColumns();
    RETURN_IF_ERROR(buildLabelsOf(added));
    notifyOwner();
    return Status::ok;
}

Status RDCrossTabDefinition::removeRowGroup(std::size_t index)
{
    // The index counts user groups, so the grand total is out of reach here: index 0 removes entry
    // 1. An index past the end is refused before anything changes.
    if (index >= getRowGroupCount())
        return reportError(Status::notSupported);
    removeRowAt(index + 1);
    renumberRows();
    notifyOwner();
    return Status::ok;
}

Status RDCrossTabDefinition::removeColumnGroup(std::size_t index)
{
    if (index >= getColumnGroupCount())
        return reportError(Status::notSupported);
    // As with rows, the shift by one passes over the grand total, and the groups left behind are
    // renumbered before the owner hears of it.
    removeColumnAt(index + 1);
    renumberColumns();
    notifyOwner();
    return Status::ok;
}

std::unique_ptr<RDGridRow> RDCrossTabDefinition::newRowFrom(const RDGridGroup& source)
{
    // The source may come from either axis, hence the common base type; just its position is taken
    // here.
    return std::make_unique<RDCrossTabRow>(this, source.getPosition());
}

std::unique_ptr<RDGridColumn> RDCrossTabDefinition::newColumnFrom(const RDGridGroup& source)
{
    return std::make_unique<RDCrossTabColumn>(this, source.getPosition());
}

Status RDCrossTabDefinition::pivot()
{
    // The base exchanges the axes first. What follows works on the new ones: rows() now gives the
    // former columns, and the style's level formats have to change sides with them.
    RETURN_IF_ERROR(RDGridObjectDefinition::pivot());
    m_style->pivot();
    // A heading was sized across the band of its old axis, which runs along the new one.
    for (RDGridRow* row : rows())
        row->resizeAcrossNewAxis();
    for (RDGridColumn* column : columns())
        column->resizeAcrossNewAxis();
    // A share of its row's total is one of its column's now, at the same level of the other axis; a summary that two
    // positions show changes once.
    std::vector<RDSummaryFieldDefinition*> changed;
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        auto* summary = objectCast<RDSummaryFieldDefinition>(getSummaryField(i));
        // The share belongs to the summary and not to its position, so a second change would turn
        // it back to the old axis. Positions that show something other than a summary field are
        // passed over.
        if (!summary || std::ranges::find(changed, summary) != changed.end())
            continue;
        const CrossTabPercentage share = summary->getCrossTabPercentage();
        if (share == CrossTabPercentage::none)
            continue;
        // The level stays the same while the direction changes: a share of the row at level 1
        // becomes a share of the column at level 1.
        summary->setCrossTabPercentage(share == CrossTabPercentage::shareOfRow ? CrossTabPercentage::shareOfColumn
                                                                               : CrossTabPercentage::shareOfRow,
                                       summary->getPercentageLevel());
        changed.push_back(summary);
    }
    // The summary labels run along one axis, whose groups are the other axis's now: those that carry them make them
    // again.
    return relayout();
}

// Searches by identity, rows before columns, and counts the grand total as 0. A group in neither
// list gives 0 too, so the result means something only for a group known to belong to this
// definition.
std::size_t RDCrossTabDefinition::findGroupIndex(const RDGridGroup& group) const
{
    for (std::size_t i = 0; i < getRowCount(); ++i) {
        if (getRow(i) == &group)
            return i;
    }
    for (std::size_t i = 0; i < getColumnCount(); ++i) {
        if (getColumn(i) == &group)
            return i;
    }
    return 0;
}

// Summaries

RDFieldDefinition* RDCrossTabDefinition::getSummaryField(std::size_t index) const
{
    // The index is tested first, so a position out of range gives null, as does one without an
    // object. The field found need not be a summary field, which is why callers cast it before
    // they read its key.
    const RDReportObject* object = index < getSummaryCount() ? getSummary(index) : nullptr;
    return object ? object->getFieldDefinition() : nullptr;
}

// Gets the summary's field from the field manager, then puts an object for it into each cell and a
// label into each group of the axis that carries labels, all at the same index.
Status RDCrossTabDefinition::addSummary(std::size_t position, SummaryKey key)
{
    RDGridObject* grid = getOwner();
    RDFieldManager* fields = grid ? grid->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    if (labelsInRows() || labelsInColumns()) {
        if (getSummaryOrientation() == SummaryOrientation::none)
            return reportError(Status::notSupported);
    }
    RETURN_IF_ERROR(ensureGrandTotals());
    // Whatever the caller's key said, the summary is bound to this cross-tab and to no area pair.
    // The key is a copy, so the caller's own stays unchanged.
    key.crossTab = grid;
    key.areaPair = nullptr;
    RDSummaryFieldDefinition* summary = nullptr;
    RETURN_IF_ERROR(fields->getSummaryField(key, summary));
    // Settled once before the loop, as the count may already be one higher after the first cell
    // has taken the object. A position past the end appends.
    position = std::min(position, getSummaryCount());
    for (RDGridCell* cell : cells()) {
        auto& crossTabCell = static_cast<RDCrossTabCell&>(*cell);
        RETURN_IF_ERROR(crossTabCell.insertFieldObject(position, *summary, grid->getCellDefaultFormat(*cell)));
    }
    // The labels follow the cells: fitColumnLabels compares label i with object i, so the new
    // object must already be in place.
    const std::wstring name = summary->getDisplayName();
    for (RDGridRow* row : rows()) {
        if (labelsInRows())
            RETURN_IF_ERROR(static_cast<RDCrossTabRow&>(*row).labels().insertLabel(
                *grid, position, name, LabelAxis::rows, levelLabelFormat(*row, true)));
    }
    for (RDGridColumn* column : columns()) {
        if (labelsInColumns()) {
            RETURN_IF_ERROR(static_cast<RDCrossTabColumn&>(*column).labels().insertLabel(
                *grid, position, name, LabelAxis::columns, levelLabelFormat(*column, false)));
            fitColumnLabels(static_cast<RDCrossTabColumn&>(*column));
        }
    }
    notifyOwner();
    return Status::ok;
}

void RDCrossTabDefinition::removeSummaryAt(std::size_t index)
{
    // The method returns no status, and a label that cannot be removed does not keep the cells
    // from losing their objects.
    if (labelsInRows()) {
        for (RDGridRow* row : rows())
            ignoreStatus(static_cast<RDCrossTabRow&>(*row).labels().removeLabel(index));
    }
    if (labelsInColumns()) {
        for (RDGridColumn* column : columns())
            ignoreStatus(static_cast<RDCrossTabColumn&>(*column).labels().removeLabel(index));
    }
    for (RDGridCell* cell : cells()) {
        // A cell with fewer objects is passed over, so an index past the end leaves the cells as
        // they are.
        if (index < cell->getFieldObjectCount())
            cell->removeFieldObjectAt(index);
    }
    notifyOwner();
}

// Exchanges two summaries in the cells and their labels in one go, so that index i keeps meaning
// the same summary in both.
void RDCrossTabDefinition::swapSummaries(std::size_t a, std::size_t b)
{
    for (RDGridCell* cell : cells())
        static_cast<RDCrossTabCell&>(*cell).swapSummaryObjects(a, b);
    // Both axes are asked without testing which one carries labels, so swapLabels also runs on
    // groups that may have none.
    for (RDGridRow* row : rows())
        static_cast<RDCrossTabRow&>(*row).labels().swapLabels(a, b);
    for (RDGridColumn* column : columns())
        static_cast<RDCrossTabColumn&>(*column).labels().swapLabels(a, b);
    notifyOwner();
}

namespace {

// Null when the cell has no object at the index or one of another kind; the loops below skip such
// cells.
RDFieldObject* fieldObjectOf(const RDGridCell& cell, std::size_t index)
{
    return index < cell.getFieldObjectCount() ? objectCast<RDFieldObject>(cell.getFieldObject(index)) : nullptr;
}

} // namespace

// Keeps the objects and changes the field they show, whereas removeSummaryAt followed by
// addSummary would make new objects.
Status RDCrossTabDefinition::replaceSummary(std::size_t index, RDFieldDefinition& summary)
{
    for (const RDGridCell* cell : cells()) {
        if (RDFieldObject* object = fieldObjectOf(*cell, index)) {
            RETURN_IF_ERROR(object->setFieldDefinition(&summary));
            // A format that follows the system's defaults follows those of the new summary's type.
            object->refreshDefaultFormats();
        }
    }
    notifyOwner();
    return Status::ok;
}

// Like setSummaryFieldFormat, this changes formats only and sends no notice to the owner; a caller
// that needs one sends it.
Status RDCrossTabDefinition::setPercentageFormat(std::size_t index, bool percent)
{
    for (const RDGridCell* cell : cells()) {
        if (RDFieldObject* object = fieldObjectOf(*cell, index))
            RETURN_IF_ERROR(setFieldObjectPercentFormat(*object, percent));
    }
    return Status::ok;
}

Status RDCrossTabDefinition::setSummaryFieldFormat(std::size_t index, const RDFieldFormat& format)
{
    for (const RDGridCell* cell : cells()) {
        if (RDFieldObject* object = fieldObjectOf(*cell, index))
            RETURN_IF_ERROR(object->setFieldFormat(format));
    }
    return Status::ok;
}

Status RDCrossTabDefinition::updateSummaryPercentFormats(const RDFieldDefinition& summary)
{
    const auto* total = objectCast<RDSummaryFieldDefinition>(&summary);
    // A field that is not a summary counts as no percentage, so the percent format is switched off
    // for its objects.
    const bool percent = total && total->isPercentage();
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        // The search goes on after a hit, since one summary may stand at several positions.
        if (getSummaryField(i) == &summary)
            RETURN_IF_ERROR(setPercentageFormat(i, percent));
    }
    return Status::ok;
}

SummaryOrientation RDCrossTabDefinition::getSummaryOrientation() const
{
    // The orientation is not stored here but read from the first cell, so the cells must all share
    // one arrangement. Without cells it is none, which also means that no axis carries labels.
    if (cells().empty())
        return SummaryOrientation::none;
    const auto& first = static_cast<const RDCrossTabCell&>(*cells().front());
    return first.getOrientation() == FieldGridArrangement::sideBySide ? SummaryOrientation::horizontal
                                                                      : SummaryOrientation::vertical;
}

Status RDCrossTabDefinition::setSummaryOrientation(SummaryOrientation orientation, bool refresh)
{
    // `none` is an answer of getSummaryOrientation() and cannot be set.
    if (orientation != SummaryOrientation::vertical && orientation != SummaryOrientation::horizontal)
        return reportError(Status::notSupported);
    // An orientation that is already in force skips the rearranging but is still followed by a
    // refresh if one is asked for.
    if (orientation != getSummaryOrientation()) {
        const FieldGridArrangement arrangement = orientation == SummaryOrientation::horizontal
                                                     ? FieldGridArrangement::sideBySide
                                                     : FieldGridArrangement::stacked;
        // From the first cell on, getSummaryOrientation() already answers with the new value. The
        // loops below therefore go by `orientation` and not by what it was before.
        for (RDGridCell* cell : cells())
            RETURN_IF_ERROR(static_cast<RDCrossTabCell&>(*cell).setOrientation(arrangement));
        // The labels run along the summaries: the kind that no longer carries them drops them.
        for (RDGridRow* row : rows()) {
            if (orientation == SummaryOrientation::horizontal)
                static_cast<RDCrossTabRow&>(*row).labels().clearLabels();
        }
        for (RDGridColumn* column : columns()) {
            if (orientation == SummaryOrientation::vertical)
                static_cast<RDCrossTabColumn&>(*column).labels().clearLabels();
        }
    }
    // The refresh makes the labels of the kind that now carries them.
    if (refresh)
        return relayout();
    return Status::ok;
}

// Stacked summaries are labelled in the rows, side-by-side ones in the columns, so at most one of
// the two tests is true. Both are false without cells or with the labels switched off.
bool RDCrossTabDefinition::labelsInRows() const
{
    return m_style->getShowLabels() && getSummaryOrientation() == SummaryOrientation::vertical;
}

bool RDCrossTabDefinition::labelsInColumns() const
{
    return m_style->getShowLabels() && getSummaryOrientation() == SummaryOrientation::horizontal;
}

// Counts the levels of row groups that show a total. The innermost group counts whatever its flag
// says, an outer one unless its label is suppressed: of three groups with the middle one
// suppressed, 2 count.
std::uint16_t RDCrossTabDefinition::countRowTotalLevels() const
{
    std::uint16_t shown = 0;
    const std::size_t groups = getRowGroupCount();
    for (std::size_t i = 0; i < groups; ++i)
        shown += i + 1 == groups || !conditionOf(getUserRow(i))->getSuppressLabel() ? 1 : 0;
    // The count is 0 only without user groups, as the innermost one is counted in any case. What
    // is left is the grand total in row entry 0, which the style and fillOptions treat as the
    // column grand totals; hence the column flag for rows.
    if (shown == 0 && !m_style->getSuppressColumnGrandTotals())
        return 1;
    return shown;
}

// The mirror of countRowTotalLevels: without user columns, column entry 0 remains, and the flag
// that hides it is the one for row grand totals.
std::uint16_t RDCrossTabDefinition::countColumnTotalLevels() const
{
    std::uint16_t shown = 0;
    const std::size_t groups = getColumnGroupCount();
    for (std::size_t i = 0; i < groups; ++i)
        shown += i + 1 == groups || !conditionOf(getUserColumn(i))->getSuppressLabel() ? 1 : 0;
    if (shown == 0 && !m_style->getSuppressRowGrandTotals())
        return 1;
    return shown;
}

Status RDCrossTabDefinition::relayout()
{
    // Labels built below start from the style's format for their level, so the formats in use are
    // saved before the first one is made and put back at the end.
    LabelFormatSnapshot formats;
    formats.saveFormats(*this);
    const std::size_t summaries = getSummaryCount();
    if (labelsInRows()) {
        for (RDGridRow* row : rows()) {
            // Only groups whose label count is off are rebuilt. With three summaries a group with
            // two labels gets new ones, while a group with three keeps those it has.
            if (static_cast<RDCrossTabRow&>(*row).labels().getLabelCount() != summaries)
                RETURN_IF_ERROR(buildLabelsOf(*row));
        }
    }
    if (labelsInColumns()) {
        for (RDGridColumn* column : columns()) {
            if (static_cast<RDCrossTabColumn&>(*column).labels().getLabelCount() != summaries)
                RETURN_IF_ERROR(buildLabelsOf(*column));
        }
    }
    notifyOwner();
    // Comes after the notice, so the formats go onto the labels as they stand once the owner has
    // reacted.
    return formats.restoreFormats(*this);
}

bool RDCrossTabDefinition::sharesLinkedField() const
{
    for (std::size_t r = 0; r < getRowGroupCount(); ++r) {
        const RDFieldDefinition* field = secondLinkedField(getUserRow(r));
        // The test of `field` in the loop condition skips rows without a parent field. Otherwise a
        // row and a column that both lack one would count as sharing it.
        for (std::size_t c = 0; field && c < getColumnGroupCount(); ++c) {
            if (secondLinkedField(getUserColumn(c)) == field)
                return true;
        }
    }
    return false;
}

// Goes by the parent field of each user group on both axes. The condition fields are not notified
// here.
void RDCrossTabDefinition::notifyGroupFields() const
{
    // The fields live on: their dependents hear that the grouping changed, not that the fields went away.
    const auto notify = [](RDFieldDefinition* field) {
        if (field)
            field->notifyDependents(Notice::fieldNameChanged);
    };
    for (std::size_t i = 0; i < getRowGroupCount(); ++i)
        notify(secondLinkedField(getUserRow(i)));
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i)
        notify(secondLinkedField(getUserColumn(i)));
}

// Whether the totals can be made while the records are read. Each group must have a field that is
// known by then, and no summary may sum a field that itself waits for totals.
bool RDCrossTabDefinition::isTotalledInPass() const
{
    const auto blocks = [](const RDGridGroup& group) {
        // The grand totals are among the rows and columns tested below; having no condition field,
        // they do not stand in the way.
        const RDFieldDefinition* field = group.getCondition() ? group.getCondition()->getConditionField() : nullptr;
        if (!field)
            return false;
        // A formula knows when it is evaluated only once it is compiled; until then it keeps the pass open.
        const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(field);
        return (!formula || formula->isCompiled()) && !isGroupable(*field);
    };
    for (const RDGridRow* row : rows()) {
        if (blocks(*row))
            return false;
    }
    for (const RDGridColumn* column : columns()) {
        if (blocks(*column))
            return false;
    }
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        auto* summary = objectCast<RDSummaryFieldDefinition>(getSummaryField(i));
        // A position that shows no summary field, or a summary without a field, does not close the
        // pass.
        RDFieldDefinition* summarized = summary ? summary->getKey().field : nullptr;
        if (summarized && dependsOnTotals(*summarized))
            return false;
    }
    return true;
}

// The copy form

namespace {

/// Whether a second field follows a summary in the copy form.
enum class StoredSecondField : std::uint16_t { none = 0, present = 1 };

} // namespace

// Writes the outline first, the fields of the user groups and the keys of the summaries, and then
// the full copies of groups, cells and style. load() builds the cross-tab from the outline and
// fills the copies in, so both methods must keep the same order.
Status RDCrossTabDefinition::store(CSArchive& archive) const
{
    RDGridObject* grid = getOwner();
    RDFieldManager* fields = grid ? grid->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    // This count leaves out the grand total, and the one before the copies includes it: with two
    // row groups, 2 is written here and 3 further down.
    RETURN_IF_ERROR(archive.write(getRowGroupCount()));
    for (std::size_t i = 0; i < getRowGroupCount(); ++i)
        RETURN_IF_ERROR(fields->writeFieldRef(getUserRow(i)->getGroupOptions().getConditionField(), archive));
    RETURN_IF_ERROR(archive.write(getColumnGroupCount()));
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i)
        RETURN_IF_ERROR(fields->writeFieldRef(getUserColumn(i)->getGroupOptions().getConditionField(), archive));
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(getSummaryCount())));
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        const auto* summary = objectCast<RDSummaryFieldDefinition>(getSummaryField(i));
        // A position without a summary field writes an empty key, so that as many entries follow
        // as the count has promised.
        const SummaryKey key = summary ? summary->getKey() : SummaryKey{};
        RETURN_IF_ERROR(fields->writeFieldRef(key.field, archive));
        const auto second = key.secondField ? StoredSecondField::present : StoredSecondField::none;
        // The zero in the middle only fills its place; load() reads it and drops it. The last
        // value says whether a second field reference comes next.
        RETURN_IF_ERROR(archive.write(asShort(key.operation), std::uint16_t{0}, asWord(second)));
        if (key.secondField)
            RETURN_IF_ERROR(fields->writeFieldRef(key.secondField, archive));
        RETURN_IF_ERROR(archive.write(key.parameter));
    }
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(getRowCount())));
    for (const RDGridRow* row : rows())
        RETURN_IF_ERROR(row->store(archive));
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(getColumnCount())));
    for (const RDGridColumn* column : columns())
        RETURN_IF_ERROR(column->store(archive));
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(cells().size())));
    for (const RDGridCell* cell : cells())
        RETURN_IF_ERROR(cell->store(archive));
    return m_style->store(archive);
}

Status RDCrossTabDefinition::load(CSArchive& archive)
{
    RDGridObject* grid = getOwner();
    RDFieldManager* fields = grid ? grid->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    // The grand totals are not in the outline but are counted with the copies, so they must be
    // there before the counts are compared.
    RETURN_IF_ERROR(ensureGrandTotals());
    // Rows before columns, as store() wrote them.
    for (const bool rowGroups : {true, false}) {
        std::uint16_t count = 0;
        RETURN_IF_ERROR(archive.read(count));
        for (std::size_t i = 0; i < count; ++i) {
            RDFieldDefinition* field = nullptr;
            RETURN_IF_ERROR(fields->readFieldRefByIndex(field, archive));
            // The outline has no more than the field, so the group starts with plain options and
            // no name until its copy is loaded.
            const RDGroupOptions options(field);
            // The number of entries as the position appends, which keeps the stored order.
            RETURN_IF_ERROR(rowGroups ? addRowGroup(getRowCount(), options, L"")
                                      : addColumnGroup(getColumnCount(), options, L""));
        }
    }
    std::uint16_t summaries = 0;
    RETURN_IF_ERROR(archive.read(summaries));
    for (std::size_t i = 0; i < summaries; ++i) {
        SummaryKey key;
        auto second = StoredSecondField::none;
        RETURN_IF_ERROR(fields->readFieldRefByIndex(key.field, archive));
        RETURN_IF_ERROR(archive.read(asShort(key.operation), unused<std::uint16_t>(), asWord(second)));
        if (second != StoredSecondField::none)
            RETURN_IF_ERROR(fields->readFieldRefByIndex(key.secondField, archive));
        RETURN_IF_ERROR(archive.read(key.parameter));
        // A summary whose field was not found is left out, but only after its whole entry has been
        // read, so the next one starts at the right place.
        if (key.field)
            RETURN_IF_ERROR(addSummary(getSummaryCount(), key));
    }
    // The copies go into the groups and cells just made, which must be as many.
    const auto readCopies = [&](const auto& list) -> Status {
        std::uint16_t count = 0;
        RETURN_IF_ERROR(archive.read(count));
        // The copies are matched to the groups and cells by order alone, so a different count
        // would put them into the wrong ones or leave bytes over.
        if (count != list.size())
            return reportError(StreamError::invalidData);
        for (auto* each : list)
            RETURN_IF_ERROR(each->load(archive));
        return Status::ok;
    };
    RETURN_IF_ERROR(readCopies(rows()));
    RETURN_IF_ERROR(readCopies(columns()));
    RETURN_IF_ERROR(readCopies(cells()));
    // Loaded into a new object, so that a failed read leaves the present style in use and the
    // unfinished one is deleted.
    auto style = std::make_unique<RDCrossTabStyle>();
    RETURN_IF_ERROR(style->load(archive));
    setStyle(*style);
    style.release(); // held by the definition
    notifyOwner();
    return Status::ok;
}

// The working description

namespace {

// The counterpart of applyStyleFromDescription and of the last steps of applyDescription. An
// option added here needs its other half there, or it is lost when the description is applied.
void fillOptions(const RDCrossTabDefinition& definition, CrossTabDescriptionOptions& options)
{
    const RDCrossTabStyle& style = definition.crossTabStyle();
    const GridStyleOptions& grid = style.options();
    options.showGridLines = grid.showGridLines;
    options.gridStyleValue = grid.reserved;
    options.suppressRowGrandTotals = style.getSuppressRowGrandTotals();
    options.suppressColumnGrandTotals = style.getSuppressColumnGrandTotals();
    options.keepColumnsTogether = grid.keepColumnsTogether;
    options.repeatRowLabels = grid.repeatRowLabels;
    options.suppressEmptyRows = grid.suppressEmptyRows;
    options.suppressEmptyColumns = grid.suppressEmptyColumns;
    options.columnTotalsOnTop = grid.columnTotalsOnTop;
    options.rowTotalsOnLeft = grid.rowTotalsOnLeft;
    options.indentRowLabels = grid.indentRowLabels;
    options.rowLabelIndent = grid.indentWidth;
    options.extraValueA = style.values().extraValueA;
    options.extraValueB = style.values().extraValueB;
    options.gridLines = style.lines();
    options.orientation = definition.getSummaryOrientation();
    options.showLabels = style.getShowLabels();
    const RDGridCell* reference = definition.getReferenceCell();
    // Margins count as shown when the reference cell's vertical margin has the default width, and
    // also while there is no such cell.
    options.showCellMargins = !reference || reference->getVerticalMargin() == defaultGridCellMargin;
    // Row entry 0 is the band that holds the totals of the columns, so its colour is the one for
    // column grand totals; column entry 0 gives the colour for row grand totals.
    if (definition.getRowCount() > 0)
        options.columnGrandTotalColour = static_cast<std::int32_t>(definition.getRow(0)->getBackgroundColour());
    if (definition.getColumnCount() > 0)
        options.rowGrandTotalColour = static_cast<std::int32_t>(definition.getColumn(0)->getBackgroundColour());
}

SummarizedFieldValues summaryValues(const RDCrossTabDefinition& definition, std::size_t index)
{
    SummarizedFieldValues values;
    auto* summary = objectCast<RDSummaryFieldDefinition>(definition.getSummaryField(index));
    // A position without a summary field still gives an entry, with no field in it, so entry i of
    // the description remains summary i.
    if (!summary)
        return values;
    const SummaryKey key = summary->getKey();
    values.field = key.field;
    values.operation = key.operation;
    values.parameter = key.parameter;
    values.secondField = key.secondField;
    values.percentage = key.crossTabPercentage;
    values.percentageOf = static_cast<std::uint16_t>(key.percentageLevel);
    return values;
}

} // namespace

// Describes the user groups of both axes, the summaries and the options. The grand totals are not
// listed as groups; only their colours go along with the options.
Status RDCrossTabDefinition::fillDescription(CrossTabDescription& description) const
{
    for (std::size_t i = 0; i < getRowGroupCount(); ++i) {
        const RDCrossTabRow& row = *getUserRow(i);
        RETURN_IF_ERROR(description.addRowGroup(
            row.getGroupOptions(), static_cast<std::int32_t>(row.getBackgroundColour()), row.getAlias(), 0));
    }
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i) {
        const RDCrossTabColumn& column = *getUserColumn(i);
        RETURN_IF_ERROR(description.addColumnGroup(
            column.getGroupOptions(), static_cast<std::int32_t>(column.getBackgroundColour()), column.getAlias(), 0));
    }
    for (std::size_t i = 0; i < getSummaryCount(); ++i)
        RETURN_IF_ERROR(description.addSummarizedField(summaryValues(*this, i)));
    fillOptions(*this, description.options());
    return Status::ok;
}

// The same content in the view's form. Here one call serves both axes, and the last argument says
// which list takes the group.
Status RDCrossTabDefinition::fillViewDescription(VCrossTabDescription& description) const
{
    for (std::size_t i = 0; i < getRowGroupCount(); ++i) {
        const RDCrossTabRow& row = *getUserRow(i);
        RETURN_IF_ERROR(description.appendGroupDescription(row.getGroupOptions(),
                                                           static_cast<std::int32_t>(row.getBackgroundColour()),
                                                           row.getAlias(), 0, description.rowGroups()));
    }
    for (std::size_t i = 0; i < getColumnGroupCount(); ++i) {
        const RDCrossTabColumn& column = *getUserColumn(i);
        RETURN_IF_ERROR(description.appendGroupDescription(column.getGroupOptions(),
                                                           static_cast<std::int32_t>(column.getBackgroundColour()),
                                                           column.getAlias(), 0, description.columnGroups()));
    }
    for (std::size_t i = 0; i < getSummaryCount(); ++i)
        RETURN_IF_ERROR(description.addSummarizedField(summaryValues(*this, i)));
    fillOptions(*this, description.options());
    return Status::ok;
}

// Taking a description

Status RDCrossTabDefinition::applyLabels(SummaryOrientation before, const CrossTabDescriptionOptions& options)
{
    // This step only removes labels; applyGroups makes new ones for groups that have none. The
    // cells may already be turned by now, so `before` is needed to know which axis carried the
    // labels.
    const auto clearAll = [&](bool rowsToo, bool columnsToo) {
        for (RDGridRow* row : this->rows()) {
            if (rowsToo)
                static_cast<RDCrossTabRow&>(*row).labels().clearLabels();
        }
        for (RDGridColumn* column : this->columns()) {
            if (columnsToo)
                static_cast<RDCrossTabColumn&>(*column).labels().clearLabels();
        }
    };
    if (!options.showLabels) {
        // With labels switched off, those of the axis that carried them go. If `before` is none
        // there is nothing to clear.
        clearAll(before == SummaryOrientation::vertical, before == SummaryOrientation::horizontal);
        return Status::ok;
    }
    if (options.orientation == before)
        return Status::ok;
    if (options.orientation != SummaryOrientation::vertical && options.orientation != SummaryOrientation::horizontal)
        return reportError(Status::notSupported);
    // Labels stand in the rows for stacked summaries and in the columns for side-by-side ones, so
    // the axis cleared is the one that the new orientation does not use.
    clearAll(options.orientation == SummaryOrientation::horizontal,
             options.orientation == SummaryOrientation::vertical);
    return Status::ok;
}

// Brings one axis into line with the list, group by group; after step p, entry p + 1 is the group
// described at p. An existing group on the same field is moved and updated, not made anew. With
// the entries total, A, B, C and the list C, A, the first step swaps C with A, the second swaps A
// with B, and B is cut off at the end.
Status RDCrossTabDefinition::applyGroups(const CrossTabDescription::Groups& groups, bool rows)
{
    RDGridObject* grid = getOwner();
    RDFieldManager* fields = grid ? grid->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(ensureGrandTotals());
    const auto count = [&] { return rows ? getRowCount() : getColumnCount(); };
    const auto entry = [&](std::size_t i) -> RDGridGroup* {
        return rows ? static_cast<RDGridGroup*>(getRow(i)) : getColumn(i);
    };
    const auto lacksLabels = [&](RDGridGroup& group) {
        return rows ? static_cast<RDCrossTabRow&>(group).labels().isEmpty()
                    : static_cast<RDCrossTabColumn&>(group).labels().isEmpty();
    };
    // The grand total carries labels as the groups do, or its band has none to lay out and print.
    if (lacksLabels(*entry(0)))
        RETURN_IF_ERROR(buildLabelsOf(*entry(0)));
    for (std::size_t p = 0; p < groups.size(); ++p) {
        const CrossTabGroupDescription& described = *groups[p];
        RDGroupOptions options;
        RETURN_IF_ERROR(described.restoreGroupOptions(*fields, options));
        // Here 0 can mean not found, because entry 0 is the grand total and the search begins at p
        // + 1. Groups already placed are not looked at again, so two described groups on one field
        // get an entry each.
        std::size_t found = 0;
        for (std::size_t i = p + 1; i < count() && found == 0; ++i) {
            if (entry(i)->getCondition()->getConditionField() == options.getConditionField())
                found = i;
        }
        if (found == 0) {
            // Position p + 1 lets the group in right behind those already settled; the ones not
            // yet matched move up by one.
            RETURN_IF_ERROR(rows ? addRowGroup(p + 1, options, described.alias)
                                 : addColumnGroup(p + 1, options, described.alias));
        } else {
            if (found != p + 1)
                rows ? swapRows(found, p + 1) : swapColumns(found, p + 1);
            // Read after the swap, when the entry at p + 1 is the group that was found.
            RDGridGroup& group = *entry(p + 1);
            static_cast<RDCrossTabGroupCondition&>(*group.getCondition()).setGroupOptions(options);
            group.setAlias(described.alias);
        }
        RDGridGroup& group = *entry(p + 1);
        group.setBackgroundColour(static_cast<COLORREF>(described.colour));
        // A reused group may have lost its labels in applyLabels. A new one has got them in
        // addRowGroup or addColumnGroup, if its axis carries any, and is not built twice.
        if (lacksLabels(group))
            RETURN_IF_ERROR(buildLabelsOf(group));
    }
    // Whatever was not described has ended up behind the settled groups and is cut off from the
    // end. The 1 is the grand total: two described groups leave three entries.
    while (count() > groups.size() + 1)
        rows ? removeRowAt(count() - 1) : removeColumnAt(count() - 1);
    return Status::ok;
}

// The same scheme as in applyGroups, but without a grand total, so summary p of the list belongs
// at index p. A summary that matches in full is only moved, and one that differs is removed and
// made anew in its place.
Status RDCrossTabDefinition::applySummaries(const CrossTabDescription::Summaries& summaries)
{
    RDGridObject* grid = getOwner();
    RDFieldManager* fields = grid ? grid->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    for (std::size_t p = 0; p < summaries.size(); ++p) {
        SummarizedFieldValues values;
        RETURN_IF_ERROR(summaries[p]->restore(*fields, values));
        // The fields came with a use each, which the summary's own uses replace.
        const FieldUse field(values.field);
        const FieldUse second(values.secondField);
        for (RDFieldDefinition* each : {values.field, values.secondField}) {
            if (each)
                each->decrementUseCount();
        }
        if (!values.field)
            continue;
        const SummaryKey wanted{.field = values.field,
                                .operation = values.operation,
                                .secondField = values.secondField,
                                .parameter = values.parameter,
                                .crossTabPercentage = values.percentage,
                                .percentageLevel = static_cast<std::int16_t>(values.percentageOf)};
        // Unlike in applyGroups, 0 is a real position here, so not found needs a state of its own.
        std::optional<std::size_t> found;
        for (std::size_t i = p; i < getSummaryCount() && !found; ++i) {
            const auto* summary = objectCast<RDSummaryFieldDefinition>(getSummaryField(i));
            // Only the summarized field decides which summary is taken up. Operation, second
            // field, parameter and percentage are compared afterwards and settle whether it can
            // stay.
            if (summary && summary->getKey().field == values.field)
                found = i;
        }
        const bool percent = wanted.crossTabPercentage != CrossTabPercentage::none;
        std::optional<RDFieldFormat> kept;
        if (found) {
            const SummaryKey key = objectCast<RDSummaryFieldDefinition>(getSummaryField(*found))->getKey();
            const bool same = key.operation == wanted.operation && key.secondField == wanted.secondField &&
                              key.parameter == wanted.parameter &&
                              key.crossTabPercentage == wanted.crossTabPercentage &&
                              key.percentageLevel == wanted.percentageLevel;
            if (same) {
                if (percent)
                    RETURN_IF_ERROR(setPercentageFormat(*found, true));
                // The positions before p are settled, and the search began at p, so the swap does
                // not disturb them.
                if (*found != p)
                    swapSummaries(*found, p);
                continue;
            }
            // Done before the format is copied, so the copy already fits the new kind: a sum that
            // becomes a share of its row carries a percent format over.
            if (percent != (key.crossTabPercentage != CrossTabPercentage::none))
                RETURN_IF_ERROR(setPercentageFormat(*found, percent));
            // The user's format of the summary outlives its being made anew.
            const RDFieldObject* shown = cells().empty() ? nullptr : fieldObjectOf(*cells().front(), *found);
            // Copied by value, because the object that owns the format goes away with the summary
            // just below.
            if (const RDFieldFormat* format = shown ? shown->getFieldFormatOptions() : nullptr)
                kept = *format;
            removeSummaryAt(*found);
        }
        // The others keep their order: from X, Y, Z with Z remade for position 0 come first X, Y
        // and then Z, X, Y.
        RETURN_IF_ERROR(addSummary(p, wanted));
        // A format carried over wins. The plain percent format is for a percentage that had no
        // format to take over.
        if (kept)
            RETURN_IF_ERROR(setSummaryFieldFormat(p, *kept));
        else if (percent)
            RETURN_IF_ERROR(setPercentageFormat(p, true));
        // A chart drawn from the summary that was made anew takes the new one.
        if (found)
            grid->notifyDependents(RDCrossTabValueGridDefinition::summaryRemoved, static_cast<NoticeData>(p));
    }
    // A chart drawn from a summary that goes takes another.
    while (getSummaryCount() > summaries.size()) {
        // Taken before the removal, since the count drops with it and the notice must name the
        // index that went.
        const std::size_t last = getSummaryCount() - 1;
        removeSummaryAt(last);
        grid->notifyDependents(RDCrossTabValueGridDefinition::summaryRemoved, static_cast<NoticeData>(last));
    }
    return Status::ok;
}

// Writes the options into the style in place, so others that hold the same style see them too.
// Orientation, cell margins and grand total colours are not set here; applyDescription handles
// them.
void RDCrossTabDefinition::applyStyleFromDescription(const CrossTabDescriptionOptions& options)
{
    RDCrossTabStyle& style = *m_style;
    GridStyleOptions& grid = style.options();
    // The description has one switch for the grid lines, which sets both this flag and showGrid.
    grid.showGridLines = options.showGridLines;
    grid.showGrid = options.showGridLines;
    grid.reserved = options.gridStyleValue;
    style.setSuppressRowGrandTotals(options.suppressRowGrandTotals);
    style.setSuppressColumnGrandTotals(options.suppressColumnGrandTotals);
    grid.keepColumnsTogether = options.keepColumnsTogether;
    grid.repeatRowLabels = options.repeatRowLabels;
    grid.suppressEmptyRows = options.suppressEmptyRows;
    grid.suppressEmptyColumns = options.suppressEmptyColumns;
    grid.columnTotalsOnTop = options.columnTotalsOnTop;
    grid.rowTotalsOnLeft = options.rowTotalsOnLeft;
    grid.indentRowLabels = options.indentRowLabels;
    grid.indentWidth = options.rowLabelIndent;
    style.values().extraValueA = options.extraValueA;
    style.values().extraValueB = options.extraValueB;
    style.lines() = options.gridLines;
    style.setShowLabels(options.showLabels);
}

Status RDCrossTabDefinition::applyDescription(const CrossTabDescription& description)
{
    const CrossTabDescriptionOptions& options = description.options();
    LabelFormatSnapshot formats;
    formats.saveFormats(*this);
    // Read while the cells still have their old arrangement; applyLabels compares it with the one
    // asked for.
    const SummaryOrientation before = getSummaryOrientation();
    // The style first, so that the groups and summaries made below take its labels.
    applyStyleFromDescription(options);
    // Without cells there is nothing to turn, and none would be refused as a target. No refresh is
    // asked for, as the steps below make the labels themselves.
    if (!cells().empty() && options.orientation != SummaryOrientation::none)
        RETURN_IF_ERROR(setSummaryOrientation(options.orientation, false));
    RETURN_IF_ERROR(applyLabels(before, options));
    // Groups come before summaries, because addSummary puts its objects and labels into the cells
    // and groups that exist at that moment.
    RETURN_IF_ERROR(applyGroups(description.getRowGroups(), true));
    RETURN_IF_ERROR(applyGroups(description.getColumnGroups(), false));
    RETURN_IF_ERROR(applySummaries(description.getSummarizedFields()));
    // The margins and the colours of the grand totals are passed to the owner and left out when
    // there is none.
    if (m_crossTabOwner) {
        m_crossTabOwner->ownerGrid().setCellMarginsShown(options.showCellMargins);
        m_crossTabOwner->setGrandTotalColours(static_cast<COLORREF>(options.rowGrandTotalColour),
                                              static_cast<COLORREF>(options.columnGrandTotalColour));
    }
    // The owner hears of the new structure first. The saved formats then go onto the labels, and
    // the second notice follows so that the owner can take those in as well.
    notifyOwner();
    RETURN_IF_ERROR(formats.restoreFormats(*this));
    notifyOwner();
    return Status::ok;
}

} // namespace zentyr
