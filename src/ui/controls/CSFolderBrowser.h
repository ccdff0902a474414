// The system's folder browser, opening at a start folder, with a title above the tree and the chosen path in the
// status line. Only file-system folders can be chosen.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>

namespace zentyr::ui {

class CSFolderBrowser
{
public:
    CSFolderBrowser(std::wstring startFolder, std::wstring title, HWND owner);

    /// True when the user chose a folder; `path` then holds it.
    bool browse();
    const std::wstring& path() const { return m_path; }
    const BROWSEINFOW& browseInformation() const { return m_information; }

private:
    static int CALLBACK callback(HWND window, UINT message, LPARAM parameter, LPARAM data);

    std::wstring m_startFolder;
    std::wstring m_title;
    wchar_t m_displayName[MAX_PATH]{};
    BROWSEINFOW m_information{};
    std::wstring m_path;
};

} // namespace zentyr::ui
