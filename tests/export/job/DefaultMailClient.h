// The tests' own mail client (tests/modules/mailprovider) named the system's default one, as MAPI32 looks for one in
// the registry, so that a mail that the mail destination sends is recorded in the file that ZENTYR_MAIL_RECORD names.
#pragma once

#include "framework/ResourceStrings.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::test {

inline constexpr wchar_t mailClients[] = L"Software\\Clients\\Mail";
inline constexpr wchar_t clientName[] = L"ZentyrTestMail";

/// Names the tests' mail client the default one, for the machine and the user, while it lives.
struct DefaultMailClient
{
    DefaultMailClient()
    {
        const std::wstring provider = moduleFolder() + L"ztmailprovider.dll";
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            setText(root, mailClients, nullptr, clientName);
            setText(root, std::wstring(mailClients) + L"\\" + clientName, L"DLLPath", provider);
        }
    }
    // The machine's keys stay: tests side by side share them, and one that removed them while another sent would
    // leave the other's Simple MAPI without a client. Each test's user keys are its own.
    ~DefaultMailClient()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(mailClients) + L"\\" + clientName).c_str());
        RegDeleteKeyValueW(HKEY_CURRENT_USER, mailClients, nullptr);
    }
    /// Has the client record the mails in `folder`; the record's path.
    std::wstring recordIn(const TempFolder& folder) const
    {
        const std::wstring record = folder.file(L"mail.txt");
        SetEnvironmentVariableW(L"ZENTYR_MAIL_RECORD", record.c_str());
        return record;
    }
    static void setText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value)
    {
        HKEY opened = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(opened);
    }
};

/// What the client recorded of the mails: a line a part, as its header says.
inline std::wstring recordedMail(const std::wstring& record)
{
    const std::vector<std::uint8_t> bytes = readFileBytes(record);
    return {reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)};
}

} // namespace zentyr::test
