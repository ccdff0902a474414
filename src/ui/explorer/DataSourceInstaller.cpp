/*
 * Wraps two Windows Installer calls behind a replaceable interface. Callers reach them through one
 * process-wide pointer, which a scoped object redirects for its lifetime and then puts back.
 */
#include "ui/explorer/DataSourceInstaller.h"

#include <msi.h>

#include <array>

namespace zentyr::ui {

namespace {

constexpr DWORD qualifierCapacity = 256;
constexpr DWORD applicationDataCapacity = 260;

class SystemInstaller final : public DataSourceInstaller
{
public:
    UINT enumerate(DWORD index, std::wstring& qualifier, std::wstring& applicationData) override
    {
        std::array<wchar_t, qualifierCapacity> qualifierText{};
        std::array<wchar_t, applicationDataCapacity> dataText{};
        // The call reads each length as the buffer's size, terminator included, and overwrites it
        // with the length copied, so both are set anew for every index.
        DWORD qualifierLength = qualifierCapacity;
        DWORD dataLength = applicationDataCapacity;
        const UINT result = MsiEnumComponentQualifiersW(dataSourceCategory, index, qualifierText.data(),
                                                        &qualifierLength, dataText.data(), &dataLength);
        if (result == ERROR_SUCCESS) {
            qualifier = qualifierText.data();
            applicationData = dataText.data();
        }
        return result;
    }

    UINT provide(const std::wstring& qualifier, DWORD installMode) override
    {
        return MsiProvideQualifiedComponentW(dataSourceCategory, qualifier.c_str(), installMode, nullptr, nullptr);
    }
};

// Hands out the pointer by reference so that the scope's constructor and destructor can replace
// it.
DataSourceInstaller*& current()
{
    static SystemInstaller system;
    static DataSourceInstaller* installer = &system;
    return installer;
}

} // namespace

DataSourceInstaller& dataSourceInstaller()
{
    return *current();
}

// Only the address is kept, so `installer` must outlive the scope.
ScopedDataSourceInstaller::ScopedDataSourceInstaller(DataSourceInstaller& installer)
    : m_previous(std::exchange(current(), &installer))
{}

// Nested scopes must end in reverse order, since each restores what it found.
ScopedDataSourceInstaller::~ScopedDataSourceInstaller()
{
    current() = m_previous;
}

} // namespace zentyr::ui
