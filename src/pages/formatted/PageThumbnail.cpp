// The small picture of page 1 that a report file keeps in its summary information: the page drawn at a fifth of its
// size, reduced to a palette of 8 bits, and recorded as a Windows metafile.
#include "document/RDReportDocument.h"
#include "framework/Handles.h"
#include "model/RDReportDefinition.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/printers/Printer.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/propertysets/CSSummaryInfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace zentyr {
namespace {

/// The thumbnail is a fifth of the page.
constexpr double thumbnailScale = 0.2;
// Must agree with thumbnailScale: that one sizes the bitmap, this one draws the page into it.
constexpr std::uint16_t thumbnailZoom = 20;
constexpr std::uint16_t fullZoom = 100;
// Stays below 256, so that a palette index fits the single byte of a pixel.
constexpr std::size_t paletteLimit = 236;
/// Bits kept of each colour channel when the palette is chosen.
constexpr int colourBits = 6;
constexpr std::int32_t clipboardFormatTag = -1;
constexpr std::uint32_t metafilePictureFormat = 3; // CF_METAFILEPICT
constexpr std::uint16_t anisotropic = 8;           // MM_ANISOTROPIC
constexpr int halftone = 4;                        // HALFTONE
// The extents are written in 16 bits, so a larger one is capped: 40000 becomes 32767.
constexpr LONG largestExtent = 32767;

// Laid directly over the bitmap's memory, so the fields follow the byte order of a 24-bit Windows
// bitmap, blue first. Another order would swap the channels.
struct Rgb
{
    std::uint8_t blue, green, red;
};

/// Rows of 24-bit pixels are padded to whole double words.
std::size_t rowBytes(LONG width, int bitCount)
{
    // Five pixels of 24 bits are 120 bits: (120 + 31) / 32 is 4 double words, so 16 bytes, the
    // last of them padding.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

// Drops the two low bits of each channel and packs the rest with red on top, so that nearly equal
// colours are counted as one. Red 255, green 128 and blue 3 become 63, 32 and 0.
std::uint32_t keyOf(const Rgb& pixel)
{
    constexpr int drop = 8 - colourBits;
    return (std::uint32_t{pixel.red} >> drop) << (2 * colourBits) | (std::uint32_t{pixel.green} >> drop) << colourBits |
           (std::uint32_t{pixel.blue} >> drop);
}

// The inverse of keyOf, but for the dropped bits. The top bits of a channel are repeated in its
// low ones, so that 63 gives 252 | 3 = 255 and white stays white; 32 gives 130.
RGBQUAD colourOf(std::uint32_t key)
{
    constexpr int drop = 8 - colourBits;
    constexpr std::uint32_t mask = (1u << colourBits) - 1;
    const auto channel = [](std::uint32_t value) {
        return static_cast<BYTE>((value << drop) | (value >> (2 * colourBits - 8)));
    };
    return {channel(key & mask), channel((key >> colourBits) & mask), channel((key >> (2 * colourBits)) & mask), 0};
}

/// The most frequent colours of the picture, at most paletteLimit, and for each pixel the nearest of them.
struct Quantised
{
    std::vector<RGBQUAD> palette;
    std::vector<std::uint8_t> indexes;
};

// Counts the reduced colours, makes a palette of the most frequent ones and then maps each pixel
// to it. The rows keep their order, so the result is stored the same way up as the source.
Quantised quantise(const std::uint8_t* bits, LONG width, LONG height)
{
    const std::size_t stride = rowBytes(width, 24);
    std::map<std::uint32_t, std::size_t> counts;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            ++counts[keyOf(reinterpret_cast<const Rgb*>(bits + static_cast<std::size_t>(y) * stride)[x])];
    std::vector<std::pair<std::size_t, std::uint32_t>> byFrequency;
    for (const auto& [key, count] : counts)
        byFrequency.emplace_back(count, key);
    // Pairs compare by count first and by key on a tie, so the same picture gives the same
    // palette.
    std::ranges::sort(byFrequency, std::greater{});
    if (byFrequency.size() > paletteLimit)
        byFrequency.resize(paletteLimit);

    Quantised result;
    std::map<std::uint32_t, std::uint8_t> chosen;
    for (const auto& [count, key] : byFrequency) {
        // The index is read before the colour is added, so it is the place that the colour is
        // about to take.
        chosen[key] = static_cast<std::uint8_t>(result.palette.size());
        result.palette.push_back(colourOf(key));
    }
    // A colour that made the palette is found by its key. For the others the smallest squared
    // distance decides, and on a tie the earlier, at least as frequent, entry stays.
    const auto nearest = [&](const Rgb& pixel) {
        const auto found = chosen.find(keyOf(pixel));
        if (found != chosen.end())
            return found->second;
        std::size_t best = 0;
        long bestDistance = LONG_MAX;
        for (std::size_t index = 0; index < result.palette.size(); ++index) {
            const RGBQUAD& entry = result.palette[index];
            const long red = long{entry.rgbRed} - pixel.red, green = long{entry.rgbGreen} - pixel.green,
                       blue = long{entry.rgbBlue} - pixel.blue;
            const long distance = red * red + green * green + blue * blue;
            if (distance < bestDistance)
                best = index, bestDistance = distance;
        }
        return static_cast<std::uint8_t>(best);
    };
    const std::size_t indexStride = rowBytes(width, 8);
    // The zeros remain in the padding: a row of 5 pixels takes 8 bytes, of which 3 are never
    // written.
    result.indexes.assign(indexStride * static_cast<std::size_t>(height), 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            result.indexes[static_cast<std::size_t>(y) * indexStride + static_cast<std::size_t>(x)] =
                nearest(reinterpret_cast<const Rgb*>(bits + static_cast<std::size_t>(y) * stride)[x]);
    return result;
}

// Writes the value's bytes as they lie in memory. The argument's type sets the field's width, so
// callers pass types of the exact size.
template <class Value>
void append(std::vector<std::uint8_t>& bytes, Value value)
{
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
}

} // namespace

// Without a document, a valid printer or a screen this returns ok and leaves the summary as it
// was; a thumbnail is no reason to fail.
Status PFFormattedPage::storeThumbnail()
{
    RDReportDocument* document = m_context ? m_context->getReportDocument() : nullptr;
    if (!document)
        return Status::ok;
    CSSummaryInfo& summary = document->getSummaryInfo();
    // An empty thumbnail replaces one that was stored before the setting was turned off.
    if (document->isSubdocument() || !document->getSavePreviewPicture()) {
        summary.setThumbnail({});
        return Status::ok;
    }
    const RDReportDefinition* report = document->getReportDefinition();
    Printer* printer = report ? report->getPrinter() : nullptr;
    if (!printer || !printer->isValid())
        return Status::ok;

    auto margin = [](Twips value) { return value == unsetTwips ? 0 : value; };
    const Twips left = margin(m_margins.left), right = margin(m_margins.right);
    Twips printable = m_paperSize.width - left - right;
    const Twips content = contentWidth();
    // Content wider than the page is rounded up to whole printable widths: 25000 on 10000 gives
    // 30000. The 64-bit sum cannot overflow, and the test for a positive width keeps the division
    // from zero.
    if (printable > 0 && content > printable)
        printable = static_cast<Twips>((std::int64_t{content} + printable - 1) / printable * printable);
    const TwipsSize drawing{printable + left + right, m_paperSize.height};

    const WindowDc screen;
    if (!screen)
        return Status::ok;
    CSDrawContext screenContext(DeviceContext(screen.get()));
    const DcHandle memory(CreateCompatibleDC(screen.get()));
    if (!memory)
        return reportError(Status::memoryFull);
    const SIZE pixels = screenContext.scaleSize(
        {static_cast<Twips>(drawing.width * thumbnailScale), static_cast<Twips>(drawing.height * thumbnailScale)});
    if (pixels.cx <= 0 || pixels.cy <= 0)
        return Status::ok;

    BITMAPINFO colour{};
    // The positive height makes a bottom-up bitmap, as does the 8-bit header below, so the rows
    // need no turning.
    colour.bmiHeader = {sizeof(BITMAPINFOHEADER), pixels.cx, pixels.cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* colourBits = nullptr;
    const BitmapHandle picture(CreateDIBSection(memory.get(), &colour, DIB_RGB_COLORS, &colourBits, nullptr, 0));
    if (!picture || !colourBits)
        return reportError(Status::memoryFull);
    Quantised reduced;
    {
        const DcSelection selected(memory.get(), picture.get());
        const RECT all{0, 0, pixels.cx, pixels.cy};
        // What the page does not paint stays white, like paper.
        FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        CSDrawContext small(DeviceContext(memory.get()), Zoom{thumbnailZoom, fullZoom});
        small.setReferenceContext(&printer->getDC());
        // The lines and boxes must be cut into pieces before draw, which paints those the page
        // holds.
        buildSpanningPieces();
        const Status drawn = draw(small, left, margin(m_margins.top), 1);
        // Detached before the status is looked at, so that it also happens when drawing failed.
        small.detach();
        if (failed(drawn))
            return drawn;
        // GDI may still hold drawing calls in a batch; they must be carried out before the pixels
        // are read straight from memory.
        GdiFlush();
        reduced = quantise(static_cast<const std::uint8_t*>(colourBits), pixels.cx, pixels.cy);
    }

    // The picture at 8 bits, with its palette. The size of its pixels is given: a metafile takes as many bytes of
    // them as the header says, and without it recorded the header and the palette alone.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + reduced.palette.size() * sizeof(RGBQUAD));
    // Header and palette lie in one block, as StretchDIBits expects. The colour count must be
    // given, since 0 would stand for a full palette of 256 entries.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    *header = {sizeof(BITMAPINFOHEADER),
               pixels.cx,
               pixels.cy,
               1,
               8,
               BI_RGB,
               static_cast<DWORD>(reduced.indexes.size()),
               0,
               0,
               static_cast<DWORD>(reduced.palette.size()),
               static_cast<DWORD>(reduced.palette.size())};
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), reduced.palette.data(),
                reduced.palette.size() * sizeof(RGBQUAD));

    HDC recorder = CreateMetaFileW(nullptr);
    if (!recorder)
        return reportError(Status::memoryFull);
    // Recorded ahead of the picture, so that it applies when the metafile is played back at
    // another size.
    SetStretchBltMode(recorder, halftone);
    StretchDIBits(recorder, 0, 0, pixels.cx, pixels.cy, 0, 0, pixels.cx, pixels.cy, reduced.indexes.data(),
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    const MetafileHandle metafile(CloseMetaFile(recorder));
    if (!metafile)
        return reportError(Status::memoryFull);
    // The first call, without a buffer, gives the size; the second one below copies the bytes.
    const UINT size = GetMetaFileBitsEx(metafile.get(), 0, nullptr);
    std::vector<std::uint8_t> bytes;
    // These six values make a head of 16 bytes, in this fixed order, and the metafile's bytes
    // follow directly.
    append(bytes, clipboardFormatTag);
    append(bytes, metafilePictureFormat);
    append(bytes, anisotropic);
    append(bytes, static_cast<std::uint16_t>(std::min(pixels.cx, largestExtent)));
    append(bytes, static_cast<std::uint16_t>(std::min(pixels.cy, largestExtent)));
    append(bytes, std::uint16_t{0});
    const std::size_t start = bytes.size();
    bytes.resize(start + size);
    GetMetaFileBitsEx(metafile.get(), size, bytes.data() + start);
    // Reached only when every step succeeded, so a failure on the way leaves the earlier thumbnail
    // in place.
    summary.setThumbnail(bytes);
    return Status::ok;
}

} // namespace zentyr
