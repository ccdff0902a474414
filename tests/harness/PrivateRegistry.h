// An empty registry hive for one test, but for the printers that the machine has.
#pragma once

#include <windows.h>

#include <string>

namespace zentyr::test {

/// While this lives, the process sees an empty key in place of `hive`. Every test has one for
/// HKEY_CURRENT_USER; a test that writes to another hive makes its own. The system keeps the connection of each
/// installed printer (its driver and port) with each user, so a private HKEY_CURRENT_USER starts with the user's
/// connections, without which no printer can be opened; which printer is the default one stays for a test to say.
class PrivateRegistry
{
public:
    explicit PrivateRegistry(HKEY hive);
    ~PrivateRegistry();
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

private:
    HKEY m_hive;
    HKEY m_key = nullptr;
    std::wstring m_name;
};

} // namespace zentyr::test
