// A combo box that completes what is typed with the first item that begins with it, leaving the completed part
// selected so that typing on replaces it; Backspace and Delete take away without completing again. Down arrow opens
// the list; Enter sends message 1329 (autoCompleteEnter) up the parents until one answers nonzero.
#pragma once

#include "ui/controls/lists/CSOwnerDrawComboBox.h"

namespace zentyr::ui {

inline constexpr UINT autoCompleteEnter = 1329;

class CSAutoCompleteComboBox : public CSOwnerDrawComboBox
{
public:
    bool preTranslateMessage(MSG& message) override;

protected:
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    void complete();

    bool m_completeNextEdit = true;
};

} // namespace zentyr::ui
