// Builds a formula's new text from its old one by replacing some spans, and leaves all the rest as it was typed.
#pragma once

#include "formula/SourceSpan.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class TextSplicer
{
public:
    /// The text must outlive the splicer.
    explicit TextSplicer(std::wstring_view oldText) : m_oldText(oldText) {}

    /// Spans must come in the order of the text; one that does not is ignored. A space is added where the replacement
    /// would run together with a neighbouring name.
    void replaceSpan(SourceSpan span, std::wstring_view replacement);

    std::wstring newText() const { return m_newText + std::wstring(m_oldText.substr(m_copiedUpTo)); }

private:
    std::wstring_view m_oldText;
    std::wstring m_newText;
    std::uint32_t m_copiedUpTo = 0;
};

} // namespace zentyr
