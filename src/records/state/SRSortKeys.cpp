/*
 * Answers questions about the sort keys by scanning them, and turns a batch's texts into numbers
 * in three stages: `add` gathers the distinct texts with place 0, `finish` sorts them and writes
 * their real places, and `rank` looks a place up. A lookup before `finish`, or of a text never
 * added, gives 0.
 */
#include "records/state/SRSortKeys.h"

#include <algorithm>

namespace zentyr {

bool SRSortKeys::usesFormulaRecord() const
{
    return std::ranges::any_of(m_keys, &SRSortKey::isInFormulaRecord);
}

bool SRSortKeys::hasStringKey() const
{
    return std::ranges::any_of(m_keys, [](const SRSortKey& key) { return key.valueType == ValueType::string; });
}

void StringRanks::add(std::wstring_view text)
{
    m_ranks.try_emplace(text, 0);
}

void StringRanks::finish()
{
    std::vector<std::wstring_view> texts;
    texts.reserve(m_ranks.size());
    for (const auto& entry : m_ranks)
        texts.push_back(entry.first);

    // Null-terminated copies are not needed: texts in records end with their terminator, and the report's comparison
    // takes views through compareTypedValues, which reads up to it.
    const ValueOrder order{.condition = 0, .descending = false, .strings = m_comparison};
    const auto compare = [&](std::wstring_view a, std::wstring_view b) {
        return compareTypedValues(a.data(), b.data(), ValueType::string, order);
    };
    std::ranges::sort(texts, [&](std::wstring_view a, std::wstring_view b) { return compare(a, b) < 0; });

    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The place rises only where neighbours differ: if "a" and "A" compare equal, the sorted
        // texts "a", "A", "b" get 0, 0, 1.
        if (i > 0 && compare(texts[i - 1], texts[i]) != 0)
            ++rank;
        m_ranks[texts[i]] = rank;
    }
}

std::uint32_t StringRanks::rank(std::wstring_view text) const
{
    const auto found = m_ranks.find(text);
    return found == m_ranks.end() ? 0 : found->second;
}

} // namespace zentyr
