// A combo box of plain string items (the system draws them) whose drop-down list scrolls sideways as far as its
// widest item: the widest width is kept as strings are added and deleted, or measured when the list drops down, and
// the list is made tall enough for its horizontal scroll bar.
#pragma once

#include "ui/controls/lists/CSComboBox.h"

namespace zentyr::ui {

class CSOwnerDrawComboBox : public CSComboBox
{
public:
    bool m_autoExtent = false;
    /// Measure every item when the list drops down rather than as each is added.
    bool m_measureWhenDropping = false;

    int widestWidth() const { return m_widest; }
    /// The text's extent in the combo box's font plus the font's average character width.
    virtual int getItemWidth(int index) const;
    int textWidth(const std::wstring& text) const;
    /// The widest of all items, set as the list's horizontal extent.
    void recomputeWidest();

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;
    void onListColours(HWND list) override;

private:
    int m_widest = 0;
    bool m_resizing = false;
    bool m_nudged = false;
};

} // namespace zentyr::ui
