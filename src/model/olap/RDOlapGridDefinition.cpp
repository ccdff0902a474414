/*
 * Derives an OLAP grid's layout from the order of its row and column groups, and looks after the
 * cube, style, summary field and level formats that the grid depends on. Neighbouring groups with
 * the same dimension field form a run. Runs are not cached: the queries scan the groups anew, so
 * their answers follow the present order. Templates do this work for both axes, and the row and
 * column methods hand them rows() or columns(). The definition holds a use of its style from
 * construction to destruction, and one of its cube while it has one.
 */
#include "model/olap/RDOlapGridDefinition.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGridSummaryFieldDefinition.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "model/grid/RDGridObject.h"
#include "model/olap/RDOlapGridCell.h"
#include "model/olap/RDOlapGridColumn.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "model/olap/RDOlapLevelRange.h"
#include "model/olap/RDOlapGridRow.h"
#include "model/olap/OlapViewpointSync.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

/// The dimension that a group shows: runs are told apart by it.
const RDOlapDimensionFieldDefinition* dimensionOf(const RDGridGroup* group)
{
    return olapConditionOf(*group).getDimensionField();
}

/// Where each dimension run begins.
template <class Group>
std::vector<std::size_t> runStarts(const std::vector<Group*>& groups)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Fields are compared by address and with the previous group only. Groups with fields A,
        // A, B, B, B give the starts 0 and 2, while A, B, A gives 0, 1 and 2, because a dimension
        // that comes back opens a new run. Neighbours whose field is null share a run.
        if (i == 0 || dimensionOf(groups[i]) != dimensionOf(groups[i - 1]))
            starts.push_back(i);
    }
    return starts;
}

template <class Group>
std::size_t firstOfRun(const std::vector<Group*>& groups, std::size_t run)
{
    const std::vector<std::size_t> starts = runStarts(groups);
    // A run beyond the last gives the number of groups, which is one past the last valid index, so
    // callers must check it before using it.
    return run < starts.size() ? starts[run] : groups.size();
}

template <class Group>
std::size_t countOfRun(const std::vector<Group*>& groups, std::size_t run)
{
    const std::vector<std::size_t> starts = runStarts(groups);
    if (run >= starts.size())
        return 0;
    // A run ends where the next begins, and the last one at the end of the list. Five groups with
    // starts 0 and 2 give 2 - 0 = 2 and 5 - 2 = 3.
    return (run + 1 < starts.size() ? starts[run + 1] : groups.size()) - starts[run];
}

template <class Group>
std::size_t runOf(const std::vector<Group*>& groups, std::size_t index)
{
    // The run's number is the count of dimension changes up to the index. In A, A, B, B, B index 3
    // passes one change, at 2, and so lies in run 1. An index past the end gives the last run, and
    // an empty list gives 0.
    std::size_t run = 0;
    for (std::size_t i = 1; i <= index && i < groups.size(); ++i) {
        if (dimensionOf(groups[i]) != dimensionOf(groups[i - 1]))
            ++run;
    }
    return run;
}

/// The distinct parts in order, and for each group the index of its own among them. A group without a part that
/// follows one with a part is given the index just past the list, which names none: the index that counting would
/// give it belongs to the next part, or to no part at all.
template <class Part, class Group, class Get>
OlapSharedParts<Part> listParts(const std::vector<Group*>& groups, Get get)
{
    // For groups with the parts P, P, none, Q the loop collects the parts P and Q and the indexes
    // 0, 0, 1, 1. The third group's 1 would name Q, so it is changed to 2 at the end, giving 0, 0,
    // 2, 1. As only neighbours are compared, a part that returns after another is listed again.
    OlapSharedParts<Part> list;
    std::vector<std::size_t> withoutPart;
    Part* before = nullptr;
    std::uint32_t index = 0;
    for (const Group* group : groups) {
        Part* part = get(olapConditionOf(*group));
        if (part != before) {
            // The index moves on when a part is left, not when one is entered; otherwise the first
            // part would get 1 instead of 0.
            if (before)
                ++index;
            if (part)
                list.parts.push_back(part);
        }
        if (!part && !list.parts.empty())
            withoutPart.push_back(list.indexes.size());
        list.indexes.push_back(index);
        before = part;
    }
    // This waits for the end of the loop because the index just past the list is not known until
    // all parts are collected.
    for (const std::size_t group : withoutPart)
        list.indexes[group] = static_cast<std::uint32_t>(list.parts.size());
    return list;
}

template <class Group>
RDOlapDimensionSelection* selectionOfRun(const std::vector<Group*>& groups, std::size_t run)
{
    // These runs are counted by shared selection, not by dimension, and groups without a selection
    // add nothing to the count. With the selections none, S, S, T, run 0 is S and run 1 is T.
    std::size_t found = 0;
    const RDOlapDimensionSelection* before = nullptr;
    for (const Group* group : groups) {
        RDOlapDimensionSelection* selection = olapConditionOf(*group).getSelection();
        if (selection && selection != before) {
            if (found == run)
                return selection;
            ++found;
        }
        before = selection;
    }
    return nullptr;
}

/// Each dimension run has a range of its own. A group without one would store an index past the ranges, which no
/// file could be read with: such a grid stores none.
template <class Group>
bool runsConsistent(const std::vector<Group*>& groups)
{
    const auto ranges =
        listParts<RDOlapLevelRange>(groups, [](const RDOlapGridGroupCondition& c) { return c.getLevelRange(); });
    // Comparing the counts is not enough: a single run of two groups, of which only the first has
    // a range, gives one run and one range, and would pass.
    const bool everyGroupHasOne =
        std::ranges::all_of(groups, [](const Group* group) { return olapConditionOf(*group).getLevelRange(); });
    return everyGroupHasOne && runStarts(groups).size() == ranges.parts.size();
}

std::uint16_t asCount(std::size_t count)
{
    // Large counts stop at 65535; a plain cast would turn 65536 into 0.
    return static_cast<std::uint16_t>(std::min<std::size_t>(count, std::numeric_limits<std::uint16_t>::max()));
}

} // namespace

RDOlapGridGroupCondition& olapConditionOf(const RDGridGroup& group)
{
    // The cast is unchecked: the group must already have a condition, and it must be of the OLAP
    // kind. A const group still gives a condition that can be changed.
    return static_cast<RDOlapGridGroupCondition&>(*group.getCondition());
}

RDOlapGridDefinition::RDOlapGridDefinition(RDOlapGridStyle& style) : m_style(&style)
{
    style.hold();
}

RDOlapGridDefinition::~RDOlapGridDefinition()
{
    // Members are destroyed after this body has run. Clearing the slice conditions and field
    // entries here makes them go while the uses of the cube and the style are still held.
    m_sliceConditions.clear();
    m_fieldEntries.clear();
    setCubeInfo(nullptr);
    m_viewpoint = nullptr;
    m_style->release();
}

void RDOlapGridDefinition::setCubeInfo(RDOlapCubeInfo* cube)
{
    // The new use is taken before the old one is given back. When the same cube is set again, its
    // count goes from 1 to 2 and back to 1, and never touches 0 in between. Null just gives up the
    // present use.
    if (cube)
        cube->incrementUseCount();
    if (m_cubeInfo)
        m_cubeInfo->decrementUseCount();
    m_cubeInfo = cube;
}

bool RDOlapGridDefinition::setCubeInfoFrom(const RDOlapCubeInfo& cube)
{
    // The cube manager is reached through the owning grid object and its report. When a link of
    // that chain is missing, the present cube stays set.
    const RDGridObject* owner = getOwner();
    RDReportDefinition* report = owner ? owner->getReportDefinition() : nullptr;
    RDOLAPCubeManager* cubes = report ? report->getOlapCubeManager() : nullptr;
    if (!cubes)
        return false;
    setCubeInfo(cubes->findOrAdd(cube));
    return true;
}

void RDOlapGridDefinition::getViewpoint(ComPtr<IOlapObject>& viewpoint) const
{
    if (m_viewpoint)
        viewpoint = m_viewpoint;
}

namespace {

template <class Groups>
RDOlapLevelRange* levelRangeOfDimension(const Groups& groups, std::wstring_view dimension)
{
    for (const auto* group : groups) {
        const RDOlapGridGroupCondition& condition = olapConditionOf(*group);
        const RDOlapDimensionFieldDefinition* field = condition.getDimensionField();
        // A group of the right dimension but without a range does not end the search; a later
        // group of the same dimension may still supply one.
        if (field && field->getDimensionName() == dimension && condition.getLevelRange())
            return condition.getLevelRange();
    }
    return nullptr;
}

/// The engine's unique name of the dimension; false when it cannot be had.
bool engineUniqueName(IOlapDimension& dimension, Bstr& name)
{
    ComPtr<IOlapDescriptor> descriptor;
    return SUCCEEDED(dimension.descriptor(descriptor.put())) && descriptor &&
           SUCCEEDED(descriptor->uniqueName(name.put()));
}

template <class Groups>
std::int16_t groupOfEngineDimension(const Groups& groups, IOlapDimension& dimension)
{
    // Unique names are compared rather than interface pointers, so two engine objects that
    // describe the same dimension match.
    Bstr wanted;
    if (!engineUniqueName(dimension, wanted))
        return -1;
    std::int16_t index = 0;
    for (const auto* group : groups) {
        ComPtr<IOlapDimension> bound;
        olapConditionOf(*group).getEngineDimension(bound);
        Bstr name;
        if (bound && engineUniqueName(*bound, name) && name.view() == wanted.view())
            return index;
        // Groups that are unbound or have no name are counted too, since the result is a position
        // among all groups of the axis: if only the third matches, the answer is 2.
        ++index;
    }
    return -1;
}

} // namespace

std::int16_t RDOlapGridDefinition::findRowOfDimension(IOlapDimension& dimension) const
{
    return groupOfEngineDimension(rows(), dimension);
}

std::int16_t RDOlapGridDefinition::findColumnOfDimension(IOlapDimension& dimension) const
{
    return groupOfEngineDimension(columns(), dimension);
}

RDOlapLevelRange* RDOlapGridDefinition::findRowLevelRange(std::wstring_view dimension) const
{
    return levelRangeOfDimension(rows(), dimension);
}

RDOlapLevelRange* RDOlapGridDefinition::findColumnLevelRange(std::wstring_view dimension) const
{
    return levelRangeOfDimension(columns(), dimension);
}

bool RDOlapGridDefinition::usesFieldLinks() const
{
    // The list may hold null entries, which are passed over.
    for (const auto& condition : m_sliceConditions) {
        if (condition && !condition->getLevelFields().empty())
            return true;
    }
    return !m_fieldEntries.empty();
}

std::uint16_t RDOlapGridDefinition::getRowLabelColumnCount() const
{
    // Each row group takes a label column of its own, whatever its dimension, so the number of
    // rows answers a question about columns: dimensions with 2 and 3 levels on the rows need 5.
    return asCount(getRowCount());
}

std::uint16_t RDOlapGridDefinition::getColumnLabelRowCount() const
{
    return asCount(getColumnCount());
}

std::uint16_t RDOlapGridDefinition::getCellMatrixColumnCount() const
{
    const std::size_t runs = getColumnDimensionCount();
    // Without the test for 0, runs - 1 would wrap round to the largest size_t. With column
    // dimensions of 2 and 3 levels, the last run is number 1 and the matrix has 3 columns.
    return runs == 0 ? 0 : asCount(getColumnCountOfColumnDimension(runs - 1));
}

std::uint16_t RDOlapGridDefinition::getCellMatrixRowCount() const
{
    const std::size_t runs = getRowDimensionCount();
    return runs == 0 ? 0 : asCount(getRowCountOfRowDimension(runs - 1));
}

std::size_t RDOlapGridDefinition::getFirstRowOfRowDimension(std::size_t dimension) const
{
    return firstOfRun(rows(), dimension);
}

std::size_t RDOlapGridDefinition::getRowCountOfRowDimension(std::size_t dimension) const
{
    return countOfRun(rows(), dimension);
}

std::size_t RDOlapGridDefinition::getRowDimensionCount() const
{
    return runStarts(rows()).size();
}

std::size_t RDOlapGridDefinition::getFirstColumnOfColumnDimension(std::size_t dimension) const
{
    return firstOfRun(columns(), dimension);
}

std::size_t RDOlapGridDefinition::getColumnCountOfColumnDimension(std::size_t dimension) const
{
    return countOfRun(columns(), dimension);
}

std::size_t RDOlapGridDefinition::getColumnDimensionCount() const
{
    return runStarts(columns()).size();
}

std::size_t RDOlapGridDefinition::getRowDimensionOfRow(std::size_t row) const
{
    return runOf(rows(), row);
}

std::size_t RDOlapGridDefinition::getColumnDimensionOfColumn(std::size_t column) const
{
    return runOf(columns(), column);
}

RDOlapDimensionSelection* RDOlapGridDefinition::getRowSelection(std::size_t run) const
{
    return selectionOfRun(rows(), run);
}

RDOlapDimensionSelection* RDOlapGridDefinition::getColumnSelection(std::size_t run) const
{
    return selectionOfRun(columns(), run);
}

bool RDOlapGridDefinition::rowRunsConsistent() const
{
    return runsConsistent(rows());
}

bool RDOlapGridDefinition::columnRunsConsistent() const
{
    return runsConsistent(columns());
}

OlapSharedParts<RDOlapLevelRange> RDOlapGridDefinition::listRowLevelRanges() const
{
    return listParts<RDOlapLevelRange>(rows(), [](const RDOlapGridGroupCondition& c) { return c.getLevelRange(); });
}

OlapSharedParts<RDOlapLevelRange> RDOlapGridDefinition::listColumnLevelRanges() const
{
    return listParts<RDOlapLevelRange>(columns(), [](const RDOlapGridGroupCondition& c) { return c.getLevelRange(); });
}

OlapSharedParts<RDOlapDimensionSelection> RDOlapGridDefinition::listRowSelections() const
{
    return listParts<RDOlapDimensionSelection>(rows(),
                                               [](const RDOlapGridGroupCondition& c) { return c.getSelection(); });
}

OlapSharedParts<RDOlapDimensionSelection> RDOlapGridDefinition::listColumnSelections() const
{
    return listParts<RDOlapDimensionSelection>(columns(),
                                               [](const RDOlapGridGroupCondition& c) { return c.getSelection(); });
}

Status RDOlapGridDefinition::ensureSummaryField()
{
    const RDGridCell* reference = getReferenceCell();
    if (!reference)
        return Status::notSupported;
    // The reference cell answers for the whole grid and the other cells are not looked at, so
    // calling this again once the field is in place adds nothing.
    if (reference->getFieldObjectCount() != 0)
        return Status::ok;
    const RDGridObject* owner = getOwner();
    RDReportDefinition* report = owner ? owner->getReportDefinition() : nullptr;
    if (!report)
        return reportError(Status::notSupported);
    return addSummary(report->getFieldManager()->getOlapGridSummaryField());
}

Status RDOlapGridDefinition::pivot()
{
    // The style is transposed along with the groups, so that its settings for rows and columns
    // stay with the axis they belong to.
    m_style->transpose();
    return RDGridObjectDefinition::pivot();
}

std::unique_ptr<RDGridRow> RDOlapGridDefinition::newRowFrom(const RDGridGroup& source)
{
    // The source may be a row or a column, as its type is their common base; its position is all
    // that is passed on.
    return std::make_unique<RDOlapGridRow>(this, source.getPosition());
}

std::unique_ptr<RDGridColumn> RDOlapGridDefinition::newColumnFrom(const RDGridGroup& source)
{
    return std::make_unique<RDOlapGridColumn>(this, source.getPosition());
}

Status RDOlapGridDefinition::createCell(RDGridRow& row, RDGridColumn& column, int positionInColumn, int positionInRow)
{
    // The new cell has no value object yet; addFieldObject supplies it later. Ownership passes to
    // addCell.
    return addCell(std::make_unique<RDOlapGridCell>(this), &row, &column, positionInColumn, positionInRow);
}

Status RDOlapGridDefinition::storeDimensionFormats(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.writeCount<std::uint16_t>(m_dimensionFormats.size()));
    // The map yields its entries in key order, so equal formats are written in the same sequence.
    // The colour travels as a signed 32-bit number, and the casts here and in loadDimensionFormats
    // keep its bits.
    for (const auto& [key, format] : m_dimensionFormats)
        RETURN_IF_ERROR(archive.write(key, static_cast<std::int32_t>(format.backColour), format.alias));
    return Status::ok;
}

Status RDOlapGridDefinition::loadDimensionFormats(CSArchive& archive)
{
    std::size_t count = 0;
    RETURN_IF_ERROR(archive.readCount<std::uint16_t>(count, sizeof(std::int32_t)));
    for (std::size_t i = 0; i < count; ++i) {
        std::wstring key;
        std::int32_t colour = 0;
        RDOlapDimensionFormat format;
        RETURN_IF_ERROR(archive.read(key, colour, format.alias));
        format.backColour = static_cast<COLORREF>(colour);
        // The entry has been read in full before its key is looked up, so the archive moves on
        // even when the format is dropped. If the map holds a key with white and the archive has
        // it with red, white stays. Entries added before a failed read remain.
        m_dimensionFormats.try_emplace(std::move(key), std::move(format));
    }
    return Status::ok;
}

} // namespace zentyr
