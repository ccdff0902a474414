// The system's tree view with an optional multiple selection.
//
// An item is marked when it has the selected state; the caret is the system's selected item. With multiple selection
// on, Ctrl-clicks toggle marks, Shift-clicks and Shift-arrows mark a visible range from the anchor, a plain click on a
// marked item keeps the marks so that they can be dragged together, and collapsing a branch unmarks what it hides.
// Every Ctrl- or Shift-click posts the selection-changed message (TreeMessages.h) to the parent whatever else is on.
// Without multiple selection the control is the system's.
//
// A posted notice waits in the thread's queue as a message to the control itself, which hands it to the parent in its
// turn, unless the item that it names has been deleted meanwhile (the parent would read a freed item, or one that the
// system made later at the same address).
//
// It is the base of CSTreeCtrl; the items and what the tree tells its parent are there.
#pragma once

#include "ui/window/Window.h"

#include <commctrl.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace zentyr::ui {

class CTreeCtrlEx : public Window
{
public:
    void setMultiSelect(bool on) { m_multiSelect = on; }
    bool isMultiSelect() const { return m_multiSelect; }

    // Marks, walked in visible order; items inside collapsed branches are never counted.
    bool isSelected(HTREEITEM item) const;
    std::size_t getSelectedCount() const;
    HTREEITEM getFirstSelectedItem() const;
    HTREEITEM getNextSelectedItem(HTREEITEM item) const;
    HTREEITEM getPrevSelectedItem(HTREEITEM item) const;
    HTREEITEM getLastSelectedItem() const;
    /// Appends every marked item in visible order and gives their count.
    std::size_t getSelectedItems(std::vector<HTREEITEM>& items) const;
    /// Marks the visible range between the two items, inclusive, alone; the second becomes the caret.
    void selectItems(HTREEITEM from, HTREEITEM to);
    /// Unmarks every visible item but the caret.
    void clearSelection();
    void setMark(HTREEITEM item, bool marked);

    HTREEITEM caret() const { return TreeView_GetSelection(handle()); }

    virtual void DeleteAllItems();
    virtual void DeleteItem(HTREEITEM item);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    /// True when the collapse should go on (rule of collapsing: marked descendants are unmarked).
    void onCollapsing(HTREEITEM item);
    /// Right after a Ctrl- or Shift-click label editing is refused; asking clears the flag.
    bool refusesLabelEdit();
    void setDragStarted() { m_dragStarted = true; }
    /// Posts a message to the parent, with the control's id; the parent gets it in its turn if the item still exists.
    void postToParent(UINT message, HTREEITEM item);
    /// The item is being deleted: the notices naming it that are still on their way are dropped.
    void dropNoticesOf(HTREEITEM item);

    bool m_multiSelect = false;

private:
    bool onLeftButtonDown(WPARAM keys, LPARAM position, LRESULT& result);
    bool onRightButtonDown(LPARAM position);
    bool onKeyDown(WPARAM key, LRESULT& result);
    HTREEITEM itemAt(LPARAM position) const;
    void clearMarksBut(HTREEITEM kept);

    struct PostedNotice
    {
        std::uint32_t serial;
        UINT message;
        HTREEITEM item;
        bool dropped;
    };
    void deliverNotice(std::uint32_t serial);

    std::deque<PostedNotice> m_posted;
    std::uint32_t m_nextSerial = 0;
    HTREEITEM m_anchor = nullptr;
    bool m_modifierClick = false;
    bool m_dragStarted = false;
};

} // namespace zentyr::ui
