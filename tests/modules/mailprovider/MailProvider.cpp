// The tests' mail client: MAPISendMailW writes the message into the file that ZENTYR_MAIL_RECORD names, in UTF-16, a
// line a part ("from: PROFILE" when it is sent in a session that MAPILogon opened, "to: ...", "cc: ...", "subject:
// ...", "text: ...", "attachment: NAME"), and copies the attachments beside it, as RECORD.1, RECORD.2, ...; the server
// removes its files once they are delivered. MAPILogon refuses a password other than ZENTYR_MAIL_PASSWORD, when that
// is set, and MAPILogoff adds "logged off: PROFILE" to the record; no password is ever recorded.
#include "companions/export/mapi/SimpleMapi.h"

#include <mapi.h>

#include <string>

using namespace zentyr;

namespace {

void append(std::wstring& record, const wchar_t* label, const wchar_t* text)
{
    record += label;
    record += text ? text : L"(none)";
    record += L"\n";
}

/// The one session that a logon opens, and the profile that it logged on to.
constexpr LHANDLE openedSession = 0x5E55;
std::wstring loggedOnProfile;

std::wstring wideOf(const char* text)
{
    std::wstring wide;
    for (; text && *text; ++text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

} // namespace

extern "C" ULONG WINAPI MAPILogon(ULONG_PTR, LPSTR profile, LPSTR password, FLAGS, ULONG, LPLHANDLE session)
{
    if (!session)
        return MAPI_E_FAILURE;
    wchar_t expected[256] = {};
    if (GetEnvironmentVariableW(L"ZENTYR_MAIL_PASSWORD", expected, 256) && wideOf(password) != expected)
        return MAPI_E_LOGON_FAILURE;
    loggedOnProfile = profile ? wideOf(profile) : L"(none)";
    *session = openedSession;
    return SUCCESS_SUCCESS;
}

extern "C" ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG)
{
    wchar_t path[MAX_PATH] = {};
    if (session != openedSession || !GetEnvironmentVariableW(L"ZENTYR_MAIL_RECORD", path, MAX_PATH))
        return MAPI_E_INVALID_SESSION;
    const std::wstring line = L"logged off: " + loggedOnProfile + L"\n";
    loggedOnProfile.clear();
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return MAPI_E_FAILURE;
    DWORD written = 0;
    const BOOL wrote =
        WriteFile(file, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return wrote ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

extern "C" ULONG WINAPI MAPISendMailW(ULONG_PTR session, ULONG_PTR, MapiMessageW* message, ULONG, ULONG)
{
    wchar_t path[MAX_PATH] = {};
    if (!message || !GetEnvironmentVariableW(L"ZENTYR_MAIL_RECORD", path, MAX_PATH))
        return 2;
    std::wstring record;
    if (session != 0) {
        if (session != openedSession)
            return MAPI_E_INVALID_SESSION;
        append(record, L"from: ", loggedOnProfile.c_str());
    }
    for (ULONG i = 0; i < message->recipientCount; ++i)
        append(record, message->recipients[i].recipientClass == 2 ? L"cc: " : L"to: ", message->recipients[i].address);
    append(record, L"subject: ", message->subject);
    append(record, L"text: ", message->noteText);
    for (ULONG i = 0; i < message->fileCount; ++i) {
        append(record, L"attachment: ", message->files[i].fileName);
        const std::wstring copy = std::wstring(path) + L"." + std::to_wstring(i + 1);
        if (!CopyFileW(message->files[i].pathName, copy.c_str(), FALSE))
            return 2;
    }
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    DWORD written = 0;
    const BOOL wrote =
        WriteFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return wrote ? 0 : 2;
}
