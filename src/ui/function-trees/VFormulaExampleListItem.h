// An example of a function or operator that an editor's tree offers: the text shown, and the text that choosing it
// puts into the formula, where "!" marks the caret. Two examples are equal, and sort, by their shown text alone.
//
//     VFormulaExampleListItem item(L"Mid (str, start)", true, L"Mid (!, )", 0);
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr::ui {

class VFormulaExampleListItem
{
public:
    /// `hasText` is kept only where the shown text is not empty.
    VFormulaExampleListItem(std::wstring_view displayText, bool hasText, std::wstring_view insertionText,
                            std::uint32_t itemValue)
        : m_displayText(displayText),
          m_hasText(hasText && !displayText.empty()),
          m_insertionText(insertionText),
          m_itemValue(itemValue)
    {}

    const std::wstring& displayText() const { return m_displayText; }
    bool hasText() const { return m_hasText; }
    const std::wstring& insertionText() const { return m_insertionText; }
    /// For the maker's use: the help id of a catalogue's row.
    std::uint32_t itemValue() const { return m_itemValue; }

    bool operator==(const VFormulaExampleListItem& other) const { return m_displayText == other.m_displayText; }
    std::weak_ordering operator<=>(const VFormulaExampleListItem& other) const
    {
        return m_displayText <=> other.m_displayText;
    }

private:
    std::wstring m_displayText;
    bool m_hasText;
    std::wstring m_insertionText;
    std::uint32_t m_itemValue;
};

} // namespace zentyr::ui
