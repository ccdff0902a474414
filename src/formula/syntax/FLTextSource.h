// A cursor over formula text that hides how lines end.
//
// CR, LF and a pair of the two in either order all read as one line feed. Every text reads as if it ended with one
// more line end, and after that as zeros. Positions index the text as it is stored.
#pragma once

#include "support/strings/Strings.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace zentyr {

class FLTextSource
{
public:
    /// The text must outlive the cursor.
    explicit FLTextSource(std::wstring_view text) : m_text(text.substr(0, text.find(L'\0'))) {}

    std::uint32_t textLength() const { return static_cast<std::uint32_t>(m_text.size()); }
    std::uint32_t position() const { return static_cast<std::uint32_t>(std::min(m_index, m_text.size())); }

    wchar_t current() const
    {
        if (m_index >= m_text.size())
            return m_index == m_text.size() ? L'\n' : L'\0';
        return isLineBreak(m_text[m_index]) ? L'\n' : m_text[m_index];
    }

    wchar_t next() const
    {
        FLTextSource ahead = *this;
        ahead.advance();
        return ahead.current();
    }

    void advance() { m_index += std::max<std::size_t>(lineBreakLength(mid(m_text, m_index)), 1); }

    /// Passes over the current character if it is this one.
    bool accept(wchar_t character)
    {
        if (current() != character)
            return false;
        advance();
        return true;
    }

    bool atLineEnd() const { return current() == L'\n' || current() == L'\0'; }

private:
    std::wstring_view m_text;
    std::size_t m_index = 0;
};

} // namespace zentyr
