// A list box that makes its own selection, so that pressing on an item that is already selected keeps a multiple
// selection whole until the mouse moves (a drag of all of it begins) or is released (that item alone is selected).
// Keys move the selection as the system's list does, with Shift growing and shrinking a multiple selection. Each
// change is told to the parent as LBN_SELCHANGE. A derived class supplies the drag.
#pragma once

#include "ui/controls/lists/CSExtentListBox.h"

namespace zentyr::ui {

class CSDragListBox : public CSExtentListBox
{
public:
    /// The pointer moves this far from the press, across or down, before a drag begins.
    static constexpr int dragDistance = 4;
    /// Page Up and Page Down move this many items.
    static constexpr int pageItems = 5;

protected:
    virtual void selectForClick(int index, WPARAM keys, int x, int y);
    virtual void beginDrag() = 0;
    virtual HWND getOwnerWindow() = 0;

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int itemAt(int y) const;
    bool isMultiple() const;
    int count() const;
    int caretIndex() const;
    bool isItemSelected(int index) const;
    void setSelected(int index, bool selected);
    void selectRange(int from, int to);
    void selectOnly(int index);
    void notifyParent();
    bool onKeyDown(WPARAM key);
    bool onSingleKey(WPARAM key);
    bool onMultipleKey(WPARAM key);
    bool onShiftKey(WPARAM key);

    POINT m_press{};
    int m_anchor = 0;
    bool m_deferredSelection = false;
    bool m_pressed = false;
};

} // namespace zentyr::ui
