/*
 * Resolves CSIDL numbers to paths and asks the shell whether an extension is there, by way of item
 * lists whose holder frees them on every return. getSpecialFolderPath rests on locateSpecialFolder
 * and in turn serves the two functions after it. Failure shows only as an empty string, a null
 * list or false.
 */
#include "support/system/Folders.h"

#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"

#include <shlobj.h>

namespace zentyr {

namespace {

using ItemList = TaskMemory<ITEMIDLIST>;

ItemList locateSpecialFolder(int folderId)
{
    LPITEMIDLIST items = nullptr;
    return ItemList(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, folderId, &items)) ? items : nullptr);
}

} // namespace

std::wstring getModuleDirectory()
{
    return moduleFolder();
}

std::wstring getTemporaryFolder()
{
    wchar_t folder[MAX_PATH + 1] = {};
    // The length excludes the terminator when the path fits; a result above MAX_PATH is the size
    // needed, and the buffer then holds no path.
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(folder, length);
}

bool getSpecialFolderPath(int folderId, std::wstring& path)
{
    const ItemList folder = locateSpecialFolder(folderId);
    wchar_t buffer[MAX_PATH] = {};
    if (!folder || !SHGetPathFromIDListW(folder.get(), buffer))
        return false;
    // Reached only on success, so the caller's text survives a false return.
    path = buffer;
    return true;
}

bool specialFolderExists(int folderId)
{
    std::wstring path;
    // A folder can have a path without existing on disk, so its attributes are asked for as well.
    return getSpecialFolderPath(folderId, path) && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool getMyDocumentsFolder(std::wstring& path)
{
    return getSpecialFolderPath(CSIDL_PERSONAL, path);
}

bool webFoldersAvailable()
{
    const ItemList drivesItems = locateSpecialFolder(CSIDL_DRIVES);
    ComPtr<IShellFolder> desktop;
    ComPtr<IShellFolder> drives;
    if (!drivesItems || FAILED(SHGetDesktopFolder(desktop.put())) ||
        FAILED(desktop->BindToObject(drivesItems.get(), nullptr, __uuidof(IShellFolder), drives.putVoid())))
        return false;

    // ParseDisplayName takes a writable string, hence the array.
    wchar_t webFoldersName[] = L"::{BDEADF00-C265-11d0-BCED-00A0C90AB50F}";
    LPITEMIDLIST parsed = nullptr;
    if (FAILED(drives->ParseDisplayName(nullptr, nullptr, webFoldersName, nullptr, &parsed, nullptr)))
        return false;
    // Held only so that the list is freed; parsing it was the whole test.
    const ItemList webFolders(parsed);
    return true;
}

} // namespace zentyr
