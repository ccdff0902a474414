/*
 * Runs a modal sheet whose two pages share the caller's format state and edit its numeric format
 * directly. The constructor copies that format before the pages can change it, and run writes the
 * copy back unless the sheet ends with IDOK.
 */
#include "ui/style-pages/VNumberCustomStyleSheet.h"

#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StylePagesMessages.h"

namespace zentyr::ui {

// m_original is copied through m_format, so m_format has to stay declared before it in the class.
VNumberCustomStyleSheet::VNumberCustomStyleSheet(HWND parent, VObjectPropertySheet& owner, VFormatObjectState& state,
                                                 RDFieldManager* fields, ValueType type, RDFieldDefinition* shownField)
    : VObjectPropertySheet(parent),
      m_currencyPage(*this, type),
      m_numberPage(*this, type),
      m_format(state.fieldFormat->numeric(type)),
      m_original(m_format)
{
    setFormulaContext(owner.formulaContext());
    setEditAllowed(owner.isEditAllowed());
    for (VFormatEditorPage* page :
         {static_cast<VFormatEditorPage*>(&m_currencyPage), static_cast<VFormatEditorPage*>(&m_numberPage)}) {
        page->setFieldDefinition(shownField);
        static_cast<void>(page->init(&state, fields));
        addPage(*page);
    }
    m_startPageTemplateId = customNumberTemplate;
}

void VNumberCustomStyleSheet::onInitDialog()
{
    VObjectPropertySheet::onInitDialog();
    SetWindowTextW(handle(), loadString(StyleText::customStyle).c_str());
}

INT_PTR VNumberCustomStyleSheet::run()
{
    const INT_PTR answer = doModal();
    // Edits are already in the shared format by now, so there is nothing to store on IDOK.
    if (answer != IDOK)
        m_format = m_original;
    return answer;
}

} // namespace zentyr::ui
