// The accumulators that keep the values themselves. Adding a memo, a BLOB or a picture gives Status::memoryFull.
#pragma once

#include "totals/summaries/DSCountedValueList.h"
#include "totals/summaries/DSSummary.h"

#include <memory>

namespace zentyr {

/// Merging into an empty one copies nothing: the two share the values until either gains a new one.
class DSDistinctCountSummary final : public DSSummary
{
public:
    /// Status::notSupported for a value from the server: counts of different values cannot be combined.
    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) override;
    void merge(const DSSummary& other, const DSSummaryInfo& info) override;
    void reset() override { m_values.reset(); }
    bool isEmpty() const override { return getCount() == 0; }
    /// Always has one, if only 0.
    ValueBytes getResult(const DSSummaryInfo& info) const override;
    std::optional<double> getNumericResult() const override;

private:
    std::uint32_t getCount() const { return m_values ? static_cast<std::uint32_t>(m_values->size()) : 0; }
    DSCountedValueList& getOwnValues(const DSSummaryInfo& info);

    std::shared_ptr<DSCountedValueList> m_values;
};

/// Keeps only the first N values, repeats counted: the second largest of 9, 9 and 5 is 9.
class DSNthLargestSmallestSummary final : public DSSummary
{
public:
    explicit DSNthLargestSmallestSummary(const DSSummaryInfo& info);

    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) override;
    void merge(const DSSummary& other, const DSSummaryInfo& info) override;
    void reset() override { m_values.clear(); }
    bool isEmpty() const override { return m_values.empty(); }
    ValueBytes getResult(const DSSummaryInfo& info) const override;

private:
    DSCountedValueList m_values;
};

/// The summaries of one field in one value set read one list. Only the one that made it adds, merges and resets.
class DSSharedListSummary : public DSSummary
{
public:
    /// Without an owner to share with, makes a list of its own.
    DSSharedListSummary(const DSSummaryInfo& info, const DSSharedListSummary* owner);

    Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) final;
    void merge(const DSSummary& other, const DSSummaryInfo& info) final;
    void reset() final;
    bool isEmpty() const final { return m_values->empty(); }

protected:
    const DSCountedValueList& values() const { return *m_values; }

private:
    std::shared_ptr<DSCountedValueList> m_values;
    bool m_isOwner;
};

/// Of N values, the one of rank (N + 1) * P / 100; between two ranks, the mean of both. Only numbers have one.
class DSPercentileSummary : public DSSharedListSummary
{
public:
    using DSSharedListSummary::DSSharedListSummary;

    ValueBytes getResult(const DSSummaryInfo& info) const final;

protected:
    virtual std::uint16_t getPercent(const DSSummaryInfo& info) const;
};

class DSMedianSummary final : public DSPercentileSummary
{
public:
    using DSPercentileSummary::DSPercentileSummary;

private:
    std::uint16_t getPercent(const DSSummaryInfo& info) const override;
};

/// Of equally frequent values the smallest comes first.
class DSNthMostFrequentSummary : public DSSharedListSummary
{
public:
    using DSSharedListSummary::DSSharedListSummary;

    ValueBytes getResult(const DSSummaryInfo& info) const final;

protected:
    virtual std::uint16_t getRank(const DSSummaryInfo& info) const;
};

class DSModeSummary final : public DSNthMostFrequentSummary
{
public:
    using DSNthMostFrequentSummary::DSNthMostFrequentSummary;

private:
    std::uint16_t getRank(const DSSummaryInfo& /*info*/) const override { return 1; }
};

} // namespace zentyr
