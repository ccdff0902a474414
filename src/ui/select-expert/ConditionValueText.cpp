/*
 * Turns a condition's bound into the text of a control and back, so a missing bound or one without
 * bytes shows as an empty text.
 */
#include "ui/select-expert/ConditionValueText.h"

#include "fields/RDFieldDefinition.h"
#include "formats/valuetext/PlainValueText.h"
#include "formats/valuetext/TextToValue.h"

namespace zentyr::ui {

std::wstring conditionValueText(const FieldBound& value)
{
    std::wstring text;
    if (value && value->bytes.get())
        static_cast<void>(formatValueAsText(value->type, value->bytes.get(), text));
    return text;
}

FieldBound conditionValueOfText(const RDFieldDefinition& field, const std::wstring& text)
{
    // A text that begins like a parameter but does not parse as one falls through and is read as a
    // plain value.
    if (text.starts_with(L"{?"))
        if (FieldBound parameter = parseParameterReference(text))
            return parameter;
    bool valid = false;
    const ValueBytes bytes = textToFieldValueChecked(&field, text, valid);
    if (valid && bytes.get())
        return makeFieldValue(field, bytes.get(), false);
    FieldValue typed{.type = ValueType::string, .inclusive = false};
    typed.bytes.setText(text);
    return typed;
}

} // namespace zentyr::ui
