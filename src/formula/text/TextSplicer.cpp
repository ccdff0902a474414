/*
 * Copies the old text up to each replaced span and then the replacement; `newText` adds what
 * follows `m_copiedUpTo`.
 */
#include "formula/text/TextSplicer.h"

#include "formula/syntax/ReservedWords.h"

namespace zentyr {
namespace {

bool wouldRunTogether(std::wstring_view before, std::wstring_view after)
{
    return !before.empty() && !after.empty() && isNamePart(before.back()) && isNamePart(after.front());
}

} // namespace

void TextSplicer::replaceSpan(SourceSpan span, std::wstring_view replacement)
{
    // Ignoring a span that starts before `m_copiedUpTo` keeps the unsigned length below from
    // wrapping around to a huge number.
    if (span.start < m_copiedUpTo || span.end <= span.start || span.end > m_oldText.size())
        return;
    m_newText += m_oldText.substr(m_copiedUpTo, span.start - m_copiedUpTo);
    if (wouldRunTogether(m_newText, replacement))
        m_newText += L' ';
    m_newText += replacement;
    if (wouldRunTogether(replacement, m_oldText.substr(span.end)))
        m_newText += L' ';
    m_copiedUpTo = span.end;
}

} // namespace zentyr
