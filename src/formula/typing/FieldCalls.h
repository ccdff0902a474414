// The calls that stand for a field of the report: summaries, group names and special values.
//
// A formula does not compute these. The host finds or creates the field that holds the value, so that it is computed
// once for all who ask, and the call becomes a reference to that field.
#pragma once

#include "fields/SpecialVarType.h"
#include "formula/typing/CallCheck.h"

#include <optional>

namespace zentyr {

/// The field's value is known to formulas by this function; none for any other function.
std::optional<SpecialVarType> specialVarTypeOf(FunctionId function);

constexpr bool isPercentageFunction(FunctionId function)
{
    return isBetween(function, FunctionId::percentOfSum, FunctionId::percentOfDistinctCount);
}

constexpr bool takesSecondField(FunctionId function)
{
    return isBetween(function, FunctionId::correlation, FunctionId::weightedAverage);
}

/// The N of an Nth value, or the P of a percentile, comes before the field.
constexpr bool takesRank(FunctionId function)
{
    return isBetween(function, FunctionId::pthPercentile, FunctionId::nthSmallest) ||
           function == FunctionId::nthMostFrequent;
}

/// The arguments of a summary that come before those of its group.
constexpr std::size_t summaryOperandCount(FunctionId function)
{
    return takesSecondField(function) || takesRank(function) ? 2 : 1;
}

/// Checks the number of a summary's arguments.
bool takeSummaryArguments(const CallCheck& call);

// Each puts an untyped field reference into the call's slot, or leaves the call and records an error. The arguments
// need not have their types, but those of a summary must have been counted.
bool convertSummaryCall(const CallCheck& call);
bool convertGroupNameCall(const CallCheck& call);
bool convertSpecialCall(const CallCheck& call, SpecialVarType type);

/// For the tree of a field expression: converts a call of any of the three kinds, and refuses other calls.
bool convertFieldExpression(FLCompileContext& context, NodePtr& root);

} // namespace zentyr
