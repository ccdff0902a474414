/*
 * Turns an uncompressed 24-bit bitmap into an 8-bit one with a colour table. A first pass collects
 * the distinct colours and stops once there are too many. If they fit, they become the palette
 * unchanged; otherwise a second pass counts the pixels in coarse colour cells, a median cut makes
 * the palette from the occupied cells, and each such cell is given its nearest entry. The last
 * pass writes one index per pixel, from the exact map or from the cell table, whichever the first
 * pass settled on.
 */
#include "support/pictures/PaletteReduction.h"

#include "support/pictures/Dib.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace zentyr {
namespace {

constexpr WORD paletteBits = 8;

/// Colours are counted in cells of 5 bits a channel: 32768 cells, each with the sums of the colours that fell in it.
constexpr unsigned cellBits = 5;
constexpr unsigned cellCount = 1u << (3 * cellBits);

struct Cell
{
    // The sums are wider than the count because 255 times the count outgrows 32 bits after some
    // 16.8 million pixels.
    std::uint32_t pixels = 0;
    std::array<std::uint64_t, 3> sums{}; ///< blue, green, red, as the bitmap stores them
};

std::uint32_t cellOf(const std::uint8_t* pixel)
{
    constexpr unsigned drop = 8 - cellBits;
    // Blue takes the lowest five bits, then green, then red. A pixel of blue 200, green 100, red
    // 50 gives 25 + 12 * 32 + 6 * 1024 = 6553.
    return (std::uint32_t{pixel[0]} >> drop) | (std::uint32_t{pixel[1]} >> drop) << cellBits |
           (std::uint32_t{pixel[2]} >> drop) << (2 * cellBits);
}

unsigned channelOf(std::uint32_t cell, unsigned channel)
{
    return (cell >> (channel * cellBits)) & ((1u << cellBits) - 1);
}

RGBQUAD meanOf(const Cell& cell)
{
    const auto mean = [&](unsigned channel) {
        // Half the divisor is added to round to nearest: a sum of 401 over 2 pixels gives 201. The
        // cell must hold at least one pixel, or this divides by zero.
        return static_cast<BYTE>((cell.sums[channel] + cell.pixels / 2) / cell.pixels);
    };
    return RGBQUAD{mean(0), mean(1), mean(2), 0};
}

/// A box of occupied cells, as a range of `order`.
struct Box
{
    std::size_t begin;
    std::size_t end;
    std::uint64_t pixels;
};

/// The median cut over the occupied cells: boxes of cells, split largest first.
std::vector<RGBQUAD> medianCut(const std::vector<Cell>& cells, std::vector<std::uint32_t>& order, std::size_t colours)
{
    const auto pixelsIn = [&](std::size_t begin, std::size_t end) {
        std::uint64_t pixels = 0;
        for (std::size_t at = begin; at < end; ++at)
            pixels += cells[order[at]].pixels;
        return pixels;
    };
    // The boxes are adjoining ranges that together cover `order`. Splitting sorts within a box's
    // own range, so the other boxes stay valid.
    std::vector<Box> boxes{{0, order.size(), pixelsIn(0, order.size())}};
    while (boxes.size() < colours) {
        // The box of most pixels that still holds more than one cell.
        const auto largest = std::ranges::max_element(boxes, [](const Box& left, const Box& right) {
            const bool leftSplits = left.end - left.begin > 1, rightSplits = right.end - right.begin > 1;
            // A box that can be split ranks above one that cannot, whatever their pixels. If the
            // winner holds a single cell, so do all the others, and the loop may stop with fewer
            // colours than allowed.
            return leftSplits != rightSplits ? rightSplits : left.pixels < right.pixels;
        });
        if (largest->end - largest->begin < 2)
            break;
        // A copy, because the slot it came from is overwritten with the left half below.
        const Box box = *largest;
        // 31 is the top value of a five-bit channel, so the first cell replaces these limits.
        std::array<unsigned, 3> low{31, 31, 31}, high{};
        for (std::size_t at = box.begin; at < box.end; ++at)
            for (unsigned channel = 0; channel < 3; ++channel) {
                low[channel] = std::min(low[channel], channelOf(order[at], channel));
                high[channel] = std::max(high[channel], channelOf(order[at], channel));
            }
        // The cut goes across the channel with the widest spread. On a tie the earlier one stays,
        // blue before green before red.
        unsigned longest = 0;
        for (unsigned channel = 1; channel < 3; ++channel)
            if (high[channel] - low[channel] > high[longest] - low[longest])
                longest = channel;
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::sort(first, last, [&](std::uint32_t left, std::uint32_t right) {
            return channelOf(left, longest) < channelOf(right, longest);
        });
        // The first cell at which half of the box's pixels lie before it; each side keeps at least one cell.
        std::size_t split = box.begin + 1;
        // Cells of 5, 1, 1 and 1 pixels split after the first, as 5 is already over half of 8.
        // Cells of 1, 1, 1 and 5 split after the third, where the limit on `split` keeps the last
        // cell for the right side.
        for (std::uint64_t before = cells[order[box.begin]].pixels; split + 1 < box.end && before * 2 < box.pixels;
             ++split)
            before += cells[order[split]].pixels;
        *largest = {box.begin, split, pixelsIn(box.begin, split)};
        // The push may move the vector's storage, after which `largest` must not be used.
        boxes.push_back({split, box.end, box.pixels - largest->pixels});
    }

    std::vector<RGBQUAD> palette;
    for (const Box& box : boxes) {
        Cell merged;
        for (std::size_t at = box.begin; at < box.end; ++at) {
            // Adding up sums and counts weighs each cell by its pixels; a mean of the cells' means
            // would not.
            merged.pixels += cells[order[at]].pixels;
            for (unsigned channel = 0; channel < 3; ++channel)
                merged.sums[channel] += cells[order[at]].sums[channel];
        }
        palette.push_back(meanOf(merged));
    }
    return palette;
}

std::uint8_t nearestIn(const std::vector<RGBQUAD>& palette, const RGBQUAD& colour)
{
    const auto distance = [&](const RGBQUAD& entry) {
        const int blue = entry.rgbBlue - colour.rgbBlue, green = entry.rgbGreen - colour.rgbGreen,
                  red = entry.rgbRed - colour.rgbRed;
        // The greatest value is 3 * 255 * 255 = 195075, well within an int.
        return blue * blue + green * green + red * red;
    };
    std::size_t best = 0;
    for (std::size_t index = 1; index < palette.size(); ++index)
        if (distance(palette[index]) < distance(palette[best]))
            best = index;
    // Fits a byte as long as the palette has at most 256 entries. Of equally near entries the
    // first one wins.
    return static_cast<std::uint8_t>(best);
}

} // namespace

GlobalMemory reduceToPalette(std::span<const std::byte> dib, std::size_t maxColours)
{
    // Only the header is tested here. The pixels are read on the strength of its dimensions, so
    // the caller must pass a bitmap that `isValidDIB` accepts.
    const BITMAPINFOHEADER* given = getDIBInfoHeader(dib);
    if (!given || given->biBitCount != trueColourBits || given->biCompression != BI_RGB || given->biWidth <= 0 ||
        given->biHeight == 0 || maxColours == 0 || maxColours > 256)
        return {};
    const auto width = static_cast<std::uint32_t>(given->biWidth);
    const std::uint32_t height = getDIBHeight(*given);
    const std::size_t inStride = getDIBStride(width, trueColourBits);
    const std::size_t outStride = getDIBStride(width, paletteBits);
    const auto* const pixels = reinterpret_cast<const std::uint8_t*>(dib.data() + getDIBBitsOffset(*given));
    const auto pixelAt = [&](std::uint32_t x, std::uint32_t y) { return pixels + y * inStride + 3 * std::size_t{x}; };

    // The bitmap's own colours, while there are few enough of them.
    // A drawn picture is mostly runs of one colour: a pixel of the colour before it is not looked up again.
    const auto keyOf = [](const std::uint8_t* pixel) {
        return std::uint32_t{pixel[0]} | std::uint32_t{pixel[1]} << 8 | std::uint32_t{pixel[2]} << 16;
    };
    // Keys use the low 24 bits, so no pixel can equal this value.
    constexpr std::uint32_t noColour = 0xFF000000;
    std::unordered_map<std::uint32_t, std::uint8_t> exact;
    std::vector<RGBQUAD> palette;
    std::uint32_t previous = noColour;
    // Both loops stop at one colour over the limit, which is enough to know that the palette will
    // not do.
    for (std::uint32_t y = 0; y < height && palette.size() <= maxColours; ++y)
        for (std::uint32_t x = 0; x < width && palette.size() <= maxColours; ++x) {
            const std::uint8_t* pixel = pixelAt(x, y);
            const std::uint32_t key = keyOf(pixel);
            if (key == previous)
                continue;
            previous = key;
            // With a limit of 256, the 257th colour is stored here as index 0. That does no harm,
            // because the map is not read once the limit is passed.
            if (exact.try_emplace(key, static_cast<std::uint8_t>(palette.size())).second)
                palette.push_back(RGBQUAD{pixel[0], pixel[1], pixel[2], 0});
        }
    const bool keepsItsColours = palette.size() <= maxColours;

    std::vector<std::uint8_t> indexOfCell;
    if (!keepsItsColours) {
        std::vector<Cell> cells(cellCount);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint8_t* pixel = pixelAt(x, y);
                Cell& cell = cells[cellOf(pixel)];
                ++cell.pixels;
                for (unsigned channel = 0; channel < 3; ++channel)
                    cell.sums[channel] += pixel[channel];
            }
        std::vector<std::uint32_t> occupied;
        for (std::uint32_t cell = 0; cell < cellCount; ++cell)
            if (cells[cell].pixels)
                occupied.push_back(cell);
        // Reorders `occupied`, which the loop below does not mind. It may return fewer entries
        // than asked for when the colours share few cells.
        palette = medianCut(cells, occupied, maxColours);
        indexOfCell.resize(cellCount);
        for (const std::uint32_t cell : occupied)
            indexOfCell[cell] = nearestIn(palette, meanOf(cells[cell]));
    }

    // The height keeps its sign, and rows are copied in stored order, so the picture stays the
    // same way up.
    BITMAPINFOHEADER header = makeDIBHeader(given->biWidth, given->biHeight, paletteBits);
    header.biXPelsPerMeter = given->biXPelsPerMeter;
    header.biYPelsPerMeter = given->biYPelsPerMeter;
    // Readers find the pixels by this count, so it must match the table written below, which may
    // be shorter than 256.
    header.biClrUsed = static_cast<DWORD>(palette.size());
    header.biSizeImage = static_cast<DWORD>(outStride * height);
    const std::size_t tableSize = palette.size() * sizeof(RGBQUAD);
    // Zeroed because the last loop does not write the row padding: five pixels fill five bytes of
    // an eight-byte row.
    GlobalMemory reduced(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof header + tableSize + header.biSizeImage));
    const LockedGlobal<std::uint8_t> target(reduced.get());
    if (!target)
        return {};
    std::memcpy(target.get(), &header, sizeof header);
    std::memcpy(target.get() + sizeof header, palette.data(), tableSize);
    std::uint8_t* const rows = target.get() + sizeof header + tableSize;
    // Sends the first pixel through a lookup instead of taking it for a repeat of the last one
    // scanned.
    previous = noColour;
    std::uint8_t index = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = pixelAt(x, y);
            if (const std::uint32_t key = keyOf(pixel); key != previous) {
                previous = key;
                // The exact map has each key here, as the first pass reached the last pixel
                // whenever the colours fit.
                index = keepsItsColours ? exact[key] : indexOfCell[cellOf(pixel)];
            }
            rows[y * outStride + x] = index;
        }
    return reduced;
}

} // namespace zentyr
