#include "support/files/TempFileOwners.h"

#include <objbase.h>

#include <iterator>
#include <vector>

namespace zentyr {
namespace {

/// "{8-4-4-4-12}", as StringFromGUID2 writes it.
constexpr std::size_t guidTextLength = 38;
/// The brace and the first four groups, each with the dash after it: the key of the process.
constexpr std::size_t keyLength = 25;
/// The first digit of the third group, which a GUID of the system's making has as 4 (its version).
constexpr std::size_t markerOffset = 15;
constexpr wchar_t keyMarker = L'E';
constexpr std::wstring_view lockPrefix = L"~ztl";
constexpr std::wstring_view lockTail = L"000000000000}";
constexpr std::wstring_view fileEnding = L".tmp";

std::wstring folderPath(std::wstring_view folder)
{
    if (folder.empty()) {
        wchar_t system[MAX_PATH + 1] = {};
        return GetTempPathW(MAX_PATH + 1, system) <= MAX_PATH ? std::wstring(system) : std::wstring();
    }
    std::wstring path(folder);
    if (path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path;
}

std::wstring newGuidText()
{
    GUID guid;
    wchar_t text[guidTextLength + 1] = {};
    if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, static_cast<int>(std::size(text))) == 0)
        return {};
    return text;
}

std::wstring lockPath(const std::wstring& folder, std::wstring_view key)
{
    return folder + std::wstring(lockPrefix).append(key).append(lockTail).append(fileEnding);
}

/// Empty when the lock could not be made, so that the process's files carry no key that a sweep would trust.
const std::wstring& processKey()
{
    [[clang::no_destroy]] static const std::wstring key = [] {
        std::wstring guid = newGuidText();
        if (guid.size() != guidTextLength)
            return std::wstring();
        guid[markerOffset] = keyMarker;
        guid.resize(keyLength);
        // Never closed here: the system closes it, and so deletes the lock, when the process ends.
        const HANDLE lock =
            CreateFileW(lockPath(folderPath({}), guid).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        return lock != INVALID_HANDLE_VALUE ? guid : std::wstring();
    }();
    return key;
}

/// The key that the name of a file carries, or nothing.
std::wstring_view keyOf(std::wstring_view name)
{
    const std::size_t brace = name.find(L'{');
    if (!name.starts_with(L'~') || !name.ends_with(fileEnding) || brace == std::wstring_view::npos ||
        name.size() != brace + guidTextLength + fileEnding.size())
        return {};
    const std::wstring_view guid = name.substr(brace, guidTextLength);
    if (guid.back() != L'}' || guid[markerOffset] != keyMarker)
        return {};
    return guid.substr(0, keyLength);
}

std::vector<std::wstring> temporaryFilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"~*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

} // namespace

std::wstring ownedFileGuid()
{
    std::wstring guid = newGuidText();
    if (const std::wstring& key = processKey(); guid.size() == guidTextLength && !key.empty())
        guid.replace(0, keyLength, key);
    return guid;
}

std::size_t sweepAbandonedTempFiles(std::wstring_view given, std::wstring_view givenLockFolder)
{
    const std::wstring folder = folderPath(given);
    const std::wstring lockFolder = folderPath(givenLockFolder);
    if (folder.empty() || lockFolder.empty())
        return 0;
    const std::wstring& ownKey = processKey();
    std::size_t swept = 0;
    for (const std::wstring& name : temporaryFilesIn(folder)) {
        const std::wstring_view key = keyOf(name);
        if (key.empty() || key == ownKey || name.starts_with(lockPrefix))
            continue;
        // A lock that cannot be deleted is held by its process, which lives. One that can was left where the system
        // could not delete it when its process ended.
        const std::wstring lock = lockPath(lockFolder, key);
        if (GetFileAttributesW(lock.c_str()) != INVALID_FILE_ATTRIBUTES && !DeleteFileW(lock.c_str()))
            continue;
        // A file that is open is not deleted.
        if (DeleteFileW((folder + name).c_str()))
            ++swept;
    }
    return swept;
}

} // namespace zentyr
