/*
 * Makes the platform's sort key of a text when it is first needed, keeps it in a hash map and
 * orders texts by comparing the stored keys. Lookups go through remembered, which finds a text by
 * its raw bytes or makes and stores its key. The comparing calls and keyOf first let a full cache
 * empty itself and only then take key pointers, because emptying destroys the strings that they
 * point to.
 */
#include "support/strings/SortKeyCache.h"

#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

int SortKeyCache::compareKeys(const std::string& left, const std::string& right)
{
    // Byte by byte as unsigned characters, eight bytes a step up to the first word that differs.
    const std::size_t common = std::min(left.size(), right.size());
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= common; at += sizeof(std::uint64_t)) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, left.data() + at, sizeof a);
        std::memcpy(&b, right.data() + at, sizeof b);
        if (a != b)
            break;
    }
    // Resumes at the word that differed, because the order of two words read as integers would
    // depend on the machine's byte order.
    for (; at < common; ++at) {
        const auto a = static_cast<unsigned char>(left[at]);
        const auto b = static_cast<unsigned char>(right[at]);
        if (a != b)
            return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    return left.size() < right.size() ? CSTR_LESS_THAN : left.size() > right.size() ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

std::size_t SortKeyCache::hashOf(PackedText text)
{
    // Eight bytes a step, each mixed in by a multiplication; the size and the last bytes close it.
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ text.size;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size; at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.bytes + at, sizeof word);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 29;
    }
    // At most seven bytes are left; a tail of zeros differs from none only through the size mixed
    // in above.
    std::uint64_t tail = 0;
    for (std::size_t shift = 0; at < text.size; ++at, shift += 8)
        tail |= std::uint64_t{std::to_integer<std::uint8_t>(text.bytes[at])} << shift;
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53u;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool SortKeyCache::TextEqual::same(PackedText a, PackedText b)
{
    if (a.size != b.size)
        return false;
    // Eight bytes a step, then the characters left.
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= a.size; at += sizeof(std::uint64_t)) {
        std::uint64_t left = 0;
        std::uint64_t right = 0;
        std::memcpy(&left, a.bytes + at, sizeof left);
        std::memcpy(&right, b.bytes + at, sizeof right);
        if (left != right)
            return false;
    }
    for (; at < a.size; ++at)
        if (a.bytes[at] != b.bytes[at])
            return false;
    return true;
}

SortKeyCache* SortKeyCache::ofThisThread(DWORD flags)
{
    // One pair a thread, so no lock is needed; the flags must equal one of the two exactly, and
    // others get null.
    thread_local SortKeyCache matchingCase(0), ignoringCase(NORM_IGNORECASE);
    return flags == 0 ? &matchingCase : flags == NORM_IGNORECASE ? &ignoringCase : nullptr;
}

int SortKeyCache::compare(std::wstring_view a, std::wstring_view b)
{
    startAfreshIfFull();
    // Storing the second key leaves the first pointer valid, as an unordered_map does not move its
    // elements when it grows.
    const std::string* left = remembered(packed(a));
    const std::string* right = left ? remembered(packed(b)) : nullptr;
    return left && right ? compareKeys(*left, *right) : 0;
}

int SortKeyCache::compare(std::wstring_view a, std::wstring_view b, HeldKey heldB, HeldKey& heldA)
{
    return compare(packed(a), [&] { return packed(b); }, heldB, heldA);
}

const std::string* SortKeyCache::keyOf(std::wstring_view text)
{
    startAfreshIfFull();
    return remembered(packed(text));
}

void SortKeyCache::startAfreshIfFull()
{
    if (m_bytes < m_byteLimit)
        return;
    m_keys.clear();
    m_bytes = 0;
    // Held keys now point to destroyed strings; the new generation keeps compare from reading
    // them.
    ++m_generation;
}

const std::string* SortKeyCache::remembered(PackedText text)
{
    if (const auto found = m_keys.find(text); found != m_keys.end())
        return &found->second;
    // A text met for the first time is copied onto its characters' boundary.
    std::wstring characters(text.size / sizeof(wchar_t), L'\0');
    if (!characters.empty())
        std::memcpy(characters.data(), text.bytes, characters.size() * sizeof(wchar_t));
    // A failure is not stored, so the same text asks the platform again next time.
    if (!sortKeyOf(m_flags, characters, m_key))
        return nullptr;
    // A three-character text with a 10-byte key counts 6 + 10 + 96 = 112 bytes.
    m_bytes += text.size + m_key.size() + entryOverhead;
    // The key is copied rather than moved, which leaves m_key its buffer for the next text.
    return &m_keys.emplace(std::move(characters), m_key).first->second;
}

} // namespace zentyr
