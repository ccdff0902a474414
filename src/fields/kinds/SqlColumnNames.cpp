/*
 * Splits SQL into words at blanks, operators and brackets, drops the literals, and matches each
 * remaining word against the columns of the given tables. Words that match no column, such as
 * keywords, functions and numbers, are passed over, so no grammar is needed. An open quote or an
 * unknown table ends the search with an incomplete result.
 */
#include "fields/kinds/SqlColumnNames.h"

#include "support/strings/Strings.h"

#include <algorithm>
#include <optional>

namespace zentyr {
namespace {

constexpr std::wstring_view literalQuote = L"'";
constexpr std::wstring_view nameQuotes = L"\"[]`";
constexpr std::wstring_view separators = L" \t\n\r%()*+,-/<=>{}";

bool isAmong(std::wstring_view characters, wchar_t character)
{
    return characters.find(character) != std::wstring_view::npos;
}

/// The words outside literals, without their quotes; none when a quote is left open. A doubled quote within a literal
/// needs no care: it reads as two literals.
std::optional<std::vector<std::wstring>> splitIntoWords(std::wstring_view sql)
{
    std::vector<std::wstring> words(1);
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const bool isLiteral = isAmong(literalQuote, sql[i]);
        const bool isQuotedName = isAmong(nameQuotes, sql[i]);
        if (isLiteral || isAmong(separators, sql[i]))
            words.emplace_back();
        else if (!isQuotedName)
            words.back() += sql[i];
        if (!isLiteral && !isQuotedName)
            continue;

        // Quoted names join the current word, blanks included: `[Order Details].[Price]` becomes
        // the single word `Order Details.Price`. A literal has already begun a new word and adds
        // nothing to it, so `a'b'c` gives `a` and `c`.
        const std::size_t end = sql.find_first_of(isLiteral ? literalQuote : nameQuotes, i + 1);
        if (end == std::wstring_view::npos)
            return std::nullopt;
        if (isQuotedName)
            words.back() += sql.substr(i + 1, end - i - 1);
        i = end;
    }
    // Neighbouring separators leave empty words behind, as does the one that the list starts with.
    std::erase(words, std::wstring());
    return words;
}

} // namespace

SqlColumnNames findSqlColumnNames(std::wstring_view sql, std::span<const DatabaseTable> tables)
{
    const std::optional<std::vector<std::wstring>> words = splitIntoWords(sql);
    if (!words)
        return {{}, false};

    std::vector<std::wstring> names;
    for (const std::wstring_view word : *words) {
        const std::size_t period = word.find(L'.');
        const bool isQualified = period != std::wstring_view::npos;
        const std::wstring column(isQualified ? word.substr(period + 1) : word);

        auto table = std::ranges::find_if(tables, [&](const DatabaseTable& candidate) {
            return std::ranges::any_of(candidate.columns,
                                       [&](const auto& its) { return equalsNoCase(its.name, column); });
        });
        if (table == tables.end())
            continue;
        if (isQualified) {
            table = std::ranges::find_if(
                tables, [&](const auto& candidate) { return equalsNoCase(candidate.name, word.substr(0, period)); });
            if (table == tables.end())
                return {std::move(names), false};
        }
        // The table takes its own spelling and the column that of the text. A column named twice
        // is listed twice.
        names.push_back(table->name + L'.' + column);
    }
    return {std::move(names), true};
}

} // namespace zentyr
