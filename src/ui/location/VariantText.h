// A property's value as the database dialogs show and keep it: its text, or the system's conversion of it to text
// (booleans in the user's words where asked); empty when it cannot become text.
#pragma once

#include "framework/Variant.h"

#include <string>

namespace zentyr::ui {

inline std::wstring variantText(const VARIANT& value, bool userBooleans = false)
{
    const auto textOf = [](const VARIANT& text) {
        return text.bstrVal ? std::wstring(text.bstrVal, SysStringLen(text.bstrVal)) : std::wstring();
    };
    if (value.vt == VT_BSTR)
        return textOf(value);
    Variant text;
    if (FAILED(VariantChangeTypeEx(text.put(), const_cast<VARIANT*>(&value), LOCALE_USER_DEFAULT,
                                   userBooleans ? VARIANT_LOCALBOOL : 0, VT_BSTR)) ||
        text.type() != VT_BSTR)
        return {};
    return textOf(text);
}

} // namespace zentyr::ui
