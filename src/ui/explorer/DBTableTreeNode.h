// What ties one item of a data explorer tree control to the model item that it shows. Each inserted tree item carries
// its node as its item data; the node knows its tree item, its parent node and the image indices it was given, and
// inserts the tree items of its model item's children. The control owns its nodes; the model, which every control of
// the process shares, owns the items.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace zentyr::ui {

class DbItem;
class VDataExplorerTree;

/// How captions show an item: its name, its description, or both (the database option DisplayDBFieldBy).
enum class CaptionMode : std::int32_t { name = 0, description = 1, nameAndDescription = 2 };

/// The caption of one of the model's fixed names in the user's language; any other name as it is.
std::wstring getDataExplorerCaption(const std::wstring& name);

class DBTableTreeNode
{
public:
    DBTableTreeNode(DbItem& item, DBTableTreeNode* parent) : m_item(&item), m_parent(parent) {}
    DBTableTreeNode(const DBTableTreeNode&) = delete;
    DBTableTreeNode& operator=(const DBTableTreeNode&) = delete;

    /// Inserts the node's tree item as its parent's last child; with `expandParent` the parent opens when its model
    /// item is expanded.
    bool insert(VDataExplorerTree& tree, bool expandParent);
    /// Inserts the tree items of the model item's children that are not shown yet, and those of the expanded ones
    /// below them; refreshes the images of those that are.
    bool insertChildren(VDataExplorerTree& tree, bool expand);
    /// The node of a child tree item that shows `item`; null when none does.
    DBTableTreeNode* findChildNode(const VDataExplorerTree& tree, const DbItem& item) const;
    std::wstring getText(CaptionMode mode) const;

    DbItem* getItem() const { return m_item; }
    DBTableTreeNode* getParentNode() const { return m_parent; }
    HTREEITEM treeItem() const { return m_treeItem; }
    int image() const { return m_image; }
    int selectedImage() const { return m_selectedImage; }
    bool isInserting() const { return m_inserting; }

private:
    /// The selected image for an open connection, else the normal one.
    void showState(VDataExplorerTree& tree) const;

    HTREEITEM m_treeItem = nullptr;
    DbItem* m_item;
    DBTableTreeNode* m_parent;
    int m_image = 0;
    int m_selectedImage = 0;
    bool m_inserting = false;
};

} // namespace zentyr::ui
