#include "document/legacy/LegacyObjectFormat.h"

#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"

#include <cstring>

namespace zentyr {
namespace {

constexpr std::uint16_t olderEdition = 64;
constexpr std::uint16_t currentEdition = 80;
constexpr FileVersion firstVersionWithStyleCodes{2, 0, 0};
/// Set on the value at 23 by the widening, which tells the field format where the value came from.
constexpr std::uint16_t widenedMark = 0x8000;
constexpr std::uint16_t mostStringLines = 2;

constexpr std::size_t styleCodeOffset = 21;
constexpr std::size_t oldStyleByteOffset = 20;
constexpr std::size_t stringLinesOffset = 76;
constexpr std::size_t stringSettingOffset = 78;

std::uint16_t wordAt(const std::uint8_t* bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void putWord(std::uint8_t* bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

/// The style code of the oldest files, which kept it in one byte.
std::uint16_t styleCodeFromByte(std::uint8_t code)
{
    constexpr std::uint8_t firstShifted = 2;
    constexpr std::uint8_t lastShifted = 10;
    constexpr std::uint16_t shift = 7;
    constexpr std::uint16_t otherCode = 2;
    if (code == 1)
        return 1;
    if (code >= firstShifted && code <= lastShifted)
        return static_cast<std::uint16_t>(code + shift);
    return otherCode;
}

/// One move of the widening: `size` bytes from the older edition's offset to the newer one's.
struct Move
{
    std::size_t from;
    std::size_t to;
    std::size_t size;
};

constexpr Move widening[] = {
    {0, 0, 21},  {21, 21, 2}, {23, 23, 2}, {25, 25, 8}, {33, 33, 3}, {36, 40, 2}, {38, 42, 2},
    {40, 44, 4}, {44, 48, 2}, {46, 50, 1}, {47, 56, 1}, {48, 64, 4}, {52, 68, 4}, {56, 72, 4},
};

void widen(const std::uint8_t* older, LegacyObjectFormat& format)
{
    format.fill(0);
    for (const Move& move : widening)
        std::memcpy(format.data() + move.to, older + move.from, move.size);
    putWord(format.data(), 23, static_cast<std::uint16_t>(wordAt(format.data(), 23) | widenedMark));
}

} // namespace

Status readLegacyObjectFormat(CSTLVFile& file, FileVersion version, LegacyObjectFormat& format)
{
    std::array<std::uint8_t, currentEdition> bytes{};
    std::uint16_t length = currentEdition;
    RETURN_IF_ERROR(file.readRecordUpTo(legacyObjectFormatTag, bytes.data(), length));
    if (length != olderEdition && length != currentEdition)
        return reportError(FileError::invalidTlvRecord);
    const bool isOlder = length == olderEdition;
    if (isOlder)
        widen(bytes.data(), format);
    else
        format = bytes;

    const bool oldStyleCodes = FileVersion{version.major, version.minor, 0} < firstVersionWithStyleCodes;
    if ((isOlder || oldStyleCodes) && wordAt(format.data(), styleCodeOffset) == 0)
        putWord(format.data(), styleCodeOffset, styleCodeFromByte(format[oldStyleByteOffset]));
    if (!isOlder && wordAt(format.data(), stringLinesOffset) > mostStringLines) {
        putWord(format.data(), stringLinesOffset, 0);
        putWord(format.data(), stringSettingOffset, 0);
    }
    return Status::ok;
}

std::uint16_t convertLegacyNumberStyle(std::uint16_t code)
{
    // Codes 1 to 8 move up by nine; 9 stays; 10 to 16 count down from 8 to 2; any other is 1.
    constexpr std::uint16_t styles[] = {0, 10, 11, 12, 13, 14, 15, 16, 17, 9, 8, 7, 6, 5, 4, 3, 2};
    return code >= 1 && code < std::size(styles) ? styles[code] : 1;
}

} // namespace zentyr
