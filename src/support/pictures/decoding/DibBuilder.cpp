#include "support/pictures/decoding/DibBuilder.h"

#include "support/pictures/PictureMessages.h"

#include <cmath>
#include <limits>

namespace zentyr {

namespace {

/// A few bytes of a file can claim any size. This is more than a poster scanned at 600 dots per inch needs.
constexpr std::uint64_t maxImageSize = 512 << 20;

constexpr LONG maxLong = std::numeric_limits<LONG>::max();

LONG toPixelsPerMetre(double pixels, ResolutionUnit unit)
{
    constexpr double unitsPerMetre[] = {1 / 0.0254, 100, 1};
    const double perMetre = pixels * unitsPerMetre[static_cast<int>(unit)];
    // Rounded up, so that a whole number of dots per inch is still that number when it is converted back and truncated.
    return perMetre > 0 && perMetre < maxLong ? static_cast<LONG>(std::ceil(perMetre)) : 0;
}

} // namespace

Status DibBuilder::create(std::uint32_t width, std::uint32_t height, WORD bitCount)
{
    if (width > maxLong || height > maxLong)
        return Status::memoryFull;
    return create(makeDIBHeader(width, height, bitCount));
}

Status DibBuilder::create(const BITMAPINFOHEADER& format)
{
    if (format.biWidth < 1 || format.biHeight == 0)
        return PictureError::unrecognizedFormat;

    // Run-length encoded pixels are expanded whenever they are drawn, so their full size counts too.
    const bool fits = getDIBStride(format.biWidth, format.biBitCount) <= maxImageSize / getDIBHeight(format);
    if (!fits || getDIBBitsOffset(format) + getDIBImageSize(format) > maxImageSize)
        return Status::memoryFull;

    m_bytes.assign(static_cast<std::size_t>(getDIBBitsOffset(format) + getDIBImageSize(format)), std::byte{0});
    header() = format;
    header().biSizeImage = static_cast<DWORD>(getDIBImageSize(format));
    return Status::ok;
}

void DibBuilder::setResolution(double horizontal, double vertical, ResolutionUnit unit)
{
    header().biXPelsPerMeter = toPixelsPerMetre(horizontal, unit);
    header().biYPelsPerMeter = toPixelsPerMetre(vertical, unit);
}

std::span<RGBQUAD> DibBuilder::colourTable()
{
    return {reinterpret_cast<RGBQUAD*>(&header() + 1), static_cast<std::size_t>(getDIBColourCount(header()))};
}

void DibBuilder::setGreyColours(unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        const auto level = static_cast<BYTE>(i * fullIntensity / (count - 1));
        colourTable()[i] = {level, level, level, 0};
    }
}

std::span<std::byte> DibBuilder::pixels()
{
    return std::span(m_bytes).last(header().biSizeImage);
}

std::span<BYTE> DibBuilder::row(std::uint32_t y)
{
    const auto stride = static_cast<std::size_t>(getDIBStride(header().biWidth, header().biBitCount));
    const std::span<std::byte> bytes = pixels().subspan((header().biHeight - 1 - y) * stride, stride);
    return {reinterpret_cast<BYTE*>(bytes.data()), bytes.size()};
}

} // namespace zentyr
