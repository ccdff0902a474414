// The Custom Style sheet of numbers, which the Number page's "Customize..." button opens: its Currency Symbol and
// Number pages edit the page's number or currency format in place, and Cancel gives the format back as it was.
//
//     VNumberCustomStyleSheet sheet(page, parentSheet, state, type);
//     sheet.doModal();                       // the Number page then shows the style that the format has become
#pragma once

#include "formats/field/RDNumericFieldFormat.h"
#include "ui/style-pages/VCustomNumberPages.h"

namespace zentyr::ui {

class VNumberCustomStyleSheet final : public VObjectPropertySheet
{
public:
    /// The pages take the state and the formula context of the sheet that the Number page is on.
    VNumberCustomStyleSheet(HWND parent, VObjectPropertySheet& owner, VFormatObjectState& state, RDFieldManager* fields,
                            ValueType type, RDFieldDefinition* shownField);

    /// IDOK, or IDCANCEL after the format was given back.
    INT_PTR run();

protected:
    /// The sheet is captioned "Custom Style".
    void onInitDialog() override;

private:
    VCustomCurrencyPage m_currencyPage;
    VCustomNumberPage m_numberPage;
    RDNumericFieldFormat& m_format;
    RDNumericFieldFormat m_original;
};

} // namespace zentyr::ui
