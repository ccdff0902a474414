/*
 * Compares texts without regard to case and keeps vectors of them sorted by bisection. findSorted
 * relies on the order that insertSorted maintains, so a vector filled in another way must be
 * sorted by isLessThan first. An object of another class is neither equal nor less.
 */
#include "ui/formula-expert/SortableString.h"

#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr::ui {

bool SortableString::isEqual(const CSObject& other) const
{
    const auto* text = objectCast<SortableString>(&other);
    return text && compareStringsNoCase(m_text, text->m_text) == 0;
}

bool SortableString::isLessThan(const CSSortableObject& other) const
{
    const auto* text = objectCast<SortableString>(&other);
    return text && compareStringsNoCase(m_text, text->m_text) < 0;
}

void insertSorted(std::vector<SortableString>& entries, SortableString entry)
{
    const auto place =
        std::upper_bound(entries.begin(), entries.end(), entry,
                         [](const SortableString& key, const SortableString& each) { return key.isLessThan(each); });
    entries.insert(place, std::move(entry));
}

// Among equal entries it gives the one that the bisection meets first: with three equal ones,
// index 1. For "d" in "a", "c", "e" it tries "c", then "e", and ends with null and index 2.
const SortableString* findSorted(const std::vector<SortableString>& entries, const SortableString& key,
                                 std::size_t& index)
{
    std::size_t low = 0;
    std::size_t high = entries.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (entries[middle].isEqual(key)) {
            index = middle;
            return &entries[middle];
        }
        if (key.isLessThan(entries[middle]))
            high = middle;
        else
            low = middle + 1;
    }
    index = low;
    return nullptr;
}

} // namespace zentyr::ui
