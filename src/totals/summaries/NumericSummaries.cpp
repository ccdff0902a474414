/*
 * Folds values into running sums and derives each result from them on demand. addValue turns one
 * input into the sums of a set of one and adds it with the same += that merging two accumulators
 * uses, so values and whole groups may arrive in any mix. getResult asks isEmpty before it divides
 * and gives an empty ValueBytes when there is nothing to divide by. Inputs and results are numbers
 * in hundredths, so each formula corrects the scale that its squares, products or quotients leave
 * behind.
 */
#include "totals/summaries/NumericSummaries.h"

#include "totals/summaries/DSSummaryInfo.h"

#include <cmath>

namespace zentyr {
namespace {

/// The root of a number in hundredths is in tenths.
constexpr double rootScale = 10.0;

} // namespace

void WeightedSums::operator+=(const WeightedSums& other)
{
    weights += other.weights;
    products += other.products;
}

void VariableSums::operator+=(const VariableSums& other)
{
    // Two empty sets would make the total 0, and the 0/0 below would turn the mean into NaN for
    // good.
    if (other.count == 0)
        return;
    const double total = count + other.count;
    // The shift needs the old mean and the spread needs the old count, so both are used before
    // they are overwritten. Adding {1, 6, 0} to {1, 2, 0} gives shift 4, spread 16 * 1/2 = 8, mean
    // 4 and count 2.
    const double shift = other.mean - mean;
    // A constant keeps a spread of exactly 0, and so has no correlation.
    spread += other.spread + shift * shift * (count * other.count / total);
    mean += shift * (other.count / total);
    count = total;
}

void PairSums::operator+=(const PairSums& other)
{
    if (other.x.count == 0)
        return;
    // Must precede the two additions below, which change the means and the count. One count serves
    // both variables, as addValue takes pairs whole. For (2, 10) and (6, 12) the joint spread is 4
    // * 2 * 1/2 = 4.
    const double shares = x.count * other.x.count / (x.count + other.x.count);
    jointSpread += other.jointSpread + (other.x.mean - x.mean) * (other.y.mean - y.mean) * shares;
    x += other.x;
    y += other.y;
}

// Averages

Status DSWeightedAvgSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes)
{
    // A value without a weight is left out and is no error.
    if (secondBytes) {
        const double weight = valueToNumber(info.getSecondType(), secondBytes);
        m_sums += {weight, weight * info.inputToNumber(bytes)};
    }
    return Status::ok;
}

bool DSWeightedAvgSummary::isEmpty() const
{
    // NaN compares unequal to 0, so it needs its own test to count as no result.
    return m_sums.weights == 0 || std::isnan(m_sums.weights);
}

ValueBytes DSWeightedAvgSummary::getResult(const DSSummaryInfo& /*info*/) const
{
    // The weights' scale cancels out, which leaves the scale of the values: 10 and 20 weighing 1
    // and 3 give 70 / 4 = 17.5.
    return isEmpty() ? ValueBytes() : numberResult(m_sums.products / m_sums.weights);
}

Status DSAverageSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* /*secondBytes*/)
{
    m_sums += {1, info.inputToNumber(bytes)};
    return Status::ok;
}

// Variance and deviation

Status DSVarianceSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* /*secondBytes*/)
{
    m_sums += VariableSums::of(info.inputToNumber(bytes));
    return Status::ok;
}

double DSVarianceSummary::getVariance(const DSSummaryInfo& info) const
{
    const bool isSample = info.getOperation() == SummaryOperation::sampleVariance ||
                          info.getOperation() == SummaryOperation::sampleStandardDeviation;
    const double divisor = isSample ? m_sums.count - 1 : m_sums.count;
    if (divisor <= 0)
        return 0;
    // The spread is in squared hundredths, so one scale is divided away: 200 and 600 have spread
    // 80000, then 800, and as a population 400, which is 4.00.
    return std::abs(m_sums.spread / numberScale / divisor);
}

ValueBytes DSVarianceSummary::getResult(const DSSummaryInfo& info) const
{
    return isEmpty() ? ValueBytes() : numberResult(getVariance(info));
}

ValueBytes DSStdDevSummary::getResult(const DSSummaryInfo& info) const
{
    // A variance of 400 (4.00) has the root 20, and times 10 that is 200 (2.00).
    return isEmpty() ? ValueBytes() : numberResult(std::sqrt(getVariance(info)) * rootScale);
}

// Two variables

Status DSPairSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes)
{
    if (secondBytes) {
        const double x = info.inputToNumber(bytes);
        const double y = valueToNumber(info.getSecondType(), secondBytes);
        // A single pair does not deviate from its own means, so its joint spread is 0.
        m_sums += {VariableSums::of(x), VariableSums::of(y), 0};
    }
    return Status::ok;
}

ValueBytes DSCovarianceSummary::getResult(const DSSummaryInfo& /*info*/) const
{
    return isEmpty() ? ValueBytes() : numberResult(m_sums.jointSpread / m_sums.x.count / numberScale);
}

double DSCorrelationSummary::getDenominator() const
{
    return std::sqrt(std::abs(m_sums.x.spread * m_sums.y.spread));
}

ValueBytes DSCorrelationSummary::getResult(const DSSummaryInfo& /*info*/) const
{
    // The scales of both variables cancel out in the quotient, so the result has to be scaled up
    // again.
    return isEmpty() ? ValueBytes() : numberResult(m_sums.jointSpread / getDenominator() * numberScale);
}

} // namespace zentyr
