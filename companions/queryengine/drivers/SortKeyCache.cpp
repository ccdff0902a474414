/*
 * Orders two UTF-8 texts by comparing, byte by byte, the sort keys that keyOf() finds or makes;
 * when either key is not to be had, compareDirectly() hands both texts to the platform.
 */
#include "companions/queryengine/drivers/SortKeyCache.h"

#include "companions/queryengine/drivers/SqliteValues.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>

namespace zentyr::qe {

int SortKeyCache::compare(std::string_view a, std::string_view b)
{
    if (a == b)
        return 0;
    const std::string* left = keyOf(a);
    // Adding the second key leaves `left` valid, since an unordered_map does not move its elements
    // when it grows.
    const std::string* right = left ? keyOf(b) : nullptr;
    if (!left || !right)
        return compareDirectly(a, b);
    const std::size_t common = std::min(left->size(), right->size());
    if (const int order = std::memcmp(left->data(), right->data(), common))
        return order;
    return left->size() < right->size() ? -1 : left->size() > right->size() ? 1 : 0;
}

const std::string* SortKeyCache::keyOf(std::string_view text)
{
    if (const auto found = m_keys.find(text); found != m_keys.end())
        return &found->second;
    // The limit is tested before a key is added, so the last one may pass it. A text of 10 bytes
    // with a key of 30 counts as 136.
    if (m_bytes >= m_byteLimit || !sortKeyOf(m_flags, widen(text, m_left), m_key))
        return nullptr;
    m_bytes += text.size() + m_key.size() + entryOverhead;
    return &m_keys.emplace(std::string(text), m_key).first->second;
}

int SortKeyCache::compareDirectly(std::string_view a, std::string_view b)
{
    return compareStringsEx(m_flags, widen(a, m_left), widen(b, m_right)) - CSTR_EQUAL;
}

} // namespace zentyr::qe
