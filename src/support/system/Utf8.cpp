/*
 * Converts text between UTF-16 and UTF-8 with two loops that take one character at a time and move
 * cursors passed by reference. Each loop checks the room left before it writes, so an early return
 * leaves both cursors at the start of the character that was not converted. The string functions
 * make room for the worst case, run a loop once and take the length of the result from where the
 * target cursor stopped.
 */
#include "framework/AsciiText.h"
#include "support/system/Utf8.h"

#include <cstddef>

namespace zentyr {

namespace {

constexpr std::uint32_t firstHighSurrogate = 0xD800;
constexpr std::uint32_t firstLowSurrogate = 0xDC00;
constexpr int bitsPerSurrogate = 10;
constexpr std::uint32_t surrogateMask = (1 << bitsPerSurrogate) - 1;
constexpr std::uint32_t firstPairedCodePoint = 0x10000;
constexpr std::uint32_t lastCodePoint = 0x10FFFF;
constexpr wchar_t replacementCharacter = 0xFFFD;

constexpr int bitsPerTrailByte = 6;
constexpr std::uint32_t trailMask = (1 << bitsPerTrailByte) - 1;
constexpr std::uint8_t trailMark = 0x80;
constexpr std::size_t maxBytesPerUnit = 3;

// Each table is indexed by the number of bytes that follow the lead byte.
constexpr int maxTrailBytes = 5;
// These marks are also the thresholds by which trailBytesAfter() sorts lead bytes, so they must
// stay in ascending order.
constexpr std::uint8_t leadMarks[maxTrailBytes + 1] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

/// What the marks of a sequence add up to when its bytes are accumulated whole.
constexpr std::uint32_t accumulatedMarks[maxTrailBytes + 1] = {0x00000000, 0x00003080, 0x000E2080,
                                                               0x03C82080, 0xFA082080, 0x82082080};

// Counts the thresholds that the lead byte reaches: 0xE2 reaches 0xC0 and 0xE0 but not 0xF0, so
// two bytes follow. A stray continuation byte (0x80 to 0xBF) reaches none and is taken as a
// character of its own.
int trailBytesAfter(std::uint8_t lead)
{
    int count = 0;
    while (count < maxTrailBytes && lead >= leadMarks[count + 1])
        ++count;
    return count;
}

// Each comparison that holds adds one: 0x20AC passes the first two, so it takes two trail bytes
// after the lead.
int trailBytesFor(std::uint32_t codePoint)
{
    return (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= firstPairedCodePoint);
}

bool isSurrogate(std::uint32_t unit, std::uint32_t firstOfKind)
{
    // Clearing the low ten bits leaves the start of the 1024-unit block, so 0xD83D gives 0xD800.
    return (unit & ~surrogateMask) == firstOfKind;
}

} // namespace

ConversionResult convertUTF8toUTF16(const std::uint8_t*& source, const std::uint8_t* sourceEnd, wchar_t*& target,
                                    wchar_t* targetEnd)
{
    while (source < sourceEnd) {
        const int trailBytes = trailBytesAfter(*source);
        // The sequence takes trailBytes + 1 bytes, hence `<=`. The test must come before the loop
        // below, which reads them all.
        if (sourceEnd - source <= trailBytes)
            return ConversionResult::sourceExhausted;

        std::uint32_t codePoint = 0;
        for (int i = 0; i <= trailBytes; ++i)
            codePoint = (codePoint << bitsPerTrailByte) + source[i];
        // The bytes were added with their marks still on, and one subtraction removes them all: E2
        // 82 AC adds up to 0xE412C, less 0xE2080 is 0x20AC. Malformed bytes can wrap below zero to
        // a huge number, which ends as the replacement character.
        codePoint -= accumulatedMarks[trailBytes];

        const bool needsPair = codePoint >= firstPairedCodePoint && codePoint <= lastCodePoint;
        if (targetEnd - target < (needsPair ? 2 : 1))
            return ConversionResult::targetExhausted;
        if (needsPair) {
            // For 0x1F600 the offset is 0xF600, whose upper ten bits 0x3D give 0xD83D and lower
            // ten bits 0x200 give 0xDE00.
            const std::uint32_t offset = codePoint - firstPairedCodePoint;
            *target++ = static_cast<wchar_t>(firstHighSurrogate + (offset >> bitsPerSurrogate));
            *target++ = static_cast<wchar_t>(firstLowSurrogate + (offset & surrogateMask));
        } else {
            *target++ = codePoint > lastCodePoint ? replacementCharacter : static_cast<wchar_t>(codePoint);
        }
        source += trailBytes + 1;
    }
    return ConversionResult::ok;
}

ConversionResult convertUTF16toUTF8(const wchar_t*& source, const wchar_t* sourceEnd, std::uint8_t*& target,
                                    std::uint8_t* targetEnd)
{
    while (source < sourceEnd) {
        std::uint32_t codePoint = *source;
        // The length is tested before source[1] is read. A high surrogate without its partner
        // stays a single unit and becomes three bytes.
        const bool isPair = isSurrogate(codePoint, firstHighSurrogate) && sourceEnd - source > 1 &&
                            isSurrogate(source[1], firstLowSurrogate);
        if (isPair) {
            codePoint =
                firstPairedCodePoint + ((codePoint & surrogateMask) << bitsPerSurrogate) + (source[1] & surrogateMask);
        }

        const int trailBytes = trailBytesFor(codePoint);
        if (targetEnd - target <= trailBytes)
            return ConversionResult::targetExhausted;
        // Filled from the back, because each step takes the lowest six bits. What is left in
        // codePoint afterwards belongs in the lead byte: 0x20AC gives AC, then 82, and leaves 2
        // for E2.
        for (int i = trailBytes; i > 0; --i) {
            target[i] = static_cast<std::uint8_t>(trailMark | (codePoint & trailMask));
            codePoint >>= bitsPerTrailByte;
        }
        target[0] = static_cast<std::uint8_t>(leadMarks[trailBytes] | codePoint);
        target += trailBytes + 1;
        source += isPair ? 2 : 1;
    }
    return ConversionResult::ok;
}

std::string toUtf8(std::wstring_view text)
{
    // Three bytes per unit is the most needed, as a surrogate pair takes four bytes for its two
    // units. The conversion therefore cannot run out of room, and its result need not be checked.
    std::string bytes(text.size() * maxBytesPerUnit, '\0');
    auto* const first = reinterpret_cast<std::uint8_t*>(bytes.data());
    const wchar_t* source = text.data();
    std::uint8_t* target = first;
    convertUTF16toUTF8(source, source + text.size(), target, first + bytes.size());
    bytes.resize(target - first);
    return bytes;
}

std::string_view toUtf8(std::wstring_view text, std::string& buffer)
{
    // The buffer only grows and may hold bytes of an earlier, longer text past the end, so the
    // returned view carries its own length.
    if (buffer.size() < text.size() * maxBytesPerUnit)
        buffer.resize(text.size() * maxBytesPerUnit);
    const std::size_t at = narrowLeadingAscii(text, buffer.data());
    if (at == text.size())
        return {buffer.data(), at};
    // The rest from the first character beyond ASCII, which no pair of units straddles.
    const wchar_t* source = text.data() + at;
    auto* const first = reinterpret_cast<std::uint8_t*>(buffer.data());
    std::uint8_t* target = first + at;
    convertUTF16toUTF8(source, text.data() + text.size(), target, first + buffer.size());
    return {buffer.data(), static_cast<std::size_t>(target - first)};
}

std::wstring fromUtf8(std::string_view bytes)
{
    // No sequence gives more units than it has bytes.
    std::wstring text(bytes.size(), L'\0');
    const auto* source = reinterpret_cast<const std::uint8_t*>(bytes.data());
    wchar_t* target = text.data();
    convertUTF8toUTF16(source, source + bytes.size(), target, target + text.size());
    text.resize(target - text.data());
    return text;
}

} // namespace zentyr
