// The installation's machine-wide key in a private hive, for the tests that choose where the chart library is loaded
// from.
#pragma once

#include "support/system/Profile.h"
#include "tests/harness/PrivateRegistry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace zentyr::test {

/// The key, with the values a test gives it.
class InstallationKey
{
public:
    InstallationKey()
    {
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, installationKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    ~InstallationKey() { RegCloseKey(m_key); }

    void setText(const wchar_t* name, const std::wstring& text)
    {
        const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(RegSetValueExW(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes),
                  ERROR_SUCCESS);
    }
    void setNumber(const wchar_t* name, DWORD number)
    {
        EXPECT_EQ(RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
                  ERROR_SUCCESS);
    }

private:
    PrivateRegistry m_machine{HKEY_LOCAL_MACHINE};
    HKEY m_key = nullptr;
};

} // namespace zentyr::test
