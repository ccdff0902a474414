// TextSortKeys gives the sort keys of the texts that the engine puts in order, found by the texts as they are held: a
// text met again costs one lookup. Utf8SortKeys finds them by the UTF-8 bytes that SQLite holds, where widening each
// text first and looking the wide text up would cost twice as much on every row; WideSortKeys by the UTF-16 of a
// cursor's rows, which the engine's own sort orders. A key is the one that sortKeyOf makes of the wide text under the
// same flags, so the order is the report's own.
//
// The texts are found through a table of their own: a hash of the text's bytes taken a word at a time, and places in a
// table kept at most half full, probed one after another, each holding a text's whole hash beside it, so that a text is
// compared only with one that has its hash. Texts are mostly short and every row looks one up, where the standard
// library's map hashes a byte at a time beyond each word, divides by its number of buckets and compares through the C
// library. A place is one line of the processor's cache and holds a short text itself, and the owner's mark of it, so
// that a text met again costs one read of memory that the rows between may have pushed out of the caches, where the
// place, the entry and the text's own bytes took three, one after the other.
//
// It remembers keys up to a limit of memory, the table's places included, and then starts afresh, so that only the cost
// changes, never the order. keyOf starts afresh as a new text comes; an owner that holds several keys at once (the
// engine's sort, for the keys of one row) looks them up with lookUp or find and lets it start afresh, with
// forgetIfFull, only where it holds none. Its owner (a connection, for each case rule, under the connection's lock; or
// one sort) does not share it between threads.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::qe {

template <class Char>
class TextSortKeys
{
public:
    /// Room for some fifty thousand distinct short texts.
    static constexpr std::size_t defaultByteLimit = 16 * 1024 * 1024;

    explicit TextSortKeys(DWORD flags, std::size_t byteLimit = defaultByteLimit)
        : m_flags(flags), m_byteLimit(byteLimit)
    {}

    /// What it remembers of a text: its key.
    struct Known
    {
        std::string key;
    };

    /// A number that the owner keeps with a text (the engine's sort, the key's code), beside the text in its place of
    /// the table, unset until the owner sets it.
    struct Mark
    {
        std::uint32_t value = 0;
        bool isSet = false;
    };

    /// A text looked up: what is remembered of it, until the next forgetIfFull, and its owner's mark, which lasts
    /// until the next lookUp or find, since a new text may move the places.
    struct Found
    {
        const Known* known = nullptr;
        Mark* mark = nullptr;
    };

    /// The key of the text, widened into `wide` when it is new and held as UTF-8; null when the platform makes none.
    /// It lasts until the next call.
    const std::string* keyOf(std::basic_string_view<Char> text, std::wstring& wide);
    /// The same, remembered until the next forgetIfFull however many texts come between; null when the platform
    /// makes no key.
    const Known* lookUp(std::basic_string_view<Char> text, std::wstring& wide) { return find(text, wide).known; }
    /// The same with the text's mark; a known of null when the platform makes no key. A text met again is found in
    /// its place alone, where it is short enough to lie there whole.
    Found find(std::basic_string_view<Char> text, std::wstring& wide);
    /// Whether its places are too many to stay in the processor's nearest caches between two lookups, so that a
    /// lookup gains by reading its place ahead.
    bool readsAhead() const { return m_places.size() >= placesReadAhead; }
    /// Starts the read of the place where the text would be looked up, for a lookup a little later.
    void readAhead(std::basic_string_view<Char> text) const;
    /// Starts afresh if the texts remembered have reached the limit.
    void forgetIfFull();

    /// How many texts it remembers now.
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry
    {
        std::basic_string<Char> text;
        Known known;
    };

    /// The bytes of a text that its place holds beside the text's entry: a text no longer lies there whole.
    static constexpr std::size_t placedTextBytes = 36;

    /// A place of the table, one line of the processor's cache: the hash of its text, its entry, the owner's mark and
    /// the text's bytes where they fit, so that a text met again is compared and marked without reading its entry;
    /// empty where `entry` is null.
    struct alignas(64) Place
    {
        std::uint64_t hash = 0;
        Entry* entry = nullptr;
        /// The text's bytes, or the most that this holds for a longer text.
        std::uint32_t textBytes = 0;
        Mark mark;
        std::byte text[placedTextBytes] = {};
    };
    static_assert(sizeof(Place) == 64);

    static std::uint64_t hashOf(std::basic_string_view<Char> text);
    /// The place of the text, or the empty place where it would go.
    [[gnu::always_inline]] inline Place& placeOf(std::basic_string_view<Char> text, std::uint64_t hash);
    /// Doubles the table's places, each text in its place anew.
    void grow();

    /// What a remembered text costs beyond its bytes, its key and the places of the table: its entry and the
    /// strings' own parts.
    static constexpr std::size_t entryOverhead = 80;
    /// The fewest places (256 KiB of them) that readsAhead.
    static constexpr std::size_t placesReadAhead = 4096;
    /// The places of a table that has held nothing yet: a power of two.
    static constexpr std::size_t firstPlaces = 64;

    DWORD m_flags;
    std::size_t m_byteLimit;
    std::size_t m_bytes = 0;
    /// Where each remembered text lies, which stays until it is forgotten.
    std::deque<Entry> m_entries;
    std::vector<Place> m_places;
    std::string m_key;
};

using Utf8SortKeys = TextSortKeys<char>;
using WideSortKeys = TextSortKeys<wchar_t>;

extern template class TextSortKeys<char>;
extern template class TextSortKeys<wchar_t>;

} // namespace zentyr::qe
