/*
 * Reads locale texts with a query for the size and a second for the text, and chooses a language
 * or font by scanning a constant table, with a fallback when no entry matches. The shorter text
 * functions only fix one argument of getLocaleInfoString.
 */
#include "support/system/Locale.h"

#include <cwchar>
#include <utility>

namespace zentyr {

namespace {

struct LanguageAtom
{
    LANGID language;
    const wchar_t* atomName;
};

/// The first whose atom exists wins.
constexpr LanguageAtom languageAtoms[] = {
    {LANG_GERMAN, L"ZTWLCID7"},      {LANG_ENGLISH, L"ZTWLCID9"},  {LANG_SPANISH, L"ZTWLCID10"},
    {LANG_FRENCH, L"ZTWLCID12"},     {LANG_ITALIAN, L"ZTWLCID16"}, {LANG_JAPANESE, L"ZTWLCID17"},
    {LANG_PORTUGUESE, L"ZTWLCID22"},
};

struct LanguageFont
{
    LANGID language;
    DefaultFont font;
};

// Matched on the whole LANGID, sublanguage included: 0x0404 and 0x0804 each find their Chinese
// font, while 0x0C04 (Hong Kong) falls to otherLanguagesFont.
constexpr LanguageFont languageFonts[] = {
    {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), {L"新細明體", 210}},
    {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), {L"ＭＳ Ｐゴシック", 210}},
    {MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), {L"바탕", 200}},
    {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), {L"宋体", 210}},
};

// At 20 twips to the point, 200 is 10 points and the 210 above is 10.5.
constexpr DefaultFont otherLanguagesFont{L"Arial", 200};

} // namespace

bool getLocaleInfoString(LCTYPE type, std::wstring& text, LCID locale)
{
    const int size = GetLocaleInfoW(locale, type, nullptr, 0);
    std::wstring buffer(size, L'\0');
    if (size == 0 || GetLocaleInfoW(locale, type, buffer.data(), size) == 0)
        return false;
    // The size counts the terminator: "ENU" comes back as 4 and is cut to 3, or the string would
    // end in a NUL and not equal L"ENU".
    buffer.resize(std::wcslen(buffer.c_str()));
    text = std::move(buffer);
    return true;
}

bool getLocaleString(LCTYPE type, std::wstring& text)
{
    return getLocaleInfoString(type, text, userDefaultLocale());
}

bool getLanguageAbbreviation(std::wstring& text, LCID locale)
{
    return getLocaleInfoString(LOCALE_SABBREVLANGNAME, text, locale);
}

LANGID getHostLanguage()
{
    for (const auto& [language, atomName] : languageAtoms) {
        if (GlobalFindAtomW(atomName) != 0)
            return language;
    }
    return LANG_NEUTRAL;
}

DefaultFont getDefaultFontForLanguage(LANGID language)
{
    for (const LanguageFont& entry : languageFonts) {
        if (entry.language == language)
            return entry.font;
    }
    return otherLanguagesFont;
}

} // namespace zentyr
