// The character format that text objects and the font manager exchange: a plain value, whose mask says which of its
// items are set.
#pragma once

#include <cstdint>
#include <string>

namespace zentyr {

struct CSCharFormat
{
    // The bits of `mask`. Italic, underline and strikeOut are the bits of `effects` too.
    static constexpr std::uint32_t boldBit = 0x1;
    static constexpr std::uint32_t italicBit = 0x2;
    static constexpr std::uint32_t underlineBit = 0x4;
    static constexpr std::uint32_t strikeOutBit = 0x8;
    /// The character set of the face; it is chosen with the face and changes with it.
    static constexpr std::uint32_t charSetBit = 0x08000000;
    static constexpr std::uint32_t faceBit = 0x20000000;
    static constexpr std::uint32_t sizeBit = 0x80000000;
    static constexpr std::uint32_t effectBits = italicBit | underlineBit | strikeOutBit;
    static constexpr std::uint32_t completeMask = faceBit | sizeBit | boldBit | effectBits;

    std::uint32_t mask = 0;
    std::wstring faceName{};
    std::uint32_t pitchAndFamily = 0; ///< As in a LOGFONT.
    std::uint32_t faceData = 0;       ///< Travels with the face.
    std::int32_t size = 0;            ///< In twips.
    std::uint32_t effects = 0;
    std::int32_t weight = 0;   ///< 400 is normal; boldBit marks it.
    std::uint32_t charSet = 1; ///< As in a LOGFONT; 1 is the default character set.

    bool operator==(const CSCharFormat&) const = default;

    /// Takes over the items that the other format's mask marks.
    void mergeFrom(const CSCharFormat& other);

    /// Compares the item behind one bit, whatever the masks say.
    bool attributeDiffers(std::uint32_t bit, const CSCharFormat& other) const;
    /// Keeps only the items that both have and agree on, and resets the others.
    void intersectWith(const CSCharFormat& other);
    /// Whether mergeFrom would change anything.
    bool isChangedBy(const CSCharFormat& other) const;
};

} // namespace zentyr
