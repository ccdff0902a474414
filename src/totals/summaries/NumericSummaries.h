// The accumulators whose whole state is a few running sums.
#pragma once

#include "totals/summaries/DSSummary.h"

#include <cstdint>

namespace zentyr {

/// What they share. `Sums` starts at nothing and has `+=`.
template <typename Sums>
class DSRunningSumsSummary : public DSSummary
{
public:
    void merge(const DSSummary& other, const DSSummaryInfo& /*info*/) final
    {
        m_sums += static_cast<const DSRunningSumsSummary&>(other).m_sums;
    }
    void reset() final { m_sums = {}; }

protected:
    Sums m_sums;
};

struct WeightedSums
{
    double weights = 0;
    double products = 0;

    void operator+=(const WeightedSums& other);
};

/// A count, a mean and the sum of the squares of the deviations from it. Sums of squares would lose the spread of
/// large values to rounding (of ten million and a few cents, nothing of the cents would be left).
struct VariableSums
{
    double count = 0; ///< a double, so that products of counts cannot overflow
    double mean = 0;
    double spread = 0;

    static VariableSums of(double value) { return {1, value, 0}; }
    void operator+=(const VariableSums& other);
};

struct PairSums
{
    VariableSums x;
    VariableSums y;
    /// The sum of the products of the deviations from the means.
    double jointSpread = 0;

    void operator+=(const PairSums& other);
};

/// The weighted average has no result while its weights cancel out.
class DSWeightedAvgSummary : public DSRunningSumsSummary<WeightedSums>
{
public:
    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) override;
    bool isEmpty() const final;
    ValueBytes getResult(const DSSummaryInfo& info) const final;
};

/// Every value weighs one.
class DSAverageSummary final : public DSWeightedAvgSummary
{
public:
    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) override;
};

/// Of the sample or of the population, as the operation says. That of a sample of one is 0.
class DSVarianceSummary : public DSRunningSumsSummary<VariableSums>
{
public:
    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) final;
    bool isEmpty() const final { return m_sums.count == 0; }
    ValueBytes getResult(const DSSummaryInfo& info) const override;

protected:
    double getVariance(const DSSummaryInfo& info) const;
};

class DSStdDevSummary final : public DSVarianceSummary
{
public:
    ValueBytes getResult(const DSSummaryInfo& info) const override;
};

class DSPairSummary : public DSRunningSumsSummary<PairSums>
{
public:
    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) final;
};

/// Of the population.
class DSCovarianceSummary final : public DSPairSummary
{
public:
    bool isEmpty() const override { return m_sums.x.count == 0; }
    ValueBytes getResult(const DSSummaryInfo& info) const override;
};

/// Has no result while either variable is constant.
class DSCorrelationSummary final : public DSPairSummary
{
public:
    bool isEmpty() const override { return getDenominator() == 0; }
    ValueBytes getResult(const DSSummaryInfo& info) const override;

private:
    double getDenominator() const;
};

} // namespace zentyr
