#include "totals/summaries/NumericSummaries.h"

#include "totals/summaries/DSSummaryInfo.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

/// The root of a number in hundredths is in tenths.
constexpr double rootScale = 10.0;

/// The sum of the squares of the deviations from the mean.
double spreadOf(const VariableSums& sums)
{
    return sums.squares - sums.sum * sums.sum / sums.count;
}

} // namespace

void WeightedSums::operator+=(const WeightedSums& other)
{
    weights += other.weights;
    products += other.products;
}

void VariableSums::operator+=(const VariableSums& other)
{
    count += other.count;
    sum += other.sum;
    squares += other.squares;
}

void ValueSpan::operator+=(const ValueSpan& other)
{
    lowest = std::min(lowest, other.lowest);
    highest = std::max(highest, other.highest);
}

void PairSums::operator+=(const PairSums& other)
{
    x += other.x;
    y += other.y;
    products += other.products;
    xSpan += other.xSpan;
    ySpan += other.ySpan;
}

// Averages

Status DSWeightedAvgSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes)
{
    if (secondBytes) {
        const double weight = valueToNumber(info.getSecondType(), secondBytes);
        m_sums += {weight, weight * info.inputToNumber(bytes)};
    }
    return Status::ok;
}

bool DSWeightedAvgSummary::isEmpty() const
{
    return m_sums.weights == 0 || std::isnan(m_sums.weights);
}

ValueBytes DSWeightedAvgSummary::getResult(const DSSummaryInfo& /*info*/) const
{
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
    const auto [count, sum, squares] = m_sums;
    const double divisor = count * (isSample ? count - 1 : count);
    if (divisor == 0)
        return 0;
    // Rounding can take a variance of nothing below zero.
    return std::abs((count * (squares / numberScale) - sum * sum / numberScale) / divisor);
}

ValueBytes DSVarianceSummary::getResult(const DSSummaryInfo& info) const
{
    return isEmpty() ? ValueBytes() : numberResult(getVariance(info));
}

ValueBytes DSStdDevSummary::getResult(const DSSummaryInfo& info) const
{
    return isEmpty() ? ValueBytes() : numberResult(std::sqrt(getVariance(info)) * rootScale);
}

// Two variables

Status DSPairSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes)
{
    if (secondBytes) {
        const double x = info.inputToNumber(bytes);
        const double y = valueToNumber(info.getSecondType(), secondBytes);
        m_sums += {VariableSums::of(x), VariableSums::of(y), x * y, {x, x}, {y, y}};
    }
    return Status::ok;
}

ValueBytes DSCovarianceSummary::getResult(const DSSummaryInfo& /*info*/) const
{
    return isEmpty() ? ValueBytes() : numberResult(m_sums.jointSpread() / m_sums.x.count / numberScale);
}

double DSCorrelationSummary::getDenominator() const
{
    if (!m_sums.xSpan.varies() || !m_sums.ySpan.varies())
        return 0;
    return std::sqrt(std::abs(spreadOf(m_sums.x) * spreadOf(m_sums.y)));
}

ValueBytes DSCorrelationSummary::getResult(const DSSummaryInfo& /*info*/) const
{
    return isEmpty() ? ValueBytes() : numberResult(m_sums.jointSpread() / getDenominator() * numberScale);
}

} // namespace zentyr
