#include "companions/export/html/HtmlText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace zentyr::html {

std::string escape(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
            break;
        }
        }
    }
    return out;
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
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", reference & 0xFF, (reference >> 8) & 0xFF,
                  (reference >> 16) & 0xFF);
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
    if (!std::isfinite(twips))
        twips = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2fpt", twips / 20.0);
    return text;
}

} // namespace zentyr::html
