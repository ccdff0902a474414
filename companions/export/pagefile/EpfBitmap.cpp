#include "companions/export/pagefile/EpfBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace zentyr {
namespace {

/// The pixel bytes that an uncompressed bitmap needs, or the header's own figure for a compressed one.
std::uint64_t imageSize(const BITMAPINFOHEADER& header)
{
    if (header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4)
        return header.biSizeImage;
    const std::uint64_t stride = (std::uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    return stride * static_cast<std::uint64_t>(std::abs(std::int64_t{header.biHeight}));
}

} // namespace

std::uint32_t bitmapColourCount(const BITMAPINFOHEADER& header)
{
    if (header.biCompression == BI_BITFIELDS)
        return 3;
    if (header.biClrUsed != 0)
        return header.biClrUsed;
    return header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
}

std::optional<BITMAPINFOHEADER> soundBitmapHeader(std::span<const std::byte> dib)
{
    BITMAPINFOHEADER header{};
    if (dib.size() < sizeof header)
        return std::nullopt;
    std::memcpy(&header, dib.data(), sizeof header);
    constexpr WORD depths[] = {1, 4, 8, 16, 24, 32};
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > dib.size() || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == INT32_MIN || header.biPlanes != 1 ||
        std::ranges::find(depths, header.biBitCount) == std::end(depths))
        return std::nullopt;
    if (std::int64_t{header.biWidth} * std::abs(std::int64_t{header.biHeight}) > largestBitmapPixels)
        return std::nullopt;
    const bool compressed = header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4;
    if (!(header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS || compressed))
        return std::nullopt;
    if (bitmapColourCount(header) > 256 && header.biBitCount <= 8)
        return std::nullopt;
    const std::uint64_t needed = std::uint64_t{header.biSize} + 4ull * bitmapColourCount(header) + imageSize(header);
    if (needed > dib.size())
        return std::nullopt;
    return header;
}

std::vector<std::byte> bitmapFileOf(std::span<const std::byte> dib)
{
    const std::optional<BITMAPINFOHEADER> header = soundBitmapHeader(dib);
    if (!header)
        return {};
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfSize = static_cast<DWORD>(sizeof file + dib.size());
    file.bfOffBits = static_cast<DWORD>(sizeof file + header->biSize + 4 * bitmapColourCount(*header));
    std::vector<std::byte> bytes(sizeof file);
    std::memcpy(bytes.data(), &file, sizeof file);
    bytes.insert(bytes.end(), dib.begin(), dib.end());
    return bytes;
}

} // namespace zentyr
