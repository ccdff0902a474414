#include "companions/export/html/HtmlText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zentyr::html {

std::string escape(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    appendEscaped(out, utf8);
    return out;
}

namespace {

/// Whether a byte of UTF-8 stands in the page as it is.
constexpr bool isPlain(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'') || c == '\t' || c == '\n' ||
           c == '\r';
}

/// isPlain of every byte, looked up rather than worked out: every character of every text passes through it.
constexpr auto plainBytes = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0; byte < plain.size(); ++byte)
        plain[byte] = isPlain(static_cast<char>(byte));
    return plain;
}();

} // namespace

void appendEscaped(std::string& out, std::string_view utf8)
{
    // Most texts are plain throughout: each run of plain bytes is appended at once.
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t end = at;
        while (end < utf8.size() && plainBytes[static_cast<unsigned char>(utf8[end])])
            ++end;
        out.append(utf8, at, end - at);
        if (end == utf8.size())
            return;
        switch (utf8[end]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: break; // a control character, which is left out
        }
        at = end + 1;
    }
}

bool isSafeLink(std::string_view address)
{
    // Browsers pass over blanks and controls before an address, and tabs and line breaks within it.
    std::string cleaned;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte != 0x7F)
            cleaned += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    }
    if (cleaned.empty())
        return false;
    const std::size_t colon = cleaned.find(':');
    const std::size_t pathStart = cleaned.find_first_of("/?#");
    if (colon == std::string::npos || (pathStart != std::string::npos && pathStart < colon))
        return true;
    const std::string_view scheme = std::string_view(cleaned).substr(0, colon);
    constexpr std::array<std::string_view, 4> allowed = {"http", "https", "mailto", "ftp"};
    for (const std::string_view each : allowed)
        if (scheme == each)
            return true;
    return false;
}

std::string fontFamily(std::wstring_view face)
{
    std::string name;
    for (const wchar_t c : face) {
        const bool kept = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                          c == L' ' || c == L'-' || c == L'_';
        if (kept)
            name += static_cast<char>(c);
    }
    if (name.empty())
        name = "Arial";
    return "'" + name + "', sans-serif";
}

std::string colour(std::uint32_t reference)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#000000";
    // Red, green and blue, each as two digits, from the low byte up.
    for (int part = 0; part < 3; ++part) {
        const std::uint32_t value = (reference >> (8 * part)) & 0xFF;
        text[1 + 2 * part] = digits[value >> 4];
        text[2 + 2 * part] = digits[value & 0xF];
    }
    return text;
}

std::string percentEncoded(std::string_view text, std::string_view kept)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') ||
                           (byte != 0 && kept.find(character) != std::string_view::npos);
        if (plain) {
            out += character;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

std::string base64(std::span<const std::byte> bytes)
{
    constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < count ? std::to_integer<std::uint32_t>(bytes[at + k]) : 0);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= count ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

std::string points(double twips)
{
    std::string text;
    appendPoints(text, twips);
    return text;
}

void appendPoints(std::string& out, double twips)
{
    char text[longestPoints];
    out.append(text, formatPoints(text, twips));
}

std::size_t formatPoints(char* text, double twips)
{
    if (!std::isfinite(twips))
        twips = 0;
    // A whole number of twips is a whole number of hundredths of a point, written without the formatter that a
    // page's every place would otherwise call; its digits are those of "%.2f", made from the right two at a time.
    constexpr double largestWhole = 1e15;
    if (std::fabs(twips) < largestWhole && static_cast<double>(static_cast<long long>(twips)) == twips) {
        static constexpr char pairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        const auto hundredths = static_cast<long long>(twips) * 5;
        unsigned long long rest = hundredths < 0 ? 0 - static_cast<unsigned long long>(hundredths)
                                                 : static_cast<unsigned long long>(hundredths);
        // Made at the end of a room wide enough that a copy of a fixed size, which costs no call, takes all of it.
        constexpr std::size_t copied = 24, longestWholeText = 21;
        char digits[2 * copied + 8];
        char* const end = digits + copied + 8;
        char* first = end - 2;
        std::memcpy(first, "pt", 2);
        first -= 3;
        std::memcpy(first + 1, pairs + 2 * (rest % 100), 2);
        first[0] = '.';
        rest /= 100;
        while (rest >= 100) {
            first -= 2;
            std::memcpy(first, pairs + 2 * (rest % 100), 2);
            rest /= 100;
        }
        if (rest >= 10) {
            first -= 2;
            std::memcpy(first, pairs + 2 * rest, 2);
        } else {
            *--first = static_cast<char>('0' + rest);
        }
        if (hundredths < 0)
            *--first = '-';
        static_assert(longestWholeText <= copied && copied <= longestPoints);
        // Even the shortest, "0.00pt", leaves the copy within the room.
        static_assert(copied + 8 - 6 + copied <= sizeof digits);
        std::memcpy(text, first, copied);
        return static_cast<std::size_t>(end - first);
    }
    // The formatter's text, cut where its buffer of one more, for the zero, would cut it.
    char formatted[longestPoints + 1];
    const int size = std::snprintf(formatted, sizeof formatted, "%.2fpt", twips / 20.0);
    const std::size_t kept = size < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(size), longestPoints);
    std::memcpy(text, formatted, kept);
    return kept;
}

} // namespace zentyr::html
