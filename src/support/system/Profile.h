// Where the settings live in the registry, and single reads and writes of them.
//
//     HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>      the user's
//     HKEY_LOCAL_MACHINE\SOFTWARE\<registry key>\<profile name>\<section>     the machine's; only read
//     HKEY_LOCAL_MACHINE\<installationKey>                                    folders of the installation
//
// Each call goes to the registry: settings that are read often belong in an option group. A read never fails; it gives
// the default.
#pragma once

#include "support/system/SettingsKey.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

inline constexpr wchar_t installationKey[] = L"Software\\Halvorn\\10.0\\Zentyr Reports";

/// The value under `installationKey` that names the folder of the shared modules.
inline constexpr wchar_t commonFilesValue[] = L"CommonFiles";

struct ProfileLocation
{
    std::wstring registryKey = L"Halvorn\\10.0";
    std::wstring profileName = L"Zentyr Reports Designer Component";
};

/// The application object may change it at start-up. With either name empty there are no settings.
ProfileLocation& profileLocation();

bool buildMachineProfileKey(std::wstring_view section, std::wstring& key);

/// The user's section is created when absent.
SettingsKey openUserProfileSection(std::wstring_view section);
SettingsKey openMachineProfileSection(std::wstring_view section);

std::wstring getUserProfileString(std::wstring_view section, const std::wstring& entry,
                                  std::wstring_view defaultValue = {});
std::uint32_t getUserProfileInt(std::wstring_view section, const std::wstring& entry, std::uint32_t defaultValue);
bool writeUserProfileString(std::wstring_view section, const std::wstring& entry, const std::wstring& value);
bool writeUserProfileInt(std::wstring_view section, const std::wstring& entry, std::uint32_t value);

/// The machine's values are taken whatever their registry type.
std::wstring getMachineProfileString(std::wstring_view section, const std::wstring& entry,
                                     std::wstring_view defaultValue = {});
std::int32_t getMachineProfileInt(std::wstring_view section, const std::wstring& entry, std::int32_t defaultValue);

/// A text under `installationKey`; empty when absent.
std::wstring getInstallationSetting(const std::wstring& entry);

/// A text of the system's WIN.INI profile, which lists the printers.
std::wstring getWinIniString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue = nullptr);

} // namespace zentyr
