#include "companions/export/odbc/OdbcOptionsDialog.h"

#include "companions/export/common/BoundOptionsDialog.h"
#include "companions/export/common/OptionBlockText.h"
#include "companions/export/odbc/OdbcOptionsIds.h"
#include "interfaces/ExportOptionBlocks.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

namespace zentyr {
namespace {

struct OdbcSettings
{
    std::wstring dataSource;
    std::wstring user;
    std::wstring password;
    std::wstring table;

    OdbcSettings() = default;
    OdbcSettings(const OdbcSettings&) = default;
    OdbcSettings& operator=(const OdbcSettings&) = default;
    ~OdbcSettings() { SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t)); }
};

constexpr DialogBinding<OdbcSettings> odbcOptionRows[] = {
    {.control = odbcDataSourceEdit, .text = &OdbcSettings::dataSource},
    {.control = odbcUserEdit, .text = &OdbcSettings::user},
    {.control = odbcPasswordEdit, .text = &OdbcSettings::password},
    {.control = odbcTableEdit, .text = &OdbcSettings::table},
};

/// The field that must be filled before the export can run, or 0.
int checkNames(const OdbcSettings& settings)
{
    if (settings.dataSource.empty())
        return odbcDataSourceEdit;
    return settings.table.empty() ? odbcTableEdit : 0;
}

/// Frees a block of the dialog's, wiping its password first.
void wipeAndFree(ExportOptionBlock* block)
{
    // The block is packed: its pointer is read by offset.
    wchar_t* password = nullptr;
    std::memcpy(&password, reinterpret_cast<std::byte*>(block) + offsetof(ExportOdbcOptions, password),
                sizeof password);
    if (password)
        SecureZeroMemory(password, std::wcslen(password) * sizeof(wchar_t));
    ::operator delete(block);
}

} // namespace

OptionsAnswer askOdbcOptions(HWND parent, OwnedOptionBlock& chosen, std::wstring& error)
{
    OdbcSettings settings;
    const OptionsAnswer answer = runBoundOptionsDialog(parent, odbcOptionsDialog, L"ODBC Export Options",
                                                       odbcOptionRows, &checkNames, settings, error);
    if (answer == OptionsAnswer::chosen)
        chosen = OwnedOptionBlock(
            blockWithTexts<ExportOdbcOptions>({}, {{offsetof(ExportOdbcOptions, dataSourceName), settings.dataSource},
                                                   {offsetof(ExportOdbcOptions, userId), settings.user},
                                                   {offsetof(ExportOdbcOptions, password), settings.password},
                                                   {offsetof(ExportOdbcOptions, tableName), settings.table}}),
            &wipeAndFree);
    return answer;
}

} // namespace zentyr
