// One entry of a pick list: a value, the text that it is shown and found by, and a description.
#pragma once

#include "fields/values/ValueBytes.h"

#include <string>

namespace zentyr {

struct CPromptValueData
{
    ValueType valueType = ValueType::unknown;
    ValueBytes value = {}; ///< null when the text is no value of the type
    std::wstring text = {};
    std::wstring description = {};

    static CPromptValueData fromText(ValueType type, std::wstring text, std::wstring description = {});
    static CPromptValueData fromValue(ValueType type, const void* value, std::wstring description = {});

    /// "CA - California".
    std::wstring getDisplayText() const { return description.empty() ? text : text + L" - " + description; }
};

/// Null when the text is no value of the type.
ValueBytes parseValueText(ValueType type, std::wstring_view text);

/// Replaces what the user has typed with the way that its value is shown. False, with the text as it was, when it is no
/// value of the type.
bool normalizeValueText(ValueType type, std::wstring& text);

} // namespace zentyr
