// The Properties dialog of a data explorer item: its key and value pairs as a two-column list, in the list's order.
// The tree's Properties command opens it over a connection's live properties or, for an item without one, over the
// item's properties and those of the items above it.
#pragma once

#include "ui/dialogs/Dialog.h"
#include "ui/location/VPropertyListCtrl.h"

namespace zentyr::ui {

class DbItem;

class VDataExplorerFoldersDialog final : public Dialog
{
public:
    /// The item stays its caller's.
    VDataExplorerFoldersDialog(const DbItem& item, HWND parent);

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    const DbItem& m_item;
    VPropertyListCtrl m_list;
};

} // namespace zentyr::ui
