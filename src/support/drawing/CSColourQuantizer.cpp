/*
 * Builds an octree of colours in which each level splits by one more bit of red, green and blue,
 * and merges branches whenever there are more leaves than colours allowed. processImage reads
 * pixels by one of two ways, both of which end in addColour, where the tree grows and shrinks.
 * Images add up in the same tree, so several can share one palette. getColourTable then turns each
 * leaf into one entry.
 */
#include "support/drawing/CSColourQuantizer.h"

#include "framework/Handles.h"
#include "support/pictures/Dib.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace zentyr {

namespace {

/// Of a bitmap without a palette, one row in this many is sampled, and in it one pixel in this many.
constexpr int samplingStep = 3;

struct ChannelMasks
{
    std::uint32_t red;
    std::uint32_t green;
    std::uint32_t blue;
};

// Without masks of its own, a 16-bit pixel has five bits for each channel, and a deeper one has a
// byte for each with blue lowest.
ChannelMasks getChannelMasks(const DIBSECTION& section)
{
    if (section.dsBmih.biCompression == BI_BITFIELDS)
        return {section.dsBitfields[0], section.dsBitfields[1], section.dsBitfields[2]};
    if (section.dsBm.bmBitsPixel == 16)
        return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

/// The bits of a pixel under a mask, at the top of a byte.
BYTE extractChannel(std::uint32_t pixel, std::uint32_t mask)
{
    // Under the mask 0x7C00, 15 bits wide, a full red gives 0x7C00 * 256 / 32768 = 0xF8. The shift
    // is done in 64 bits because a mask may reach up to bit 31.
    return static_cast<BYTE>((std::uint64_t{pixel & mask} << CHAR_BIT) >> std::bit_width(mask));
}

} // namespace

// At least one colour is allowed, since reduceTree can't go below a single leaf. A depth of 0
// makes the root a leaf, which averages everything.
CSColourQuantizer::CSColourQuantizer(std::size_t maxColours, int depth)
    : m_maxColours(std::max<std::size_t>(maxColours, 1)), m_depth(std::clamp(depth, 0, maxDepth))
{}

bool CSColourQuantizer::processImage(HBITMAP bitmap)
{
    DIBSECTION section{};
    if (GetObjectW(bitmap, sizeof section, &section) == 0)
        return false;

    switch (section.dsBm.bmBitsPixel) {
    case 1:
    case 4:
    case 8: return addAllPixels(bitmap, section.dsBm);
    case 16:
    case 24:
    case 32:
        // The sampling reads memory directly, which a device-dependent bitmap does not offer.
        if (!section.dsBm.bmBits)
            return false;
        // GDI may still hold drawing in its batch, which must reach the bits before they are read.
        GdiFlush();
        addSampledPixels(section);
        return true;
    default: return false;
    }
}

// GetDIBits resolves the palette, so the rows arrive as plain colours. If a row fails, the colours
// of the rows before it stay in the tree.
bool CSColourQuantizer::addAllPixels(HBITMAP bitmap, const BITMAP& description)
{
    BITMAPINFO format{makeDIBHeader(description.bmWidth, description.bmHeight, trueColourBits), {}};
    std::vector<RGBTRIPLE> row(description.bmWidth + 1); // The spare one takes the row's padding.
    const WindowDc screen;
    for (LONG y = 0; y < description.bmHeight; ++y) {
        if (GetDIBits(screen.get(), bitmap, y, 1, row.data(), &format, DIB_RGB_COLORS) == 0)
            return false;
        for (LONG x = 0; x < description.bmWidth; ++x)
            addColour(row[x].rgbtRed, row[x].rgbtGreen, row[x].rgbtBlue);
    }
    return true;
}

void CSColourQuantizer::addSampledPixels(const DIBSECTION& section)
{
    const BITMAP& bitmap = section.dsBm;
    const ChannelMasks masks = getChannelMasks(section);
    const std::size_t pixelSize = bitmap.bmBitsPixel / CHAR_BIT;
    const auto stride = static_cast<std::size_t>(getDIBStride(bitmap.bmWidth, bitmap.bmBitsPixel));

    for (LONG y = 0; y < bitmap.bmHeight; y += samplingStep) {
        const std::byte* row = static_cast<const std::byte*>(bitmap.bmBits) + y * stride;
        // Each sampled row starts one column further on, so that no vertical line is missed.
        for (LONG x = y / samplingStep % samplingStep; x < bitmap.bmWidth; x += samplingStep) {
            std::uint32_t pixel = 0;
            // Copies just the bytes of this pixel, as a 24-bit one has three and reading four
            // could run past the end of the bitmap.
            std::memcpy(&pixel, row + x * pixelSize, pixelSize);
            addColour(extractChannel(pixel, masks.red), extractChannel(pixel, masks.green),
                      extractChannel(pixel, masks.blue));
        }
    }
}

void CSColourQuantizer::addColour(BYTE red, BYTE green, BYTE blue)
{
    if (!m_root)
        m_root = createNode(0);

    Node* node = m_root.get();
    // Stops at the first leaf, which may be a merged node above the full depth, so a merged branch
    // never grows again.
    for (int level = 0; !node->isLeaf; ++level) {
        const auto bitOf = [level](BYTE channel) { return (channel >> (CHAR_BIT - 1 - level)) & 1; };
        // At level 0, red 0xFF, green 0x00 and blue 0x80 have the top bits 1, 0 and 1, which is
        // child 5.
        std::unique_ptr<Node>& child = node->children[bitOf(red) << 2 | bitOf(green) << 1 | bitOf(blue)];
        if (!child)
            child = createNode(level + 1);
        node = child.get();
    }
    ++node->pixelCount;
    node->redSum += red;
    node->greenSum += green;
    node->blueSum += blue;

    // Merging a node with a single child leaves the count as it was, so one merge may not be
    // enough.
    while (m_leafCount > m_maxColours)
        reduceTree();
}

// The list holds plain pointers to inner nodes that the tree owns; a node must leave the list
// before it is merged or destroyed.
std::unique_ptr<CSColourQuantizer::Node> CSColourQuantizer::createNode(int level)
{
    auto node = std::make_unique<Node>();
    node->isLeaf = level == m_depth;
    if (node->isLeaf)
        ++m_leafCount;
    else
        m_reducibleNodes[level].push_back(node.get());
    return node;
}

/// Merges the children of the newest of the deepest inner nodes, which are all leaves.
void CSColourQuantizer::reduceTree()
{
    // Going from the deepest level up ensures that the children are leaves, as an inner child
    // would be listed one level deeper. The search ends at the root at the latest, which is an
    // inner node while there is more than one leaf.
    int level = m_depth - 1;
    while (m_reducibleNodes[level].empty())
        --level;
    Node& node = *m_reducibleNodes[level].back();
    m_reducibleNodes[level].pop_back();

    for (std::unique_ptr<Node>& child : node.children) {
        if (!child)
            continue;
        node.pixelCount += child->pixelCount;
        node.redSum += child->redSum;
        node.greenSum += child->greenSum;
        node.blueSum += child->blueSum;
        child.reset();
        --m_leafCount;
    }
    node.isLeaf = true;
    ++m_leafCount;
}

std::vector<RGBQUAD> CSColourQuantizer::getColourTable() const
{
    std::vector<RGBQUAD> table;
    if (m_root)
        appendColours(*m_root, table);
    return table;
}

void CSColourQuantizer::appendColours(const Node& node, std::vector<RGBQUAD>& table)
{
    if (node.isLeaf) {
        // The count is never zero, because a leaf is made only for a colour about to be counted or
        // from children that have counts.
        const auto average = [&](std::uint64_t sum) { return static_cast<BYTE>(sum / node.pixelCount); };
        table.push_back({average(node.blueSum), average(node.greenSum), average(node.redSum), 0});
    }
    for (const std::unique_ptr<Node>& child : node.children) {
        if (child)
            appendColours(*child, table);
    }
}

} // namespace zentyr
