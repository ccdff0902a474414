// The list of the Web Folders place: the shell folders whose items have "http://" addresses, shown one level at a
// time, folders first and files by the dialog's file-type filter. It owns its tree of `ShellFolderItem`s, which it
// enumerates a folder at a time when the folder is opened.
//
// Activating a folder opens it; activating a file puts its name into the owner dialog's file-name field and presses
// OK. Tab moves on in the owner dialog.
#pragma once

#include "ui/controls/filedialog/ShellFolderItem.h"
#include "ui/window/ImageListHandle.h"
#include "ui/window/Window.h"

#include <string>
#include <vector>

namespace zentyr::ui {

/// Splits the dialog's filter (description, patterns, ..., each ended by a zero, the list by a second) and keeps the
/// patterns.
std::vector<std::wstring> parseFilterPatterns(const wchar_t* filterList);
/// True when the file name of the address matches one of the ";"-separated patterns, ignoring case.
bool matchesFilterPatterns(std::wstring_view address, std::wstring_view patterns);

class CSShellFolderList : public Window
{
public:
    ~CSShellFolderList() override;

    /// Keeps the owner's toolbar (may be null), builds the root and the small images.
    void bindToolbar(HWND toolbar);
    void parseFilters(const wchar_t* filterList) { m_patterns = parseFilterPatterns(filterList); }
    Status create(const RECT& rect, HWND owner, DWORD style);

    /// Opens the node: its children are enumerated again. False, with everything as it was, when that fails.
    bool navigate(ShellFolderItem* node);
    bool upOneLevel();
    bool openFolderByName(std::wstring_view name);
    /// The root again, with the children enumerated last.
    void goToRoot();
    bool hasName(std::wstring_view name) const;
    void setFilterIndex(int index);
    bool matchesFilter(std::wstring_view address) const;

    const std::wstring& currentFolderText() const { return m_currentFolderText; }
    ShellFolderItem* currentNode() const { return m_current; }
    /// For an owner that builds its own tree (and for tests).
    void setRoot(std::unique_ptr<ShellFolderItem> root);
    void fillList();

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    void buildRoot();
    void activate(int index);
    ShellFolderItem* childAt(int index) const;
    void enableUpButton(bool enabled) const;

    HWND m_owner = nullptr;
    ComPtr<IShellFolder> m_desktop;
    HWND m_toolbar = nullptr;
    ImageListHandle m_images;
    std::unique_ptr<ShellFolderItem> m_root;
    ShellFolderItem* m_current = nullptr;
    std::wstring m_currentFolderText;
    int m_filterIndex = 0;
    std::vector<std::wstring> m_patterns;
    int m_webFolderImage = -1;
    int m_folderImage = -1;
};

} // namespace zentyr::ui
