/*
 * Edits the format of a field that is embedded in a text object, on the value page alone. show
 * prepares the state and the page, runs the sheet, and passes a changed format to the rich text
 * editor, which applies it to the selected field. No command is made here.
 */
#include "ui/format-dialogs/VFieldElementPropertySheet.h"

#include "fields/RDFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/text/rich/CSRichTextEditor.h"
#include "pages/text/rich/CSRichTextFieldEntry.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-dialogs/ValueFormatPages.h"

namespace zentyr::ui {

// The request is held by reference and used again after the sheet closes, so it must live as long
// as this object.
VFieldElementPropertySheet::VFieldElementPropertySheet(EmbeddedFieldFormatRequest& request)
    : VObjectPropertySheet(request.owner), m_request(request)
{
    // The text object gives the report: its fields, its printer and its fonts.
    m_objects = {&request.text};
}

VFieldElementPropertySheet::~VFieldElementPropertySheet() = default;

bool VFieldElementPropertySheet::prepare()
{
    CSRichTextFieldEntry& element = m_request.field;
    RDFieldDefinition* field = element.getField();
    const ValueType type = toCanonicalValueType(m_request.valueType);
    m_valuePage = makeValueFormatPage(*this, type);
    // Without a field definition or a page for its type there is nothing to edit, and show then
    // ends with ok.
    if (!field || !m_valuePage)
        return false;
    if (!createFieldElementState(element))
        return false;
    RDFieldManager* fields = fieldManager();
    // The page learns its field before it is added and initialised.
    m_valuePage->setFieldDefinition(field);
    addFormatPage(*m_valuePage, FormatStartPage::valueFormat);
    return m_valuePage->init(m_state.get(), fields);
}

void VFieldElementPropertySheet::applyToElement()
{
    CSRichTextFieldEntry& element = m_request.field;
    // Pressing OK with nothing altered leaves the editor alone.
    if (!element.getFieldFormat().isChangedByOther(*m_state->fieldFormat))
        return;
    // The element's own font and colour are handed back with the new format, as this sheet edits
    // neither.
    static_cast<void>(m_request.editor.formatSelectedField(*m_state->fieldFormat, element.getFontColour()));
}

Status VFieldElementPropertySheet::show()
{
    // A value that has no format of its own (a picture, say) has nothing to show.
    if (!prepare())
        return Status::ok;
    RETURN_IF_ERROR(modalAnswer(doModal()));
    applyToElement();
    return Status::ok;
}

Status runEmbeddedFieldFormatSheet(EmbeddedFieldFormatRequest& request)
{
    VFieldElementPropertySheet sheet(request);
    return sheet.show();
}

} // namespace zentyr::ui
