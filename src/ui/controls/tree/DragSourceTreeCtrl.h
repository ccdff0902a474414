// A lazily filled tree from which the user drags the selected items into lists of the same dialog (the subreport
// links, the rows and columns of a cross-tab, the data of an analysis). The tree only carries the items: the window
// under the mouse is asked whether it takes them (`dragQueryDrop`) and, on release, is handed them (`dragDropItems`);
// what a drop means is its own affair.
//
// Each item's data is a `DragSourceItem`, which says whether it can be dragged. While a drag runs the tree holds the
// mouse capture; Escape, a right click or the loss of the capture ends it without a drop.
#pragma once

#include "ui/controls/tree/VLazyTreeCtrl.h"

#include <vector>

namespace zentyr::ui {

/// What travels by a drag: the model object of a tree item.
class DragSourceItem
{
public:
    virtual ~DragSourceItem() = default;
    /// Non-null when the item can be dragged for the purpose (1: dropped into a list of a dialog).
    virtual const void* dragObject(int purpose) const = 0;
};

/// Asked of the window under a screen point (lParam: the POINT): nonzero when it takes a drop there.
constexpr UINT dragQueryDrop = 1545;
/// Sent to the window that takes the drop (lParam: a `std::vector<DragSourceItem*>` of the dragged items).
constexpr UINT dragDropItems = 1546;
/// The purpose with which the tree asks its items.
constexpr int dragIntoDialogList = 1;

class DragSourceTreeCtrl : public VLazyTreeCtrl
{
public:
    using VLazyTreeCtrl::VLazyTreeCtrl;

    /// Starts a drag of the item's selection; nothing when the item cannot be dragged.
    virtual void beginDrag(HTREEITEM item);
    /// The window under the screen point that takes a drop there, or null.
    virtual HWND findDropTarget(POINT screen) const;

    void onBeginDrag(HTREEITEM item) override { beginDrag(item); }
    bool isDragging() const { return m_dragging; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    DragSourceItem* itemOf(HTREEITEM item) const;
    POINT toScreen(LPARAM position) const;
    void drop(POINT screen);
    void endDrag();

    bool m_dragging = false;
};

} // namespace zentyr::ui
