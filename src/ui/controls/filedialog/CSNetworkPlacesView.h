// What the file dialog shows in place of its look-in box and file list while the Web Folders place is active: a
// disabled combo box that reads "Web Folders" over a list of the web folders known to the system. The file dialog
// makes it when the place is first used and owns it.
#pragma once

#include "ui/controls/filedialog/CSShellFolderList.h"

namespace zentyr::ui {

enum class NetworkViewStyle : DWORD { details = LVS_REPORT, list = LVS_LIST };

class CSNetworkPlacesView
{
public:
    ~CSNetworkPlacesView();

    /// True where the system knows web folders.
    static bool isAvailable();

    /// Makes the combo box and the list over the rectangles (the owner's coordinates), with the dialog's filter list
    /// and zero-based filter index; the toolbar, which may be null, is the owner's.
    Status create(HWND owner, HWND toolbar, const RECT& comboRect, const RECT& listRect, const wchar_t* filterList,
                  int filterIndex);
    void setStyle(NetworkViewStyle style);
    NetworkViewStyle style() const { return m_style; }
    void show(bool shown);
    void resize(int width, int height);
    void refresh() { m_list.goToRoot(); }
    /// Disables the toolbar's folder commands, which mean nothing here; the view buttons stay.
    void disableFolderButtons() const;

    CSShellFolderList& list() { return m_list; }
    HWND combo() const { return m_combo; }
    bool m_fileChosen = false;

private:
    HWND m_owner = nullptr;
    HWND m_toolbar = nullptr;
    HWND m_combo = nullptr;
    CSShellFolderList m_list;
    NetworkViewStyle m_style = NetworkViewStyle::list;
};

} // namespace zentyr::ui
