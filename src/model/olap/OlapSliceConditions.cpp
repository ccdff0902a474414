/*
 * Searches, copies, compares and rebuilds lists of slice conditions, stepping over null entries.
 * The rebuild reads the row and column dimensions from the engine object and sends each through
 * addSliceOf, which drops the excluded ones, clones a condition found in the previous list or
 * makes a new one for the dimension. The new list is built aside and moved into the target only
 * once the last dimension has succeeded.
 */
#include "model/olap/OlapSliceConditions.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "olap/OlapMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

// Key and name count alike, and the position decides: an earlier condition whose name is the text
// wins over a later one whose key is.
std::size_t findSliceByKey(const SliceConditions& conditions, std::wstring_view key)
{
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const auto& condition = conditions[i];
        if (condition && (condition->getDimensionKey() == key || condition->getDimensionName() == key))
            return i;
    }
    return std::wstring_view::npos;
}

// Fields are compared by address, so a null dimension finds the first condition that has no
// dimension field.
std::size_t findSliceByField(const SliceConditions& conditions, const RDFieldDefinition* dimension)
{
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (conditions[i] && conditions[i]->getDimensionField() == dimension)
            return i;
    }
    return std::wstring_view::npos;
}

Status copySliceConditions(SliceConditions& target, const SliceConditions& source)
{
    // Clearing comes first, so the target must not be the source list itself. When a clone fails,
    // the target is left with the copies made up to then.
    target.clear();
    for (const auto& condition : source) {
        if (!condition)
            continue;
        std::unique_ptr<RDOlapGridQualifyDimCondition> copy;
        RETURN_IF_ERROR(condition->clone(copy));
        target.push_back(std::move(copy));
    }
    return Status::ok;
}

bool sameSliceConditions(const SliceConditions& a, const SliceConditions& b)
{
    // The sizes include null entries, so a list with a gap is not the same as that list without
    // the gap.
    if (a.size() != b.size())
        return false;
    for (const auto& condition : a) {
        if (!condition)
            continue;
        // Conditions are paired by key and not by position: the same two slices in reverse order
        // still compare equal.
        const std::size_t match = findSliceByKey(b, condition->getDimensionKey());
        if (match == std::wstring_view::npos || b[match]->getMemberName() != condition->getMemberName())
            return false;
    }
    return true;
}

namespace {

Status axisDimensions(IOlapObject& engineObject, OlapAxisNumber axis, ComPtr<IOlapDimensions>& dimensions, long& count)
{
    ComPtr<IOlapAxes> axes;
    ComPtr<IOlapAxis> found;
    // The calls are chained so that the first failure ends the evaluation, and no later call goes
    // through a pointer that was not filled in.
    if (FAILED(engineObject.axes(axes.put())) || FAILED(axes->item(Variant(static_cast<long>(axis)), found.put())) ||
        !found || FAILED(found->dimensions(dimensions.put())) || FAILED(dimensions->count(&count)))
        return reportError(OlapError::readingMetaDataFailed);
    return Status::ok;
}

/// The first member that the dimension shows slices by it, and becomes the dimension's current member.
Status sliceByFirstMember(RDOlapGridQualifyDimCondition& condition, IOlapDimension& dimension)
{
    ComPtr<IOlapSelection> selection;
    ComPtr<IOlapMemberList> list;
    ComPtr<IOlapMemberCursor> cursor;
    Bstr uniqueName;
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapMember> member;
    // The cursor is asked for a name without being moved, so its starting position decides which
    // member is taken.
    if (FAILED(dimension.selection(selection.put())) || FAILED(selection->memberList(list.put())) ||
        FAILED(list->cursor(cursor.put())) || FAILED(cursor->uniqueName(uniqueName.put())))
        return reportError(OlapError::readingMetaDataFailed);
    condition.setMember(uniqueName.str());
    // Only S_OK will do for the member: a lookup that succeeds with S_FALSE is reported as a
    // failure as well. By then the condition already has its member set.
    if (FAILED(dimension.hierarchy(hierarchy.put())) || hierarchy->member(uniqueName.get(), member.put()) != S_OK ||
        FAILED(dimension.setCurrentMember(member.get())))
        return reportError(OlapError::readingMetaDataFailed);
    return Status::ok;
}

Status addSliceOf(SliceConditions& target, const SliceRebuild& rebuild, IOlapDimension& dimension)
{
    ComPtr<IOlapDescriptor> descriptor;
    Bstr name;
    Bstr uniqueName;
    if (FAILED(dimension.descriptor(descriptor.put())) || FAILED(descriptor->name(name.put())) ||
        FAILED(descriptor->uniqueName(uniqueName.put())))
        return reportError(OlapError::readingMetaDataFailed);
    // Exclusion goes by the plain name, while the search in the previous list below is given the
    // unique name.
    if (name.view() == rebuild.excluded || name.view() == rebuild.alsoExcluded)
        return Status::ok;
    std::unique_ptr<RDOlapGridQualifyDimCondition> condition;
    if (const std::size_t before = findSliceByKey(rebuild.previous, uniqueName.view());
        before != std::wstring_view::npos) {
        RETURN_IF_ERROR(rebuild.previous[before]->clone(condition));
    } else {
        RETURN_IF_ERROR(RDOlapGridQualifyDimCondition::createForEngineDimension(dimension, rebuild.fields, rebuild.cube,
                                                                                condition));
        // Cloned conditions never come here, so picking a default cannot replace a member that was
        // carried over.
        if (rebuild.pickDefault)
            RETURN_IF_ERROR(sliceByFirstMember(*condition, dimension));
    }
    target.push_back(std::move(condition));
    return Status::ok;
}

} // namespace

Status rebuildSliceConditions(SliceConditions& target, const SliceRebuild& rebuild)
{
    ComPtr<IOlapDimensions> rows;
    ComPtr<IOlapDimensions> columns;
    long rowCount = 0;
    long columnCount = 0;
    RETURN_IF_ERROR(axisDimensions(rebuild.engineObject, OlapAxisNumber::rows, rows, rowCount));
    RETURN_IF_ERROR(axisDimensions(rebuild.engineObject, OlapAxisNumber::columns, columns, columnCount));
    // The count left after exclusions serves for the early return and the reservation. Two row
    // dimensions and one column dimension with one excluded name give 2; the same name given twice
    // is taken off once.
    long expected = rowCount + columnCount;
    if (!rebuild.excluded.empty())
        --expected;
    if (!rebuild.alsoExcluded.empty() && rebuild.alsoExcluded != rebuild.excluded)
        --expected;
    // The target keeps what it holds when no dimension is left to slice by.
    if (expected <= 0)
        return Status::ok;
    // Building aside lets `rebuild.previous` refer to the target list: its conditions are still
    // there to be cloned until the move at the end.
    SliceConditions made;
    made.reserve(static_cast<std::size_t>(expected));
    for (const auto& [dimensions, count] : {std::pair{rows.get(), rowCount}, std::pair{columns.get(), columnCount}}) {
        for (long i = 1; i <= count; ++i) {
            ComPtr<IOlapDimension> dimension;
            if (FAILED(dimensions->item(Variant(i), dimension.put())) || !dimension)
                return reportError(OlapError::readingMetaDataFailed);
            RETURN_IF_ERROR(addSliceOf(made, rebuild, *dimension));
        }
    }
    target = std::move(made);
    return Status::ok;
}

} // namespace zentyr
