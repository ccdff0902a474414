// Draws and measures single lines through the system's shaping library, so that every script is laid out properly and
// characters that the selected font lacks come from another. Everything here is in the device context's own units.
#pragma once

#include "framework/Handles.h"

#include <span>
#include <string_view>

namespace zentyr {

/// Punctuation, symbols, kana and full-width forms, which Latin fonts often lack.
constexpr bool isSymbolOrCJKCharacter(wchar_t c)
{
    return (c >= 0x2000 && c <= 0x22FF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3300 && c <= 0x33FF) ||
           (c >= 0xFF00 && c <= 0xFFFE);
}

constexpr bool isPrivateUseCharacter(wchar_t c)
{
    return c >= 0xE000 && c <= 0xF8FF;
}

struct ShapingOptions
{
    /// One for each character, in place of the font's own.
    std::span<const int> advances = {};
    bool expandTabs = false;
    /// A single stop repeats; without any, there is one every eight average characters.
    std::span<const int> tabStops = {};
    bool forMetafile = false;
    /// Shows digits as the user's locale asks.
    bool substituteDigits = false;
};

/// A line of text, shaped in the font that is selected into a device context. Both must outlive it.
class ShapedString : ScopeBound
{
public:
    ShapedString(HDC dc, std::wstring_view text, const ShapingOptions& options = {});
    ~ShapedString();

    /// `options` are ETO_ flags. False if the text could not be shaped, as an empty one cannot.
    bool draw(POINT position, UINT options, const RECT* clip) const;

    /// Zero if the text could not be shaped.
    SIZE size() const;

private:
    void* m_analysis = nullptr;
};

bool textOutComplex(HDC dc, POINT position, std::wstring_view text, const RECT* clip = nullptr, UINT options = 0);

/// Tab stops count from the text's own position. Gives the width drawn.
int tabbedTextOutComplex(HDC dc, POINT position, std::wstring_view text, std::span<const int> tabStops,
                         UINT options = 0);

SIZE getTabbedTextExtentComplex(HDC dc, std::wstring_view text, std::span<const int> tabStops);

} // namespace zentyr
