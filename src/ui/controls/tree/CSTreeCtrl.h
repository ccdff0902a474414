// The tree control of the designer's dialogs and the data explorer: the system's tree view (with the optional multiple
// selection of CTreeCtrlEx), one image list of 16x16 masked bitmaps used as normal or as state images, insertion and
// lookup helpers, a depth-first index of the items, text search that can have unfilled branches filled, saving and
// restoring which branches are open, and drawing attributes of single items (colour, underline, dotted line, italic).
//
// It tells its parent what happens through the private messages of TreeMessages.h; a derived tree overrides the
// `on...` operations instead. Item data is the caller's. The tree is bound to a template control by `subclass` or made
// by `create`; its image lists are its own.
//
//     CSTreeCtrl tree;
//     RETURN_IF_ERROR(tree.subclassItem(dialog, treeId));
//     const int table = tree.addImage(tableBitmap);                    // 1: index 0 shows no image
//     HTREEITEM orders = tree.insertRootItem(L"Orders", table, true, 0);
//     tree.setItemUnderline(orders, true);
#pragma once

#include "ui/window/CommandUpdate.h"
#include "ui/window/ImageListHandle.h"
#include "ui/controls/tree/CTreeCtrlEx.h"
#include "ui/controls/tree/TreeItemAttributes.h"

#include <optional>
#include <string>
#include <vector>

namespace zentyr::ui {

class CSTreeCtrl : public CTreeCtrlEx, public CommandTarget
{
public:
    static constexpr COLORREF windowTextColour = TreeItemAttributes::windowTextColour;

    CSTreeCtrl() = default;
    ~CSTreeCtrl() override;

    Status create(DWORD style, const RECT& rect, HWND parent, int id, bool multipleSelection);
    void setMultiSelect();
    /// Before the first `addImage`: images are normal images rather than state images.
    void setNormalImages() { m_normalImages = true; }

    bool m_notificationsOn = true;

    /// During the end of a label edit: the text typed, or none when the edit was cancelled.
    const std::optional<std::wstring>& editedLabel() const { return m_editedLabel; }
    bool m_repaintOnFocus = true;
    bool m_inputEnabled = true;
    COLORREF m_maskColour = RGB(255, 255, 255);

    // Items. Parent null is the root; insert-after null is the end.
    HTREEITEM insertItem(const std::wstring& text, HTREEITEM parent, HTREEITEM insertAfter, int image, bool hasChildren,
                         LPARAM data);
    HTREEITEM insertRootItem(const std::wstring& text, int image, bool hasChildren, LPARAM data);
    HTREEITEM insertChildItem(HTREEITEM parent, const std::wstring& text, int image, bool hasChildren, LPARAM data);
    void setItemText(HTREEITEM item, const std::wstring& text);
    std::wstring getItemText(HTREEITEM item) const;
    void setItemData(HTREEITEM item, LPARAM data);
    LPARAM getItemData(HTREEITEM item) const;
    int getImage(HTREEITEM item) const;
    void setImage(HTREEITEM item, int image);
    void setStateImage(HTREEITEM item, int image);
    void setHasChildren(HTREEITEM item, bool hasChildren);
    bool getItemRect(HTREEITEM item, RECT& rect, bool textOnly) const;
    std::size_t getCount() const;

    // Navigation
    HTREEITEM getRootItem() const;
    HTREEITEM getParentItem(HTREEITEM item) const;
    HTREEITEM getChildItem(HTREEITEM item) const;
    HTREEITEM getNextSiblingItem(HTREEITEM item) const;
    HTREEITEM getPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM getSelectedItem() const { return caret(); }
    bool hasChildItems(HTREEITEM item) const { return getChildItem(item) != nullptr; }
    /// The item claims children but has no child item yet.
    bool needsChildItems(HTREEITEM item) const;
    std::size_t getChildCount(HTREEITEM item) const;
    bool isExpanded(HTREEITEM item) const;
    bool isBold(HTREEITEM item) const;

    /// The item's number in pre-order over the whole tree, open or not; -1 for none.
    int getItemIndex(HTREEITEM item) const;
    /// The item of that number; null for -1 or past the end.
    HTREEITEM getItemAtIndex(int index) const;

    void ensureVisible(HTREEITEM item);
    void expandItem(HTREEITEM item, bool expand);
    /// Only for an item with a child item; `recursive` also opens every descendant that has child items.
    void expandBranch(HTREEITEM item, bool recursive, bool expand);
    void sortChildren(HTREEITEM item);

    /// Null item or `select` false removes the caret (and every mark); otherwise the item alone is marked and becomes
    /// the caret.
    void selectItem(HTREEITEM item, bool select);
    /// The item after this one at the same depth: its next sibling, else the first child of its parent's next sibling.
    void selectNextItem(HTREEITEM item);

    void deleteItem(HTREEITEM item) { DeleteItem(item); }
    /// Deletes everything without telling the parent of the selection changes that deleting causes.
    void deleteAllItems();
    void DeleteAllItems() override;
    void DeleteItem(HTREEITEM item) override;

    /// The index of the new image, -1 when the image list cannot be made.
    int addImage(HBITMAP bitmap);
    /// Loads the module's bitmap as the state images; false when it cannot be loaded.
    bool loadStateImages(unsigned bitmapId, int imageWidth, int grow, COLORREF mask);

    void setItemColour(HTREEITEM item, COLORREF colour);
    void setItemItalic(HTREEITEM item, bool on);
    /// The item's drawing attributes; null while it has none.
    const TreeItemAttributes::Record* itemAttributes(HTREEITEM item) const { return m_attributes.find(item); }
    /// Underline and dotted line exclude each other: setting one clears the other.
    void setItemUnderline(HTREEITEM item, bool on);
    void setItemDottedLine(HTREEITEM item, bool on);

    /// Search by text in the order of TreeTextSearch; `fill` offers unfilled branches to `onItemExpanding` first.
    HTREEITEM findItem(const std::wstring& text, bool partial, bool fill);
    HTREEITEM findItemFrom(const std::wstring& text, HTREEITEM start, bool partial, bool fill);
    HTREEITEM findItemAt(const std::wstring& text, HTREEITEM item, bool partial, bool fill);
    /// A direct child of the parent (or root item) of that text, ignoring case; with `mustHaveChildren` only one with
    /// a child item.
    HTREEITEM findChildByText(const std::wstring& text, HTREEITEM parent, bool mustHaveChildren) const;

    /// The item's text, then "." and each ancestor's text up to the root.
    std::wstring getItemPath(HTREEITEM item) const;
    void saveExpandedState(std::vector<std::wstring>& paths) const;
    void restoreExpandedState(const std::vector<std::wstring>& paths);

    bool preTranslateMessage(MSG& message) override;

    // What the tree tells its parent; a derived tree overrides these instead.
    virtual HTREEITEM hitTest(int x, int y, UINT& flags) const;
    virtual LRESULT onItemExpanding(HTREEITEM item, bool expanding);
    virtual void onItemExpanded(HTREEITEM item, bool expanded);
    virtual LRESULT onSelChanging(HTREEITEM oldItem, HTREEITEM newItem);
    virtual void onSelChanged(HTREEITEM oldItem, HTREEITEM newItem);
    virtual LRESULT onBeginLabelEdit(HTREEITEM item);
    virtual LRESULT onEndLabelEdit(HTREEITEM item, const std::wstring& text);
    virtual void onItemClick(HTREEITEM item, UINT hitFlags);
    virtual void onRightClick(HTREEITEM item);
    virtual void onDoubleClick(HTREEITEM item);
    virtual void onBeginDrag(HTREEITEM item);
    virtual void onInputBlocked() {}
    /// A popup menu of the tree opens: its command items take the states that the tree gives them.
    virtual void onInitMenuPopup(HMENU popup) { updateMenuCommands(popup, *this); }
    /// The tree as the command target of its popups; a derived tree handles the commands that it knows.
    bool updateCommand(CommandUpdate&) override { return false; }

protected:
    /// A tree of a template sends its notices in Unicode too.
    void afterSubclass() override { TreeView_SetUnicodeFormat(handle(), TRUE); }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    std::optional<std::wstring> m_editedLabel;
    LRESULT sendToParent(UINT message, HTREEITEM item) const;
    void postIfOn(UINT message, HTREEITEM item);
    bool itemExists(HTREEITEM item) const;
    bool reflectedNotice(const NMHDR& header, LPARAM lParam, LRESULT& result, bool& letParentSee);
    void takeParentFont();

    bool m_normalImages = false;
    ImageListHandle m_images;
    ImageListHandle m_stateImages;
    TreeItemAttributes m_attributes;
};

} // namespace zentyr::ui
