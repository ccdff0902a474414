/*
 * Shows one or three tab pages over the field format that the caller's state holds, and undoes
 * their edits unless the dialog ends with OK. The constructor copies the date-time, date and time
 * formats before it initialises a page, so the copies hold the values from before the edits. run
 * then shows the sheet and writes the copies back through the same state when needed.
 */
#include "ui/style-pages/VDateTimeCustomStyleSheet.h"

#include "formats/field/RDFieldFormat.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StylePagesMessages.h"

#include <vector>

namespace zentyr::ui {

// state must hold a field format, since the initialiser list already reads from it, and must
// outlive the sheet, which keeps a reference.
VDateTimeCustomStyleSheet::VDateTimeCustomStyleSheet(HWND parent, VObjectPropertySheet& owner,
                                                     VFormatObjectState& state, RDFieldManager* fields, ValueType type,
                                                     RDFieldDefinition* shownField)
    : VObjectPropertySheet(parent),
      m_datePage(*this),
      m_dateTimePage(*this),
      m_timePage(*this),
      m_state(state),
      m_originalDateTime(state.fieldFormat->dateTime()),
      m_originalDate(state.fieldFormat->date()),
      m_originalTime(state.fieldFormat->time())
{
    setFormulaContext(owner.formulaContext());
    setEditAllowed(owner.isEditAllowed());
    std::vector<VFormatEditorPage*> pages;
    if (type == ValueType::date)
        pages = {&m_datePage};
    else if (type == ValueType::time)
        pages = {&m_timePage};
    else
        pages = {&m_dateTimePage, &m_datePage, &m_timePage};
    for (VFormatEditorPage* page : pages) {
        page->setFieldDefinition(shownField);
        static_cast<void>(page->init(&state, fields));
        addPage(*page);
    }
}

void VDateTimeCustomStyleSheet::onInitDialog()
{
    VObjectPropertySheet::onInitDialog();
    SetWindowTextW(handle(), loadString(StyleText::customStyle).c_str());
}

INT_PTR VDateTimeCustomStyleSheet::run()
{
    const INT_PTR answer = doModal();
    // An answer other than IDOK counts as Cancel, so an error value from doModal also puts the
    // copies back.
    if (answer != IDOK) {
        RDFieldFormat& format = *m_state.fieldFormat;
        format.dateTime() = m_originalDateTime;
        format.date() = m_originalDate;
        format.time() = m_originalTime;
    }
    return answer;
}

} // namespace zentyr::ui
