#include "parameters/CPromptValueData.h"

#include "formats/valuetext/PlainValueText.h"
#include "formats/valuetext/TextToValue.h"

namespace zentyr {
namespace {

/// The text is the key of its entry, so different numbers must not be rounded to the same one.
constexpr ValueTextOptions exactText{.allDecimals = true};

} // namespace

CPromptValueData CPromptValueData::fromText(ValueType type, std::wstring text, std::wstring description)
{
    ValueBytes value = parseValueText(type, text);
    return {type, std::move(value), std::move(text), std::move(description)};
}

CPromptValueData CPromptValueData::fromValue(ValueType type, const void* value, std::wstring description)
{
    CPromptValueData entry{.valueType = type, .description = std::move(description)};
    if (formatValueAsText(type, value, entry.text, exactText))
        entry.value.assign(type, value);
    return entry;
}

ValueBytes parseValueText(ValueType type, std::wstring_view text)
{
    // Unchecked, any word would pass for the number 0 and for the Boolean true.
    bool valid = false;
    return textToValueChecked(type, text, valid);
}

bool normalizeValueText(ValueType type, std::wstring& text)
{
    const ValueBytes value = parseValueText(type, text);
    return !value.isNull() && formatValueAsText(type, value.get(), text, exactText);
}

} // namespace zentyr
