#include "fields/kinds/SqlExpressionExtent.h"

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

/// How one family of servers reads literals, quoted names and comments.
struct SqlLexicon
{
    /// The characters that open a quoted name; "[" is closed by "]", the others by themselves.
    std::wstring_view nameQuotes;
    /// The characters that open a string literal.
    std::wstring_view literalQuotes = L"'";
    /// A backslash takes the next character into every literal.
    bool backslashEscapes = false;
    /// A backslash does so in a literal that opens right after a lone E.
    bool escapeStrings = false;
    /// $tag$ ... $tag$ is a literal.
    bool dollarQuotes = false;
    /// "#" opens a line comment.
    bool hashComments = false;
    /// "--" opens a line comment only before a blank or a control character; otherwise it is two minus signs.
    bool dashesNeedBlank = false;
    /// The characters that end a line comment.
    std::wstring_view lineEnds = L"\n";
};

constexpr SqlLexicon lexicons[] = {
    // Standard quoting, with the bracketed and grave-accented names that several servers take.
    {.nameQuotes = L"\"[`"},
    // Escape strings, dollar-quoted strings, and line comments that end at either line break.
    {.nameQuotes = L"\"", .escapeStrings = true, .dollarQuotes = true, .lineEnds = L"\r\n"},
    // Literals in either quote with backslash escapes, and "#" comments.
    {.nameQuotes = L"`",
     .literalQuotes = L"'\"",
     .backslashEscapes = true,
     .hashComments = true,
     .dashesNeedBlank = true},
};

constexpr std::size_t leftOpen = std::wstring_view::npos;
constexpr wchar_t lastControlCharacter = L' ';

bool isAmong(std::wstring_view characters, wchar_t character)
{
    return characters.find(character) != std::wstring_view::npos;
}

/// Any character beyond ASCII may be part of a name.
bool isWordStart(wchar_t character)
{
    return (character >= L'a' && character <= L'z') || (character >= L'A' && character <= L'Z') || character == L'_' ||
           character >= 0x80;
}

bool isDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

/// One reading of a text under one lexicon.
class ExpressionScan
{
public:
    ExpressionScan(std::wstring_view sql, const SqlLexicon& lexicon) : m_sql(sql), m_lexicon(lexicon) {}

    std::optional<std::size_t> findEarlyEnd()
    {
        struct Opening
        {
            wchar_t closer;
            std::size_t at;
        };
        std::vector<Opening> openings;
        for (std::size_t at = 0; at < m_sql.size();) {
            if (const std::size_t end = skipQuotedOrComment(at); end != at) {
                if (end == leftOpen)
                    return at;
                m_wordStart = leftOpen;
                at = end;
                continue;
            }
            const wchar_t character = m_sql[at];
            const bool isOutsideBrackets = openings.empty();
            if (character == L';' || (character == L',' && isOutsideBrackets) || startsWith(at, L"/*"))
                return at;
            if (character == L'(' || character == L'{')
                openings.push_back({character == L'(' ? L')' : L'}', at});
            if (character == L')' || character == L'}') {
                if (isOutsideBrackets || openings.back().closer != character)
                    return at;
                openings.pop_back();
            }
            followWord(at);
            ++at;
        }
        if (!openings.empty())
            return openings.front().at;
        return std::nullopt;
    }

private:
    bool startsWith(std::size_t at, std::wstring_view text) const { return m_sql.substr(at).starts_with(text); }

    /// Names matter where a letter or a dollar sign means something else inside one.
    void followWord(std::size_t at)
    {
        const wchar_t character = m_sql[at];
        const bool continuesWord = isWordStart(character) || isDigit(character) || character == L'$';
        if (m_wordStart != leftOpen && continuesWord)
            return;
        m_wordStart = isWordStart(character) ? at : leftOpen;
    }

    /// The end of the literal, quoted name or line comment that starts at the position: the position itself when
    /// none starts there, and leftOpen when it is not closed.
    std::size_t skipQuotedOrComment(std::size_t at) const
    {
        const wchar_t character = m_sql[at];
        if (isAmong(m_lexicon.literalQuotes, character))
            return closeQuote(at, character, m_lexicon.backslashEscapes || isAfterLoneE(at));
        if (isAmong(m_lexicon.nameQuotes, character))
            return closeQuote(at, character == L'[' ? L']' : character, false);
        if (isLineComment(at))
            return std::min(m_sql.find_first_of(m_lexicon.lineEnds, at), m_sql.size());
        if (character == L'$' && m_lexicon.dollarQuotes && m_wordStart == leftOpen)
            return skipDollarQuoted(at);
        return at;
    }

    /// A closing quote written twice stands for itself.
    std::size_t closeQuote(std::size_t at, wchar_t closer, bool takesBackslashes) const
    {
        for (std::size_t i = at + 1; i < m_sql.size(); ++i) {
            if (takesBackslashes && m_sql[i] == L'\\') {
                ++i;
                continue;
            }
            if (m_sql[i] != closer)
                continue;
            if (i + 1 < m_sql.size() && m_sql[i + 1] == closer) {
                ++i;
                continue;
            }
            return i + 1;
        }
        return leftOpen;
    }

    bool isAfterLoneE(std::size_t at) const
    {
        return m_lexicon.escapeStrings && m_wordStart != leftOpen && m_wordStart + 1 == at &&
               (m_sql[m_wordStart] == L'E' || m_sql[m_wordStart] == L'e');
    }

    bool isLineComment(std::size_t at) const
    {
        if (m_lexicon.hashComments && m_sql[at] == L'#')
            return true;
        if (!startsWith(at, L"--"))
            return false;
        return !m_lexicon.dashesNeedBlank || at + 2 >= m_sql.size() || m_sql[at + 2] <= lastControlCharacter;
    }

    /// A dollar sign before digits is a parameter, and one that opens no tag is a character like any other.
    std::size_t skipDollarQuoted(std::size_t at) const
    {
        std::size_t tagEnd = at + 1;
        if (tagEnd < m_sql.size() && isWordStart(m_sql[tagEnd])) {
            while (tagEnd < m_sql.size() && (isWordStart(m_sql[tagEnd]) || isDigit(m_sql[tagEnd])))
                ++tagEnd;
        }
        if (tagEnd >= m_sql.size() || m_sql[tagEnd] != L'$')
            return at;
        const std::wstring_view tag = m_sql.substr(at, tagEnd + 1 - at);
        const std::size_t closing = m_sql.find(tag, tagEnd + 1);
        return closing == std::wstring_view::npos ? leftOpen : closing + tag.size();
    }

    std::wstring_view m_sql;
    const SqlLexicon& m_lexicon;
    /// Where the name that the scan stands in began, or leftOpen outside names.
    std::size_t m_wordStart = leftOpen;
};

} // namespace

std::optional<std::size_t> findEarlyEnd(std::wstring_view sql)
{
    std::optional<std::size_t> earliest;
    if (const std::size_t nul = sql.find(L'\0'); nul != std::wstring_view::npos)
        earliest = nul;
    for (const SqlLexicon& lexicon : lexicons) {
        const std::optional<std::size_t> end = ExpressionScan(sql, lexicon).findEarlyEnd();
        if (end && (!earliest || *end < *earliest))
            earliest = end;
    }
    return earliest;
}

} // namespace zentyr
