/*
 * Asks for the data source, user, password and table, and on acceptance packs them into an option
 * block. The typed texts live in an OdbcSettings, whose destructor clears the password on every
 * way out of askOdbcOptions.
 */
#include "companions/export/odbc/OdbcOptionsDialog.h"

#include "companions/export/common/BoundOptionsDialog.h"
#include "companions/export/odbc/OdbcOptionBlock.h"
#include "companions/export/odbc/OdbcOptionsIds.h"

#include <windows.h>

namespace zentyr {
namespace {

struct OdbcSettings
{
    std::wstring dataSource;
    std::wstring user;
    std::wstring password;
    std::wstring table;

    OdbcSettings() = default;
    // Declaring the copies leaves the type without implicit moves, so even a moved-from object is
    // copied and clears its own password when it goes.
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
    // The data source is checked first, so with both fields empty the focus goes to it. User and
    // password may stay empty.
    if (settings.dataSource.empty())
        return odbcDataSourceEdit;
    return settings.table.empty() ? odbcTableEdit : 0;
}

} // namespace

OptionsAnswer askOdbcOptions(HWND parent, OwnedOptionBlock& chosen, std::wstring& error)
{
    OdbcSettings settings;
    const OptionsAnswer answer = runBoundOptionsDialog(parent, odbcOptionsDialog, L"ODBC Export Options",
                                                       odbcOptionRows, &checkNames, settings, error);
    // The block carries freeOdbcBlock as its deleter, so its password is cleared whoever lets it
    // go.
    if (answer == OptionsAnswer::chosen)
        chosen = OwnedOptionBlock(makeOdbcBlock(settings.dataSource, settings.user, settings.password, settings.table),
                                  &freeOdbcBlock);
    return answer;
}

} // namespace zentyr
