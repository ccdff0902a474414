#include "fields/kinds/SummaryOperations.h"

#include "fields/kinds/KindMessages.h"

#include <iterator>

namespace zentyr {
namespace {

using enum SummaryArgument;
using enum SummaryResult;

constexpr bool withPercentage = true;

/// In the order of the codes.
constexpr SummaryOperationTraits operations[] = {
    {L"Sum", SummaryText::sum, amount, none, withPercentage},
    {L"Average", SummaryText::average, amount, none, withPercentage},
    {L"Variance", SummaryText::sampleVariance, number},
    {L"StdDev", SummaryText::sampleStandardDeviation, amount},
    {L"Maximum", SummaryText::maximum, fieldValue, none, withPercentage},
    {L"Minimum", SummaryText::minimum, fieldValue, none, withPercentage},
    {L"Count", SummaryText::count, count, none, withPercentage},
    {L"PopulationVariance", SummaryText::populationVariance, number},
    {L"PopulationStdDev", SummaryText::populationStandardDeviation, amount},
    {L"DistinctCount", SummaryText::distinctCount, count, none, withPercentage},
    {L"Correlation", SummaryText::correlation, number, secondField},
    {L"Covariance", SummaryText::covariance, number, secondField},
    {L"WeightedAverage", SummaryText::weightedAverage, amount, secondField},
    {L"Median", SummaryText::median, amount},
    {L"PthPercentile", SummaryText::percentile, amount, parameter},
    {L"NthLargest", SummaryText::nthLargest, fieldValue, parameter},
    {L"NthSmallest", SummaryText::nthSmallest, fieldValue, parameter},
    {L"Mode", SummaryText::mode, fieldValue},
    {L"NthMostFrequent", SummaryText::nthMostFrequent, fieldValue, parameter},
};
static_assert(std::size(operations) == static_cast<std::size_t>(SummaryOperation::nthMostFrequent) + 1);

} // namespace

const SummaryOperationTraits* findSummaryOperation(SummaryOperation operation)
{
    const auto index = static_cast<std::size_t>(operation);
    return index < std::size(operations) ? &operations[index] : nullptr;
}

} // namespace zentyr
