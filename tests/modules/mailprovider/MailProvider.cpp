// The tests' mail client: MAPISendMailW writes the message into the file that ZENTYR_MAIL_RECORD names, in UTF-16, a
// line a part ("to: ...", "cc: ...", "subject: ...", "text: ...", "attachment: NAME"), and copies the attachments
// beside it, as RECORD.1, RECORD.2, ...; the server removes its files once they are delivered.
#include "companions/export/mapi/SimpleMapi.h"

#include <string>

using namespace zentyr;

namespace {

void append(std::wstring& record, const wchar_t* label, const wchar_t* text)
{
    record += label;
    record += text ? text : L"(none)";
    record += L"\n";
}

} // namespace

extern "C" ULONG WINAPI MAPISendMailW(ULONG_PTR, ULONG_PTR, MapiMessageW* message, ULONG, ULONG)
{
    wchar_t path[MAX_PATH] = {};
    if (!message || !GetEnvironmentVariableW(L"ZENTYR_MAIL_RECORD", path, MAX_PATH))
        return 2;
    std::wstring record;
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
