// A combo box of texts in the system's default GUI font, with helpers to read and choose by text. Disabling it clears
// its selection.
#pragma once

#include "ui/controls/lists/CSComboBox.h"

#include <string>

namespace zentyr::ui {

class CSTextComboBox : public CSComboBox
{
public:
    /// The selected item's text, or the edit field's when nothing is selected.
    std::wstring getText() const;
    /// Selects the first item equal to the text (`exact`) or beginning with it; without one the selection is cleared
    /// and the text goes into the edit field.
    void selectString(const std::wstring& text, bool exact);
    /// Limits the edit field; the limit is remembered when the box accepted it.
    void limitText(int count);
    int textLimit() const { return m_textLimit; }

protected:
    /// Takes the default GUI font, without redrawing.
    void afterSubclass() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int m_textLimit = 0;
};

} // namespace zentyr::ui
