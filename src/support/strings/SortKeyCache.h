// SortKeyCache compares texts in the user's locale order by the sort keys of the platform, which it remembers: a sort
// or a grouping of many records over few distinct texts then asks the platform once a text rather than once a
// comparison, which is most of what sorting a million records costs otherwise. Two keys compared byte by byte give
// the order that CompareStringW gives under the same flags.
//
// It remembers keys up to a limit of memory and then starts afresh, so that the order never changes, only its cost.
// compareStringsEx keeps one a thread for the flags that sorting uses; it is not to be shared between threads.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zentyr {

class SortKeyCache
{
public:
    /// Room for some hundred thousand distinct short texts.
    static constexpr std::size_t defaultByteLimit = 16 * 1024 * 1024;

    explicit SortKeyCache(DWORD flags, std::size_t byteLimit = defaultByteLimit)
        : m_flags(flags), m_byteLimit(byteLimit)
    {}

    /// A key that a caller keeps from one comparison to the next: good while its cache has not started afresh.
    struct HeldKey
    {
        const std::string* key = nullptr;
        const SortKeyCache* cache = nullptr;
        std::uint64_t generation = 0;
    };

    /// The cache that compareStringsEx keeps on this thread for the flags; null for flags that it keeps none for.
    static SortKeyCache* ofThisThread(DWORD flags);

    /// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, or 0 when the platform makes no key of either text.
    int compare(std::wstring_view a, std::wstring_view b);
    /// The same, for a caller that meets each text twice in a row, first as `a` and then as `b`: `heldB` is the key
    /// that it kept of `b`, taken when still good (and else looked up), and `heldA` receives the key of `a`, empty
    /// when the platform makes none.
    int compare(std::wstring_view a, std::wstring_view b, HeldKey heldB, HeldKey& heldA);

    /// The text's key, as sortKeyOf makes it; null when the platform makes none. It lasts until the next call.
    const std::string* keyOf(std::wstring_view text);

private:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view text) const { return std::hash<std::wstring_view>{}(text); }
    };

    /// Forgets every key once the limit is reached. Not done while a key is held, so that both keys of a comparison
    /// stay alive; the keys that follow may pass the limit by as much as they take.
    void startAfreshIfFull();
    /// The remembered key of a text, made now; null when the platform makes none.
    const std::string* remembered(std::wstring_view text);

    /// What a remembered text costs beyond its characters and key: the map's node and the strings' own parts.
    static constexpr std::size_t entryOverhead = 96;

    DWORD m_flags;
    std::size_t m_byteLimit;
    std::size_t m_bytes = 0;
    /// Moves each time the cache starts afresh, which lets go of every key.
    std::uint64_t m_generation = 1;
    std::unordered_map<std::wstring, std::string, TextHash, std::equal_to<>> m_keys;
    std::string m_key;
};

} // namespace zentyr
