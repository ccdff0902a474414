// The "Format Grid Lines" dialog: for each listed kind of a cross-tab's grid lines whether it is drawn, its colour,
// style and width, whether the grid shows lines at all, and for four kinds whether only the grand total's line is
// drawn. It edits a copy of the caller's set, which a sample grid shows as it is set; a click on a line of the sample
// chooses its kind.
//
//     VFormatGridLinesDialog dialog(description.gridLines, description.showGrid, owner);
//     if (dialog.doModal() == IDOK) ... dialog.lines(), dialog.showGrid(), dialog.grandTotalsOnly() ...
#pragma once

#include "model/grid/RDGridLines.h"
#include "ui/controls/colour/CColourPicker.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/grid-format/GridLinesSample.h"

#include <optional>

namespace zentyr::ui {

class VFormatGridLinesDialog final : public CSDialog
{
public:
    VFormatGridLinesDialog(const RDGridLines& lines, bool showGrid, HWND parent);

    const RDGridLines& lines() const { return m_lines; }
    bool showGrid() const { return m_showGrid; }
    const GrandTotalLines& grandTotalsOnly() const { return m_grandTotals; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void onControl(int id, int code);
    void onKindChosen();
    void onStyleChosen();
    void onWidthChosen();
    void onColourChosen(COLORREF colour);
    void onDrawClicked();
    void onGrandTotalClicked();
    void setEnabledStates();
    void redrawSample();
    void onSampleClicked(POINT dialogPoint);
    /// The grand-total line that the current kind has, or none.
    std::optional<std::size_t> grandTotalOfCurrent() const;

    RDGridLines m_lines;
    GrandTotalLines m_grandTotals{};
    bool m_hideGrandTotals;
    bool m_showGrid;
    std::optional<GridLineKind> m_current;
    CColourPicker m_colourPicker;
};

} // namespace zentyr::ui
