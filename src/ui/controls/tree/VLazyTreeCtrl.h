// A tree control that fills an item's children when the item is first opened. A tree model, which stays its caller's,
// fills the root items when the tree is bound to its window and the children of an item that claims children but has
// none yet when it is first expanded. A failing fill is shown to the user: the binding then fails, or the expansion
// is cancelled.
//
//     FieldTreeModel fields(report);
//     VLazyTreeCtrl tree(fields);
//     RETURN_IF_ERROR(tree.create(style, place, dialog, fieldTreeId, false));
//
// With `m_notifyParent` set the tree also tells its parent of every expansion and collapse (TreeMessage
// itemExpanding and itemCollapsing).
#pragma once

#include "ui/controls/tree/CSTreeCtrl.h"

namespace zentyr::ui {

class VLazyTreeCtrl;

class LazyTreeModel
{
public:
    virtual ~LazyTreeModel() = default;
    virtual Status fillRootItems(VLazyTreeCtrl& tree) = 0;
    virtual Status fillChildItems(VLazyTreeCtrl& tree, HTREEITEM item) = 0;
};

class VLazyTreeCtrl : public CSTreeCtrl
{
public:
    explicit VLazyTreeCtrl(LazyTreeModel& model) : m_model(model) {}

    /// Makes the window and fills the root items; a failing fill is shown and destroys the window again.
    Status create(DWORD style, const RECT& rect, HWND parent, int id, bool multipleSelection);
    /// Made where a control of the dialog's template stands, which it replaces, first in the tab order.
    Status createInPlaceOf(int placeholderId, DWORD style, HWND dialog, int id, bool multipleSelection);
    /// Binds a tree of a template and fills its root items.
    Status attach(HWND parent, int id);

    LRESULT onItemExpanding(HTREEITEM item, bool expanding) override;

    bool m_notifyParent = false;
    LazyTreeModel& model() const { return m_model; }

private:
    Status fillRoot();

    LazyTreeModel& m_model;
};

} // namespace zentyr::ui
