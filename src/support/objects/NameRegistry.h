// The names taken in one naming scope, ignoring case, and the counters that number new ones. Each document owns one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zentyr {

class CSUniqueName;

class NameRegistry
{
public:
    NameRegistry() = default;
    NameRegistry(const NameRegistry&) = delete;
    NameRegistry& operator=(const NameRegistry&) = delete;

    /// The bearer of the name, or null.
    CSUniqueName* lookup(std::wstring_view name) const;

    /// False when the name already has another bearer, which keeps it.
    bool add(std::wstring_view name, CSUniqueName& bearer);

    /// False when the name was not taken.
    bool remove(std::wstring_view name);

    /// Counts 1, 2, 3 ... for each key. Numbers are never handed out again.
    std::uint32_t nextNumber(std::uint16_t key) { return ++m_lastNumbers[key]; }

private:
    std::unordered_map<std::wstring, CSUniqueName*> m_bearers; ///< By lower-cased name.
    std::unordered_map<std::uint16_t, std::uint32_t> m_lastNumbers;
};

} // namespace zentyr
