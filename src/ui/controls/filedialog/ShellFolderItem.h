// One node of the tree of shell folders behind the Web Folders place: an item of its parent folder, with its name,
// its "http://" address and its small icon, and the children found when it was last opened. A node owns its item id
// list, its folder (null for an item that is no folder) and its children; the root belongs to the list that shows it.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Handles.h"

#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui {

struct ShellFolderItem
{
    ShellFolderItem() = default;
    ShellFolderItem(const ShellFolderItem&) = delete;
    ShellFolderItem& operator=(const ShellFolderItem&) = delete;

    TaskMemory<ITEMIDLIST> items; ///< relative to the parent folder; the root's is absolute
    ComPtr<IShellFolder> folder;
    ShellFolderItem* parent = nullptr;
    std::wstring displayName;
    std::wstring address; ///< empty for the root
    IconHandle icon;      ///< the small icon, or none
    std::vector<std::unique_ptr<ShellFolderItem>> children;

    bool isFolder() const { return folder.get() != nullptr; }
    /// Enumerates the folder again: every child that has an "http://" address, by its parsing name or its info tip.
    HRESULT expand();
    /// The first child of that display name, ignoring case; null for none.
    ShellFolderItem* findChild(std::wstring_view name) const;
};

/// A name that the shell hands out in any of its three forms; empty for another form.
std::wstring strretToText(STRRET& name, const ITEMIDLIST* items);

} // namespace zentyr::ui
