// The two-column list ("Name", "Value") that shows the property list of a data explorer item: one row a pair, in the
// list's order. The name column takes half the control's width; the value column as much, or the width of the widest
// value when that is more. A value's line breaks show as two blanks, since a row has one line.
//
//     VPropertyListCtrl list;
//     RETURN_IF_ERROR(list.subclassItem(dialog, propertiesListId));
//     list.fillFromItem(&item);
//
// The control subclasses a list view of a dialog template in report view, and owns nothing beyond it.
#pragma once

#include "ui/window/Window.h"

#include <string_view>

namespace zentyr::ui {

class DbItem;

class VPropertyListCtrl : public Window
{
public:
    /// Replaces the rows and columns by the item's property list; nothing happens without an item.
    void fillFromItem(const DbItem* item);
    /// Inserts a row at `row` with the name in the first column and the value in the second.
    void addRow(std::wstring_view name, std::wstring_view value, int row);
};

} // namespace zentyr::ui
