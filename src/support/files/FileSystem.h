// Operations on whole files and on paths.
#pragma once

#include "support/Status.h"
#include "support/files/FileMessages.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace zentyr {

/// True for a folder too.
bool fileExists(const std::wstring& path);

/// In local time.
struct FileTimes
{
    SYSTEMTIME created{};
    SYSTEMTIME accessed{};
    SYSTEMTIME modified{};
};

/// The times of the first file that matches; one that the file system does not keep is the time of modification.
bool getFileTimes(const std::wstring& path, FileTimes& times);

/// Replaces an existing target.
bool copyFile(const std::wstring& source, const std::wstring& target);

Status removeFile(const std::wstring& path);

/// Fails if the new path exists.
Status renameFile(const std::wstring& oldPath, const std::wstring& newPath);

/// Replaces an existing target, copying where a rename will not do. If the source cannot be read, the target stays.
bool moveFile(const std::wstring& source, const std::wstring& target);

/// Moves, or else copies, a file that is about to be overwritten to a new temporary name in its folder.
bool moveAsideToTemp(const std::wstring& path, std::wstring& temporaryPath);

/// The full form of a path as seen from a folder, which must exist.
bool resolvePathIn(const std::wstring& folder, const std::wstring& relativePath, std::wstring& fullPath);

/// The folder and the name with a separator between them, unless the folder ends in one.
std::wstring appendToFolder(std::wstring_view folder, std::wstring_view name);

} // namespace zentyr
