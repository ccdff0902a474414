// Texts of name=value pairs whose values are enclosed in a quote character, with the quote doubled inside, as the
// connection strings of OLAP data sources hold them:  User='x''y';Pwd='z'
//
// Positions are offsets into the text given. A quoted token keeps its quotes and its doubled quotes as they stand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentyr::ui {

class QuotedValues
{
public:
    explicit QuotedValues(wchar_t quote = L'"') : m_quote(quote) {}

    std::size_t countQuoteChars(std::wstring_view text) const;
    /// The text in quotes, every quote inside doubled.
    std::wstring quoteText(std::wstring_view text) const;
    /// When the text starts with a quote: true, with `end` just after its closing quote.
    bool findClosingQuote(std::wstring_view text, std::size_t& end) const;
    bool extractQuoted(std::wstring_view text, std::wstring& quoted, std::size_t& end) const;
    /// The characters before the first "=" and the position after it; false, both empty, without one.
    bool splitNameValue(std::wstring_view text, std::wstring& name, std::size_t& valueStart) const;
    /// A name, "=", a quoted value and an optional ";"; `next` is where the following pair starts.
    bool parseNameQuotedValue(std::wstring_view text, std::wstring& name, std::wstring& quotedValue,
                              std::size_t& next) const;

private:
    wchar_t m_quote;
};

} // namespace zentyr::ui
