// SortKeyCache compares texts in the user's locale order, as compareStringsEx does, by sort keys that it remembers:
// a sort over many rows and few distinct texts then asks the platform once a text rather than once a comparison,
// which is what an ORDER BY of a million rows costs otherwise. It remembers keys up to a limit of memory; texts met
// after that are compared by the platform directly, so the order never changes, only its cost.
//
// One a collation of a connection, which owns it; SQLite calls a connection's collations under its lock.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zentyr::qe {

class SortKeyCache
{
public:
    /// Room for some hundred thousand distinct short texts.
    static constexpr std::size_t defaultByteLimit = 16 * 1024 * 1024;

    explicit SortKeyCache(DWORD flags, std::size_t byteLimit = defaultByteLimit)
        : m_flags(flags), m_byteLimit(byteLimit)
    {}

    /// Below, at or above 0 as `a` comes before, with or after `b`; both in UTF-8.
    int compare(std::string_view a, std::string_view b);

private:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    /// The remembered key of a text, made now if there is room; null if there is none.
    const std::string* keyOf(std::string_view text);
    int compareDirectly(std::string_view a, std::string_view b);

    /// What a remembered text costs beyond its characters and key: the map's node and the strings' own parts.
    static constexpr std::size_t entryOverhead = 96;

    DWORD m_flags;
    std::size_t m_byteLimit;
    std::size_t m_bytes = 0;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> m_keys;
    std::wstring m_left, m_right;
    std::string m_key;
};

} // namespace zentyr::qe
