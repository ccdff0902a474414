/*
 * Binds a tree window to a model that supplies its items on demand. Each way of binding ends by
 * filling the root items, and later each branch is filled just before it first opens.
 */
#include "ui/controls/tree/VLazyTreeCtrl.h"

#include "support/errors/ErrorChain.h"

namespace zentyr::ui {

Status VLazyTreeCtrl::fillRoot()
{
    const Status filled = m_model.fillRootItems(*this);
    if (filled != Status::ok) {
        static_cast<void>(showError(filled, GetParent(handle())));
        // After this the control has no window, so a caller must stop at the returned status.
        destroyWindow();
    }
    return filled;
}

Status VLazyTreeCtrl::create(DWORD style, const RECT& rect, HWND parent, int id, bool multipleSelection)
{
    RETURN_IF_ERROR(CSTreeCtrl::create(style, rect, parent, id, multipleSelection));
    return fillRoot();
}

Status VLazyTreeCtrl::createInPlaceOf(int placeholderId, DWORD style, HWND dialog, int id, bool multipleSelection)
{
    HWND placeholder = GetDlgItem(dialog, placeholderId);
    if (!placeholder)
        return Status::notSupported;
    // The place is read before the placeholder is destroyed, and turned from screen into dialog
    // coordinates as the rectangle's two corner points.
    RECT place{};
    GetWindowRect(placeholder, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    DestroyWindow(placeholder);
    RETURN_IF_ERROR(create(style, place, dialog, id, multipleSelection));
    SetWindowPos(handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return Status::ok;
}

Status VLazyTreeCtrl::attach(HWND parent, int id)
{
    RETURN_IF_ERROR(subclassItem(parent, id));
    return fillRoot();
}

LRESULT VLazyTreeCtrl::onItemExpanding(HTREEITEM item, bool expanding)
{
    // A collapse, or a branch that already has its items, never reaches the model.
    if (expanding && needsChildItems(item)) {
        const Status filled = m_model.fillChildItems(*this, item);
        if (filled != Status::ok) {
            static_cast<void>(showError(filled, GetParent(handle())));
            return TRUE; // the expansion is cancelled
        }
        // A branch that turned out empty shows no button any more.
        if (!hasChildItems(item))
            setHasChildren(item, false);
    }
    // The parent is told after the fill, so it finds the new children in place; FALSE lets the
    // change go ahead.
    return m_notifyParent ? CSTreeCtrl::onItemExpanding(item, expanding) : FALSE;
}

} // namespace zentyr::ui
