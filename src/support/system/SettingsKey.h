// An open registry key and its typed values. A key that could not be opened is empty: it holds no values and takes
// none, so callers that have a default need not test it.
#pragma once

#include "framework/Handles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

/// A value as stored, whatever its type.
struct RegistryValue
{
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;

    /// The bytes taken as characters, up to the first zero.
    std::wstring asText() const;

    /// The bytes taken as a number, when there are exactly four.
    std::optional<std::uint32_t> asInteger() const;
};

class SettingsKey
{
public:
    static SettingsKey open(HKEY parent, const std::wstring& path, REGSAM access = KEY_READ);

    /// Opens the key for reading and writing, creating it when absent.
    static SettingsKey create(HKEY parent, const std::wstring& path);

    explicit operator bool() const { return static_cast<bool>(m_key); }
    HKEY get() const { return m_key.get(); }

    std::optional<RegistryValue> readValue(const std::wstring& name) const;

    /// Nothing unless the value is of a text type, or a REG_DWORD.
    std::optional<std::wstring> readText(const std::wstring& name) const;
    std::optional<std::uint32_t> readInteger(const std::wstring& name) const;

    bool writeText(const std::wstring& name, const std::wstring& text) const;
    bool writeInteger(const std::wstring& name, std::uint32_t value) const;

private:
    bool write(const std::wstring& name, DWORD type, const void* data, std::size_t size) const;

    RegistryKey m_key;
};

} // namespace zentyr
