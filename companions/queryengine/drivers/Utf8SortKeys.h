// Utf8SortKeys gives the sort keys of the texts that SQLite puts in order for a connection, found by the UTF-8 bytes
// that SQLite holds: a text met again costs one lookup, where widening it first and looking the wide text up cost
// twice as much on every row. A key is the one that sortKeyOf makes of the widened text under the same flags, so
// the order is the report's own.
//
// It remembers keys up to a limit of memory and then starts afresh, so that only the cost changes, never the order.
// Each connection owns one for each case rule, under the connection's lock; it is not shared between threads.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zentyr::qe {

class Utf8SortKeys
{
public:
    /// Room for some hundred thousand distinct short texts.
    static constexpr std::size_t defaultByteLimit = 16 * 1024 * 1024;

    explicit Utf8SortKeys(DWORD flags, std::size_t byteLimit = defaultByteLimit)
        : m_flags(flags), m_byteLimit(byteLimit)
    {}

    /// The key of the UTF-8 text, widened into `wide` when it is new; null when the platform makes none. It lasts
    /// until the next call.
    const std::string* keyOf(std::string_view text, std::wstring& wide);

    /// How many texts it remembers now.
    std::size_t size() const { return m_keys.size(); }

private:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    /// What a remembered text costs beyond its bytes and key: the map's node and the strings' own parts.
    static constexpr std::size_t entryOverhead = 96;

    DWORD m_flags;
    std::size_t m_byteLimit;
    std::size_t m_bytes = 0;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> m_keys;
    std::string m_key;
};

} // namespace zentyr::qe
