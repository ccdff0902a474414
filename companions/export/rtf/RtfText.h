// The text of a rich-text document: every character that the format gives a meaning of its own (a brace, a
// backslash) is escaped, every character beyond ASCII is written as its UTF-16 code units (\uN, with "?" for readers
// that take no Unicode), and control characters other than a tab become nothing.
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// Appends UTF-8 `text` to `rtf` as rich text; a byte that is not part of sound UTF-8 is written as U+FFFD.
void appendRtfText(std::string_view text, std::string& rtf);

/// The same for UTF-16 text, whose unpaired surrogates are written as U+FFFD.
void appendRtfText(std::wstring_view text, std::string& rtf);

} // namespace zentyr
