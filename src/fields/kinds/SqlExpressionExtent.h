// Whether a piece of SQL stays one expression when the query engine sets it into a query.
//
// The report cannot know the dialect of the server that will read an SQL expression, and a server that reads a string
// or a comment where we read code would run what we never saw. So the text is read as each family of servers reads
// it: standard quoting with bracketed and grave-accented names; strings with backslash escapes after an E and strings
// between dollar tags; and backslash escapes in both kinds of quote with "#" comments. It must be one expression
// under every reading.
//
//     if (const std::optional<std::size_t> end = findEarlyEnd(text))
//         return reportError(FieldError::badSqlExpression, std::wstring(text.substr(*end)));
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zentyr {

/// Where the text stops being one expression: a ";", a "," or closing bracket outside all brackets, a block comment
/// (which may hide code from us but not from the server), a NUL (where the statement's text ends), or a string,
/// quoted name or bracket left open. None when the text is one expression. Line comments are let through: the query
/// engine ends such a text with a line break.
std::optional<std::size_t> findEarlyEnd(std::wstring_view sql);

} // namespace zentyr
