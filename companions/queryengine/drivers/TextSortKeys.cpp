/*
 * Finds the sort key of a text in an open-addressed hash table, so that sortKeyOf runs only for a
 * text that is not remembered. find does the work that lookUp and keyOf rest on: it hashes the
 * text, probes m_places through placeOf, and on a miss makes the key, grows the table when it
 * must, and adds an entry that the place then points to. hashOf gives the whole hash, while
 * placeOf and grow rely on the count of places being a power of two. The entries lie in a deque,
 * so growing the table moves places and marks but leaves the keys where they are.
 */
#include "companions/queryengine/drivers/TextSortKeys.h"

#include "companions/queryengine/drivers/SqliteValues.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cstring>

namespace zentyr::qe {
namespace {

std::wstring_view wideOf(std::string_view text, std::wstring& wide)
{
    return widen(text, wide);
}

std::wstring_view wideOf(std::wstring_view text, std::wstring&)
{
    return text;
}

std::uint64_t wordAt(const std::byte* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// The bytes that a text shorter than a word has, from the first: none of them beyond it.
std::uint64_t shortWord(const std::byte* bytes, std::size_t size)
{
    // The bytes not copied stay zero, so "a" and "a" followed by a null give the same word; the
    // size has to be compared or hashed as well, as placeOf and hashOf do.
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, size);
    return word;
}

/// Whether two runs of bytes of the same size are equal, a word at a time; the last word takes in some of the one
/// before it, which was equal.
bool equalBytes(const std::byte* left, const std::byte* right, std::size_t size)
{
    constexpr std::size_t word = sizeof(std::uint64_t);
    if (size < word)
        return shortWord(left, size) == shortWord(right, size);
    // For 20 bytes it compares the words at 0 and 8, and the return takes bytes 12 to 19. For
    // exactly 8 it does not run, and the return compares the whole.
    for (std::size_t at = 0; at + word < size; at += word) {
        if (wordAt(left + at) != wordAt(right + at))
            return false;
    }
    return wordAt(left + size - word) == wordAt(right + size - word);
}

} // namespace

template <class Char>
std::uint64_t TextSortKeys<Char>::hashOf(std::basic_string_view<Char> text)
{
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15;
    constexpr std::size_t word = sizeof(std::uint64_t);
    const auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    const std::size_t size = text.size() * sizeof(Char);
    std::uint64_t hash = (size + 1) * multiplier;
    if (size < word) {
        hash = (hash ^ shortWord(bytes, size)) * multiplier;
    } else {
        for (std::size_t at = 0; at + word < size; at += word)
            hash = (hash ^ wordAt(bytes + at)) * multiplier;
        hash = (hash ^ wordAt(bytes + size - word)) * multiplier;
    }
    // Each step carries a difference only towards the higher bits; this brings them down to the bits of the place.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCD;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53;
    return hash ^ (hash >> 33);
}

template <class Char>
inline typename TextSortKeys<Char>::Place& TextSortKeys<Char>::placeOf(std::basic_string_view<Char> text,
                                                                       std::uint64_t hash)
{
    // The table must not be empty: the mask needs a power of two, and a free place is all that
    // ends the probe for a new text.
    const std::size_t mask = m_places.size() - 1;
    const auto* start = reinterpret_cast<const std::byte*>(text.data());
    const std::size_t bytes = text.size() * sizeof(Char);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
        Place& place = m_places[at];
        if (!place.entry)
            return place;
        if (place.hash != hash || place.textBytes != std::min<std::size_t>(bytes, UINT32_MAX))
            continue;
        // A place holds at most 36 bytes, or 18 units of UTF-16, so a longer text is compared in
        // its entry.
        if (bytes <= placedTextBytes
                ? equalBytes(place.text, start, bytes)
                : place.entry->text.size() == text.size() &&
                      equalBytes(reinterpret_cast<const std::byte*>(place.entry->text.data()), start, bytes))
            return place;
    }
}

template <class Char>
void TextSortKeys<Char>::grow()
{
    // An empty table becomes 64 places. The 33rd text makes them 128, since 2 * 33 is more than
    // 64.
    std::vector<Place> places(std::max(firstPlaces, 2 * m_places.size()));
    const std::size_t mask = places.size() - 1;
    for (const Place& place : m_places) {
        if (!place.entry)
            continue;
        // The texts are distinct and their hashes kept, so no text is read or compared here.
        std::size_t at = static_cast<std::size_t>(place.hash) & mask;
        while (places[at].entry)
            at = (at + 1) & mask;
        places[at] = place;
    }
    m_places = std::move(places);
}

template <class Char>
const std::string* TextSortKeys<Char>::keyOf(std::basic_string_view<Char> text, std::wstring& wide)
{
    if (!m_places.empty()) {
        if (const Place& place = placeOf(text, hashOf(text)); place.entry)
            return &place.entry->known.key;
    }
    // Forgotten before the new key goes in, so that the key handed out stays alive.
    forgetIfFull();
    const Known* known = lookUp(text, wide);
    return known ? &known->key : nullptr;
}

template <class Char>
typename TextSortKeys<Char>::Found TextSortKeys<Char>::find(std::basic_string_view<Char> text, std::wstring& wide)
{
    const std::uint64_t hash = hashOf(text);
    if (!m_places.empty()) {
        if (Place& place = placeOf(text, hash); place.entry)
            return {&place.entry->known, &place.mark};
    }
    // This comes before any change, so that a failure leaves the table as it was.
    if (!sortKeyOf(m_flags, wideOf(text, wide), m_key))
        return {};
    // At most half full, so that a probe soon meets an empty place.
    if (2 * (m_entries.size() + 1) > m_places.size())
        grow();
    const std::size_t bytes = text.size() * sizeof(Char);
    m_bytes += bytes + m_key.size() + entryOverhead;
    Entry& entry = m_entries.emplace_back(Entry{.text = std::basic_string<Char>(text), .known = Known{.key = m_key}});
    // Probed only now, since grow may have replaced the places; the text is new, so this is an
    // empty one.
    Place& place = placeOf(text, hash);
    place = Place{.hash = hash,
                  .entry = &entry,
                  .textBytes = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, UINT32_MAX))};
    std::memcpy(place.text, text.data(), std::min(bytes, placedTextBytes));
    return {&entry.known, &place.mark};
}

template <class Char>
void TextSortKeys<Char>::readAhead(std::basic_string_view<Char> text) const
{
    if (!m_places.empty())
        __builtin_prefetch(&m_places[static_cast<std::size_t>(hashOf(text)) & (m_places.size() - 1)]);
}

template <class Char>
void TextSortKeys<Char>::forgetIfFull()
{
    if (m_bytes + m_places.size() * sizeof(Place) >= m_byteLimit) {
        // Both go together, since the places point into the entries.
        m_places.clear();
        m_entries.clear();
        m_bytes = 0;
    }
}

template class TextSortKeys<char>;
template class TextSortKeys<wchar_t>;

} // namespace zentyr::qe
