/*
 * Computes distinct counts, ranked values, percentiles and frequent values from lists of the
 * values fed in. Incoming values pass through one conversion, so numeric lists hold doubles and
 * can be read back as such. The lists differ in ownership: a distinct count may share its list
 * with another set until it has to change it, a ranked summary has its own short list, and the
 * summaries of a shared list leave all changes to its owner.
 */
#include "totals/summaries/ListSummaries.h"

#include "support/errors/ErrorChain.h"
#include "totals/summaries/DSSummaryInfo.h"

#include <algorithm>
#include <numeric>

namespace zentyr {
namespace {

constexpr std::uint64_t wholePercent = 100;
constexpr std::uint16_t medianPercent = 50;

/// Calls `keep` with the value in the form in which lists hold it.
template <typename Keep>
Status withKeptValue(const DSSummaryInfo& info, const void* bytes, Keep keep)
{
    // `number` lives only until this call returns, so `keep` must copy the value and not hold on
    // to the pointer.
    if (info.isNumeric()) {
        const double number = info.inputToNumber(bytes);
        keep(&number);
    } else if (DSCountedValueList::canHold(info.getKeptType())) {
        keep(bytes);
    } else {
        return reportError(Status::memoryFull);
    }
    return Status::ok;
}

ValueOrder orderOfRanks(const DSSummaryInfo& info)
{
    ValueOrder order = info.getOrder();
    // Overrides the direction in the summary's own order, so that rank 1 is the largest value for
    // nthLargest and the smallest otherwise.
    order.descending = info.getOperation() == SummaryOperation::nthLargest;
    return order;
}

/// An N of 0 asks for the first value.
std::uint64_t wantedRank(const DSSummaryInfo& info)
{
    return std::max<std::uint64_t>(info.getParameter(), 1);
}

} // namespace

// Distinct count

DSCountedValueList& DSDistinctCountSummary::getOwnValues(const DSSummaryInfo& info)
{
    // Every change to the list goes through here. A list that another set also holds is copied
    // first, or the change would show in that set's count.
    if (!m_values)
        m_values = std::make_shared<DSCountedValueList>(info.getKeptType(), info.getOrder());
    else if (m_values.use_count() > 1)
        m_values = std::make_shared<DSCountedValueList>(*m_values);
    return *m_values;
}

Status DSDistinctCountSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* /*secondBytes*/)
{
    if (info.isFedFromSource())
        return reportError(Status::notSupported);
    return withKeptValue(info, bytes, [&](const void* value) {
        // A repeat cannot change a distinct count, so a shared list that has the value stays
        // shared and is not copied. Without a list `use_count` is 0, which keeps `contains` from
        // being called on null.
        if (m_values.use_count() <= 1 || !m_values->contains(value))
            getOwnValues(info).add(value);
    });
}

void DSDistinctCountSummary::merge(const DSSummary& other, const DSSummaryInfo& info)
{
    const auto& theirs = static_cast<const DSDistinctCountSummary&>(other).m_values;
    // When both sides already share one list, there is nothing to add.
    if (!theirs || theirs == m_values)
        return;
    if (isEmpty())
        m_values = theirs;
    else
        getOwnValues(info).addAll(*theirs);
}

ValueBytes DSDistinctCountSummary::getResult(const DSSummaryInfo& /*info*/) const
{
    ValueBytes result;
    result.set(getCount());
    return result;
}

std::optional<double> DSDistinctCountSummary::getNumericResult() const
{
    // An empty set gives no number here, although `getResult` gives it a count of 0.
    return isEmpty() ? std::nullopt : std::optional<double>(getCount());
}

// Nth largest and smallest

DSNthLargestSmallestSummary::DSNthLargestSmallestSummary(const DSSummaryInfo& info)
    : m_values(info.getKeptType(), orderOfRanks(info))
{}

Status DSNthLargestSmallestSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* /*secondBytes*/)
{
    return withKeptValue(info, bytes, [&](const void* value) {
        const std::uint64_t rank = wantedRank(info);
        // For the two largest, with 9 and 5 kept, 3 is skipped, while 7 is added and 5 then
        // trimmed off.
        if (m_values.total() >= rank && m_values.isAfterLast(value))
            return;
        m_values.add(value);
        m_values.trimAfterRank(rank);
    });
}

void DSNthLargestSmallestSummary::merge(const DSSummary& other, const DSSummaryInfo& info)
{
    // The first N of each side are enough, because the first N of both together are among them:
    // for N = 2, 9 and 5 with 8 and 7 leave 9 and 8.
    m_values.addAll(static_cast<const DSNthLargestSmallestSummary&>(other).m_values);
    m_values.trimAfterRank(wantedRank(info));
}

ValueBytes DSNthLargestSmallestSummary::getResult(const DSSummaryInfo& info) const
{
    return {info.getKeptType(), m_values.valueAtRank(wantedRank(info))};
}

// The summaries of a shared list

DSSharedListSummary::DSSharedListSummary(const DSSummaryInfo& info, const DSSharedListSummary* owner)
    : m_values(owner ? owner->m_values : std::make_shared<DSCountedValueList>(info.getKeptType(), info.getOrder())),
      m_isOwner(!owner)
{}

Status DSSharedListSummary::addValue(const DSSummaryInfo& info, const void* bytes, const void* /*secondBytes*/)
{
    // The owner adds the same record's value to the common list, and adding it here too would
    // count it twice.
    if (!m_isOwner)
        return Status::ok;
    return withKeptValue(info, bytes, [&](const void* value) { m_values->add(value); });
}

void DSSharedListSummary::merge(const DSSummary& other, const DSSummaryInfo& /*info*/)
{
    // The other side need not be an owner, since it reads the same list as its owner does.
    if (m_isOwner)
        m_values->addAll(static_cast<const DSSharedListSummary&>(other).values());
}

void DSSharedListSummary::reset()
{
    if (m_isOwner)
        m_values->clear();
}

ValueBytes DSPercentileSummary::getResult(const DSSummaryInfo& info) const
{
    // With no values the upper bound of the clamp below would be 0, under its lower bound of 100,
    // which `std::clamp` does not allow.
    if (isEmpty() || !info.isNumeric())
        return {};

    // In whole hundredths of a rank: as a double, 100 * 7 * 0.01 would lie between two ranks.
    const std::uint64_t total = values().total();
    // Four values at 25 per cent give 5 * 25 = 125, between ranks 1 and 2. At 10 per cent, 50 is
    // raised to 100, the first value; at 90, 450 is lowered to 400, the last.
    const std::uint64_t position = std::clamp((total + 1) * getPercent(info), wholePercent, total * wholePercent);
    const std::uint64_t rank = position / wholePercent;
    const auto value = valueAs<double>(values().valueAtRank(rank));
    if (position % wholePercent == 0)
        return numberResult(value);
    // A remainder means that the position lies below the last rank, so `rank + 1` exists. The mean
    // is the same whatever the remainder.
    return numberResult(std::midpoint(value, valueAs<double>(values().valueAtRank(rank + 1))));
}

std::uint16_t DSPercentileSummary::getPercent(const DSSummaryInfo& info) const
{
    return info.getParameter();
}

// Three values give 4 * 50 = 200, exactly rank 2; four give 250, the mean of ranks 2 and 3.
std::uint16_t DSMedianSummary::getPercent(const DSSummaryInfo& /*info*/) const
{
    return medianPercent;
}

// The rank goes by frequency, not by size: of 3, 3, 3, 5 and 5, rank 2 is 5.
ValueBytes DSNthMostFrequentSummary::getResult(const DSSummaryInfo& info) const
{
    return {info.getKeptType(), values().valueAtFrequencyRank(getRank(info))};
}

std::uint16_t DSNthMostFrequentSummary::getRank(const DSSummaryInfo& info) const
{
    return info.getParameter();
}

} // namespace zentyr
