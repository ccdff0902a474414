// The base of the report wizard's pages and of the Database Expert's tabs over them: a resizable page of a
// `VWizardSheet` (the sheet owns it), which in a wizard sets the sheet's buttons as it is shown (Next on the first
// page, Back on the last, both between them) and writes its state into the wizard's choices as it is left
// (`storeChoices`). Next and Back go to the neighbouring page unless `nextPage` or `previousPage` names another
// template.
//
// A page with two trees, one of the items that can be chosen and one of those chosen, names them with `setDragTrees`
// and gets the drag between them: a drag starts from the chosen tree, or from the available one when its selection
// holds a field; over the chosen tree the item under the cursor is marked as the place of the drop; releasing the
// button calls the page's `drop`; the right button ends a drag without dropping.
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/CSResizePropSheet.h"

#include <commctrl.h>

#include <vector>

namespace zentyr {
class RDFieldDefinition;
}

namespace zentyr::ui {

class VLazyTreeCtrl;
class VWizardSheet;

class VWizardPage : public CSResizePropPage
{
public:
    /// The ids of the template and of the strings of its tab and its wizard header (0 for none).
    VWizardPage(VWizardSheet* sheet, unsigned templateId, unsigned captionId, unsigned headerTitleId,
                unsigned headerSubtitleId);

    VWizardSheet* sheet() const { return m_sheet; }
    /// The picture that the wizard's header shows while the page is active; 0 for none.
    unsigned headerBitmapId() const { return m_headerBitmapId; }
    bool isDragging() const { return m_dragging; }
    /// The tree that the drag in progress started from.
    HWND dragSource() const { return m_dragSource; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool onWizardFinish() override;
    /// Cancel: false keeps the sheet open.
    virtual bool onQueryCancel() { return true; }
    /// The template of the page that Next (Back) goes to; 0 for the neighbouring one, -1 to stay.
    virtual LRESULT nextPage() { return 0; }
    virtual LRESULT previousPage() { return 0; }
    /// The leave hook: the page writes its state into the wizard's choices.
    virtual void storeChoices() {}
    /// A bold copy of the control's font, for a heading; the page keeps it while the control shows it.
    static FontHandle boldCopyOf(HWND control);

    void setHeaderBitmapId(unsigned id) { m_headerBitmapId = id; }

    // The drag between the page's trees

    /// The tree of the items that can be chosen (a field tree) and that of the chosen ones.
    void setDragTrees(VLazyTreeCtrl* available, HWND destination);
    /// The field of an item of the available tree, made when the report has none yet for its column; null for an item
    /// that names no field.
    RDFieldDefinition* fieldOfAvailable(HTREEITEM item) const;
    /// The available tree anew from the report's fields, which tables added on the data pages change.
    void refillAvailableTree();
    /// Any tree but the available one; the available one when its selected item holds a field.
    bool canAddSelection(HWND tree) const;
    /// The available tree's chosen items in the tree's order: every marked item, and the caret.
    std::vector<HTREEITEM> selectedAvailableItems() const;
    /// The available item that an add moves on to: the next sibling, else the first child of the parent's next one.
    HTREEITEM nextAvailableItem(HTREEITEM item) const;
    static HTREEITEM lastRootItem(HWND tree);
    /// The last child of the item, following the last child down; null without children.
    static HTREEITEM lastChildItem(HWND tree, HTREEITEM item);
    /// The tree's item at the point of the screen, or null.
    static HTREEITEM hitTestTree(HWND tree, POINT screen);
    /// The cursors of a drag: where a drop adds, where the dragged item moves, and where a drop takes it away.
    static HCURSOR dropCursor();
    static HCURSOR moveCursor();
    static HCURSOR removeCursor();
    virtual void beginDrag(HWND tree, HTREEITEM item);
    virtual void endDrag();
    /// Whether a drag may start on the item: on a tree that takes drops, or on the available tree's field.
    virtual bool canStartDrag(HWND tree, HTREEITEM item) const;
    /// The trees over which a drag marks the place of its drop: the chosen tree.
    virtual bool isDropTree(HWND tree) const;
    /// Marks the item under the cursor as the place of the drop, or the last item, with the mark after it.
    virtual void markDropPlace(HWND tree, POINT screen);
    virtual void clearDropMarks();
    /// The cursor for a drag from `source` over `under`: the drop cursor where the drop adds, the remove cursor where
    /// it takes a chosen item away, else the move cursor.
    virtual void showDragCursor(HWND source, HWND under);
    /// The drop of `item`, dragged from `source`: `target` is the chosen tree's item that it goes before (null over
    /// the tree's empty space, the end), and `onDestination` whether it was released over the chosen tree.
    virtual void drop(HWND source, HTREEITEM item, HTREEITEM target, bool onDestination);
    /// The drop released at the point of the screen, over the window `under`: by default `drop`.
    virtual void dropOnto(HWND source, HTREEITEM item, HWND under, POINT screen);

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool isWizardPage() const;
    /// Posts the buttons of the page's place in the wizard.
    void postWizardButtons(bool entering) const;
    void dragOver(POINT screen);
    void releaseDrag(POINT screen);

    VWizardSheet* m_sheet;
    unsigned m_headerBitmapId = 0;
    VLazyTreeCtrl* m_availableTree = nullptr;
    HWND m_destinationTree = nullptr;
    HWND m_dragSource = nullptr;
    HTREEITEM m_dragItem = nullptr;
    bool m_dragging = false;
};

} // namespace zentyr::ui
