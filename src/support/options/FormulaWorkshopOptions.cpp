/*
 * Ties the formula editor's look and search memory to stored value names, and picks a font after
 * loading when none is set.
 */
#include "support/options/FormulaWorkshopOptions.h"

#include "support/system/Locale.h"

namespace zentyr {

FormulaWorkshopOptions::FormulaWorkshopOptions() : CSOptionGroup(sectionName)
{
    bind({
        {L"Editor Position", &editorPosition},
        {L"Maximized", &maximized},
        {L"Text", &textColour},
        {L"Background", &backgroundColour},
        {L"Comment", &commentColour},
        {L"Comment background", &commentBackground},
        {L"Keyword", &keywordColour},
        {L"Keyword background", &keywordBackground},
        {L"Selection", &selectionColour},
        {L"Selection background", &selectionBackground},
        {L"Font", &fontFace},
        {L"Font size", &fontSize},
        {L"Tab size", &tabSize},
        {L"Search type", &searchType},
        {L"Match case", &matchCase},
        {L"Search direction", &searchDirection},
        {L"Use Windows Color", &useWindowsColours},
        {L"Formula Language Syntax", &formulaLanguageSyntax},
        {L"Sort", &sort},
    });
    // The history takes one numbered pair of values per slot, from Find0 and Replace0 up to Find14
    // and Replace14.
    for (std::size_t i = 0; i < historyLength; ++i) {
        const std::wstring number = std::to_wstring(i);
        bind({{L"Find" + number, &findHistory[i]}, {L"Replace" + number, &replaceHistory[i]}});
    }
}

void FormulaWorkshopOptions::load()
{
    CSOptionGroup::load();
    // This has to follow the base load, so that a stored face wins and only an empty one is
    // replaced.
    if (fontFace.empty()) {
        // Formulas read best in fixed pitch, unless the language needs a font of its own.
        const std::wstring_view face = getDefaultFontForLanguage().face;
        // Arial stands for a language without special needs and becomes Courier New; another face
        // is taken as it is.
        fontFace = face == L"Arial" ? L"Courier New" : face;
    }
}

} // namespace zentyr
