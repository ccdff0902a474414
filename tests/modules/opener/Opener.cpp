// ztopener FILE EVENT: writes FILE's name into FILE.opened, in UTF-16, then signals the named event EVENT, so that a
// test sees which file the shell opened with it.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    const std::wstring opened = std::wstring(argv[1]) + L".opened";
    HANDLE file = CreateFileW(opened.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL wrote =
        WriteFile(file, argv[1], static_cast<DWORD>(wcslen(argv[1]) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (!event)
        return 1;
    SetEvent(event);
    CloseHandle(event);
    return wrote ? 0 : 1;
}
