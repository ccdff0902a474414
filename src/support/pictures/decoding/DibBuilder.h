// The packed bitmap that a picture decoder fills in.
#pragma once

#include "support/Status.h"
#include "support/pictures/Dib.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zentyr {

/// A unit of length in which a file may give its resolution.
enum class ResolutionUnit { inch, centimetre, metre };

class DibBuilder
{
public:
    static constexpr BYTE fullIntensity = 255;

    /// Makes a black bitmap, unless it would be empty or unreasonably large.
    Status create(std::uint32_t width, std::uint32_t height, WORD bitCount);
    Status create(const BITMAPINFOHEADER& header);

    /// In pixels per unit. A figure that makes no sense leaves its axis without a resolution.
    void setResolution(double horizontal, double vertical, ResolutionUnit unit);

    /// The colours, or the masks of a bit-field bitmap.
    std::span<RGBQUAD> colourTable();

    /// Fills the first `count` colours with even steps from black to white.
    void setGreyColours(unsigned count);

    std::span<std::byte> pixels();

    /// A row, counted from the top, with its padding.
    std::span<BYTE> row(std::uint32_t y);

    std::vector<std::byte> take() { return std::move(m_bytes); }

private:
    BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(m_bytes.data()); }

    std::vector<std::byte> m_bytes;
};

} // namespace zentyr
