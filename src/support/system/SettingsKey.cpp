/*
 * Owns a registry key and copies values out as raw bytes with their type, which RegistryValue then
 * decodes. A failed open or create gives an empty key, and reads and writes test for it, so calls
 * can be chained without a check between. readText and readInteger add a test of the type to
 * readValue; both writing functions end in write.
 */
#include "support/system/SettingsKey.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

std::wstring RegistryValue::asText() const
{
    // Neither a terminator nor an even size is guaranteed.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    // Whole characters only: of 5 bytes, 4 make two characters and the last is dropped. Copying
    // bytewise asks no alignment of the source.
    std::copy_n(bytes.begin(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
    // Without a NUL, find gives npos and the full length stays. With several, the text ends at the
    // first.
    text.resize(std::min(text.size(), text.find(L'\0')));
    return text;
}

std::optional<std::uint32_t> RegistryValue::asInteger() const
{
    std::uint32_t number = 0;
    // The size must match exactly; a shorter or longer value is not converted.
    if (bytes.size() != sizeof number)
        return std::nullopt;
    std::memcpy(&number, bytes.data(), sizeof number);
    return number;
}

SettingsKey SettingsKey::open(HKEY parent, const std::wstring& path, REGSAM access)
{
    SettingsKey key;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, access, &opened) == ERROR_SUCCESS)
        key.m_key.reset(opened);
    return key;
}

SettingsKey SettingsKey::create(HKEY parent, const std::wstring& path)
{
    SettingsKey key;
    HKEY created = nullptr;
    // A key that exists already is opened with its values kept.
    if (RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                        &created, nullptr) == ERROR_SUCCESS)
        key.m_key.reset(created);
    return key;
}

std::optional<RegistryValue> SettingsKey::readValue(const std::wstring& name) const
{
    if (!m_key)
        return std::nullopt;

    // Most values fit at the first try. The loop also serves one that grows between two tries.
    constexpr DWORD usualSize = 256;
    RegistryValue value;
    DWORD size = usualSize;
    LSTATUS result = ERROR_MORE_DATA;
    while (result == ERROR_MORE_DATA) {
        value.bytes.resize(size);
        // `size` goes in as the buffer's capacity and comes back as the length needed: a value of
        // 600 bytes fails at 256, then fits at 600.
        result = RegQueryValueExW(m_key.get(), name.c_str(), nullptr, &value.type, value.bytes.data(), &size);
    }
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    // Cuts the buffer to the bytes received, so a REG_DWORD leaves 4 and not 256; asInteger
    // depends on this.
    value.bytes.resize(size);
    return value;
}

std::optional<std::wstring> SettingsKey::readText(const std::wstring& name) const
{
    const auto value = readValue(name);
    // Both types are returned as stored: variables such as %PATH% are not expanded.
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ))
        return std::nullopt;
    return value->asText();
}

std::optional<std::uint32_t> SettingsKey::readInteger(const std::wstring& name) const
{
    const auto value = readValue(name);
    return value && value->type == REG_DWORD ? value->asInteger() : std::nullopt;
}

bool SettingsKey::writeText(const std::wstring& name, const std::wstring& text) const
{
    // The stored size includes the terminator, so "ab" takes 6 bytes.
    return write(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

bool SettingsKey::writeInteger(const std::wstring& name, std::uint32_t value) const
{
    return write(name, REG_DWORD, &value, sizeof value);
}

bool SettingsKey::write(const std::wstring& name, DWORD type, const void* data, std::size_t size) const
{
    return m_key && RegSetValueExW(m_key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                   static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

} // namespace zentyr
