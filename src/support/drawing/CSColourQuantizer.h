// Finds a palette of at most so many colours for a bitmap section, with an octree. Mapping the pixels onto the palette
// is the caller's work.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class CSColourQuantizer
{
public:
    static constexpr int maxDepth = 8;

    /// `depth` is the number of leading bits of each channel that tell colours apart.
    CSColourQuantizer(std::size_t maxColours, int depth);

    /// Adds a bitmap's colours; of one without a palette, those of every ninth pixel. False if it cannot be read.
    bool processImage(HBITMAP bitmap);

    std::size_t getColourCount() const { return m_leafCount; }

    /// Each entry is the average of the colours that it stands for.
    std::vector<RGBQUAD> getColourTable() const;

private:
    struct Node
    {
        bool isLeaf = false;
        std::uint64_t pixelCount = 0;
        std::uint64_t redSum = 0;
        std::uint64_t greenSum = 0;
        std::uint64_t blueSum = 0;
        std::array<std::unique_ptr<Node>, 8> children;
    };

    bool addAllPixels(HBITMAP bitmap, const BITMAP& description);
    void addSampledPixels(const DIBSECTION& section);
    void addColour(BYTE red, BYTE green, BYTE blue);
    std::unique_ptr<Node> createNode(int level);
    void reduceTree();
    static void appendColours(const Node& node, std::vector<RGBQUAD>& table);

    std::size_t m_maxColours;
    int m_depth;
    std::unique_ptr<Node> m_root;
    std::size_t m_leafCount = 0;
    /// The nodes of each level that are not leaves, the newest last.
    std::array<std::vector<Node*>, maxDepth> m_reducibleNodes;
};

} // namespace zentyr
