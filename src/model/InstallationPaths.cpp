/*
 * Reads single values of one key under HKEY_LOCAL_MACHINE; the two path functions only supply the
 * value's name.
 */
#include "model/InstallationPaths.h"

#include "support/system/Profile.h"

namespace zentyr {

Status readProductRegistryString(const std::wstring& valueName, std::wstring& text)
{
    const auto value = SettingsKey::open(HKEY_LOCAL_MACHINE, installationKey).readValue(valueName);
    if (!value)
        return Status::notSupported;
    // Only REG_SZ counts: a path stored as REG_EXPAND_SZ leaves `text` alone, and the status is
    // still ok.
    if (value->type == REG_SZ)
        text = value->asText();
    return Status::ok;
}

Status readChartSupportPath(std::wstring& path)
{
    return readProductRegistryString(L"ChartSupportPath", path);
}

Status readCommonFilesPath(std::wstring& path)
{
    return readProductRegistryString(commonFilesValue, path);
}

} // namespace zentyr
