/*
 * Writes and reads quoted values in which an inner quote is doubled. Reading builds up in steps:
 * parseNameQuotedValue splits at the equals sign, and extractQuoted takes the token that
 * findClosingQuote has measured. The object holds just the quote character, so a caller walks a
 * list of pairs by passing the text from the returned position on.
 */
#include "ui/controls/QuotedValues.h"

#include <algorithm>

namespace zentyr::ui {

std::size_t QuotedValues::countQuoteChars(std::wstring_view text) const
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), m_quote));
}

std::wstring QuotedValues::quoteText(std::wstring_view text) const
{
    std::wstring quoted;
    // Two for the enclosing quotes and one for each doubled one: x'y in single quotes takes 3 + 1
    // + 2 = 6 characters.
    quoted.reserve(text.size() + countQuoteChars(text) + 2);
    quoted += m_quote;
    for (wchar_t character : text) {
        quoted += character;
        if (character == m_quote)
            quoted += m_quote;
    }
    quoted += m_quote;
    return quoted;
}

bool QuotedValues::findClosingQuote(std::wstring_view text, std::size_t& end) const
{
    if (text.empty() || text.front() != m_quote)
        return false;
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] != m_quote)
            continue;
        // In 'x''y'; the quotes at 2 and 3 are passed as a pair, and the one at 5 closes the value
        // with end = 6. An empty value '' ends at 2.
        if (at + 1 < text.size() && text[at + 1] == m_quote) {
            ++at; // a doubled quote stands for one inside the value
            continue;
        }
        end = at + 1;
        return true;
    }
    return false;
}

bool QuotedValues::extractQuoted(std::wstring_view text, std::wstring& quoted, std::size_t& end) const
{
    std::size_t closing = 0;
    if (!findClosingQuote(text, closing))
        return false;
    quoted.assign(text.substr(0, closing));
    end = closing;
    return true;
}

bool QuotedValues::splitNameValue(std::wstring_view text, std::wstring& name, std::size_t& valueStart) const
{
    const std::size_t equals = text.find(L'=');
    if (equals == text.npos) {
        name.clear();
        valueStart = 0;
        return false;
    }
    name.assign(text.substr(0, equals));
    valueStart = equals + 1;
    return true;
}

bool QuotedValues::parseNameQuotedValue(std::wstring_view text, std::wstring& name, std::wstring& quotedValue,
                                        std::size_t& next) const
{
    std::size_t valueStart = 0, valueEnd = 0;
    if (!splitNameValue(text, name, valueStart) || !extractQuoted(text.substr(valueStart), quotedValue, valueEnd)) {
        name.clear();
        quotedValue.clear();
        return false;
    }
    // The value's end is relative to its own start. In User='x''y';Pwd='z' that is 5 + 6 = 11, and
    // the semicolon moves it to 12. On failure it is left untouched.
    next = valueStart + valueEnd;
    if (next < text.size() && text[next] == L';')
        ++next;
    return true;
}

} // namespace zentyr::ui
