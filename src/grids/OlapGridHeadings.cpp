/*
 * Turns the positions of a cube result into the row or column headings of an OLAP grid.
 * readOlapAxis checks the size of the axis, narrows rows to the wanted range and feeds the pages
 * to an AxisReader. For each position the reader first finds the outermost level whose label
 * changed, then adds headings from that level inwards, each preceded by those ancestors that are
 * not yet showing. Levels count from 1, the innermost dimension, while the vectors kept for them
 * count from 0. The labels and level entries kept in the grid's DSOlapAxisWork let a later batch
 * of rows continue where the last one stopped.
 */
#include "grids/OlapGridHeadings.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "grids/DSGridCellRange.h"
#include "grids/DSOlapGrid.h"
#include "grids/GridMessages.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapHeadingFields.h"
#include "model/olap/OlapMemberNames.h"
#include "model/olap/RDOlapGridDefinition.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <optional>

namespace zentyr {

namespace {

Status metaDataFailure()
{
    return reportError(OlapError::readingMetaDataFailed);
}

// Reads the pages of one axis for one call of readOlapAxis. It holds references to the caller's
// objects, so they must outlive it, and pages must be given in axis order because each position is
// compared with the one before.
class AxisReader
{
public:
    AxisReader(RDOlapGridObject& object, bool isRows, bool preferCaption, IOlapDimensions& dimensions, DSOlapGrid& grid,
               std::vector<std::optional<std::wstring>>& labels)
        : m_object(object),
          m_definition(object.olapDefinition()),
          m_isRows(isRows),
          m_preferCaption(preferCaption),
          m_dimensions(dimensions),
          m_grid(grid),
          m_entries(grid.axisWork(isRows).levelEntries),
          m_labels(labels)
    {
        // Without cube info the undo manager stays null, and getAncestorAtLevel is then called
        // with null.
        if (const RDOlapCubeInfo* cube = m_definition.getCubeInfo())
            cube->getUndoManager(m_undoManager);
    }

    /// Reads one page of positions; `levelCount` is the number of the axis's dimensions.
    Status readPage(IOlapPositionPage& page, long levelCount)
    {
        long count = 0;
        if (FAILED(page.count(&count)))
            return metaDataFailure();
        if (!m_isRows && count > olapAxisPositionLimit)
            return reportError(OlapError::readingMetaDataFailed, GridError::headingLimitText(olapAxisPositionLimit));
        long lastLevelIndex = levelCount - 1;
        for (long at = 0; at < count; ++at) {
            // Starting at 1 means the innermost dimension gets a heading at every position, even
            // when no label differs from the last.
            long changeLevel = 1;
            RETURN_IF_ERROR(compareLevelLabels(page, levelCount, changeLevel));
            RETURN_IF_ERROR(addPositionHeadings(page, changeLevel, lastLevelIndex));
            if (FAILED(page.next()))
                return metaDataFailure();
        }
        return Status::ok;
    }

private:
    Status dimensionAt(long level, ComPtr<IOlapDimension>& dimension) const
    {
        // A call that succeeds but yields no dimension counts as a failure too, so callers may
        // dereference the result.
        if (FAILED(m_dimensions.item(Variant(level), dimension.put())) || !dimension)
            return metaDataFailure();
        return Status::ok;
    }

    /// The change level becomes the outermost level whose label differs from the one last seen there.
    Status compareLevelLabels(IOlapPositionPage& position, long levelCount, long& changeLevel)
    {
        // The loop runs inwards to outwards and each difference overwrites the last, so the
        // outermost one remains. Going from France, 2020 to Spain, 2020 with the country outside,
        // level 2 differs and level 1 does not, and the change level is 2. All labels are brought
        // up to date on the way, so the loop must not stop early.
        for (long level = 1; level <= levelCount; ++level) {
            ComPtr<IOlapDimension> dimension;
            if (FAILED(position.selectLevel(level)))
                return metaDataFailure();
            RETURN_IF_ERROR(dimensionAt(level, dimension));
            std::wstring label;
            RETURN_IF_ERROR(getGridMemberDisplayText(m_object, *dimension, position, m_preferCaption, label));
            std::optional<std::wstring>& last = m_labels[static_cast<std::size_t>(level - 1)];
            if (!last || *last != label) {
                last = std::move(label);
                changeLevel = level;
            }
        }
        return Status::ok;
    }

    Status addPositionHeadings(IOlapPositionPage& position, long changeLevel, long& lastLevelIndex)
    {
        // Runs from the changed level down to 1, so an outer heading is added before those inside
        // it. Inner levels get new headings even if their labels are unchanged: in the example of
        // France and Spain, 2020 is added again under Spain. Levels outside the changed one are
        // left alone.
        for (long level = changeLevel; level >= 1; --level) {
            ComPtr<IOlapDimension> dimension;
            RETURN_IF_ERROR(dimensionAt(level, dimension));
            const std::int16_t group =
                m_isRows ? m_definition.findRowOfDimension(*dimension) : m_definition.findColumnOfDimension(*dimension);
            if (group < 0)
                return reportError(OlapError::dimensionNotFound, L"");
            short generation = 0;
            Bstr uniqueName;
            long type = static_cast<long>(OlapMemberType::regular);
            // The level has to be selected again, since compareLevelLabels leaves the position on
            // the last level it visited. The generation, name, type and label read below all
            // belong to the selected level.
            if (FAILED(position.selectLevel(level)) || FAILED(position.generation(&generation)) ||
                FAILED(position.uniqueName(uniqueName.put())))
                return metaDataFailure();
            std::wstring label;
            RETURN_IF_ERROR(getGridMemberDisplayText(m_object, *dimension, position, m_preferCaption, label));
            if (FAILED(position.type(&type)))
                return metaDataFailure();
            std::int32_t memberGeneration = generation;
            // A total takes the lowest generation of the dimension's range in place of its own;
            // getLevelRange writes it straight into memberGeneration. The ancestor search and the
            // heading's place below both use this value.
            if (type == static_cast<long>(OlapMemberType::total)) {
                std::int32_t highest = 0;
                RETURN_IF_ERROR(getLevelRange(*dimension, m_definition.getCubeInfo(), memberGeneration, highest));
            }
            const std::wstring name(uniqueName.view());
            // Ancestors come before the member's own heading and entry, so that the grid receives
            // them from the top down.
            RETURN_IF_ERROR(addAncestorHeadings(*dimension, group, level - 1, lastLevelIndex, memberGeneration, name));
            std::wstring filter;
            std::wstring sort;
            // Only the innermost dimension's heading carries filter and sort texts; for outer ones
            // both stay empty.
            if (level == 1) {
                RETURN_IF_ERROR(getHeadingFilterText(position, filter));
                RETURN_IF_ERROR(getHeadingSortText(position, sort));
            }
            RETURN_IF_ERROR(addHeading(group, memberGeneration, level != 1, name, label, filter, sort));
            m_entries[static_cast<std::size_t>(level - 1)].push_back({name, memberGeneration});
        }
        return Status::ok;
    }

    Status addAncestorHeadings(IOlapDimension& dimension, std::int16_t group, long levelIndex, long& lastLevelIndex,
                               std::int32_t memberGeneration, const std::wstring& uniqueName)
    {
        // levelIndex counts from 0 and places on the axis from 1, hence the addition.
        const std::int16_t top = findTopGeneration(levelIndex + 1);
        if (top == -1)
            return metaDataFailure();
        std::vector<DSOlapLevelEntry>& entries = m_entries[static_cast<std::size_t>(levelIndex)];
        // Covers the generations from the top one shown up to, but not including, the member's
        // own. With top 1 and a member of generation 3, the ancestors of generations 1 and 2 are
        // considered; a member at the top generation has none.
        for (std::int32_t generation = top; generation < memberGeneration; ++generation) {
            std::wstring caption;
            std::wstring ancestor;
            RETURN_IF_ERROR(
                getAncestorAtLevel(dimension, m_undoManager.get(), uniqueName, generation, caption, ancestor));
            const auto named = [&](const DSOlapLevelEntry& entry) { return entry.uniqueName == ancestor; };
            bool isNew = std::ranges::none_of(entries, named);
            if (!isNew) {
                // An ancestor already entered may still need a new heading if another member of
                // its generation has come since. With entries A and then B, both of generation 1,
                // a member under A finds B as the latest and A is added again; a member under B
                // adds nothing.
                const auto last = std::ranges::find_if(entries.rbegin(), entries.rend(), [&](const auto& entry) {
                    return entry.generation == generation;
                });
                isNew = last != entries.rend() && last->uniqueName != ancestor;
            }
            if (!isNew)
                continue;
            RETURN_IF_ERROR(addHeading(group, generation, true, ancestor, caption, L"", L""));
            entries.push_back({ancestor, generation});
        }
        // A member of an outer dimension starts new spans of every dimension inside it.
        if (levelIndex > 0 && levelIndex > lastLevelIndex)
            for (long inner = 0; inner < levelIndex; ++inner)
                m_entries[static_cast<std::size_t>(inner)].clear();
        lastLevelIndex = levelIndex;
        return Status::ok;
    }

    /// The smallest generation that the groups of the dimension at this place on the axis show; -1 for none, and
    /// where a group's dimension cannot be had.
    std::int16_t findTopGeneration(long place) const
    {
        std::int16_t top = -1;
        const std::size_t count = m_isRows ? m_definition.getRowCount() : m_definition.getColumnCount();
        for (std::size_t index = 0; index < count; ++index) {
            const RDOlapGridGroupCondition& condition = olapConditionOf(groupAt(index));
            ComPtr<IOlapDimension> dimension;
            condition.getEngineDimension(dimension);
            long placeOnAxis = 0;
            if (!dimension || FAILED(dimension->placeOnAxis(&placeOnAxis)))
                return -1;
            const RDOlapGenerationFieldDefinition* level = condition.getLevelField();
            // The smallest generation wins: groups of generations 3 and 2 at this place give 2. A
            // group without a level field is skipped, whereas a missing dimension above ends the
            // whole search.
            if (placeOnAxis == place && level && (top == -1 || level->getGeneration() < top))
                top = level->getGeneration();
        }
        return top;
    }

    const RDGridGroup& groupAt(std::size_t index) const
    {
        if (m_isRows)
            return *m_definition.getRow(index);
        return *m_definition.getColumn(index);
    }

    Status addHeading(std::int16_t group, std::int32_t generation, bool isOuter, const std::wstring& uniqueName,
                      const std::wstring& label, const std::wstring& filter, const std::wstring& sort)
    {
        const RDOlapGenerationFieldDefinition* field =
            olapConditionOf(groupAt(static_cast<std::size_t>(group))).getLevelField();
        // Without a level field the heading's own generation is used, so the difference below is
        // zero and the heading lands on the group's index.
        const std::int32_t shown = field ? field->getGeneration() : generation;
        GridHeadingContent content;
        content.values[0].setText(label);
        content.isOuter = isOuter;
        content.texts = {uniqueName, filter, sort};
        // Moves from the group's index by the distance in generations. A group at index 2 that
        // shows generation 1 puts a member of generation 3 at heading level 4.
        const auto level = static_cast<std::uint16_t>(group + generation - shown);
        return m_isRows ? m_grid.appendRowHeading(level, std::move(content))
                        : m_grid.appendColumnHeading(level, std::move(content));
    }

    RDOlapGridObject& m_object;
    RDOlapGridDefinition& m_definition;
    bool m_isRows;
    bool m_preferCaption;
    IOlapDimensions& m_dimensions;
    DSOlapGrid& m_grid;
    // Refers to the grid's own axis work, so entries added here are still there for the next
    // batch.
    std::vector<std::vector<DSOlapLevelEntry>>& m_entries;
    // An optional without a value means no label was seen yet, which differs from an empty label;
    // the first position therefore counts as a change at every level.
    std::vector<std::optional<std::wstring>>& m_labels;
    ComPtr<IOleUndoManager> m_undoManager;
};

} // namespace

Status readOlapAxis(RDOlapGridObject& object, bool isRows, bool preferCaption, IOlapDimensions& dimensions,
                    IOlapPositions& positions, DSOlapGrid& grid, const DSGridCellRange* range)
{
    long levelCount = 0;
    if (FAILED(positions.levelCount(&levelCount)))
        return metaDataFailure();
    DSOlapAxisWork& work = grid.axisWork(isRows);
    const auto levels = static_cast<std::size_t>(std::max(levelCount, 0L));
    // Sized only on the first batch; later ones must find the labels and entries of the rows
    // already read.
    if (work.lastLabels.empty())
        work.lastLabels.resize(levels);
    if (work.levelEntries.empty())
        work.levelEntries.resize(levels);
    long count = 0;
    if (FAILED(positions.positionCount(&count)))
        return metaDataFailure();
    // Checked against the whole axis before any page is fetched: 65535 positions pass and 65536
    // fail.
    if (count > olapAxisPositionLimit) {
        const Status status =
            reportError(GridError::tooManyHeadings, GridError::headingLimitText(olapAxisPositionLimit));
        static_cast<void>(showError(status)); // the user sees it at once; the caller gets the failure
        return status;
    }
    if (isRows && range) {
        // The range is cut to what exists. Rows 1 to 50 of an axis with 30 positions become 1 to
        // 30, and as 50 reaches past the end, all rows are marked read.
        const long last = static_cast<long>(std::min<std::uint32_t>(range->lastRow, static_cast<std::uint32_t>(count)));
        if (FAILED(positions.setFirstPosition(static_cast<long>(range->firstRow))) ||
            FAILED(positions.setLastPosition(last)))
            return metaDataFailure();
        if (range->lastRow >= static_cast<std::uint32_t>(count))
            grid.setAllRowsRead();
    }
    // For rows, a range that starts beyond the last position or within the rows the grid already
    // holds adds nothing. Reading held rows again would append their headings a second time.
    const bool readsNothing = count == 0 || (isRows && (!range || static_cast<std::uint32_t>(count) < range->firstRow ||
                                                        range->firstRow <= grid.getCellRowCount()));
    if (readsNothing)
        return Status::ok;
    // The labels are kept only once the whole batch has been read.
    std::vector<std::optional<std::wstring>> labels = work.lastLabels;
    // Makes sure there is a slot for each level of this result, since the reader indexes the
    // labels by level without a check.
    labels.resize(std::max(labels.size(), levels));
    AxisReader reader(object, isRows, preferCaption, dimensions, grid, labels);
    // Whether a page is the last is asked only after it has been read, so at least one page is
    // always fetched; the cases with nothing to read have returned above.
    for (VARIANT_BOOL last = VARIANT_FALSE; !last;) {
        ComPtr<IOlapPositionPage> page;
        if (FAILED(positions.nextPage(page.put())) || !page)
            return metaDataFailure();
        RETURN_IF_ERROR(reader.readPage(*page, levelCount));
        if (FAILED(page->isLastPage(&last)))
            return metaDataFailure();
    }
    work.lastLabels = std::move(labels);
    return Status::ok;
}

} // namespace zentyr
