/*
 * Points a predefined registry key at a scratch key for as long as an object lives. The
 * constructor creates the scratch key, fills in printer connections for HKEY_CURRENT_USER, then
 * overrides the hive. The destructor undoes these steps in reverse.
 */
#include "tests/harness/PrivateRegistry.h"

#include <gtest/gtest.h>

namespace zentyr::test {

namespace {

constexpr const wchar_t* printerConnections[] = {L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Devices",
                                                 L"Software\\Microsoft\\Windows NT\\CurrentVersion\\PrinterPorts"};

/// Called before the hive is replaced: `from` is still the user's own.
void copyPrinterConnections(HKEY from, HKEY to)
{
    for (const wchar_t* path : printerConnections) {
        HKEY source = nullptr, target = nullptr;
        // A path the user lacks is skipped without failing the test.
        if (RegOpenKeyExW(from, path, 0, KEY_READ, &source) != ERROR_SUCCESS)
            continue;
        if (RegCreateKeyExW(to, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr) == ERROR_SUCCESS) {
            EXPECT_EQ(RegCopyTreeW(source, nullptr, target), ERROR_SUCCESS);
            RegCloseKey(target);
        }
        RegCloseKey(source);
    }
}

} // namespace

PrivateRegistry::PrivateRegistry(HKEY hive) : m_hive(hive)
{
    // Under HKEY_USERS, which no test replaces.
    static unsigned counter;
    // The second object in process 4120 gets ".Default\ZentyrTest-4120-2", so test processes
    // running side by side do not share a key.
    m_name = L".Default\\ZentyrTest-" + std::to_wstring(GetCurrentProcessId()) + L'-' + std::to_wstring(++counter);
    // Creating a key that exists just opens it, so leftovers from an ended process with the same
    // id must go first.
    RegDeleteTreeW(HKEY_USERS, m_name.c_str());
    EXPECT_EQ(RegCreateKeyExW(HKEY_USERS, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr),
              ERROR_SUCCESS);
    if (hive == HKEY_CURRENT_USER)
        copyPrinterConnections(hive, m_key);
    EXPECT_EQ(RegOverridePredefKey(m_hive, m_key), ERROR_SUCCESS);
}

PrivateRegistry::~PrivateRegistry()
{
    // Comes first so that the hive stops leading to the key before that is closed and deleted.
    RegOverridePredefKey(m_hive, nullptr);
    RegCloseKey(m_key);
    RegDeleteTreeW(HKEY_USERS, m_name.c_str());
}

} // namespace zentyr::test
