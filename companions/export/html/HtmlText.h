// The pieces from which the translator writes HTML: escaped text, links that can only lead somewhere harmless, and
// CSS values built from numbers and a short list of characters. Everything that comes from a page file or a caller
// passes through here before it reaches the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zentyr::html {

/// Text as element content or as a quoted attribute value: &, <, >, " and ' become references, and characters that
/// HTML does not allow (controls other than tab, line feed and carriage return) are left out.
std::string escape(std::string_view utf8);
/// The same, appended to `out`.
void appendEscaped(std::string& out, std::string_view utf8);

/// Whether a link may be written: an address with one of the schemes http, https, mailto and ftp, or one without a
/// scheme (a relative address). Leading blanks and controls inside the scheme do not hide it.
bool isSafeLink(std::string_view address);

/// A font family for a CSS declaration: the name quoted, with only letters, digits, blanks, '-' and '_' kept, and the
/// generic family after it.
std::string fontFamily(std::wstring_view face);

/// "#rrggbb" of a colour reference 0x00BBGGRR.
std::string colour(std::uint32_t reference);

/// Text as it may stand within an address: letters, digits and the characters of `kept` as they are, every other
/// byte as %XX.
std::string percentEncoded(std::string_view text, std::string_view kept);

/// The bytes in base 64, for a data address.
std::string base64(std::span<const std::byte> bytes);

/// Twips as points, "12.50pt".
std::string points(double twips);
/// The same, appended to `out`: a page writes one at every place.
void appendPoints(std::string& out, double twips);
/// The most characters that points are written in.
inline constexpr std::size_t longestPoints = 31;
/// The same into `text`, which has room for longestPoints characters; gives how many it wrote.
std::size_t formatPoints(char* text, double twips);

} // namespace zentyr::html
