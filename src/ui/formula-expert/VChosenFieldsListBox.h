// A list of an expert's chosen fields: its entries are dragged within it, onto its sibling lists or out of it as a drag
// list's are (the parent answers where they may go), and the fields of the parent's tree are dropped on it. A drop
// from the tree is handed to the parent as `dragDropItems` with the list's control id in its WPARAM.
#pragma once

#include "ui/formula-expert/VDragDropListBox.h"

namespace zentyr::ui {

class VChosenFieldsListBox final : public VDragDropListBox
{
public:
    /// Whether fields of the tree were ever dropped on the list.
    bool wasDroppedOn() const { return m_droppedOn; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool m_droppedOn = false;
};

} // namespace zentyr::ui
