// What the pages of the Custom Style sheets share: rows of the format tables for their plain controls, a formula
// button beside each option, which edits the formula of the page's kind of the sheet's field format, and the sample.
// Each writes a change into the field format at once, so that the sample follows.
#pragma once

#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

namespace zentyr {
class RDCommonFieldFormat;
}

namespace zentyr::ui {

class VCustomStylePage : public VFormatEditorPage
{
public:
    VCustomStylePage(VObjectPropertySheet& sheet, unsigned templateId, std::span<const FormatBinding> rows)
        : VFormatEditorPage(sheet, templateId), m_controls(rows)
    {}

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;

protected:
    /// The kind whose formulas the page's buttons edit.
    virtual RDFormatOptionsBase* editedKind() = 0;
    virtual void onControl(int id, int code) = 0;

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void showFormulaButtons();
    void editFormula(int buttonId);
    /// The user chose a look of their own: the options no longer follow the system's defaults.
    void leaveSystemDefaults();
    void redrawSample();

    FormatControls m_controls;
    RDCommonFieldFormat* m_common = nullptr;
};

} // namespace zentyr::ui
