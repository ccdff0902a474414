// A list of the Chart Expert's data panes: its entries are dragged within it or out of it as a drag list's are (the
// pane answers where they may go), and the fields of the pane's tree are dropped on it. A drop from the tree is handed
// to the pane as `dragDropItems` with the list's control id in its WPARAM.
#pragma once

#include "ui/formula-expert/VDragDropListBox.h"

namespace zentyr::ui {

class VChartDataListBox final : public VDragDropListBox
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
