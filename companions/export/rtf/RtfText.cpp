#include "companions/export/rtf/RtfText.h"

#include "companions/export/common/StrictUtf8.h"

#include <cstdint>

namespace zentyr {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr char32_t firstOutsideBasicPlane = 0x10000;

// A UTF-16 code unit as the format writes it: a signed 16-bit number.
void appendCodeUnit(std::uint16_t unit, std::string& rtf)
{
    rtf += "\\u";
    rtf += std::to_string(static_cast<std::int16_t>(unit));
    rtf += '?';
}

void appendCharacter(char32_t character, std::string& rtf)
{
    if (character == '\\' || character == '{' || character == '}') {
        rtf += '\\';
        rtf += static_cast<char>(character);
    } else if (character == '\t') {
        rtf += "\\tab ";
    } else if (character < 0x20 || character == 0x7F) {
        // Line breaks belong to the layout, which gives each line a paragraph of its own.
    } else if (character < 0x80) {
        rtf += static_cast<char>(character);
    } else if (character < firstOutsideBasicPlane) {
        appendCodeUnit(static_cast<std::uint16_t>(character), rtf);
    } else {
        const char32_t offset = character - firstOutsideBasicPlane;
        appendCodeUnit(static_cast<std::uint16_t>(0xD800 + (offset >> 10)), rtf);
        appendCodeUnit(static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)), rtf);
    }
}

// The length of the sequence that a lead byte starts, and its bits; 0 for a byte that starts none.
int sequenceLength(unsigned char lead, char32_t& bits)
{
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

// The smallest character that a sequence of each length may carry, so that an overlong form is refused.
constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

} // namespace

void appendRtfText(std::string_view text, std::string& rtf)
{
    for (std::size_t at = 0; at < text.size();) {
        char32_t character = 0;
        const int length = sequenceLength(static_cast<unsigned char>(text[at]), character);
        bool sound = length > 0 && at + static_cast<std::size_t>(length) <= text.size();
        for (int i = 1; sound && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
            sound = (next & 0xC0) == 0x80;
            character = (character << 6) | (next & 0x3F);
        }
        if (sound && length > 1)
            sound = character >= smallestOfLength[length] && character <= 0x10FFFF &&
                    !(character >= 0xD800 && character <= 0xDFFF);
        appendCharacter(sound ? character : replacementCharacter, rtf);
        at += sound ? static_cast<std::size_t>(length) : 1;
    }
}

void appendRtfText(std::wstring_view text, std::string& rtf)
{
    appendRtfText(utf8FromWide(text), rtf);
}

} // namespace zentyr
