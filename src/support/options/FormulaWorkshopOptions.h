// The look of the formula editor and what its search remembers. The option store owns it.
#pragma once

#include "support/options/CSOptionStore.h"

#include <array>
#include <cstdint>
#include <string>

namespace zentyr {

class FormulaWorkshopOptions final : public CSOptionGroup
{
public:
    static constexpr std::wstring_view sectionName = L"Formula Workshop";

    FormulaWorkshopOptions();
    void load() override;

    static constexpr std::size_t historyLength = 15;

    RECT editorPosition{};
    bool maximized = false;
    COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF backgroundColour = GetSysColor(COLOR_WINDOW);
    COLORREF commentColour = RGB(0x00, 0x80, 0x00);
    COLORREF commentBackground = RGB(0xFF, 0xFF, 0xFF);
    COLORREF keywordColour = RGB(0x00, 0x00, 0xFF);
    COLORREF keywordBackground = RGB(0xFF, 0xFF, 0xFF);
    COLORREF selectionColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    COLORREF selectionBackground = GetSysColor(COLOR_HIGHLIGHT);
    std::wstring fontFace;       ///< Never empty once loaded.
    std::int32_t fontSize = 200; ///< In twips.
    std::int16_t tabSize = 4;
    std::int16_t searchType = 0;
    bool matchCase = false;
    bool searchDirection = false;
    std::array<std::wstring, historyLength> findHistory;
    std::array<std::wstring, historyLength> replaceHistory;
    bool useWindowsColours = true;
    std::int16_t formulaLanguageSyntax = 0; ///< Of new formulas: 0 the report syntax, 1 Basic.
    bool sort = false;
};

inline FormulaWorkshopOptions& getFormulaWorkshopOptions()
{
    return getOptionGroup<FormulaWorkshopOptions>();
}

} // namespace zentyr
