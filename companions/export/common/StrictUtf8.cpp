#include "companions/export/common/StrictUtf8.h"

#include "framework/AsciiText.h"

#include <cstdint>

namespace zentyr {

std::string utf8FromWide(std::wstring_view text)
{
    std::string bytes;
    appendUtf8FromWide(text, bytes);
    return bytes;
}

void appendUtf8FromWide(std::wstring_view text, std::string& bytes)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + 3 * text.size());
    bytes.resize(static_cast<std::size_t>(putUtf8FromWide(text, bytes.data() + at) - bytes.data()));
}

char* putUtf8FromWide(std::wstring_view text, char* out)
{
    constexpr std::uint32_t firstHighSurrogate = 0xD800;
    constexpr std::uint32_t lastHighSurrogate = 0xDBFF;
    constexpr std::uint32_t firstLowSurrogate = 0xDC00;
    constexpr std::uint32_t lastLowSurrogate = 0xDFFF;
    constexpr std::uint32_t firstSupplementary = 0x10000;
    constexpr std::uint32_t replacement = 0xFFFD;
    constexpr int bitsPerSurrogate = 10;
    // The first code point that takes two, three and four bytes, and the lead bits of each length.
    constexpr std::uint32_t firstTwoByte = 0x80;
    constexpr std::uint32_t firstThreeByte = 0x800;
    constexpr unsigned twoByteLead = 0xC0;
    constexpr unsigned threeByteLead = 0xE0;
    constexpr unsigned fourByteLead = 0xF0;
    constexpr unsigned continuationLead = 0x80;
    constexpr int bitsPerContinuation = 6;
    constexpr std::uint32_t continuationBits = 0x3F;

    const auto unit = [&](std::size_t index) { return std::uint32_t{static_cast<std::uint16_t>(text[index])}; };
    const auto isIn = [](std::uint32_t code, std::uint32_t first, std::uint32_t last) {
        return code >= first && code <= last;
    };
    const auto put = [&](unsigned byte) { *out++ = static_cast<char>(byte); };
    const auto putContinuation = [&](std::uint32_t code, int shift) {
        put(continuationLead | ((code >> shift) & continuationBits));
    };
    // A pair of surrogates, two units, takes four bytes; every other unit at most three.
    for (std::size_t index = 0; index < text.size(); ++index) {
        // A run of ASCII, most of what a report writes, goes in at once.
        if (unit(index) < firstTwoByte) {
            const std::size_t run = narrowLeadingAscii(text.substr(index), out);
            out += run;
            index += run;
            if (index == text.size())
                break;
        }
        std::uint32_t code = unit(index);
        if (isIn(code, firstHighSurrogate, lastHighSurrogate) && index + 1 < text.size() &&
            isIn(unit(index + 1), firstLowSurrogate, lastLowSurrogate)) {
            code = firstSupplementary + ((code - firstHighSurrogate) << bitsPerSurrogate) +
                   (unit(++index) - firstLowSurrogate);
        } else if (isIn(code, firstHighSurrogate, lastLowSurrogate)) {
            code = replacement;
        }
        if (code < firstTwoByte) {
            put(code);
        } else if (code < firstThreeByte) {
            put(twoByteLead | (code >> bitsPerContinuation));
            putContinuation(code, 0);
        } else if (code < firstSupplementary) {
            put(threeByteLead | (code >> (2 * bitsPerContinuation)));
            putContinuation(code, bitsPerContinuation);
            putContinuation(code, 0);
        } else {
            put(fourByteLead | (code >> (3 * bitsPerContinuation)));
            putContinuation(code, 2 * bitsPerContinuation);
            putContinuation(code, bitsPerContinuation);
            putContinuation(code, 0);
        }
    }
    return out;
}

} // namespace zentyr
