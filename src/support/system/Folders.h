// The folders of the module and of the shell.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zentyr {

/// This module's folder with a closing backslash; empty when it cannot be read.
std::wstring getModuleDirectory();

/// The user's temporary folder with a closing backslash; empty when it cannot be read.
std::wstring getTemporaryFolder();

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
