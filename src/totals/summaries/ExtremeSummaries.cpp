/*
 * Keeps the greatest or smallest value offered so far, as a number or as typed bytes. Records and
 * merges both end in `offer`, which replaces the kept value only by a strictly more extreme one.
 * Reading or merging leaves the source accumulator unchanged.
 */
#include "totals/summaries/ExtremeSummaries.h"

#include "totals/summaries/DSSummaryInfo.h"

namespace zentyr {
namespace {

bool isMinimum(const DSSummaryInfo& info)
{
    return info.getOperation() == SummaryOperation::minimum;
}

/// Positive when `a` is the more extreme.
int compareExtremes(const void* a, const void* b, const DSSummaryInfo& info)
{
    const int order = compareNumbers(compareTypedValues(a, b, info.getKeptType(), info.getOrder()), 0);
    // For a minimum, 3 against 5 compares as less, and the negation makes 3 the more extreme.
    return isMinimum(info) ? -order : order;
}

} // namespace

void DSNumericMaxMinSummary::offer(double value, const DSSummaryInfo& info)
{
    // With no value yet nothing stays, so the first one is taken. A minimum of 300 stays against
    // 500 and gives way to 200.
    const bool stays = m_value && (isMinimum(info) ? value >= *m_value : *m_value >= value);
    if (!stays)
        m_value = value;
}

Status DSNumericMaxMinSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* /*secondBytes*/)
{
    offer(info.inputToNumber(bytes), info);
    return Status::ok;
}

void DSNumericMaxMinSummary::merge(const DSSummary& other, const DSSummaryInfo& info)
{
    if (const auto& value = static_cast<const DSNumericMaxMinSummary&>(other).m_value)
        offer(*value, info);
}

ValueBytes DSNumericMaxMinSummary::getResult(const DSSummaryInfo& /*info*/) const
{
    return m_value ? numberResult(*m_value) : ValueBytes();
}

void DSNonNumericMaxMinSummary::offer(const void* bytes, const DSSummaryInfo& info)
{
    // The empty check comes first, so that `compareExtremes` gets no null kept value.
    if (isEmpty() || compareExtremes(m_value.get(), bytes, info) < 0)
        m_value.assign(info.getKeptType(), bytes);
}

Status DSNonNumericMaxMinSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* /*secondBytes*/)
{
    offer(bytes, info);
    return Status::ok;
}

void DSNonNumericMaxMinSummary::merge(const DSSummary& other, const DSSummaryInfo& info)
{
    if (!other.isEmpty())
        offer(static_cast<const DSNonNumericMaxMinSummary&>(other).m_value.get(), info);
}

int DSNonNumericMaxMinSummary::compare(const DSSummary& other, const DSSummaryInfo& info) const
{
    // Null bytes must not reach `compareExtremes`. The flags compare instead: a side with a value
    // is greater, and two empty sides are equal.
    if (isEmpty() || other.isEmpty())
        return compareNumbers(!isEmpty(), !other.isEmpty());
    return compareExtremes(m_value.get(), static_cast<const DSNonNumericMaxMinSummary&>(other).m_value.get(), info);
}

} // namespace zentyr
