// The text of one value, in the pieces that the page layout places apart:
//
//     |$            (1,234.50)             |
//      fixed  floating   floating     fixed
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// Locales group digits with it, and users type a space for it.
inline constexpr wchar_t noBreakSpace = L'\u00A0';

/// Signs and symbols on one side of the value.
struct ValueAffix
{
    std::wstring text;
    /// The text with the signs and symbols that this value leaves out, for which the whole column keeps room.
    std::wstring measure;

    void append(std::wstring_view piece, bool shown = true)
    {
        measure += piece;
        if (shown)
            text += piece;
    }

    void prepend(std::wstring_view piece, bool shown = true)
    {
        measure.insert(0, piece);
        if (shown)
            text.insert(0, piece);
    }

    void clear()
    {
        text.clear();
        measure.clear();
    }
};

struct ValueTextPieces
{
    ValueAffix fixedLeading;    ///< At the field's leading edge, whatever the alignment.
    ValueAffix floatingLeading; ///< Just before the digits.
    std::wstring valueText;     ///< The digits, or the whole of a value that is no number.
    ValueAffix floatingTrailing;
    ValueAffix fixedTrailing;

    /// Whether a fixed currency symbol stands inside the negative sign.
    bool fixedLeadingInsideSign = true;
    bool fixedTrailingInsideSign = true;

    /// The strings keep their memory, so pieces that are used again allocate nothing.
    void clearTexts()
    {
        for (ValueAffix* affix : {&fixedLeading, &floatingLeading, &floatingTrailing, &fixedTrailing})
            affix->clear();
        valueText.clear();
    }

    std::wstring joinTexts() const
    {
        return fixedLeading.text + floatingLeading.text + valueText + floatingTrailing.text + fixedTrailing.text;
    }
};

} // namespace zentyr
