// The settings of an OLAP grid's section heading together with the slice dimensions that it shows: where the heading
// stands, the gaps it leaves and an option, and the dimension fields in order. The heading fills one from its settings
// and takes its settings from one; its snapshot names each dimension by the index of its slice condition.
#pragma once

#include "fields/FieldUse.h"
#include "model/olap/OlapSliceConditions.h"

#include <cstdint>
#include <vector>

namespace zentyr {

/// Where a section heading stands; any other value takes no room.
enum class OlapHeadingPlacement : std::int32_t { none = 0, above = 1, left = 2 };

struct RDOlapSliceFieldList
{
    static constexpr std::int32_t defaultGap = 100;

    std::int32_t mode = static_cast<std::int32_t>(OlapHeadingPlacement::above);
    std::int32_t firstValue = defaultGap;  ///< twips above each line of the heading's elements
    std::int32_t secondValue = defaultGap; ///< twips beside each element
    std::uint16_t flag = 0;
    std::vector<FieldUse> fields;

    /// Status::notSupported for a field without a slice condition, after the fields before it.
    Status store(CSArchive& archive, const SliceConditions& conditions) const;
    Status load(CSArchive& archive, const SliceConditions& conditions);
};

} // namespace zentyr
