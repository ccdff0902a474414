// The list "Field(s) to link to" of the Subreport Links dialog. It takes part in the field tree's drag and drop:
// it takes every drop of fields, and hands the drop on to its page unchanged, which adds the tree's selected field.
// Each entry's data is its row (`VLinkListItem`); the rows themselves belong to the page.
#pragma once

#include "ui/controls/lists/CSExtentListBox.h"

namespace zentyr {
class VLinkListItem;
}

namespace zentyr::ui {

class VLinkListBox final : public CSExtentListBox
{
public:
    /// The row of an entry, or null.
    VLinkListItem* rowAt(int index) const;
    /// The row of the selected entry, or null.
    VLinkListItem* selectedRow() const;
    int selectedIndex() const;
    int count() const;
    void select(int index);
    /// Adds the row at the end and gives its index.
    int addRow(VLinkListItem& row);
    void removeAt(int index);
    void clear();

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

} // namespace zentyr::ui
