/*
 * Decides which summary operations a field may be offered, from its value type alone. Four fixed
 * tables hold text, operation and extra argument in list order, and the lookups return spans over
 * them, so a caller has nothing to free. `argumentOf` goes the other way, from an operation to
 * what it asks for.
 */
#include "ui/summary-dialogs/SummaryOperations.h"

#include "ui/summary-dialogs/SummaryDialogMessages.h"

#include <algorithm>
#include <array>

namespace zentyr::ui {
namespace {

using Operation = SummaryOperation;
using Argument = SummaryArgument;
namespace Text = SummaryDialogText;

// This table must hold every operation that the other three offer, since `argumentOf` searches
// here alone: one missing would be taken to need no argument. Its first row is also the default of
// a numeric field.
constexpr SummaryOperationRow numericOperations[] = {
    {Text::sum, Operation::sum, Argument::none},
    {Text::average, Operation::average, Argument::none},
    {Text::sampleVariance, Operation::sampleVariance, Argument::none},
    {Text::sampleDeviation, Operation::sampleStandardDeviation, Argument::none},
    {Text::maximum, Operation::maximum, Argument::none},
    {Text::minimum, Operation::minimum, Argument::none},
    {Text::count, Operation::count, Argument::none},
    {Text::distinctCount, Operation::distinctCount, Argument::none},
    {Text::correlation, Operation::correlation, Argument::secondField},
    {Text::covariance, Operation::covariance, Argument::secondField},
    {Text::median, Operation::median, Argument::none},
    {Text::mode, Operation::mode, Argument::none},
    {Text::nthLargest, Operation::nthLargest, Argument::n},
    {Text::nthSmallest, Operation::nthSmallest, Argument::n},
    {Text::nthMostFrequent, Operation::nthMostFrequent, Argument::n},
    {Text::percentile, Operation::percentile, Argument::p},
    {Text::populationVariance, Operation::populationVariance, Argument::none},
    {Text::populationDeviation, Operation::populationStandardDeviation, Argument::none},
    {Text::weightedAverage, Operation::weightedAverage, Argument::secondField},
};

constexpr SummaryOperationRow memoOperations[] = {{Text::count, Operation::count, Argument::none}};

constexpr SummaryOperationRow otherOperations[] = {
    {Text::maximum, Operation::maximum, Argument::none},
    {Text::minimum, Operation::minimum, Argument::none},
    {Text::count, Operation::count, Argument::none},
    {Text::distinctCount, Operation::distinctCount, Argument::none},
    {Text::mode, Operation::mode, Argument::none},
    {Text::nthLargest, Operation::nthLargest, Argument::n},
    {Text::nthSmallest, Operation::nthSmallest, Argument::n},
    {Text::nthMostFrequent, Operation::nthMostFrequent, Argument::n},
};

constexpr SummaryOperationRow countOperations[] = {
    {Text::count, Operation::count, Argument::none},
    {Text::distinctCount, Operation::distinctCount, Argument::none},
};

} // namespace

std::span<const SummaryOperationRow> summaryOperationsFor(ValueType type)
{
    if (isNumericType(type))
        return numericOperations;
    if (isMemoType(type))
        return memoOperations;
    return otherOperations;
}

std::span<const SummaryOperationRow> chartSummaryOperationsFor(ValueType type)
{
    // Only the types that would get `otherOperations` differ here: they lose maximum, minimum,
    // mode and the Nth operations and keep the two counts. A memo keeps its single count.
    if (isNumericType(type) || isMemoType(type))
        return summaryOperationsFor(type);
    return countOperations;
}

SummaryOperation defaultSummaryOperation(ValueType type)
{
    // `front` needs a table with at least one row, which the three possible ones have: a number
    // gives sum, a memo count, another type maximum.
    return summaryOperationsFor(type).front().operation;
}

SummaryArgument argumentOf(SummaryOperation operation)
{
    const auto found = std::ranges::find(numericOperations, operation, &SummaryOperationRow::operation);
    return found == std::end(numericOperations) ? Argument::none : found->argument;
}

} // namespace zentyr::ui
