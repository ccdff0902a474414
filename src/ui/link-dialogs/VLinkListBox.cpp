/*
 * Keeps each row's address as its list entry's item data, so that a selected index leads straight
 * back to the row object. The lookups check for the list box's error value, -1, and turn it into
 * null. Drops are accepted here but carried out by the parent window.
 */
#include "ui/link-dialogs/VLinkListBox.h"

#include "designer/links/SubreportLinkRows.h"
#include "ui/controls/tree/DragSourceTreeCtrl.h"

namespace zentyr::ui {

VLinkListItem* VLinkListBox::rowAt(int index) const
{
    const LRESULT data = SendMessageW(handle(), LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<VLinkListItem*>(data);
}

VLinkListItem* VLinkListBox::selectedRow() const
{
    const int index = selectedIndex();
    return index < 0 ? nullptr : rowAt(index);
}

int VLinkListBox::selectedIndex() const
{
    return static_cast<int>(SendMessageW(handle(), LB_GETCURSEL, 0, 0));
}

int VLinkListBox::count() const
{
    return static_cast<int>(SendMessageW(handle(), LB_GETCOUNT, 0, 0));
}

void VLinkListBox::select(int index)
{
    SendMessageW(handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int VLinkListBox::addRow(VLinkListItem& row)
{
    const auto index = static_cast<int>(
        SendMessageW(handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.getDisplayText().c_str())));
    // A full or failing list box answers with a negative number, which the caller gets back; there
    // is then no entry to attach the row to.
    if (index >= 0)
        SendMessageW(handle(), LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
    return index;
}

void VLinkListBox::removeAt(int index)
{
    // Only the entry goes: the row object stays alive until its owner erases it.
    SendMessageW(handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void VLinkListBox::clear()
{
    SendMessageW(handle(), LB_RESETCONTENT, 0, 0);
}

bool VLinkListBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    // Answers yes whatever is dragged; the parent judges the fields at the drop.
    case dragQueryDrop: result = 1; return true;
    case dragDropItems: result = SendMessageW(GetParent(handle()), message, wParam, lParam); return true;
    default: return CSExtentListBox::handleMessage(message, wParam, lParam, result);
    }
}

} // namespace zentyr::ui
