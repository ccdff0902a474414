// A list box whose items the user drags. While the pointer moves the parent is asked what a drop there would do
// (`askDropMessage`), and the answer chooses the pointer's shape; on release the parent is told to drop
// (`dropMessage`). Both carry the drag's record in their LPARAM. The parent decides everything: the list box moves
// nothing itself.
//
//     VDragDropListBox values;
//     values.subclassItem(dialog, valuesId);
//     // the parent: case VDragDropListBox::askDropMessage: return VDragDropListBox::moveAnswer;
#pragma once

#include "ui/controls/lists/CSDragListBox.h"

namespace zentyr::ui {

class VDragDropListBox : public CSDragListBox
{
public:
    static constexpr UINT dropMessage = 1288;
    static constexpr UINT askDropMessage = 1289;
    /// What the parent answers the question; anything else refuses the drop.
    static constexpr LRESULT copyAnswer = 0, moveAnswer = 1, removeAnswer = 2, swapAnswer = 3;

    /// A drag in progress; points are in screen coordinates.
    struct Drag
    {
        VDragDropListBox* listBox = nullptr;
        POINT start{};
        POINT current{};
    };

    void enableDrag(bool on) { m_dragEnabled = on; }

protected:
    void beginDrag() override;
    HWND getOwnerWindow() override { return GetParent(handle()); }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void endDrag();

    bool m_dragEnabled = true;
    bool m_dragging = false;
    Drag m_drag;
    HWND m_previousCapture = nullptr;
    HCURSOR m_previousCursor = nullptr;
};

} // namespace zentyr::ui
