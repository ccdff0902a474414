#include "tests/harness/PrivateRegistry.h"

#include <gtest/gtest.h>

namespace zentyr::test {

PrivateRegistry::PrivateRegistry(HKEY hive) : m_hive(hive)
{
    // Under HKEY_USERS, which no test replaces.
    static unsigned counter;
    m_name = L".Default\\ZentyrTest-" + std::to_wstring(GetCurrentProcessId()) + L'-' + std::to_wstring(++counter);
    RegDeleteTreeW(HKEY_USERS, m_name.c_str());
    EXPECT_EQ(RegCreateKeyExW(HKEY_USERS, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegOverridePredefKey(m_hive, m_key), ERROR_SUCCESS);
}

PrivateRegistry::~PrivateRegistry()
{
    RegOverridePredefKey(m_hive, nullptr);
    RegCloseKey(m_key);
    RegDeleteTreeW(HKEY_USERS, m_name.c_str());
}

} // namespace zentyr::test
