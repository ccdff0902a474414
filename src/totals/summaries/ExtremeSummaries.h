// The accumulators of maximum and minimum, which keep one value. Of equal values they keep the first.
#pragma once

#include "totals/summaries/DSSummary.h"

namespace zentyr {

class DSNumericMaxMinSummary final : public DSSummary
{
public:
    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) override;
    void merge(const DSSummary& other, const DSSummaryInfo& info) override;
    void reset() override { m_value.reset(); }
    bool isEmpty() const override { return !m_value; }
    ValueBytes getResult(const DSSummaryInfo& info) const override;

private:
    void offer(double value, const DSSummaryInfo& info);

    std::optional<double> m_value;
};

/// For texts, dates, times and booleans.
class DSNonNumericMaxMinSummary final : public DSSummary
{
public:
    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) override;
    void merge(const DSSummary& other, const DSSummaryInfo& info) override;
    void reset() override { m_value.setNull(); }
    bool isEmpty() const override { return m_value.isNull(); }
    ValueBytes getResult(const DSSummaryInfo& /*info*/) const override { return m_value; }
    /// The more extreme value is the greater: of two minimums, the smaller.
    int compare(const DSSummary& other, const DSSummaryInfo& info) const override;

private:
    void offer(const void* bytes, const DSSummaryInfo& info);

    ValueBytes m_value;
};

} // namespace zentyr
