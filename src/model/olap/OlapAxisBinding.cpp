/*
 * Opens the engine's viewpoint for a grid, moves the cube's dimensions onto the axes that the
 * grid's definition asks for, and ties the grid's conditions to the engine dimensions that stand
 * there. The layout runs in a fixed order: used dimensions leave the slicer, columns are filled by
 * exchange, then rows and slices by moves. Binding follows the layout, because a condition's
 * dimension is looked up on its own axis only. Level ranges come last, because they are read
 * through the bound dimensions. The selections held by the conditions carry the chosen members to
 * the engine and are dropped once the layout has succeeded.
 */
#include "model/olap/OlapAxisBinding.h"

#include "model/olap/OlapMemberPaths.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/olap/RDOlapGridColumn.h"
#include "model/olap/RDOlapGridRow.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "model/olap/RDOlapGridObject.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "model/olap/RDOlapLevelRange.h"
#include "olap/OlapEngineState.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <functional>

namespace zentyr {
namespace {

/// The position of IOlapObject::moveDimension after the last dimension of the axis.
constexpr long atTheEnd = olapPositionEnd;
/// What separates the levels of a selection's member path, and what stands for it in the engine's unique names.
constexpr std::wstring_view pathSeparator = L"\\\\";
constexpr std::wstring_view engineSeparator = L"@";

Status metaDataFailure()
{
    return reportError(OlapError::readingMetaDataFailed);
}

/// A dimension of an axis as the layout places it: the key that finds its engine dimension, its name, and the members
/// that the grid chose of it, where it chose any.
struct AxisDimension
{
    // With a selection, key and name both hold the selection's dimension name. That still finds
    // the dimension, because findEngineItemByName compares a key with the engine's name as well as
    // its unique name.
    std::wstring key;
    std::wstring name;
    // Not owned: it points at what the group's condition handed out, so these lists must be used
    // up before arrangeViewpointAxes sets the conditions' selections to null.
    const RDOlapDimensionSelection* selection = nullptr;
};

/// The dimensions of an axis's groups, one a dimension run, the outermost first. A dimension of chosen members is found
/// by its selection's name, one of none by its dimension field: each takes its own place among the others. Groups
/// that name no dimension and chose none have nothing to place.
template <class Group>
std::vector<AxisDimension> axisDimensions(const std::vector<Group*>& groups)
{
    std::vector<AxisDimension> runs;
    const RDOlapDimensionFieldDefinition* before = nullptr;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const RDOlapGridGroupCondition& condition = olapConditionOf(*groups[i]);
        const RDOlapDimensionFieldDefinition* field = condition.getDimensionField();
        // A run ends where the dimension field changes, so groups with the fields A, A, B give two
        // runs, and A, B, A gives three. Neighbouring groups without a field share one run.
        if (i == 0 || field != before)
            runs.push_back(field ? AxisDimension{field->getDimensionKey(), field->getDimensionName()}
                                 : AxisDimension{});
        before = field;
        AxisDimension& run = runs.back();
        // The first selection met in a run decides it, replacing the field's key and name;
        // selections of later groups in the same run are passed over.
        if (const RDOlapDimensionSelection* selection = condition.getSelection(); selection && !run.selection)
            run = {selection->dimensionName(), selection->dimensionName(), selection};
    }
    // Runs without a key can be dropped only after the loop, because a later group of the same run
    // may still supply a selection and with it a key.
    std::erase_if(runs, [](const AxisDimension& run) { return run.key.empty(); });
    return runs;
}

/// A dimension that the engine cannot name is not one that the grid uses.
bool isDimensionUnused(const RDOlapGridDefinition& definition, IOlapDimension* dimension)
{
    ComPtr<IOlapDescriptor> descriptor;
    Bstr name;
    // A null dimension counts as unused too, which lets freeTheSlicer dereference whatever this
    // function reports as used.
    if (!dimension || FAILED(dimension->descriptor(descriptor.put())) || !descriptor ||
        FAILED(descriptor->name(name.put())))
        return true;
    const auto named = [&](const AxisDimension& run) { return run.name == name.view(); };
    if (std::ranges::any_of(axisDimensions(definition.columns()), named) ||
        std::ranges::any_of(axisDimensions(definition.rows()), named))
        return false;
    // Slices count as use just as rows and columns do. A dimension that is meant for the slicer is
    // therefore also taken off it at first, and arrangeSlices puts it back.
    return std::ranges::none_of(definition.sliceConditions(), [&](const auto& condition) {
        return condition && condition->getDimensionName() == name.view();
    });
}

// Positions count from 1, or are atTheEnd to append. The dimension may come from another axis,
// which then has one dimension fewer and renumbers those behind it.
Status moveTo(IOlapObject& viewpoint, IOlapDimension& dimension, OlapAxisNumber axis, long position)
{
    return SUCCEEDED(viewpoint.moveDimension(&dimension, static_cast<long>(axis), position)) ? Status::ok
                                                                                             : metaDataFailure();
}

/// A dimension that the cube lacks ends the layout.
Status requireDimension(IOlapObject& viewpoint, std::wstring_view key, ComPtr<IOlapDimension>& dimension)
{
    RETURN_IF_ERROR(findDimension(viewpoint, key, dimension));
    return dimension ? Status::ok : Status::notSupported;
}

/// The dimensions that the layout places on an axis. A dimension of chosen members that the cube lacks ends the layout
/// there; one of none is left out, as a group that names no dimension of the cube is.
template <class Group>
Status placedDimensions(IOlapObject& viewpoint, const std::vector<Group*>& groups, std::vector<AxisDimension>& placed)
{
    // The list is built in full and then thinned, so that the callers' count n, from which they
    // work out every position, covers only dimensions that will really be placed.
    placed = axisDimensions(groups);
    for (auto run = placed.begin(); run != placed.end();) {
        ComPtr<IOlapDimension> found;
        const Status status = findDimension(viewpoint, run->key, found);
        if (status != Status::notSupported)
            RETURN_IF_ERROR(status);
        else if (!run->selection) {
            // Erasing hands back the entry that follows, so the step at the loop's foot must be
            // skipped here or that entry would never be looked up.
            run = placed.erase(run);
            continue;
        }
        ++run;
    }
    return Status::ok;
}

// Moves every dimension that the grid uses from the slicer to the end of the columns. This gives
// arrangeColumns dimensions to exchange with, and lets arrangeSlices refill the slicer in the
// order of the definition's conditions.
Status freeTheSlicer(IOlapObject& viewpoint, const RDOlapGridDefinition& definition)
{
    ComPtr<IOlapDimensions> slicer;
    long count = 0;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::slicer, slicer));
    if (FAILED(slicer->count(&count)))
        return metaDataFailure();
    // Goes from the last position to the first, because a move shortens the collection. Of three
    // dimensions, taking away the third leaves 1 and 2 where they were; going upwards, taking away
    // the first would turn the second into number 1 and the walk would miss it.
    for (long i = count; i >= 1; --i) {
        ComPtr<IOlapDimension> dimension;
        if (FAILED(slicer->item(Variant(i), dimension.put())))
            return metaDataFailure();
        if (!isDimensionUnused(definition, dimension.get()))
            RETURN_IF_ERROR(moveTo(viewpoint, *dimension, OlapAxisNumber::columns, atTheEnd));
    }
    return Status::ok;
}

// Fills the columns from position 1 by exchanging dimensions, which leaves the number of
// dimensions on the axis as it was. An exchange needs a dimension standing at the target position
// already, so an axis with fewer than n dimensions fails.
Status arrangeColumns(IOlapObject& viewpoint, const RDOlapGridDefinition& definition, const RDOlapCubeInfo* cube)
{
    std::vector<AxisDimension> dimensions;
    RETURN_IF_ERROR(placedDimensions(viewpoint, definition.columns(), dimensions));
    const long n = static_cast<long>(dimensions.size());
    // With the runs A, B, C, n is 3: C goes to position 1 at k = 3, B to 2 at k = 2, and A to 3 at
    // k = 1. Positions filled by earlier passes are not exchanged again as long as the runs name
    // different dimensions.
    for (long k = n; k >= 1; --k) {
        const AxisDimension& dimension = dimensions[static_cast<std::size_t>(k - 1)];
        ComPtr<IOlapDimension> found;
        RETURN_IF_ERROR(requireDimension(viewpoint, dimension.key, found));
        ComPtr<IOlapDimensions> columns;
        ComPtr<IOlapDimension> there;
        RETURN_IF_ERROR(getAxisDimensions(viewpoint, OlapAxisNumber::columns, columns));
        if (FAILED(columns->item(Variant(n - k + 1), there.put())) ||
            FAILED(viewpoint.exchangeDimensions(found.get(), there.get())))
            return metaDataFailure();
        // Members that the engine refuses do not end the layout: the dimension keeps its place
        // with whatever members it then shows.
        ignoreStatus(applyDimensionSelection(dimension.selection, *found, cube));
    }
    return Status::ok;
}

// Unlike the columns, the rows are filled by moves, so the axis may start out empty and grows as
// needed. Row dimensions that stand on the columns are taken off them here.
Status arrangeRows(IOlapObject& viewpoint, const RDOlapGridDefinition& definition, const RDOlapCubeInfo* cube)
{
    std::vector<AxisDimension> dimensions;
    RETURN_IF_ERROR(placedDimensions(viewpoint, definition.rows(), dimensions));
    const long n = static_cast<long>(dimensions.size());
    for (long k = n; k >= 1; --k) {
        const AxisDimension& dimension = dimensions[static_cast<std::size_t>(k - 1)];
        ComPtr<IOlapDimension> found;
        RETURN_IF_ERROR(requireDimension(viewpoint, dimension.key, found));
        // Positions rise from 1 with each pass, so a dimension always lands right behind the ones
        // placed before it. For the runs A, B the moves are B to 1, then A to 2.
        RETURN_IF_ERROR(moveTo(viewpoint, *found, OlapAxisNumber::rows, n - k + 1));
        ignoreStatus(applyDimensionSelection(dimension.selection, *found, cube));
    }
    return Status::ok;
}

// Appends the slices in the order of the definition's conditions, skipping empty entries. A slice
// whose dimension the cube lacks ends the layout, while a member that cannot be chosen does not.
Status arrangeSlices(IOlapObject& viewpoint, RDOlapGridDefinition& definition, const RDOlapCubeInfo* cube)
{
    for (const auto& condition : definition.sliceConditions()) {
        if (!condition)
            continue;
        ComPtr<IOlapDimension> found;
        RETURN_IF_ERROR(requireDimension(viewpoint, condition->getDimensionKey(), found));
        RETURN_IF_ERROR(moveTo(viewpoint, *found, OlapAxisNumber::slicer, atTheEnd));
        // A condition that uses levels hands over its whole selection; any other names a single
        // member, which becomes the dimension's current one.
        if (!condition->usesLevels())
            ignoreStatus(selectSliceMember(*condition, *found, cube));
        else
            ignoreStatus(applyDimensionSelection(condition->getSelection(), *found, cube));
    }
    return Status::ok;
}

// Works in both directions: suppression goes from the style to the engine's axes, and the two
// totals flags are then set in the style itself. The flags change only after both axes have
// accepted their setting.
Status pushStyle(IOlapObject& viewpoint, RDOlapGridDefinition& definition)
{
    GridStyleOptions& options = definition.olapStyle().options();
    ComPtr<IOlapAxes> axes;
    ComPtr<IOlapAxis> rows;
    ComPtr<IOlapAxis> columns;
    if (FAILED(viewpoint.axes(axes.put())) ||
        FAILED(axes->item(Variant(static_cast<long>(OlapAxisNumber::rows)), rows.put())) ||
        FAILED(axes->item(Variant(static_cast<long>(OlapAxisNumber::columns)), columns.put())) ||
        FAILED(rows->setSuppressEmpty(options.suppressEmptyRows ? VARIANT_TRUE : VARIANT_FALSE)) ||
        FAILED(columns->setSuppressEmpty(options.suppressEmptyColumns ? VARIANT_TRUE : VARIANT_FALSE)))
        return metaDataFailure();
    options.columnTotalsOnTop = true;
    options.rowTotalsOnLeft = true;
    return Status::ok;
}

/// Each group's, or each slice's, engine dimension; a field without a unique name takes the engine's names.
template <class Bound>
Status bindTo(IOlapObject& viewpoint, OlapAxisNumber axis, const Bound& bound)
{
    ComPtr<IOlapDimensions> dimensions;
    RETURN_IF_ERROR(getAxisDimensions(viewpoint, axis, dimensions));
    // The caller's function receives this finder and runs it for each of its conditions, so the
    // axis's collection is fetched once. A null field, or a dimension that is not on this axis,
    // leaves `found` empty and still counts as success.
    return bound([&](RDOlapDimensionFieldDefinition* field, ComPtr<IOlapDimension>& found) -> Status {
        if (!field)
            return Status::ok;
        RETURN_IF_ERROR(findEngineItemByName(field->getDimensionKey(), *dimensions, found));
        Bstr name;
        Bstr uniqueName;
        // Names that the field already has are never overwritten, and a failure to read the
        // engine's names is passed over, since the dimension itself has been found.
        if (found && !field->getDimensionUniqueName() && succeeded(getDimensionNames(*found, name, uniqueName)))
            field->setDimensionNames(name.str(), uniqueName.str());
        return Status::ok;
    });
}

// Every group's engine dimension is set, also to null where none was found; rebuildRanges relies
// on that null to leave such a run alone.
template <class Group>
Status bindGroups(IOlapObject& viewpoint, OlapAxisNumber axis, const std::vector<Group*>& groups)
{
    return bindTo(viewpoint, axis, [&](const auto& find) {
        for (Group* group : groups) {
            RDOlapGridGroupCondition& condition = olapConditionOf(*group);
            ComPtr<IOlapDimension> found;
            RETURN_IF_ERROR(find(condition.getDimensionField(), found));
            condition.setEngineDimension(found.get());
        }
        return Status::ok;
    });
}

// Works for both axes; Group decides which list is counted and appended to. A dimension that shows
// the levels 2 to 4 gets three groups, and one that shows no members gets a single group for level
// 1, because groupLevelsOf turns 0 and 0 into 1 and 1.
template <class Group>
Status appendGroupsForDimension(RDOlapGridDefinition& definition, IOlapDimension& dimension, bool showsTotal,
                                RDOlapLevelRange* range)
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    RETURN_IF_ERROR(getLevelRange(dimension, definition.getCubeInfo(), lowest, highest));
    groupLevelsOf(lowest, highest);
    for (std::int32_t generation = lowest; generation <= highest; ++generation) {
        RDOlapGenerationFieldDefinition* level = nullptr;
        RETURN_IF_ERROR(getLevelFieldOf(definition, dimension, static_cast<std::int16_t>(generation), level));
        // Read anew in each pass, because every append makes the list longer and the new group
        // must carry the position that it is about to take.
        const std::size_t position =
            std::is_same_v<Group, RDOlapGridRow> ? definition.getRowCount() : definition.getColumnCount();
        auto group = std::make_unique<Group>(&definition, static_cast<std::uint8_t>(position));
        bindNewOlapGroup(*group, showsTotal, dimension, *level, range);
        if constexpr (std::is_same_v<Group, RDOlapGridRow>)
            RETURN_IF_ERROR(definition.appendRow(std::move(group)));
        else
            RETURN_IF_ERROR(definition.appendColumn(std::move(group)));
    }
    return Status::ok;
}

/// The lowest and highest level of the members that the dimension shows.
Status levelRangeOf(IOlapDimension& dimension, const RDOlapCubeInfo* cube, std::int32_t& lowest, std::int32_t& highest)
{
    // 0 and 0 is the answer for a dimension without members; groupLevelsOf makes that usable for
    // groups.
    lowest = 0;
    highest = 0;
    ComPtr<IOleUndoManager> undo;
    if (cube)
        cube->getUndoManager(undo);
    // The scope must be open before the selection is touched and closed after the walk. Without a
    // cube it works on a null undo manager.
    EngineReadScope scope(undo.get());
    RETURN_IF_ERROR(scope.open());
    ComPtr<IOlapSelection> selection;
    ComPtr<IOlapMemberList> list;
    ComPtr<IOlapMemberCursor> cursor;
    if (FAILED(dimension.selection(selection.put())) || FAILED(selection->memberList(list.put())))
        return reportComError(OlapError::readingMetaDataFailed);
    if (FAILED(list->cursor(cursor.put())))
        return metaDataFailure();
    // The first question's failure leaves the walk at its end; any later one fails it, rather than end it short.
    VARIANT_BOOL end = VARIANT_TRUE;
    static_cast<void>(cursor->atEnd(&end));
    while (!end) {
        unsigned short level = 0;
        if (FAILED(cursor->levelNumber(&level)) || FAILED(cursor->next()))
            return metaDataFailure();
        // 0 stands for no level seen yet, so the first member sets the lowest level. Members on
        // the levels 3, 2, 4 give 3, then 2, then still 2, while the highest ends at 4.
        if (lowest == 0 || level < lowest)
            lowest = level;
        highest = std::max<std::int32_t>(highest, level);
        if (FAILED(cursor->atEnd(&end)))
            return metaDataFailure();
    }
    // The close can fail as well, so the levels count only when this status is ok.
    return scope.close();
}

/// Each dimension run's groups get one new range of the levels that the engine shows of their dimension.
template <class Group>
Status rebuildRanges(const std::vector<Group*>& groups, std::size_t runs,
                     const std::function<std::size_t(std::size_t)>& firstOf,
                     const std::function<std::size_t(std::size_t)>& countOf, const RDOlapCubeInfo* cube)
{
    // The test comes before the decrement, so the body sees runs - 1 down to 0 and an axis without
    // runs is skipped, with no unsigned value wrapping around inside the loop.
    for (std::size_t run = runs; run-- > 0;) {
        const std::size_t first = firstOf(run);
        // The run's first group speaks for all of it, so bindGroups must have set the engine
        // dimensions before this.
        IOlapDimension* dimension = olapConditionOf(*groups[first]).engineDimension();
        if (!dimension)
            continue;
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        RETURN_IF_ERROR(levelRangeOf(*dimension, cube, lowest, highest));
        // One range object is handed to all groups of the run, not one to each.
        const OlapHeld<RDOlapLevelRange> range(new RDOlapLevelRange(lowest, highest));
        for (std::size_t i = first; i < first + countOf(run); ++i)
            olapConditionOf(*groups[i]).setLevelRange(range.get());
    }
    return Status::ok;
}

/// Where a dimension run lacks a range of its own, every run gets one from the engine; consistent ranges stay.
Status rebuildLevelRanges(RDOlapGridDefinition& definition)
{
    // One inconsistent axis is enough to have the ranges of both read again.
    if (definition.rowRunsConsistent() && definition.columnRunsConsistent())
        return Status::ok;
    const RDOlapCubeInfo* cube = definition.getCubeInfo();
    RETURN_IF_ERROR(rebuildRanges(
        definition.rows(), definition.getRowDimensionCount(),
        [&](std::size_t run) { return definition.getFirstRowOfRowDimension(run); },
        [&](std::size_t run) { return definition.getRowCountOfRowDimension(run); }, cube));
    return rebuildRanges(
        definition.columns(), definition.getColumnDimensionCount(),
        [&](std::size_t run) { return definition.getFirstColumnOfColumnDimension(run); },
        [&](std::size_t run) { return definition.getColumnCountOfColumnDimension(run); }, cube);
}

} // namespace

// Otherwise the name is the dimension's unique name followed by the converted path. The prefix
// test is what makes a second call on a finished name harmless.
std::wstring engineMemberName(std::wstring_view dimensionUniqueName, std::wstring_view path)
{
    // A text that is the engine's name already stays as it is.
    if (path.starts_with(dimensionUniqueName))
        return std::wstring(path);
    return std::wstring(dimensionUniqueName) + convertOlapMemberName(path, false);
}

std::wstring cubeMemberForm(std::wstring_view dimensionUniqueName, std::wstring_view text)
{
    // A value of the report names a member by its key, the top level's, unless it gives the path or the engine's name.
    if (text.starts_with(dimensionUniqueName) || text.starts_with(pathSeparator))
        return engineMemberName(dimensionUniqueName, text);
    // For the dimension Region and the text North this gives Region@North; given Region@North, the
    // test above returns it unchanged.
    return std::wstring(dimensionUniqueName) + std::wstring(engineSeparator) + std::wstring(text);
}

Status getDimensionNames(IOlapDimension& dimension, Bstr& name, Bstr& uniqueName)
{
    ComPtr<IOlapDescriptor> descriptor;
    if (FAILED(dimension.descriptor(descriptor.put())) || FAILED(descriptor->name(name.put())) ||
        FAILED(descriptor->uniqueName(uniqueName.put())))
        return metaDataFailure();
    return Status::ok;
}

// `level` is null whenever this fails. On success it points at a field that the report's field
// manager returned by reference, so the caller must not delete it.
Status getLevelFieldOf(const RDOlapGridDefinition& definition, IOlapDimension& dimension, std::int16_t generation,
                       RDOlapGenerationFieldDefinition*& level)
{
    level = nullptr;
    Bstr name;
    Bstr uniqueName;
    RETURN_IF_ERROR(getDimensionNames(dimension, name, uniqueName));
    const RDGridObject* grid = definition.getOwner();
    RDReportDefinition* report = grid ? grid->getReportDefinition() : nullptr;
    if (!report)
        return reportError(Status::notSupported);
    RDFieldManager& fields = *report->getFieldManager();
    level = &fields.getOlapGenerationField(
        fields.getOlapDimensionField(definition.getCubeInfo(), name.view(), uniqueName.str()), generation);
    return Status::ok;
}

// Only for groups whose condition is an OLAP one, since olapConditionOf is applied without a
// check. The level's name becomes the alias.
void bindNewOlapGroup(RDGridGroup& group, bool showsTotal, IOlapDimension& dimension,
                      RDOlapGenerationFieldDefinition& level, RDOlapLevelRange* range)
{
    group.setShowsTotal(showsTotal);
    group.setAlias(level.getName());
    RDOlapGridGroupCondition& condition = olapConditionOf(group);
    condition.setEngineDimension(&dimension);
    condition.setLevelField(&level);
    condition.setLevelRange(range);
}

Status getLevelRange(IOlapDimension& dimension, const RDOlapCubeInfo* cube, std::int32_t& lowest, std::int32_t& highest)
{
    return levelRangeOf(dimension, cube, lowest, highest);
}

// The lowest level must be raised first, because the highest is measured against it: 0 and 0
// become 1 and 1, while 2 and 4 stay.
void groupLevelsOf(std::int32_t& lowest, std::int32_t& highest)
{
    lowest = std::max<std::int32_t>(lowest, 1);
    highest = std::max(highest, lowest);
}

Status appendRowsForDimension(RDOlapGridDefinition& definition, IOlapDimension& dimension, bool showsTotal,
                              RDOlapLevelRange* range)
{
    return appendGroupsForDimension<RDOlapGridRow>(definition, dimension, showsTotal, range);
}

Status appendColumnsForDimension(RDOlapGridDefinition& definition, IOlapDimension& dimension, bool showsTotal,
                                 RDOlapLevelRange* range)
{
    return appendGroupsForDimension<RDOlapGridColumn>(definition, dimension, showsTotal, range);
}

// Asks the engine afresh on every call. Callers fetch the collection again after moving dimensions
// rather than keep one from before.
Status getAxisDimensions(IOlapObject& viewpoint, OlapAxisNumber axis, ComPtr<IOlapDimensions>& dimensions)
{
    ComPtr<IOlapAxes> axes;
    ComPtr<IOlapAxis> found;
    if (FAILED(viewpoint.axes(axes.put())) || FAILED(axes->item(Variant(static_cast<long>(axis)), found.put())) ||
        !found || FAILED(found->dimensions(dimensions.put())))
        return metaDataFailure();
    return Status::ok;
}

Status findEngineItemByName(std::wstring_view key, IOlapDimensions& collection, ComPtr<IOlapDimension>& item)
{
    item = nullptr;
    long count = 0;
    static_cast<void>(collection.count(&count));
    // The engine's collections count from 1, so the last position is `count` itself.
    for (long i = 1; i <= count; ++i) {
        ComPtr<IOlapDimension> dimension;
        if (FAILED(collection.item(Variant(i), dimension.put())) || !dimension)
            return metaDataFailure();
        Bstr name;
        Bstr uniqueName;
        RETURN_IF_ERROR(getDimensionNames(*dimension, name, uniqueName));
        if (name.view() == key || uniqueName.view() == key) {
            item = dimension;
            return Status::ok;
        }
    }
    return Status::ok;
}

// Looks on all three axes because the layout may find a dimension anywhere before it has moved it.
// The failure is returned without being reported, since placedDimensions takes it as an answer and
// simply drops a run without a selection.
Status findDimension(IOlapObject& viewpoint, std::wstring_view key, ComPtr<IOlapDimension>& dimension)
{
    for (const OlapAxisNumber axis : {OlapAxisNumber::rows, OlapAxisNumber::columns, OlapAxisNumber::slicer}) {
        ComPtr<IOlapDimensions> dimensions;
        RETURN_IF_ERROR(getAxisDimensions(viewpoint, axis, dimensions));
        RETURN_IF_ERROR(findEngineItemByName(key, *dimensions, dimension));
        if (dimension)
            return Status::ok;
    }
    return Status::notSupported;
}

// Null means that the grid has no choice to impose, so the engine's selection stays untouched.
// That differs from a selection without members, which resets the dimension to its default.
Status applyDimensionSelection(const RDOlapDimensionSelection* selection, IOlapDimension& dimension,
                               const RDOlapCubeInfo* /*cube*/)
{
    if (!selection)
        return Status::ok;
    Bstr name;
    Bstr uniqueName;
    RETURN_IF_ERROR(getDimensionNames(dimension, name, uniqueName));
    ComPtr<IOlapSelection> engineSelection;
    // The members are added one by one to what is selected, so the old selection has to be cleared
    // first or its members would stay.
    if (FAILED(dimension.selection(engineSelection.put())) || FAILED(engineSelection->clear()))
        return metaDataFailure();
    if (!selection->hasMembers())
        return SUCCEEDED(engineSelection->selectDefault()) ? Status::ok : metaDataFailure();
    for (const OlapMemberEntry& entry : selection->members().entries()) {
        const std::wstring member = engineMemberName(uniqueName.view(), entry.name);
        Variant answer;
        // The result of adding is not looked at, so one refused entry does not stop those after
        // it. For an entry that also expands, the call below decides whether the whole selection
        // fails.
        static_cast<void>(engineSelection->add(Variant(member), answer.put()));
        if (entry.value == 0)
            continue;
        // 1 shows the member's children, 2 all that lies below it.
        const long depth = entry.value == 2 ? -1 : 1;
        if (FAILED(engineSelection->expand(Variant(member), depth, static_cast<long>(OlapExpansion::expand))))
            return metaDataFailure();
    }
    return Status::ok;
}

// Looks the condition's member up in the hierarchy and falls back to the current member, so on
// success the condition holds a member that the engine has made current.
Status selectSliceMember(RDOlapGridQualifyDimCondition& condition, IOlapDimension& dimension,
                         const RDOlapCubeInfo* /*cube*/)
{
    Bstr name;
    Bstr uniqueName;
    RETURN_IF_ERROR(getDimensionNames(dimension, name, uniqueName));
    const std::wstring joined = engineMemberName(uniqueName.view(), condition.getMemberName().value_or(L""));
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapMember> current;
    if (FAILED(dimension.hierarchy(hierarchy.put())) || FAILED(dimension.getCurrentMember(current.put())))
        return metaDataFailure();
    ComPtr<IOlapMember> found;
    Bstr foundName;
    std::wstring chosen = joined;
    // Compares with S_OK because a COM call may also succeed with S_FALSE, which here means no
    // match. A member whose name comes back empty counts as not found, too.
    if (hierarchy->member(Bstr(joined).get(), found.put()) != S_OK || !found || FAILED(found->name(foundName.put())) ||
        (foundName.get() && foundName.empty())) {
        // The fallback stores the current member's unique name, so the condition no longer keeps
        // the name that the cube did not know.
        Bstr currentName;
        if (!current || FAILED(dimension.setCurrentMember(current.get())) ||
            FAILED(current->uniqueName(currentName.put())))
            return metaDataFailure();
        chosen = currentName.str();
    } else if (FAILED(dimension.setCurrentMember(found.get()))) {
        return metaDataFailure();
    }
    condition.setMember(std::move(chosen), 0);
    return Status::ok;
}

// Without a selection on the first column dimension nothing is arranged, and the style is not
// pushed either.
Status arrangeViewpointAxes(RDOlapGridDefinition& definition)
{
    if (!definition.getColumnSelection(0))
        return Status::ok;
    IOlapObject* viewpoint = definition.viewpoint();
    if (!viewpoint)
        return reportError(OlapError::cannotOpenCube);
    const RDOlapCubeInfo* cube = definition.getCubeInfo();
    // Columns must come before rows. If R stands on the columns and C on the rows while the grid
    // wants the reverse, moving R first would empty the columns and leave C nothing to exchange
    // with.
    RETURN_IF_ERROR(freeTheSlicer(*viewpoint, definition));
    RETURN_IF_ERROR(arrangeColumns(*viewpoint, definition, cube));
    RETURN_IF_ERROR(arrangeRows(*viewpoint, definition, cube));
    RETURN_IF_ERROR(arrangeSlices(*viewpoint, definition, cube));
    // The engine holds the members from now on.
    for (RDGridColumn* column : definition.columns())
        olapConditionOf(*column).setSelection(nullptr);
    // The selections go only after all four steps have succeeded, so a failed layout leaves them
    // in the definition.
    for (RDGridRow* row : definition.rows())
        olapConditionOf(*row).setSelection(nullptr);
    for (const auto& condition : definition.sliceConditions()) {
        if (condition)
            condition->setSelection(nullptr);
    }
    return pushStyle(*viewpoint, definition);
}

// Each step needs the one before it: the logon gives the connection, the viewpoint is created on
// it, the layout moves its dimensions, and only then can they be bound. An open viewpoint returns
// before all of this, so nothing is arranged or bound again.
Status openOlapGridViewpoint(RDOlapGridObject& grid)
{
    RDOlapGridDefinition& definition = grid.olapDefinition();
    IOlapObject* viewpoint = definition.viewpoint();
    if (!viewpoint)
        return reportError(OlapError::cannotOpenCube);
    if (isEngineChainOpen(*viewpoint))
        return Status::ok;
    RDOlapCubeInfo* cube = definition.getCubeInfo();
    if (!cube)
        return reportError(OlapError::cannotOpenCube);
    ComPtr<IOlapConnection> connection;
    RETURN_IF_ERROR(cube->logon(connection));
    RETURN_IF_ERROR(createOlapViewpoint(connection.get(), *viewpoint));
    RETURN_IF_ERROR(arrangeViewpointAxes(definition));

    RETURN_IF_ERROR(bindGroups(*viewpoint, OlapAxisNumber::columns, definition.columns()));
    RETURN_IF_ERROR(bindGroups(*viewpoint, OlapAxisNumber::rows, definition.rows()));
    RETURN_IF_ERROR(bindTo(*viewpoint, OlapAxisNumber::slicer, [&](const auto& find) {
        const auto bind = [&](RDOlapGridQualifyDimCondition* condition) {
            if (!condition)
                return Status::ok;
            ComPtr<IOlapDimension> found;
            RETURN_IF_ERROR(find(condition->getDimensionField(), found));
            condition->setEngineDimension(found.get());
            return Status::ok;
        };
        for (const auto& condition : definition.sliceConditions())
            RETURN_IF_ERROR(bind(condition.get()));
        // The heading's labels name the members of their own copies of the slices.
        if (const RDOlapGridSectionHeadingObject* heading = grid.getHeading()) {
            // These conditions are objects apart from the definition's, so binding the slices
            // alone would leave them without an engine dimension.
            for (const auto& element : heading->elements())
                RETURN_IF_ERROR(bind(element->getCondition()));
        }
        return Status::ok;
    }));

    // Must follow the binding, because a run without an engine dimension is skipped.
    return rebuildLevelRanges(definition);
}

} // namespace zentyr
