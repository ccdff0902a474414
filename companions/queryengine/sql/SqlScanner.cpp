/*
 * Cuts the user's SQL into tokens which, laid end to end, give back the whole text, and draws from
 * them both the names in the SQL and the command with its markers bound. firstToken settles the
 * kind and length of one piece, tokensOf repeats it until nothing is left, and namesIn and
 * bindCommand walk the list. Tokens are views into the caller's text, which must outlive them.
 */
#include "companions/queryengine/sql/SqlScanner.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/Names.h"

#include <cwctype>

namespace zentyr::qe {
namespace {

constexpr std::wstring_view markerStart = L"{?";
constexpr auto none = std::wstring_view::npos;

enum class TokenKind { word, quotedName, string, comment, marker, other };

struct Token
{
    TokenKind kind;
    std::wstring_view text;
};

/// Up to and including `closer`, or to the end.
std::wstring_view through(std::wstring_view sql, std::wstring_view closer, std::size_t from)
{
    const std::size_t end = sql.find(closer, from);
    return end == none ? sql : sql.substr(0, end + closer.size());
}

std::wstring_view quotedPiece(std::wstring_view sql, std::size_t opening)
{
    const std::wstring_view quote = sql.substr(opening, 1);
    std::wstring_view piece = through(sql, quote, opening + 1);
    // A doubled quote belongs to the piece: 'a''b' first ends after 'a', meets another quote and
    // goes on, 6 characters in all.
    while (sql.substr(piece.size()).starts_with(quote))
        piece = through(sql, quote, piece.size() + 1);
    return piece;
}

Token firstToken(std::wstring_view sql)
{
    if (sql.starts_with(L"--"))
        return {TokenKind::comment, through(sql, L"\n", 2)};
    if (sql.starts_with(L"/*"))
        return {TokenKind::comment, through(sql, L"*/", 2)};
    if (sql.starts_with(markerStart) && sql.find(L'}') != none)
        return {TokenKind::marker, through(sql, L"}", 2)};
    // Tested before the word rule, which would take the N of N'abc' for a name.
    if (sql.starts_with(L'\'') || sql.starts_with(L"N'"))
        return {TokenKind::string, quotedPiece(sql, sql.find(L'\''))};
    if (sql.starts_with(L'"') || sql.starts_with(L'`'))
        return {TokenKind::quotedName, quotedPiece(sql, 0)};

    const auto end = std::ranges::find_if(sql, [](wchar_t each) { return !std::iswalnum(each) && each != L'_'; });
    // At least one character is taken, so tokensOf moves forward on every turn. A "{?" with no "}"
    // after it ends up here too.
    if (end == sql.begin())
        return {TokenKind::other, sql.substr(0, 1)};
    return {TokenKind::word, {sql.begin(), end}};
}

std::vector<Token> tokensOf(std::wstring_view sql)
{
    std::vector<Token> tokens;
    for (; !sql.empty(); sql.remove_prefix(tokens.back().text.size()))
        tokens.push_back(firstToken(sql));
    return tokens;
}

std::wstring unquoted(std::wstring_view piece)
{
    const std::size_t opening = piece.find_first_of(L"'\"`");
    std::wstring text;
    for (std::size_t index = opening + 1; index < piece.size(); ++index) {
        // A quote inside is skipped and the character after it kept, so 'it''s' gives it's; the
        // closing quote has nothing after it and adds nothing.
        if (piece[index] != piece[opening] || ++index < piece.size())
            text += piece[index];
    }
    return text;
}

std::wstring_view nameOfMarker(std::wstring_view marker)
{
    return marker.substr(markerStart.size(), marker.size() - markerStart.size() - 1);
}

/// The position and the text of the first marker.
std::pair<std::size_t, std::wstring_view> findMarker(std::wstring_view text)
{
    const std::size_t start = text.find(markerStart);
    if (start == none || text.find(L'}', start) == none)
        return {none, {}};
    return {start, through(text.substr(start), L"}", 2)};
}

std::vector<Value> valuesOfString(std::wstring_view content, const ParameterLookup& valuesOf)
{
    // Only content that is one marker and nothing else may give a list. The caller must pass
    // content that holds a marker.
    if (findMarker(content).second == content)
        return valuesOf(nameOfMarker(content));

    Value joined = Value::ofText({});
    for (auto found = findMarker(content); found.first != none; found = findMarker(content)) {
        const auto [start, marker] = found;
        const std::vector<Value> values = valuesOf(nameOfMarker(marker));
        if (values.size() != 1)
            throw EngineError{QEResult::queryImpossible, L"A list of values cannot be a part of a string."};
        // One null makes the whole string null. With ann for Name, %{?Name}% grows to %ann, 8
        // characters are removed, and the last % is added after the loop.
        joined.isNull = joined.isNull || values.front().isNull;
        joined.text.append(content.substr(0, start)).append(plainText(values.front().cell()));
        content.remove_prefix(start + marker.size());
    }
    joined.text += content;
    return {joined};
}

bool isPadding(const Token& token)
{
    return token.kind == TokenKind::comment || token.text == L";" || withoutOuterSpace(token.text).empty();
}

} // namespace

std::vector<SqlName> namesIn(std::wstring_view sql)
{
    std::vector<SqlName> names;
    for (const Token& token : tokensOf(sql)) {
        if (token.kind != TokenKind::word && token.kind != TokenKind::quotedName)
            continue;
        // The token points into sql, so its address gives its position. The second test serves
        // [Sales].Id, where the brackets are tokens of their own.
        const std::wstring_view rest = sql.substr(token.text.data() - sql.data() + token.text.size());
        names.push_back({token.kind == TokenKind::word ? std::wstring(token.text) : unquoted(token.text),
                         rest.starts_with(L'.') || rest.starts_with(L"].")});
    }
    return names;
}

Statement bindCommand(std::wstring_view sql, const ParameterLookup& valuesOf)
{
    std::vector<Token> tokens = tokensOf(sql);
    while (!tokens.empty() && isPadding(tokens.back()))
        tokens.pop_back();

    Statement statement;
    for (const auto& [kind, text] : tokens) {
        // Some drivers count markers without knowing about comments.
        if (kind == TokenKind::comment && text.find_first_of(L"?'") != none) {
            // The space keeps the words on both sides apart. A marker inside such a comment is
            // never looked up.
            statement << L" ";
            continue;
        }
        if (kind != TokenKind::marker && (kind != TokenKind::string || findMarker(text).first == none)) {
            statement << text;
            continue;
        }
        // Empty before the first value, so three values for one marker are written with two commas
        // between them.
        std::wstring_view separator;
        for (const Value& value :
             kind == TokenKind::marker ? valuesOf(nameOfMarker(text)) : valuesOfString(unquoted(text), valuesOf))
            (statement << std::exchange(separator, L", ")).bind(value);
    }
    return statement;
}

} // namespace zentyr::qe
