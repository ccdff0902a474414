// The objects in which callers carry the parts of a selection.
#pragma once

#include "companions/queryengine/sql/Selection.h"
#include "framework/ComObject.h"

namespace zentyr::qe {

struct Filter final : ComObject<IQEFilter>
{
    Filter(Selection made, int madeDepth) : selection(std::move(made)), depth(madeDepth) {}

    const Selection selection;
    const int depth;
};

struct Range final : ComObject<IUnknown>
{
    explicit Range(RangeOperand made) : operand(std::move(made)) {}

    const RangeOperand operand;
};

} // namespace zentyr::qe
