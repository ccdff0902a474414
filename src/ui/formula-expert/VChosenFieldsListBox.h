// A list of an expert's chosen fields: its entries are dragged within it, onto its sibling lists or out of it as a drag
// list's are (the parent answers where they may go), and the fields of the parent's tree are dropped on it. A drop
// from the tree is handed to the parent as `dragDropItems` with the list's control id in its WPARAM.
#pragma once

#include "ui/formula-expert/VDragDropListBox.h"

#include <functional>

namespace zentyr::ui {

class VChosenFieldsListBox final : public VDragDropListBox
{
public:
    /// Whether fields of the tree were ever dropped on the list.
    bool wasDroppedOn() const { return m_droppedOn; }

    /// For the parent: answers a drag list's question with `answer` (where the drag may go, by the drag list's
    /// answers) and its drop with `drop`; false for any other message.
    static bool dispatchDrag(UINT message, LPARAM lParam, LRESULT& result,
                             const std::function<LRESULT(const Drag&)>& answer,
                             const std::function<void(const Drag&)>& drop);

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool m_droppedOn = false;
};

} // namespace zentyr::ui
