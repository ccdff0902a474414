/*
 * Runs two value sets side by side and divides the plain result of one by that of the other. The
 * base set can have a shorter list, so an index into one set does not fit the other, and each
 * summary is looked up by its field in both. Attaching, assigning and resetting act on both sets;
 * feeding the bases is left to the caller, through getBaseValues.
 */
#include "totals/summaries/DSPercentageSummaryValues.h"

#include "fields/values/DSCachedDataValue.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// The plain result, and never a percentage.
Status getTerm(const DSSummaryValues& values, RDFieldDefinition& summary, ValueType type, double& number)
{
    FieldValueRef value;
    // The qualified call bypasses the override below, which calls this function and would recurse
    // without end.
    RETURN_IF_ERROR(values.DSSummaryValues::getResultDataValue(summary, value));
    if (!value)
        return reportError(Status::notSupported);
    const void* bytes = nullptr;
    RETURN_IF_ERROR(value->getValue(bytes));
    number = valueToNumber(type, bytes);
    return Status::ok;
}

} // namespace

void DSPercentageSummaryValues::attach(RefPtr<DSSummaryInfoList> list)
{
    DSSummaryValues::attach(std::move(list));
    const RefPtr<DSSummaryInfoList> bases = DSSummaryInfoList::create();
    for (std::size_t i = 0; i < size(); ++i) {
        if (RefPtr<DSSummaryInfo> copy = info(i).needsPercentageBase() ? info(i).clone() : nullptr)
            bases->add(std::move(copy));
    }
    m_bases.attach(bases->empty() ? nullptr : bases);
}

void DSPercentageSummaryValues::assign(const DSPercentageSummaryValues& other)
{
    DSSummaryValues::assign(other);
    m_bases.assign(other.m_bases);
}

void DSPercentageSummaryValues::resetSummary(const RDFieldDefinition& summary)
{
    m_bases.resetSummary(summary);
    DSSummaryValues::resetSummary(summary);
}

Status DSPercentageSummaryValues::getResultDataValue(RDFieldDefinition& summary, FieldValueRef& value) const
{
    const std::optional<std::size_t> index = find(summary);
    if (!index || !info(*index).isPercentage())
        return DSSummaryValues::getResultDataValue(summary, value);

    value = nullptr;
    const ValueType type = info(*index).getResultType();
    double base = 0;
    RETURN_IF_ERROR(getTerm(m_bases, summary, type, base));
    // The base is settled first, so that a zero base gives no value even where the summary's own
    // result is missing.
    if (base == 0)
        return Status::ok;
    double own = 0;
    RETURN_IF_ERROR(getTerm(*this, summary, type, own));

    ValueBytes percentage;
    // Both terms are in hundredths, and so is the percentage: 2500 of 20000 gives 1250, which is
    // 12.50 percent.
    percentage.set(percentageOf(own, base));
    value = makeRef<DSCachedDataValue>(&summary, std::move(percentage));
    return Status::ok;
}

} // namespace zentyr
