/*
 * Picks free names against the set of taken ones and reduces a raw name to characters that XML
 * allows.
 */
#include "model/definition/XmlNameList.h"

#include "model/objects/RDXmlTag.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

/// A longer run of digits is part of the name rather than a number that it was given.
constexpr std::size_t maxNumberDigits = 9;

} // namespace

std::wstring XmlNameList::makeUnique(std::wstring_view name) const
{
    if (!m_names.contains(name))
        return std::wstring(name);

    const std::wstring stem = std::wstring(name) + L'_';
    int number = 0;
    // The set is sorted, so the names with this stem stand together and the walk ends at the first
    // without it. With A, A_2 and A_7 taken, A becomes A_8.
    for (auto taken = m_names.lower_bound(stem); taken != m_names.end() && taken->starts_with(stem); ++taken) {
        const std::wstring suffix = taken->substr(stem.size());
        if (!suffix.empty() && suffix.size() <= maxNumberDigits && std::ranges::all_of(suffix, isDigit))
            number = std::max(number, std::stoi(suffix));
    }
    std::wstring unique;
    // The scan passes over numbers of ten digits or more, so the one after 999999999 may be taken
    // already.
    do
        unique = stem + std::to_wstring(++number);
    while (m_names.contains(unique));
    return unique;
}

std::wstring cleanXmlName(std::wstring_view name)
{
    std::wstring clean(name.substr(0, name.find(L':')));
    std::erase_if(clean, std::not_fn(isXmlNameChar));
    return clean;
}

} // namespace zentyr
