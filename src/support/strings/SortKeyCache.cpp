#include "support/strings/SortKeyCache.h"

#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

int compareKeys(const std::string& left, const std::string& right)
{
    const std::size_t common = std::min(left.size(), right.size());
    const int order = std::memcmp(left.data(), right.data(), common);
    if (order != 0)
        return order < 0 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    return left.size() < right.size() ? CSTR_LESS_THAN : left.size() > right.size() ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

} // namespace

SortKeyCache* SortKeyCache::ofThisThread(DWORD flags)
{
    thread_local SortKeyCache matchingCase(0), ignoringCase(NORM_IGNORECASE);
    return flags == 0 ? &matchingCase : flags == NORM_IGNORECASE ? &ignoringCase : nullptr;
}

int SortKeyCache::compare(std::wstring_view a, std::wstring_view b)
{
    startAfreshIfFull();
    const std::string* left = remembered(a);
    const std::string* right = left ? remembered(b) : nullptr;
    return left && right ? compareKeys(*left, *right) : 0;
}

int SortKeyCache::compare(std::wstring_view a, std::wstring_view b, HeldKey heldB, HeldKey& heldA)
{
    startAfreshIfFull();
    const std::string* left = remembered(a);
    heldA = {left, this, m_generation};
    if (!left)
        return 0;
    const bool good = heldB.key && heldB.cache == this && heldB.generation == m_generation;
    const std::string* right = good ? heldB.key : remembered(b);
    return right ? compareKeys(*left, *right) : 0;
}

const std::string* SortKeyCache::keyOf(std::wstring_view text)
{
    startAfreshIfFull();
    return remembered(text);
}

void SortKeyCache::startAfreshIfFull()
{
    if (m_bytes < m_byteLimit)
        return;
    m_keys.clear();
    m_bytes = 0;
    ++m_generation;
}

const std::string* SortKeyCache::remembered(std::wstring_view text)
{
    if (const auto found = m_keys.find(text); found != m_keys.end())
        return &found->second;
    if (!sortKeyOf(m_flags, text, m_key))
        return nullptr;
    m_bytes += text.size() * sizeof(wchar_t) + m_key.size() + entryOverhead;
    return &m_keys.emplace(std::wstring(text), m_key).first->second;
}

} // namespace zentyr
