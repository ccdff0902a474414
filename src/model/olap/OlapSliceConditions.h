// What is asked of the slice conditions of an OLAP grid as a list: finding one by its dimension, copying and comparing
// lists. The grid's definition owns the list; absent entries are passed over.
#pragma once

#include "model/olap/RDOlapGridQualifyDimCondition.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zentyr {

using SliceConditions = std::vector<std::unique_ptr<RDOlapGridQualifyDimCondition>>;

/// The place of the first condition whose dimension's key or name is the text (compared exactly); npos when none.
std::size_t findSliceByKey(const SliceConditions& conditions, std::wstring_view key);
/// The place of the first condition of the dimension field; npos when none.
std::size_t findSliceByField(const SliceConditions& conditions, const RDFieldDefinition* dimension);
/// Clones of the present conditions, in order.
Status copySliceConditions(SliceConditions& target, const SliceConditions& source);
/// As many conditions, each with a counterpart of the same dimension on the same member.
bool sameSliceConditions(const SliceConditions& a, const SliceConditions& b);

/// What a view taken from an OLAP grid (a chart's or a map's values) slices by: a condition for every dimension on the
/// rows and the columns of the engine object, the rows' first, but for the one or two that the view shows itself.
struct SliceRebuild
{
    RDFieldManager& fields;
    RDOlapCubeInfo* cube = nullptr;
    IOlapObject& engineObject;
    /// A dimension that had a condition keeps its member.
    const SliceConditions& previous;
    std::wstring_view excluded;
    std::wstring_view alsoExcluded;
    /// A new condition slices by the first member that the dimension shows, which becomes its current member.
    bool pickDefault = false;
};
Status rebuildSliceConditions(SliceConditions& target, const SliceRebuild& rebuild);

} // namespace zentyr
