/*
 * Brings the rows, columns, cells and slice conditions of an OLAP grid definition in line with its
 * engine viewpoint. The synchronisation compares each axis with the groups, removes groups that
 * are no longer on it, rebuilds the rest in the engine's order and drops cells without totals on
 * both sides. Formats of what goes are kept under level keys and given to what is made or kept
 * under the same key. A change of cube binds groups and slices to the new cube's fields and engine
 * dimensions, and the reconciliation adds and removes slices but only reports on the axes.
 */
#include "model/olap/OlapViewpointSync.h"

#include "model/objects/ObjectFormats.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "grids/DSValueGridManager.h"
#include "model/ModelMessages.h"
#include "model/RDReportDefinition.h"
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/grid/RDGridObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridCell.h"
#include "model/olap/RDOlapGridColumn.h"
#include "model/olap/RDOlapGridDefinition.h"
#include "model/olap/RDOlapGridFormatData.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridRow.h"
#include "model/olap/RDOlapLevelRange.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

#include <type_traits>

namespace zentyr {
namespace {

Status metaDataFailure()
{
    return reportError(OlapError::readingMetaDataFailed);
}

// The axis lookups below match dimensions by this name and not by interface pointer, so two engine
// objects for the same dimension count as one.
Status uniqueNameOf(IOlapDimension& dimension, Bstr& uniqueName)
{
    ComPtr<IOlapDescriptor> descriptor;
    if (FAILED(dimension.descriptor(descriptor.put())) || FAILED(descriptor->uniqueName(uniqueName.put())))
        return metaDataFailure();
    return Status::ok;
}

/// The key of the dimension that the group shows: its unique name, else its name; empty without one.
std::wstring dimensionKeyOf(const RDGridGroup& group)
{
    const RDOlapDimensionFieldDefinition* dimension = olapConditionOf(group).getDimensionField();
    return dimension ? dimension->getDimensionKey() : std::wstring();
}

// A group without a level field answers 0.
std::int16_t generationOf(const RDGridGroup& group)
{
    const RDOlapGenerationFieldDefinition* level = olapConditionOf(group).getLevelField();
    return level ? level->getGeneration() : std::int16_t{0};
}

// The key depends on the group's condition field and not on the axis, so a level that moves from
// rows to columns keeps its key and with it its saved formats.
Status levelKeyOf(const RDGridGroup& group, std::wstring& key)
{
    return getLevelKey(group.getCondition() ? group.getCondition()->getConditionField() : nullptr, key);
}

/// The cell's key: its row's level key, "+", its column's.
Status cellKeyOf(const RDGridCell& cell, std::wstring& key)
{
    std::wstring rowKey;
    std::wstring columnKey;
    // A cell needs both its row and its column to have a key, so its format must be saved before
    // it loses either.
    if (!cell.getRow() || !cell.getColumn())
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(levelKeyOf(*cell.getRow(), rowKey));
    RETURN_IF_ERROR(levelKeyOf(*cell.getColumn(), columnKey));
    key = rowKey + L"+" + columnKey;
    return Status::ok;
}

// Null for a cell that is not an OLAP cell as well as for one without a value object; the callers
// skip both.
RDReportObject* valueObjectOf(const RDGridCell& cell)
{
    const auto* olap = dynamic_cast<const RDOlapGridCell*>(&cell);
    return olap ? olap->getValueObject() : nullptr;
}

/// Each dimension of the collection with its unique name, from the first, until `visit` says that it is done.
template <class Visit>
Status visitDimensions(IOlapDimensions& dimensions, const Visit& visit)
{
    long count = 0;
    if (FAILED(dimensions.count(&count)))
        return metaDataFailure();
    // Engine collections count from 1, so the last item is `count` itself.
    for (long i = 1; i <= count; ++i) {
        ComPtr<IOlapDimension> dimension;
        if (FAILED(dimensions.item(Variant(i), dimension.put())) || !dimension)
            return metaDataFailure();
        Bstr uniqueName;
        RETURN_IF_ERROR(uniqueNameOf(*dimension, uniqueName));
        // A visitor that leaves `done` alone sees every dimension, and one that fails ends the
        // walk with its own status.
        bool done = false;
        RETURN_IF_ERROR(visit(dimension, uniqueName.view(), done));
        if (done)
            break;
    }
    return Status::ok;
}

/// The axis's item whose unique name is the text; none is ok with nothing handed out.
Status findByUniqueName(IOlapDimensions& axis, std::wstring_view uniqueName, ComPtr<IOlapDimension>& found)
{
    // Cleared first, so that a pointer left from an earlier search cannot pass for a match.
    found = nullptr;
    return visitDimensions(axis, [&](const ComPtr<IOlapDimension>& dimension, std::wstring_view name, bool& done) {
        done = name == uniqueName;
        if (done)
            found = dimension;
        return Status::ok;
    });
}

template <class Group>
constexpr bool isRow = std::is_same_v<Group, RDGridRow>;

// Hands out the definition's own list and not a copy: insertions, moves and removals show through
// the reference. A loop that changes the groups has to walk backwards or work on a copy.
template <class Group>
const std::vector<Group*>& groupsOf(const RDOlapGridDefinition& definition)
{
    if constexpr (isRow<Group>)
        return definition.rows();
    else
        return definition.columns();
}

template <class Group>
constexpr OlapAxisNumber axisOf = isRow<Group> ? OlapAxisNumber::rows : OlapAxisNumber::columns;

/// Whether the group's dimension is on the axis with the group's level among those that it shows.
bool isGroupOnAxis(IOlapDimensions& axis, const RDGridGroup& group, const RDOlapCubeInfo* cube)
{
    // Every failure in here counts as not being on the axis, so removeGroupsOffAxis also removes a
    // group whose engine dimension is missing or cannot be read.
    IOlapDimension* dimension = olapConditionOf(group).engineDimension();
    Bstr uniqueName;
    if (!dimension || failed(uniqueNameOf(*dimension, uniqueName)))
        return false;
    ComPtr<IOlapDimension> found;
    if (failed(findByUniqueName(axis, uniqueName.view(), found)) || !found)
        return false;
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    if (failed(getLevelRange(*found, cube, lowest, highest)))
        return false;
    // Both ends belong to the range: with levels 2 to 4 shown, generation 4 stays and generation 5
    // does not.
    const std::int16_t generation = generationOf(group);
    return generation >= lowest && generation <= highest;
}

void tellGroupsChanged(const RDOlapGridDefinition& definition)
{
    if (RDGridObject* grid = definition.getOwner())
        grid->notifyDependents(RDOlapValueGridDefinition::gridGroupsChanged);
}

} // namespace

// Formats kept across a rebuild

Status RDOlapGridDefinition::captureDimensionFormats()
{
    // Rows are captured before columns and a key that comes again overwrites the earlier entry, so
    // the last group with a key decides.
    const auto capture = [&](const RDGridGroup& group) -> Status {
        std::wstring key;
        RETURN_IF_ERROR(levelKeyOf(group, key));
        m_dimensionFormats[key] = {group.getBackgroundColour(), group.getAlias()};
        return Status::ok;
    };
    for (const RDGridRow* row : rows())
        RETURN_IF_ERROR(capture(*row));
    for (const RDGridColumn* column : columns())
        RETURN_IF_ERROR(capture(*column));
    return Status::ok;
}

Status RDOlapGridDefinition::saveObjectFormat(const std::wstring& key, const RDReportObject& object)
{
    // The first format saved under a key stays until restoreObjectFormat takes it out, so saving
    // again in between changes nothing.
    if (m_savedObjectFormats.contains(key))
        return Status::ok;
    // Everything is copied by value or cloned, because the object usually goes soon after and the
    // saved format has to outlive it.
    auto saved = std::make_unique<RDOlapSavedObjectFormat>();
    saved->adornment = object.getAdornment();
    saved->objectFormat = object.getObjectFormat();
    if (const RDFontColour* fontColour = object.getFontColour())
        saved->fontColour = std::make_unique<RDFontColour>(*fontColour);
    if (const RDFieldFormat* fieldFormat = object.getFieldFormatOptions())
        saved->fieldFormat = std::make_unique<RDFieldFormat>(*fieldFormat);
    // Highlighting exists only on field objects; for other objects the list stays empty and the
    // restore passes over it.
    if (const auto* field = dynamic_cast<const RDFieldObject*>(&object)) {
        for (const auto& item : field->getHighlightingItems()) {
            std::unique_ptr<HighlightingItem> copy = item->clone();
            if (!copy)
                return reportError(Status::memoryFull);
            saved->highlighting.push_back(std::move(copy));
        }
    }
    m_savedObjectFormats.emplace(key, std::move(saved));
    return Status::ok;
}

Status RDOlapGridDefinition::restoreObjectFormat(const std::wstring& key, RDReportObject& object)
{
    // No saved format is no error: the object simply keeps the formats it has.
    const auto kept = m_savedObjectFormats.find(key);
    if (kept == m_savedObjectFormats.end())
        return Status::ok;
    // The entry is taken out of the map before it is applied, so a saved format serves one object
    // only, and the key is free for the next save.
    const std::unique_ptr<RDOlapSavedObjectFormat> saved = std::move(kept->second);
    m_savedObjectFormats.erase(kept);
    // The formats' formulas were made for the object that went: they are bound to this one before they are copied,
    // so that no copy is compiled against the object that is gone.
    ignoreStatus(attachFormat(object, saved->adornment));
    ignoreStatus(attachFormat(object, saved->objectFormat));
    if (saved->fieldFormat)
        ignoreStatus(attachFormat(object, *saved->fieldFormat));
    if (saved->fontColour)
        ignoreStatus(attachFormat(object, *saved->fontColour));
    // The results are ignored one by one, so a format that the new object does not accept does not
    // keep the others from being applied.
    ignoreStatus(object.setAdornment(saved->adornment));
    ignoreStatus(object.setObjectFormat(saved->objectFormat));
    auto* field = dynamic_cast<RDFieldObject*>(&object);
    if (field && saved->fieldFormat)
        ignoreStatus(field->setFieldFormat(*saved->fieldFormat));
    if (saved->fontColour)
        ignoreStatus(object.setFontColour(*saved->fontColour));
    if (field && !saved->highlighting.empty())
        ignoreStatus(field->setHighlightingItems(saved->highlighting));
    return Status::ok;
}

Status RDOlapGridDefinition::saveGroupFormats(const RDGridGroup& group)
{
    return keepGroupFormats(group, true);
}

Status RDOlapGridDefinition::restoreGroupFormats(const RDGridGroup& group)
{
    return keepGroupFormats(group, false);
}

// Saving and restoring share one walk so that both use the same keys: the level key for the label,
// and the row and column key pair for each cell that the group lists.
Status RDOlapGridDefinition::keepGroupFormats(const RDGridGroup& group, bool save)
{
    std::wstring key;
    RETURN_IF_ERROR(levelKeyOf(group, key));
    // A group may have no label, in which case only its cells are handled.
    if (RDReportObject* label = group.getLabel())
        RETURN_IF_ERROR(save ? saveObjectFormat(key, *label) : restoreObjectFormat(key, *label));
    for (const RDGridCell* cell : group.cells())
        RETURN_IF_ERROR(saveOrRestoreCellFormat(*cell, save));
    return Status::ok;
}

Status RDOlapGridDefinition::saveOrRestoreCellFormat(const RDGridCell& cell, bool save)
{
    // Without a value object there is nothing to format, and returning here also spares such a
    // cell the need for a row and a column.
    RDReportObject* value = valueObjectOf(cell);
    if (!value)
        return Status::ok;
    std::wstring key;
    RETURN_IF_ERROR(cellKeyOf(cell, key));
    return save ? saveObjectFormat(key, *value) : restoreObjectFormat(key, *value);
}

// Rebuilding the axes

template <class Group>
Status RDOlapGridDefinition::compareAxis(IOlapDimensions& axis, bool& unchanged, bool& untouched) const
{
    // `unchanged` means that the axis has the same dimensions in the same order with the same
    // levels as the groups. Both flags are false when the number of dimensions differs, and that
    // is a result and not a failure.
    const std::vector<Group*>& groups = groupsOf<Group>(*this);
    const std::size_t runs = isRow<Group> ? getRowDimensionCount() : getColumnDimensionCount();
    long count = 0;
    if (FAILED(axis.count(&count)))
        return metaDataFailure();
    unchanged = untouched = false;
    if (static_cast<std::size_t>(count) != runs)
        return Status::ok;
    unchanged = untouched = true;
    for (long i = 1; i <= count; ++i) {
        ComPtr<IOlapDimension> dimension;
        if (FAILED(axis.item(Variant(i), dimension.put())) || !dimension)
            return metaDataFailure();
        // The engine's first dimension is the grid's last run.
        const std::size_t run = runs - static_cast<std::size_t>(i);
        // The order is reversed: with three runs, engine dimension 1 is compared with run 2 and
        // dimension 3 with run 0. The first group of a run stands for the whole run here.
        const std::size_t first = isRow<Group> ? getFirstRowOfRowDimension(run) : getFirstColumnOfColumnDimension(run);
        IOlapDimension* bound = olapConditionOf(*groups[first]).engineDimension();
        Bstr uniqueName;
        RETURN_IF_ERROR(uniqueNameOf(*dimension, uniqueName));
        Bstr boundName;
        if (bound)
            RETURN_IF_ERROR(uniqueNameOf(*bound, boundName));
        // A group without an engine dimension counts as changed, which leads to a rebuild that
        // binds it again.
        if (!bound || boundName.view() != uniqueName.view()) {
            unchanged = untouched = false;
            return Status::ok;
        }
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        RETURN_IF_ERROR(getLevelRange(*dimension, m_cubeInfo, lowest, highest));
        const std::int16_t found = isRow<Group> ? findRowOfDimension(*dimension) : findColumnOfDimension(*dimension);
        if (found < 0)
            return metaDataFailure();
        // The first group found gives the smallest level and the walk over its neighbours the
        // largest, which relies on a dimension's groups standing together with the lowest level
        // first, as rebuildAxis places them. Groups at levels 1, 2 and 3 match a range of 1 to 3
        // but not one of 1 to 2.
        std::int32_t smallest = generationOf(*groups[static_cast<std::size_t>(found)]);
        std::int32_t largest = smallest;
        for (std::size_t k = static_cast<std::size_t>(found);
             k < groups.size() && dimensionKeyOf(*groups[k]) == uniqueName.view(); ++k)
            largest = std::max<std::int32_t>(largest, generationOf(*groups[k]));
        if (lowest != smallest || highest != largest) {
            unchanged = untouched = false;
            return Status::ok;
        }
        // One matching dimension is enough to clear this flag, so only an axis with no dimensions
        // and no runs is reported as untouched.
        untouched = false;
    }
    return Status::ok;
}

// Walks from the end, so that removing group `i` does not shift the groups still to be looked at.
template <class Group>
Status RDOlapGridDefinition::removeGroupsOffAxis(IOlapDimensions& axis)
{
    const std::vector<Group*>& groups = groupsOf<Group>(*this);
    for (std::size_t i = groups.size(); i-- > 0;) {
        if (isGroupOnAxis(axis, *groups[i], m_cubeInfo))
            continue;
        // Saving comes before the removal because the label and the cells are read from the group.
        // If it fails, the group stays and the error is returned.
        RETURN_IF_ERROR(saveGroupFormats(*groups[i]));
        if constexpr (isRow<Group>)
            removeRowAt(i);
        else
            removeColumnAt(i);
    }
    return Status::ok;
}

// Makes a row or column for one level and inserts it at the position. `made` stays null on
// failure; on success it points to a group that the definition owns.
template <class Group>
Status RDOlapGridDefinition::createGroup(IOlapDimension& dimension, std::int16_t generation, bool showsTotal,
                                         std::uint8_t position, RDOlapLevelRange* range, Group*& made)
{
    using Olap = std::conditional_t<isRow<Group>, RDOlapGridRow, RDOlapGridColumn>;
    made = nullptr;
    RDOlapGenerationFieldDefinition* level = nullptr;
    RETURN_IF_ERROR(getLevelFieldOf(*this, dimension, generation, level));
    auto group = std::make_unique<Olap>(this, position);
    // The group is bound to its level, dimension and range before it is inserted, so the
    // definition never receives an unbound one.
    bindNewOlapGroup(*group, showsTotal, dimension, *level, range);
    // The plain pointer is taken before the move, after which `group` is empty.
    Olap* placed = group.get();
    if constexpr (isRow<Group>)
        RETURN_IF_ERROR(insertRow(position, std::move(group)));
    else
        RETURN_IF_ERROR(insertColumn(position, std::move(group)));
    made = placed;
    return Status::ok;
}

// Puts one group for each level of each dimension on the axis in order, reusing the group that
// already shows the level. `position` is the place of the next group. With two engine dimensions,
// the second showing levels 1 to 2 and the first 1 to 3, the second takes places 0 and 1 and the
// first 2 to 4.
template <class Group>
Status RDOlapGridDefinition::rebuildAxis(IOlapDimensions& axis)
{
    // A copy, since insertions and moves below change the live list. Its pointers stay good
    // because this method removes no group.
    const std::vector<Group*> before = groupsOf<Group>(*this);
    std::uint8_t position = 0;
    long count = 0;
    if (FAILED(axis.count(&count)))
        return metaDataFailure();
    // Counts down because the engine lists the innermost dimension first, while the grid has it
    // last.
    for (long i = count; i >= 1; --i) {
        ComPtr<IOlapDimension> dimension;
        if (FAILED(axis.item(Variant(i), dimension.put())) || !dimension)
            return metaDataFailure();
        Bstr uniqueName;
        RETURN_IF_ERROR(uniqueNameOf(*dimension, uniqueName));
        const bool innermost = i == 1;
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        RETURN_IF_ERROR(getLevelRange(*dimension, m_cubeInfo, lowest, highest));
        // One range object is shared by all groups of the dimension. It is held here so that it
        // lasts while they are being bound to it.
        const OlapHeld<RDOlapLevelRange> range(new RDOlapLevelRange(lowest, highest));
        groupLevelsOf(lowest, highest);
        for (std::int32_t generation = lowest; generation <= highest; ++generation) {
            // Dimension and generation must both match, so a dimension that now shows one more
            // level keeps its existing groups and gets a new one for that level alone.
            const auto kept = std::ranges::find_if(before, [&](const Group* group) {
                return dimensionKeyOf(*group) == uniqueName.view() && generationOf(*group) == generation;
            });
            if (kept == before.end()) {
                Group* made = nullptr;
                RETURN_IF_ERROR(createGroup<Group>(*dimension, static_cast<std::int16_t>(generation), innermost,
                                                   position, range.get(), made));
                ++position;
                // The new group may stand for one that was removed from this axis or the other,
                // whose formats wait under the same level key.
                RETURN_IF_ERROR(restoreGroupFormats(*made));
                continue;
            }
            Group* group = *kept;
            if (innermost && !group->showsTotal()) {
                // It carries cells from now on, one for each group of the other axis that shows totals.
                const int inCopy = static_cast<int>(kept - before.begin());
                if constexpr (isRow<Group>) {
                    for (std::size_t c = 0; c < getColumnCount(); ++c) {
                        if (getColumn(c)->showsTotal())
                            ignoreStatus(createCell(*group, *getColumn(c), inCopy, static_cast<int>(c)));
                    }
                } else {
                    for (std::size_t r = 0; r < getRowCount(); ++r) {
                        if (getRow(r)->showsTotal())
                            ignoreStatus(createCell(*getRow(r), *group, static_cast<int>(r), inCopy));
                    }
                }
            }
            // Set only after the test above, which needs the old value to tell whether the group
            // is just becoming one that shows totals.
            group->setShowsTotal(innermost);
            RDOlapGridGroupCondition& condition = olapConditionOf(*group);
            // A kept group still refers to the engine dimension and range of the earlier state, so
            // both are replaced even when the group does not move.
            condition.setEngineDimension(dimension.get());
            condition.setLevelRange(range.get());
            // The place is looked up again in the live list, as earlier insertions and moves may
            // have shifted the group. If A, B has to become B, A, then B is found at 1 and moved
            // to 0, after which A is found at 1 where it belongs.
            const std::vector<Group*>& now = groupsOf<Group>(*this);
            const auto at = static_cast<std::size_t>(std::ranges::find(now, group) - now.begin());
            if (static_cast<std::uint8_t>(at) != position) {
                if constexpr (isRow<Group>) {
                    moveRow(at, std::min<std::size_t>(position, now.size() - 1));
                    // The groups' own numbers are brought back in step with the list after the
                    // move.
                    renumberRows();
                } else {
                    moveColumn(at, std::min<std::size_t>(position, now.size() - 1));
                    renumberColumns();
                }
            }
            ++position;
        }
    }
    return Status::ok;
}

// Needs an open viewpoint; without one the answer is cannotOpenCube and `dimensions` is not
// touched.
Status RDOlapGridDefinition::getRowDimensions(ComPtr<IOlapDimensions>& dimensions) const
{
    if (!m_viewpoint)
        return reportError(OlapError::cannotOpenCube);
    return getAxisDimensions(*m_viewpoint, OlapAxisNumber::rows, dimensions);
}

Status RDOlapGridDefinition::getColumnDimensions(ComPtr<IOlapDimensions>& dimensions) const
{
    if (!m_viewpoint)
        return reportError(OlapError::cannotOpenCube);
    return getAxisDimensions(*m_viewpoint, OlapAxisNumber::columns, dimensions);
}

// Runs in fixed phases: compare both axes, remove stale groups, rebuild, drop cells, then restore
// formats. An error on the way returns at once and leaves the phases already done in place.
Status RDOlapGridDefinition::syncWithViewpoint()
{
    // Captured only while the map is empty, so later calls keep the colours and aliases of the
    // first capture.
    if (m_dimensionFormats.empty())
        RETURN_IF_ERROR(captureDimensionFormats());
    ComPtr<IOlapDimensions> rowAxis;
    ComPtr<IOlapDimensions> columnAxis;
    RETURN_IF_ERROR(getRowDimensions(rowAxis));
    RETURN_IF_ERROR(getColumnDimensions(columnAxis));
    bool rowsUnchanged = false;
    bool rowsUntouched = false;
    bool columnsUnchanged = false;
    bool columnsUntouched = false;
    // Both comparisons are made before anything changes, since each one reads the groups as they
    // stood before the viewpoint moved on.
    RETURN_IF_ERROR(compareAxis<RDGridRow>(*rowAxis, rowsUnchanged, rowsUntouched));
    RETURN_IF_ERROR(compareAxis<RDGridColumn>(*columnAxis, columnsUnchanged, columnsUntouched));

    if (!rowsUntouched || !columnsUntouched) {
        RDGridObject* grid = getOwner();
        RDReportDefinition* report = grid ? grid->getReportDefinition() : nullptr;
        // Saved grids of this object go unless both axes are untouched. A definition without an
        // owner, report or document has none to drop.
        if (RDReportDocument* document = report ? report->getReportDocument() : nullptr)
            document->savedData().olapGridManager().removeGridsOfObject(*grid);
    }
    // Stale groups leave both axes before either is rebuilt. When a dimension moves from columns
    // to rows, its column formats must already be saved by the time the rows are rebuilt, or its
    // new row would find none.
    if (!rowsUnchanged)
        RETURN_IF_ERROR(removeGroupsOffAxis<RDGridRow>(*rowAxis));
    if (!columnsUnchanged)
        RETURN_IF_ERROR(removeGroupsOffAxis<RDGridColumn>(*columnAxis));

    // Checked after the removals, which can leave the runs of groups out of step. In that case
    // both axes are rebuilt, even one that compared as unchanged.
    const bool force = !rowRunsConsistent() || !columnRunsConsistent();
    if (!rowsUnchanged || force)
        RETURN_IF_ERROR(rebuildAxis<RDGridRow>(*rowAxis));
    if (!columnsUnchanged || force)
        RETURN_IF_ERROR(rebuildAxis<RDGridColumn>(*columnAxis));

    // Only the groups that show totals list cells; a cell that lost its row or its column goes, its format kept.
    for (RDGridRow* row : rows()) {
        if (!row->showsTotal())
            row->cells().clear();
    }
    for (RDGridColumn* column : columns()) {
        if (!column->showsTotal())
            column->cells().clear();
    }
    // A copy, because deleteCell changes the definition's own cells while the loop runs.
    const std::vector<RDGridCell*> everyCell = cells();
    for (auto cell = everyCell.rbegin(); cell != everyCell.rend(); ++cell) {
        RDGridRow* row = (*cell)->getRow();
        RDGridColumn* column = (*cell)->getColumn();
        if (row->showsTotal() && column->showsTotal())
            continue;
        // A format that cannot be kept is lost: the cell goes all the same.
        ignoreStatus(saveOrRestoreCellFormat(**cell, true));
        // A group that shows totals still lists the cell, so it has to be taken out before the
        // deletion or the list would keep a dangling pointer. The other groups' lists were emptied
        // above.
        if (row->showsTotal())
            std::erase(row->cells(), *cell);
        if (column->showsTotal())
            std::erase(column->cells(), *cell);
        deleteCell(*cell);
    }
    notifyOwner();
    RETURN_IF_ERROR(ensureSummaryField());
    // Each cell that is left takes the format saved under its row and column key, if there is one,
    // so a cell made anew looks like the one it replaces.
    for (const RDGridCell* cell : cells())
        ignoreStatus(saveOrRestoreCellFormat(*cell, false));
    return Status::ok;
}

// The state that an undoable edit keeps

Status RDOlapGridDefinition::getState(ComPtr<IOlapObject>& viewpoint, OlapGridFieldEntries& entries,
                                      SliceConditions& conditions) const
{
    // The viewpoint is handed out as the same engine object and not as a copy, whereas conditions
    // and entries are copied and do not follow later edits.
    viewpoint = m_viewpoint;
    RETURN_IF_ERROR(copySliceConditions(conditions, m_sliceConditions));
    copyFieldEntries(entries, m_fieldEntries);
    return Status::ok;
}

// Puts back a state as getState hands it out. The viewpoint must be set first because the
// synchronisation reads the axes from it, and it stays set if that step fails.
Status RDOlapGridDefinition::setState(IOlapObject* viewpoint, const OlapGridFieldEntries& entries,
                                      const SliceConditions& conditions)
{
    m_viewpoint = viewpoint;
    RETURN_IF_ERROR(syncWithViewpoint());
    // Copied aside, since copySliceConditions clears its target at the start: a failed clone then
    // leaves the present conditions alone, and the argument may even be the definition's own list.
    SliceConditions copies;
    RETURN_IF_ERROR(copySliceConditions(copies, conditions));
    m_sliceConditions = std::move(copies);
    // Dependents are told after the new conditions are in place, so that they do not read the old
    // ones.
    tellGroupsChanged(*this);
    OlapGridFieldEntries entryCopies;
    copyFieldEntries(entryCopies, entries);
    m_fieldEntries = std::move(entryCopies);
    return Status::ok;
}

// Another cube

template <class Group>
Status RDOlapGridDefinition::rebindGroups(IOlapDimensions& axis, RDFieldManager& fields, Status& collected)
{
    // The definition must already have the new cube, because the fields are asked for with
    // `m_cubeInfo`. Groups without a level or dimension field are skipped.
    for (Group* group : groupsOf<Group>(*this)) {
        RDOlapGridGroupCondition& condition = olapConditionOf(*group);
        const RDOlapGenerationFieldDefinition* level = condition.getLevelField();
        const RDOlapDimensionFieldDefinition* dimension = level ? level->getDimensionField() : nullptr;
        if (!dimension)
            continue;
        const std::wstring key = dimension->getDimensionKey();
        RDOlapGenerationFieldDefinition& moved = fields.getOlapGenerationField(
            fields.getOlapDimensionField(m_cubeInfo, dimension->getDimensionName(), key), level->getGeneration());
        ComPtr<IOlapDimension> found;
        RETURN_IF_ERROR(findByUniqueName(axis, key, found));
        // A dimension that the new cube lacks is added to `collected` and does not stop the loop.
        // Its group still moves to the new cube's field but gets a null engine dimension, which
        // checkAxis later reports as gone.
        if (!found) {
            collected = reportError(ModelError::olapDimensionsMissing, collected);
            collected = reportError(OlapError::dimensionNotFound, collected, key);
        }
        condition.setEngineDimension(found.get());
        condition.setLevelField(&moved);
        // The label is bound last, once the condition has its new level field.
        group->bindLabel();
    }
    return Status::ok;
}

// Moves the grid to another cube. Dimensions that cannot be found are collected on the way, while
// other failures return at once.
Status RDOlapGridDefinition::changeCube(RDOlapCubeInfo* cube)
{
    // The same cube is no work, and this includes null when the grid has none.
    if (cube == m_cubeInfo)
        return Status::ok;
    auto* grid = dynamic_cast<RDOlapGridObject*>(getOwner());
    RDReportDefinition* report = grid ? grid->getReportDefinition() : nullptr;
    if (!cube || !report)
        return reportError(OlapError::cannotOpenCube);
    RDFieldManager& fields = *report->getFieldManager();
    // The cube is set ahead of everything else because rebindGroups takes the cube for its fields
    // from the definition.
    setCubeInfo(cube);
    ComPtr<IOlapConnection> connection;
    RETURN_IF_ERROR(cube->logon(connection));
    RETURN_IF_ERROR(openOlapGridViewpoint(*grid));
    if (!grid->getDistinctDimension(0)) {
        // The viewpoint stands on the old cube: a copy of its chain, opened on the new one, takes its place.
        ComPtr<IOlapObject> copy;
        RETURN_IF_ERROR(cloneEngineChain(*m_viewpoint, *cube, copy));
        m_viewpoint = copy;
    }
    ComPtr<IOlapDimensions> rowAxis;
    ComPtr<IOlapDimensions> columnAxis;
    ComPtr<IOlapDimensions> slicer;
    Status collected = Status::ok;
    RETURN_IF_ERROR(getAxisDimensions(*m_viewpoint, OlapAxisNumber::rows, rowAxis));
    RETURN_IF_ERROR(rebindGroups<RDGridRow>(*rowAxis, fields, collected));
    RETURN_IF_ERROR(getAxisDimensions(*m_viewpoint, OlapAxisNumber::columns, columnAxis));
    RETURN_IF_ERROR(rebindGroups<RDGridColumn>(*columnAxis, fields, collected));

    RETURN_IF_ERROR(getAxisDimensions(*m_viewpoint, OlapAxisNumber::slicer, slicer));
    // Goes from the end so that erasing an entry leaves the indexes still to come valid.
    for (std::size_t i = m_sliceConditions.size(); i-- > 0;) {
        RDOlapGridQualifyDimCondition* condition = m_sliceConditions[i].get();
        if (!condition)
            continue;
        // Kept as a string of its own, since the erase below destroys the condition while the
        // error report still needs the key.
        const std::wstring key = condition->getDimensionKey();
        ComPtr<IOlapDimension> found;
        RETURN_IF_ERROR(findEngineItemByName(key, *slicer, found));
        if (!found) {
            m_sliceConditions.erase(m_sliceConditions.begin() + static_cast<std::ptrdiff_t>(i));
            tellGroupsChanged(*this);
            collected = reportError(OlapError::dimensionNotFound, collected, key);
            continue;
        }
        condition->setDimensionField(&fields.getOlapDimensionField(cube, condition->getDimensionName(), key));
        condition->setEngineDimension(found.get());
    }
    // Comes after the loop, so that conditions already bound to the new slicer are recognised and
    // only the dimensions without one are added.
    const Status added = addMissingSliceDimensions(*slicer, fields, cube);
    // A failure to add outranks the collected errors. A collected error is returned although the
    // change of cube was carried through, so a failed status here does not mean that nothing
    // changed.
    return succeeded(added) && failed(collected) ? collected : added;
}

// Slice conditions

Status RDOlapGridDefinition::addMissingSliceDimensions(IOlapDimensions& slicer, RDFieldManager& fields,
                                                       RDOlapCubeInfo* cube)
{
    // The axes are read from the definition's own viewpoint, so this fails with cannotOpenCube
    // when there is none, whatever slicer is passed.
    ComPtr<IOlapDimensions> rowAxis;
    ComPtr<IOlapDimensions> columnAxis;
    RETURN_IF_ERROR(getRowDimensions(rowAxis));
    RETURN_IF_ERROR(getColumnDimensions(columnAxis));
    return visitDimensions(
        slicer, [&](const ComPtr<IOlapDimension>& dimension, std::wstring_view uniqueName, bool&) -> Status {
            ComPtr<IOlapDimension> onRows;
            ComPtr<IOlapDimension> onColumns;
            RETURN_IF_ERROR(findByUniqueName(*rowAxis, uniqueName, onRows));
            RETURN_IF_ERROR(findByUniqueName(*columnAxis, uniqueName, onColumns));
            // A condition counts only through its engine dimension. One with the right key but no
            // engine dimension does not keep a new condition from being added.
            const bool bound = std::ranges::any_of(m_sliceConditions, [&](const auto& condition) {
                Bstr boundName;
                IOlapDimension* engine = condition ? condition->engineDimension() : nullptr;
                return engine && succeeded(uniqueNameOf(*engine, boundName)) && boundName.view() == uniqueName;
            });
            // Dimensions on the rows or columns are laid out by the grid itself and need no slice;
            // the rest get one condition each.
            if (onRows || onColumns || bound)
                return Status::ok;
            std::unique_ptr<RDOlapGridQualifyDimCondition> condition;
            RETURN_IF_ERROR(
                RDOlapGridQualifyDimCondition::createForEngineDimension(*dimension, fields, cube, condition));
            m_sliceConditions.push_back(std::move(condition));
            // Sent for each condition added, so dependents may be told several times in one call.
            tellGroupsChanged(*this);
            return Status::ok;
        });
}

// Looks for groups whose dimension has left the axis and sets a flag, without changing a group.
// The first one found settles the answer, so the rest are not looked at.
template <class Group>
Status RDOlapGridDefinition::checkAxis(IOlapDimensions& axis, std::uint8_t& changes) const
{
    const std::vector<Group*>& groups = groupsOf<Group>(*this);
    for (std::size_t i = 0; i < groups.size();) {
        IOlapDimension* dimension = olapConditionOf(*groups[i]).engineDimension();
        if (!dimension) {
            changes |= olapAxisDimensionGone;
            return Status::ok;
        }
        Bstr uniqueName;
        RETURN_IF_ERROR(uniqueNameOf(*dimension, uniqueName));
        ComPtr<IOlapDimension> found;
        RETURN_IF_ERROR(findByUniqueName(axis, uniqueName.view(), found));
        if (!found) {
            changes |= olapAxisDimensionGone;
            return Status::ok;
        }
        // Skips the other levels of the same dimension, so that each run is looked up once. The
        // first pass always matches group `i` itself, which guarantees that the outer loop moves
        // on.
        while (i < groups.size() && olapConditionOf(*groups[i]).engineDimension() == dimension)
            ++i;
    }
    return Status::ok;
}

// Compares the definition with a viewpoint and collects what differs in `changes`. Only slice
// conditions are added or removed; for rows and columns the caller just learns that a dimension is
// gone. Conditions that are added set no flag.
Status RDOlapGridDefinition::reconcileWithViewpoint(IOlapObject& viewpoint, RDFieldManager& fields,
                                                    RDOlapCubeInfo* cube, std::uint8_t& changes)
{
    changes = 0;
    ComPtr<IOlapDimensions> slicer;
    ComPtr<IOlapDimensions> rowAxis;
    ComPtr<IOlapDimensions> columnAxis;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::slicer, slicer));
    // Adding comes before the removal loop below, so a condition without an engine dimension is
    // first replaced by a new bound one and then removed.
    RETURN_IF_ERROR(addMissingSliceDimensions(*slicer, fields, cube));
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::rows, rowAxis));
    RETURN_IF_ERROR(checkAxis<RDGridRow>(*rowAxis, changes));
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::columns, columnAxis));
    RETURN_IF_ERROR(checkAxis<RDGridColumn>(*columnAxis, changes));
    for (std::size_t i = m_sliceConditions.size(); i-- > 0;) {
        // A null entry or a condition without an engine dimension leaves `found` empty and is
        // removed like one whose dimension left the slicer.
        IOlapDimension* dimension = m_sliceConditions[i] ? m_sliceConditions[i]->engineDimension() : nullptr;
        ComPtr<IOlapDimension> found;
        if (dimension) {
            Bstr uniqueName;
            // An unreadable name ends the call and does not count as a missing dimension, so a
            // failing engine does not cost the grid its slices.
            if (failed(uniqueNameOf(*dimension, uniqueName)))
                return metaDataFailure();
            RETURN_IF_ERROR(findByUniqueName(*slicer, uniqueName.view(), found));
        }
        if (found)
            continue;
        m_sliceConditions.erase(m_sliceConditions.begin() + static_cast<std::ptrdiff_t>(i));
        tellGroupsChanged(*this);
        changes |= olapSliceRemoved;
    }
    return Status::ok;
}

} // namespace zentyr
