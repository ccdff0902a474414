// The Boolean page of the Format Editor, for objects that show Boolean values: the pair of texts that true and false
// are written as, with the formula button of that choice, and the sample. It edits the Boolean kind of the sheet's
// field format in place, through one row of its table.
#pragma once

#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

namespace zentyr::ui {

class VBooleanFormatPage final : public VFormatEditorPage
{
public:
    explicit VBooleanFormatPage(VObjectPropertySheet& sheet);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void editFormula();

    FormatControls m_controls;
};

} // namespace zentyr::ui
