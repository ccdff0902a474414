// Texts of the system's locales, and the language that the host asks for.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zentyr {

constexpr LCID userDefaultLocale()
{
    return LOCALE_USER_DEFAULT;
}

bool getLocaleInfoString(LCTYPE type, std::wstring& text, LCID locale);

/// The same for the user's locale.
bool getLocaleString(LCTYPE type, std::wstring& text);

/// The language and country in three letters, such as "ENU".
bool getLanguageAbbreviation(std::wstring& text, LCID locale);

/// The primary language that a host has asked for by adding a global atom; 0 when none has.
LANGID getHostLanguage();

struct DefaultFont
{
    std::wstring_view face;
    LONG heightInTwips;
};

/// The font that new objects and editors start with.
DefaultFont getDefaultFontForLanguage(LANGID language = GetUserDefaultLangID());

} // namespace zentyr
