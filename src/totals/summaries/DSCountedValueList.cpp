/*
 * Keeps the different values in an ordered map with their counts, and the sum of the counts beside
 * it. Values come in through add, which addAll uses too. Ranks are found by walking the counts
 * from the front, while trimming takes values off the back, so m_total has to follow each change
 * to the map.
 */
#include "totals/summaries/DSCountedValueList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zentyr {

bool DSCountedValueList::Less::operator()(const void* a, const void* b) const
{
    if (type != ValueType::number)
        return compareTypedValues(a, b, type, order) < 0;

    // What is not a number goes last, so that it cannot upset the order of the rest.
    const auto left = valueAs<double>(a);
    const auto right = valueAs<double>(b);
    // The second test puts NaN after the numbers in descending order too. Two NaNs compare as
    // equal, so they share one entry.
    return (order.descending ? right < left : left < right) || (std::isnan(right) && !std::isnan(left));
}

void DSCountedValueList::add(const void* bytes, std::uint64_t count)
{
    const Less less = m_counts.key_comp();
    // One search serves both cases. lower_bound gives the first value that does not come before
    // the new one, so the two are equal unless the new one comes before it; if they differ, the
    // same place is the hint for the insertion.
    const auto place = m_counts.lower_bound(bytes);
    if (place != m_counts.end() && !less(bytes, place->first))
        place->second += count;
    else
        m_counts.emplace_hint(place, ValueBytes(less.type, bytes), count);
    m_total += count;
}

void DSCountedValueList::addAll(const DSCountedValueList& other)
{
    for (const auto& [value, count] : other.m_counts)
        add(value.get(), count);
}

void DSCountedValueList::clear()
{
    m_counts.clear();
    m_total = 0;
}

void DSCountedValueList::trimAfterRank(std::uint64_t rank)
{
    while (!empty()) {
        const auto last = std::prev(m_counts.end());
        // The last value goes only if the rest still reach the rank. With counts 3, 2, 4 and rank
        // 4, the 4 is dropped (5 remain), but the 2 stays, since 3 would fall short.
        if (m_total - last->second < rank)
            return;
        m_total -= last->second;
        m_counts.erase(last);
    }
}

bool DSCountedValueList::isAfterLast(const void* bytes) const
{
    return empty() || m_counts.key_comp()(m_counts.rbegin()->first, bytes);
}

const void* DSCountedValueList::valueAtRank(std::uint64_t rank) const
{
    std::uint64_t reached = 0;
    for (const auto& [value, count] : m_counts) {
        reached += count;
        if (reached >= rank)
            return value.get();
    }
    return nullptr;
}

const void* DSCountedValueList::valueAtFrequencyRank(std::size_t rank) const
{
    if (rank == 0 || rank > size())
        return nullptr;

    struct Entry
    {
        std::uint64_t count;
        std::size_t position;
        const void* bytes;
    };
    std::vector<Entry> entries;
    entries.reserve(size());
    for (const auto& [value, count] : m_counts)
        entries.push_back({count, entries.size(), value.get()});

    // Only the wanted entry has to land in its place, so there is no full sort. With counts 4, 7,
    // 4, rank 2 gives the first value and rank 3 the third.
    const auto wanted = entries.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::ranges::nth_element(entries, wanted, [](const Entry& a, const Entry& b) {
        return a.count != b.count ? a.count > b.count : a.position < b.position;
    });
    return wanted->bytes;
}

} // namespace zentyr
