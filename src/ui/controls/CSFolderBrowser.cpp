#include "ui/controls/CSFolderBrowser.h"

#include "framework/Handles.h"

#include <commctrl.h>

namespace zentyr::ui {

namespace {

constexpr UINT browseFlags =
    BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

bool samePath(const std::wstring& one, const std::wstring& other)
{
    const auto trimmed = [](const std::wstring& path) {
        const std::size_t end = path.find_last_not_of(L"\\/");
        return end == std::wstring::npos ? path : path.substr(0, end + 1);
    };
    const std::wstring a = trimmed(one), b = trimmed(other);
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

/// Reads the path as the browser's look-up of it does.
void readPath(const std::wstring& path)
{
    PIDLIST_ABSOLUTE read = nullptr;
    // A path that cannot be read is not found by the look-up either.
    SHParseDisplayName(path.c_str(), nullptr, &read, 0, nullptr);
    const TaskMemory<ITEMIDLIST_ABSOLUTE> readIds(read);
}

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
    m_keeper.detach();
    if (!chosen)
        return false;
    wchar_t path[MAX_PATH]{};
    if (!SHGetPathFromIDListW(chosen.get(), path))
        return false;
    m_path = path;
    return true;
}

void CSFolderBrowser::StartKeeper::selectStart(HWND window)
{
    m_selecting = true;
    // The browser finds a path by comparing the item ids of its tree with those of the path read afresh, and an id
    // holds the folders' times, to two seconds. The look-up reads the path, and the first read of a folder since it
    // last changed (or for a long time) moves its time of last access on: after the path's id has taken the time and
    // before the tree's items take it, so that the look-up misses whenever the time moves across a two-second step,
    // and the tree, left with nothing selected, selects a line of its own once it has the focus. The path is read
    // once before, so that the look-up and the tree see the same times.
    readPath(m_browser.m_startFolder);
    SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(m_browser.m_startFolder.c_str()));
    // Once the tree has opened the start folder, its own time of last access has moved on and its path may no longer
    // be found. The item that held the start folder is then selected again itself.
    if (!samePath(m_selected, m_browser.m_startFolder) && m_startItem && m_tree)
        SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(m_startItem));
    m_selecting = false;
}

LRESULT CSFolderBrowser::StartKeeper::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message != WM_NOTIFY || !header)
        return callDefault(message, wParam, lParam);
    // The action and the items are where the two forms of the notification agree.
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
    if ((header->code == TVN_DELETEITEMW || header->code == TVN_DELETEITEMA) && change->itemOld.hItem == m_startItem)
        m_startItem = nullptr;
    if (header->code != TVN_SELCHANGEDW && header->code != TVN_SELCHANGEDA)
        return callDefault(message, wParam, lParam);
    const UINT action = change->action;
    if (action == TVC_BYMOUSE || action == TVC_BYKEYBOARD)
        m_userChose = true;
    const LRESULT result = callDefault(message, wParam, lParam);
    // The browser has told the callback of the new selection by now. The tries in a row are counted only while the
    // start folder does not come back, so that a tree that refreshes often keeps it too; a tree that takes it away
    // again each time is given up on.
    m_tree = header->hwndFrom;
    if (samePath(m_selected, m_browser.m_startFolder)) {
        m_startItem = change->itemNew.hItem;
        m_triesInARow = triesInARow;
    } else if (!m_userChose && !m_selecting && m_triesInARow > 0 && m_triesInAll > 0) {
        --m_triesInARow;
        --m_triesInAll;
        selectStart(getAttachedWindow());
    }
    return result;
}

int CALLBACK CSFolderBrowser::callback(HWND window, UINT message, LPARAM parameter, LPARAM data)
{
    auto* browser = reinterpret_cast<CSFolderBrowser*>(data);
    if (message == BFFM_INITIALIZED && browser && !browser->m_startFolder.empty()) {
        browser->m_keeper.attach(window);
        browser->m_keeper.selectStart(window);
    } else if (message == BFFM_SELCHANGED) {
        wchar_t path[MAX_PATH]{};
        const bool inFileSystem = SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(parameter), path);
        if (browser)
            browser->m_keeper.selected(inFileSystem ? path : nullptr);
        if (inFileSystem)
            SendMessageW(window, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

} // namespace zentyr::ui
