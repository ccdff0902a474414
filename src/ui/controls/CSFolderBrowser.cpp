#include "ui/controls/CSFolderBrowser.h"

#include "framework/Handles.h"

namespace zentyr::ui {

namespace {

constexpr UINT browseFlags =
    BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

} // namespace

CSFolderBrowser::CSFolderBrowser(std::wstring startFolder, std::wstring title, HWND owner)
    : m_startFolder(std::move(startFolder)), m_title(std::move(title))
{
    m_information.hwndOwner = owner;
    m_information.pszDisplayName = m_displayName;
    m_information.lpszTitle = m_title.c_str();
    m_information.ulFlags = browseFlags;
    m_information.lpfn = &CSFolderBrowser::callback;
    m_information.lParam = reinterpret_cast<LPARAM>(this);
}

bool CSFolderBrowser::browse()
{
    TaskMemory<ITEMIDLIST> chosen(SHBrowseForFolderW(&m_information));
    if (!chosen)
        return false;
    wchar_t path[MAX_PATH]{};
    if (!SHGetPathFromIDListW(chosen.get(), path))
        return false;
    m_path = path;
    return true;
}

int CALLBACK CSFolderBrowser::callback(HWND window, UINT message, LPARAM parameter, LPARAM data)
{
    auto* browser = reinterpret_cast<CSFolderBrowser*>(data);
    if (message == BFFM_INITIALIZED && browser && !browser->m_startFolder.empty()) {
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(browser->m_startFolder.c_str()));
    } else if (message == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH]{};
        if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(parameter), path))
            SendMessageW(window, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

} // namespace zentyr::ui
