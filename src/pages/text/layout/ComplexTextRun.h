// A stretch of a paragraph that lies within one element, script and line: a part of a shaped text, or a single tab.
#pragma once

#include "pages/fonts/LogicalFont.h"
#include "pages/text/layout/ShapedText.h"

namespace zentyr {

struct ComplexTextRun
{
    RefPtr<const ShapedText> shaped; ///< Null for a tab, and for the one run of an empty paragraph.
    RefPtr<LogicalFont> font;
    std::uint32_t element = 0;
    // The characters of `shaped` that the run shows
    std::size_t first = 0;
    std::size_t end = 0;
    bool isTab = false;

    std::size_t length() const { return end - first; }
    std::wstring_view text() const { return shaped ? shaped->text().substr(first, length()) : std::wstring_view(); }
    bool isRightToLeft() const { return shaped && shaped->analysis().fRTL; }

    /// Of the first `count` characters.
    Twips widthOf(std::size_t count) const
    {
        return shaped ? shaped->widthBefore(first + count) - shaped->widthBefore(first) : 0;
    }
    Twips width() const { return widthOf(length()); }

    std::size_t lengthWithoutTrailingSpace() const
    {
        std::size_t last = end;
        while (last > first && shaped->isWhiteSpace(last - 1))
            --last;
        return last - first;
    }
};

} // namespace zentyr
