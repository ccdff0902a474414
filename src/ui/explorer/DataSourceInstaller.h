// The data sources that Windows Installer advertises in the category of the data explorer's drivers: those that it
// offers but has not installed yet are listed under "More Data Sources", and opening one installs it. The installer is
// the system's unless another stands in (`ScopedDataSourceInstaller`).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace zentyr::ui {

/// The component category of the installable data sources.
inline constexpr wchar_t dataSourceCategory[] = L"{0C993EB9-AE28-4ABE-A236-1BCCFC42B7C6}";

class DataSourceInstaller
{
public:
    virtual ~DataSourceInstaller() = default;
    /// The qualifier and the application data of the category's entry at `index`; a result other than
    /// ERROR_SUCCESS ends the list.
    virtual UINT enumerate(DWORD index, std::wstring& qualifier, std::wstring& applicationData) = 0;
    /// Provides the entry's component in the install mode; ERROR_FILE_NOT_FOUND for one that is advertised only.
    virtual UINT provide(const std::wstring& qualifier, DWORD installMode) = 0;
};

/// The one in use.
DataSourceInstaller& dataSourceInstaller();

class ScopedDataSourceInstaller
{
public:
    explicit ScopedDataSourceInstaller(DataSourceInstaller& installer);
    ScopedDataSourceInstaller(const ScopedDataSourceInstaller&) = delete;
    ScopedDataSourceInstaller& operator=(const ScopedDataSourceInstaller&) = delete;
    ~ScopedDataSourceInstaller();

private:
    DataSourceInstaller* m_previous;
};

} // namespace zentyr::ui
