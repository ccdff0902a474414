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

    /// A text's characters as a record packs them: `size` bytes, without a terminator, which may lie off the
    /// characters' boundary.
    struct PackedText
    {
        const std::byte* bytes = nullptr;
        std::size_t size = 0;
    };

    /// The cache that compareStringsEx keeps on this thread for the flags; null for flags that it keeps none for.
    static SortKeyCache* ofThisThread(DWORD flags);

    /// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, or 0 when the platform makes no key of either text.
    int compare(std::wstring_view a, std::wstring_view b);
    /// The same, for a caller that meets each text twice in a row, first as `a` and then as `b`: `heldB` is the key
    /// that it kept of `b`, taken when still good (and else looked up), and `heldA` receives the key of `a`, empty
    /// when the platform makes none.
    int compare(std::wstring_view a, std::wstring_view b, HeldKey heldB, HeldKey& heldA);
    /// The same for packed texts, read in place; `textOfB` gives `b` and is called only when `heldB` is not good.
    template <typename TextOfB>
    int compare(PackedText a, TextOfB&& textOfB, HeldKey heldB, HeldKey& heldA)
    {
        startAfreshIfFull();
        const std::string* left = remembered(a);
        heldA = {left, this, m_generation};
        if (!left)
            return 0;
        const bool good = heldB.key && heldB.cache == this && heldB.generation == m_generation;
        const std::string* right = good ? heldB.key : remembered(textOfB());
        return right ? compareKeys(*left, *right) : 0;
    }

    /// The text's key, as sortKeyOf makes it; null when the platform makes none. It lasts until the next call.
    const std::string* keyOf(std::wstring_view text);

private:
    static PackedText packed(std::wstring_view text)
    {
        return {reinterpret_cast<const std::byte*>(text.data()), text.size() * sizeof(wchar_t)};
    }
    static std::size_t hashOf(PackedText text);
    static int compareKeys(const std::string& left, const std::string& right);

    // The remembered texts are found by their bytes, so that a packed text is looked up where it lies.
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view text) const { return hashOf(packed(text)); }
        std::size_t operator()(PackedText text) const { return hashOf(text); }
    };
    struct TextEqual
    {
        using is_transparent = void;
        static bool same(PackedText a, PackedText b);
        bool operator()(std::wstring_view a, std::wstring_view b) const { return a == b; }
        bool operator()(PackedText a, std::wstring_view b) const { return same(a, packed(b)); }
        bool operator()(std::wstring_view a, PackedText b) const { return same(packed(a), b); }
    };

    /// Forgets every key once the limit is reached. Not done while a key is held, so that both keys of a comparison
    /// stay alive; the keys that follow may pass the limit by as much as they take.
    void startAfreshIfFull();
    /// The remembered key of a text, made now; null when the platform makes none.
    const std::string* remembered(PackedText text);

    /// What a remembered text costs beyond its characters and key: the map's node and the strings' own parts.
    static constexpr std::size_t entryOverhead = 96;

    DWORD m_flags;
    std::size_t m_byteLimit;
    std::size_t m_bytes = 0;
    /// Moves each time the cache starts afresh, which lets go of every key.
    std::uint64_t m_generation = 1;
    std::unordered_map<std::wstring, std::string, TextHash, TextEqual> m_keys;
    std::string m_key;
};

} // namespace zentyr
