#include "support/pictures/RunLengthEncoding.h"

#include "support/pictures/Dib.h"

#include <algorithm>
#include <climits>

namespace zentyr {

namespace {

constexpr std::byte escape{0};
constexpr std::byte endOfLine{0};
constexpr std::byte endOfBitmap{1};

constexpr std::size_t longestRun = 255;
constexpr std::size_t shortestLiteral = 3;
constexpr std::size_t longestLiteral = 254;

/// Whether a run begins at an offset. The end of the row counts as one, since it too ends what goes before.
bool isRunAt(std::span<const std::byte> row, std::size_t offset)
{
    return offset >= row.size() || (offset + 1 < row.size() && row[offset] == row[offset + 1]);
}

/// Encodes the first pixels of what is left of a row, and gives their number.
std::size_t encodeNext(std::span<const std::byte> row, std::vector<std::byte>& out)
{
    if (isRunAt(row, 0)) {
        const auto reach = row.first(std::min(row.size(), longestRun));
        const std::size_t count =
            std::ranges::find_if(reach, [&](std::byte pixel) { return pixel != row[0]; }) - reach.begin();
        out.insert(out.end(), {static_cast<std::byte>(count), row[0]});
        return count;
    }

    // Too few pixels for a literal go as runs of one.
    for (std::size_t count = 1; count < shortestLiteral; ++count) {
        if (!isRunAt(row, count))
            continue;
        for (const std::byte pixel : row.first(count))
            out.insert(out.end(), {std::byte{1}, pixel});
        return count;
    }

    // A literal is padded to an even length, so it grows by pairs.
    std::size_t padded = shortestLiteral + 1;
    while (padded < longestLiteral && !isRunAt(row, padded))
        padded += 2;
    const std::size_t count = std::min(padded, row.size());
    out.insert(out.end(), {escape, static_cast<std::byte>(count)});
    out.insert(out.end(), row.begin(), row.begin() + count);
    out.insert(out.end(), padded - count, std::byte{0});
    return count;
}

} // namespace

std::optional<std::vector<std::byte>> encodeRle8(std::span<const std::byte> pixels, std::size_t width)
{
    const auto stride = static_cast<std::size_t>(getDIBStride(static_cast<std::uint32_t>(width), CHAR_BIT));
    std::vector<std::byte> out;
    for (std::size_t start = 0; start < pixels.size() && out.size() < pixels.size(); start += stride) {
        for (auto rest = pixels.subspan(start, width); !rest.empty();)
            rest = rest.subspan(encodeNext(rest, out));
        out.insert(out.end(), {escape, endOfLine});
    }
    out.insert(out.end(), {escape, endOfBitmap});
    if (out.size() >= pixels.size())
        return std::nullopt;
    return out;
}

} // namespace zentyr
