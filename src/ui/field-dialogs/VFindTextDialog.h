// The Find dialog: a text, whether its case and whole words must match, and the direction; Find Next and Mark All
// hand them to a text finder, which moves the selection itself. The settings and the history of searched texts belong
// to the process (`RDTextSearchState::shared`): they outlive the dialog, and every Find dialog shows them.
//
//     DesignerTextFinder finder(document, startObject);
//     VFindTextDialog find(finder, owner);
//     find.doModal();
#pragma once

#include "ui/controls/lists/CSOwnerDrawComboBox.h"
#include "designer/search/RDTextSearch.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/field-dialogs/FieldNameIds.h"
#include "ui/field-dialogs/TextFinder.h"

#include <string>

namespace zentyr::ui {

class VFindTextDialog : public CSDialog
{
public:
    VFindTextDialog(TextFinder& finder, HWND parent);

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::wstring searchedText() const;
    void enableCommands(bool withText);
    void storeOptions();
    /// Adds the text to the history unless the list holds it with the same letters, and makes it the first entry.
    void remember(const std::wstring& text);
    void search(bool markAll);

    CSOwnerDrawComboBox m_texts;
    TextFinder& m_finder;
    RDTextSearchState& m_settings;
    BoundControls<RDTextSearchState> m_options;
};

} // namespace zentyr::ui
