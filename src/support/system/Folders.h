// The folders of the module and of the shell.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zentyr {

/// The drive and folder of a file's path, with the closing separator; empty for a bare name.
std::wstring_view folderOfPath(std::wstring_view path);

/// The file name of a path, without folder and extension.
std::wstring_view baseNameOfPath(std::wstring_view path);

/// The file of a loaded module, or of the host's executable for null; empty when it cannot be read.
std::wstring getModulePath(HMODULE module);

/// This module's folder with a closing backslash; empty when it cannot be read.
std::wstring getModuleDirectory();

/// `folderId` is a CSIDL value.
bool getSpecialFolderPath(int folderId, std::wstring& path);
bool specialFolderExists(int folderId);
bool getMyDocumentsFolder(std::wstring& path);

/// Whether the shell's Web Folders extension is installed.
bool webFoldersAvailable();

constexpr bool isHttpUrl(std::wstring_view url)
{
    return url.starts_with(L"http://");
}

} // namespace zentyr
