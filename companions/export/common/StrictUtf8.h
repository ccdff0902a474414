// The UTF-8 that export modules write. It is strict where the server's own conversion is lenient: the server keeps an
// unpaired surrogate, so that a stored string survives a round trip, while a module's output must always be valid
// UTF-8 for the programs that read it.
#pragma once

#include <string>
#include <string_view>

namespace zentyr {

/// The UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view text);
/// The same, appended to `bytes`: a writer that converts every row into one buffer allocates nothing a row.
void appendUtf8FromWide(std::wstring_view text, std::string& bytes);
/// The same, written at `out`, which has room for three bytes a unit of the text; gives the end of what it wrote.
char* putUtf8FromWide(std::wstring_view text, char* out);

} // namespace zentyr
