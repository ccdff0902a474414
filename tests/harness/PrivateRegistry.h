// An empty registry hive for one test.
#pragma once

#include <windows.h>

#include <string>

namespace zentyr::test {

/// While this lives, the process sees an empty key in place of `hive`. Every test has one for
/// HKEY_CURRENT_USER; a test that writes to another hive makes its own.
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
