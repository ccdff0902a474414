// The format context of a value that a module hands in with its question: the conditional formats that the value
// answers and the format answers evaluate see it as the field's current value, where without one they see the
// record's.
//
//     const DSFieldDataValue wrapped(field, value);
//     RETURN_IF_ERROR(format.evaluateConditions(window, instance, formatContextFor(value, wrapped)));
#pragma once

#include "fields/values/DSFieldDataValue.h"
#include "formula/runtime/FLEvaluator.h"

namespace zentyr {

/// `wrapped` holds `value` and outlives the context; no value leaves the field's own.
inline FLFormatContext formatContextFor(const void* value, const DSFieldDataValue& wrapped)
{
    FLFormatContext context;
    if (value)
        context.currentField = &wrapped;
    return context;
}

} // namespace zentyr
