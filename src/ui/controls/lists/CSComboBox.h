// A combo box whose drop-down list is a CSListBox, so that its items that are too wide show their whole text in a
// tip. The list is bound when it first asks for its colours; the tip hides when the list closes up.
#pragma once

#include "ui/controls/lists/CSListBox.h"

namespace zentyr::ui {

class CSComboBox : public Window
{
public:
    CSListBox& list() { return m_list; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;
    /// The list box part asked for its colours; its window is `list`.
    virtual void onListColours(HWND list);

private:
    CSListBox m_list;
};

/// Empties the combo box and adds the strings of the ids from `first` on, in order; false as soon as one cannot be
/// loaded (those added stay).
bool fillComboFromStringTable(HWND combo, unsigned first, unsigned count);
/// The same for a dialog's control; false when it has none of that id.
bool fillDialogComboFromStringTable(HWND dialog, int id, unsigned first, unsigned count);

} // namespace zentyr::ui
