// The Format Editor of a field embedded in a text object that is being edited, when the field is not a string: the
// page of its value's format alone, over the element's field format. After OK the element takes the new field format
// with its own font and colour, when the page changed it.
//
//     EmbeddedFieldFormatRequest request(owner, text, editor, entry, ValueType::number);
//     runEmbeddedFieldFormatSheet(request);   // the text object's formatEmbeddedField
#pragma once

#include "formats/field/RDFieldFormat.h"
#include "support/user/DialogRegistry.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <memory>

namespace zentyr::ui {

class VFieldElementPropertySheet final : public VObjectPropertySheet
{
public:
    explicit VFieldElementPropertySheet(EmbeddedFieldFormatRequest& request);
    ~VFieldElementPropertySheet() override;

    /// Shows the sheet and, after OK, gives the element what changed; Status::userCancelled after Cancel. A value
    /// type without a format page of its own shows nothing.
    Status show();

private:
    bool prepare() override;
    void applyToElement();

    EmbeddedFieldFormatRequest& m_request;
    std::unique_ptr<VFormatEditorPage> m_valuePage;
};

Status runEmbeddedFieldFormatSheet(EmbeddedFieldFormatRequest& request);

} // namespace zentyr::ui
