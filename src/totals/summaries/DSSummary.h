// An accumulator: the running state of one summary of one group or cell. A slot of a DSSummaryValues owns it.
//
// There is one for every group, so it keeps no description: each call is given the one that created it. All numbers
// are in hundredths. It has no stored form, since only finished results are spilled or saved.
#pragma once

#include "fields/values/ValueBytes.h"
#include "support/Status.h"

#include <optional>

namespace zentyr {

class DSSummaryInfo;

class DSSummary
{
public:
    DSSummary(const DSSummary&) = delete;
    DSSummary& operator=(const DSSummary&) = delete;
    virtual ~DSSummary() = default;

    /// `bytes` is a value of the description's input field, and not null. `secondBytes` is null without a second field.
    virtual Status addValue(const DSSummaryInfo& info, const void* bytes, const void* secondBytes) = 0;
    /// The other must be of a summary for which DSSummaryInfo::canMergeFrom holds.
    virtual void merge(const DSSummary& other, const DSSummaryInfo& info) = 0;
    virtual void reset() = 0;
    virtual bool isEmpty() const = 0;

    /// The result so far, of the description's result type; null when there is none.
    virtual ValueBytes getResult(const DSSummaryInfo& info) const = 0;
    /// Only a distinct count has one: the count, not in hundredths.
    virtual std::optional<double> getNumericResult() const { return std::nullopt; }
    /// -1, 0 or 1 by the results. One without a result comes first.
    virtual int compare(const DSSummary& other, const DSSummaryInfo& info) const;

protected:
    DSSummary() = default;

    static ValueBytes numberResult(double number);
};

/// -1, 0 or 1; 0 also when either is not a number.
template <typename Number>
constexpr int compareNumbers(Number a, Number b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace zentyr
