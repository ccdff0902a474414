// The Border page of the Format Editor: the four line styles, tight horizontal, drop shadow, the border colour and
// the background, each with its condition formula. The lists and boxes are rows of the border's table
// (FormatControls); the two colour pickers and the Background box that shows or hides one are written here. It edits
// only the border in the sheet's state record.
#pragma once

#include "ui/controls/colour/CColourPicker.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

namespace zentyr::ui {

class VBorderFormatPage final : public VFormatEditorPage
{
public:
    explicit VBorderFormatPage(VObjectPropertySheet& sheet);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;
    FormatControls& controls() { return m_controls; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// Tight horizontal applies to fields, default formats and subreports only.
    bool tightApplies() const;
    void loadColours();
    void applyEnableRules();
    void showFormulaButtons();
    void onControl(int id, int code);
    void onBackgroundClicked();
    void editFormula(int buttonId);

    FormatControls m_controls;
    CColourPicker m_linePicker;
    CColourPicker m_backgroundPicker;
};

} // namespace zentyr::ui
