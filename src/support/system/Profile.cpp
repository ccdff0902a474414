/*
 * Builds a registry path from profileLocation() and the caller's section, opens a key for that one
 * call and reads or writes a value through it. User sections go through openUserProfileSection, so
 * even a read may create one; machine sections are only opened. When no path or key can be had, an
 * empty SettingsKey results, whose reads give nothing and whose writes give false, so the callers
 * go straight to their default.
 */
#include "support/system/Profile.h"

#include <optional>

namespace zentyr {

namespace {

/// The path of a section below a hive's software key.
std::optional<std::wstring> sectionPath(std::wstring_view section)
{
    const auto& [registryKey, profileName] = profileLocation();
    if (registryKey.empty() || profileName.empty())
        return std::nullopt;
    // Names A and B with section S give A\B\S; the callers put the software key in front.
    return (registryKey + L'\\' + profileName + L'\\').append(section);
}

} // namespace

ProfileLocation& profileLocation()
{
    // Made on first use, so start-up code may call this in any order. A change affects paths built
    // afterwards, not keys already open.
    static ProfileLocation location;
    return location;
}

bool buildMachineProfileKey(std::wstring_view section, std::wstring& key)
{
    const auto path = sectionPath(section);
    if (!path)
        return false;
    key = L"SOFTWARE\\" + *path;
    return true;
}

SettingsKey openUserProfileSection(std::wstring_view section)
{
    const auto path = sectionPath(section);
    if (!path)
        return {};
    const std::wstring fullPath = L"Software\\" + *path;
    // Creating asks for read and write access together, so an account that may only read fails
    // here.
    if (SettingsKey key = SettingsKey::create(HKEY_CURRENT_USER, fullPath))
        return key;
    // A locked-down account may still read its settings.
    return SettingsKey::open(HKEY_CURRENT_USER, fullPath);
}

SettingsKey openMachineProfileSection(std::wstring_view section)
{
    std::wstring path;
    return buildMachineProfileKey(section, path) ? SettingsKey::open(HKEY_LOCAL_MACHINE, path) : SettingsKey();
}

std::wstring getUserProfileString(std::wstring_view section, const std::wstring& entry, std::wstring_view defaultValue)
{
    // A value that is not of a text type counts as absent and gives the default.
    return openUserProfileSection(section).readText(entry).value_or(std::wstring(defaultValue));
}

std::uint32_t getUserProfileInt(std::wstring_view section, const std::wstring& entry, std::uint32_t defaultValue)
{
    return openUserProfileSection(section).readInteger(entry).value_or(defaultValue);
}

bool writeUserProfileString(std::wstring_view section, const std::wstring& entry, const std::wstring& value)
{
    return openUserProfileSection(section).writeText(entry, value);
}

bool writeUserProfileInt(std::wstring_view section, const std::wstring& entry, std::uint32_t value)
{
    return openUserProfileSection(section).writeInteger(entry, value);
}

std::wstring getMachineProfileString(std::wstring_view section, const std::wstring& entry,
                                     std::wstring_view defaultValue)
{
    // Goes through readValue because readText would refuse a value by its type.
    const auto value = openMachineProfileSection(section).readValue(entry);
    return value ? value->asText() : std::wstring(defaultValue);
}

std::int32_t getMachineProfileInt(std::wstring_view section, const std::wstring& entry, std::int32_t defaultValue)
{
    const auto value = openMachineProfileSection(section).readValue(entry);
    // Any value of exactly four bytes serves, whatever its type; 0xFFFFFFFF comes out as -1.
    const auto number = value ? value->asInteger() : std::nullopt;
    return number ? static_cast<std::int32_t>(*number) : defaultValue;
}

std::wstring getInstallationSetting(const std::wstring& entry)
{
    return SettingsKey::open(HKEY_LOCAL_MACHINE, installationKey).readText(entry).value_or(std::wstring());
}

std::wstring getWinIniString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue)
{
    wchar_t text[MAX_PATH] = {};
    // A longer text is cut to MAX_PATH - 1 characters and still terminated.
    GetProfileStringW(section, key, defaultValue ? defaultValue : L"", text, MAX_PATH);
    return text;
}

} // namespace zentyr
