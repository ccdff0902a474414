// The pictures that a page carries at its end: each picture-like object of the page once, as an enhanced metafile
// (record 106) and or a packed device-independent bitmap (record 72), each led by the object's number in the list.
#include "pages/pagefile/EpfPageWriter.h"

#include "model/RDReportDefinition.h"
#include "pages/printers/Printer.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"
#include "support/options/ExportOptions.h"
#include "support/pictures/CSGlobalMemory.h"
#include "support/pictures/Dib.h"
#include "support/pictures/DrawnBitmap.h"
#include "support/pictures/PaletteReduction.h"

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

constexpr RecordType bitmapRecord{static_cast<std::uint16_t>(EpfTag::bitmap), EpfPageWriter::recordVersion,
                                  LengthWidth::dword};
constexpr RecordType metafileRecord{static_cast<std::uint16_t>(EpfTag::metafile), EpfPageWriter::recordVersion,
                                    LengthWidth::dword};

constexpr int twipsPerInch = 1440;
/// The description of the metafiles made here: the program's name, then an empty title.
constexpr wchar_t metafileDescription[] = L"Zentyr Reports\0";

/// Twips to hundredths of a millimetre.
LONG toHimetric(Twips twips)
{
    return static_cast<LONG>(std::int64_t{twips} * 1000 / 567);
}

Status metafileBytes(const EpfPagePicture& picture, std::vector<std::byte>& bytes)
{
    const TwipsSize frameSize = picture.pictureFrame();
    const WindowDc screen;
    const RECT frame{0, 0, toHimetric(frameSize.width), toHimetric(frameSize.height)};
    const HDC recorder = CreateEnhMetaFileW(screen.get(), nullptr, &frame, metafileDescription);
    if (!recorder)
        return reportError(Status::memoryFull);
    Status drawn = Status::ok;
    {
        CSDrawContext context(DeviceContext(recorder, screen.get()));
        const SIZE pixels = context.scaleSize({frameSize.width, frameSize.height});
        drawn = picture.drawShownPart(context, RECT{0, 0, pixels.cx, pixels.cy});
    }
    const EnhancedMetafileHandle metafile(CloseEnhMetaFile(recorder));
    RETURN_IF_ERROR(drawn);
    const UINT size = metafile ? GetEnhMetaFileBits(metafile.get(), 0, nullptr) : 0;
    if (size == 0)
        return reportError(Status::memoryFull);
    bytes.resize(size);
    GetEnhMetaFileBits(metafile.get(), size, reinterpret_cast<BYTE*>(bytes.data()));
    return Status::ok;
}

/// The resolution of a drawn bitmap: the printer's of the picture's report (the screen's without one), magnified as
/// the export options say.
SIZE drawnDotsPerInch(const RDReportDefinition* report)
{
    Printer* printer = report ? report->getPrinter() : nullptr;
    const WindowDc screen;
    const HDC reference = printer && printer->ensureDC() ? printer->getDC().attributeDc() : screen.get();
    const ExportOptions& options = getExportOptions();
    const auto magnified = [&](int index) {
        return MulDiv(GetDeviceCaps(reference, index), static_cast<int>(options.bitmapMagnificationNumerator),
                      static_cast<int>(options.bitmapMagnificationDenominator));
    };
    return {magnified(LOGPIXELSX), magnified(LOGPIXELSY)};
}

/// The picture drawn on white into a 24-bit packed bitmap of the object's size.
Status drawnBitmap(const EpfPagePicture& picture, const RDReportDefinition* report, GlobalMemory& dib)
{
    const SIZE dotsPerInch = drawnDotsPerInch(report);
    const TwipsSize size = picture.pictureFrame();
    const SIZE pixels{MulDiv(size.width, dotsPerInch.cx, twipsPerInch),
                      MulDiv(size.height, dotsPerInch.cy, twipsPerInch)};
    Status drawn = Status::ok;
    dib = drawPackedBitmap(pixels, dotsPerInch.cx, [&](HDC dc, const RECT& rect) {
        CSDrawContext context{DeviceContext(dc)};
        drawn = picture.drawShownPart(context, rect);
        return succeeded(drawn);
    });
    RETURN_IF_ERROR(drawn);
    return dib ? Status::ok : reportError(Status::memoryFull);
}

/// A report that keeps its pictures' colour depth takes an object's own bitmap where its frame shows all of it and
/// nothing else, else what the frame shows drawn at full colour. Any other report's pictures are drawn and cut down to
/// a palette.
Status bitmapOf(const EpfPagePicture& picture, GlobalMemory& dib)
{
    const RDReportDefinition* report = picture.pictureReport();
    if (report && report->settings().retainImageColourDepth) {
        if (picture.showsWholePicture() && succeeded(picture.getDeviceIndependentBitmap(dib)) && dib)
            return Status::ok;
        clearCurrentError();
        return drawnBitmap(picture, report, dib);
    }
    GlobalMemory drawn;
    RETURN_IF_ERROR(drawnBitmap(picture, report, drawn));
    dib = reduceToPalette(LockedGlobal<std::byte>(drawn.get()).span());
    return dib ? Status::ok : reportError(Status::memoryFull);
}

} // namespace

void EpfPageWriter::registerPicture(const EpfPagePicture& picture)
{
    // A picture's number is a compact word, and in the objects' records 32767 means none.
    constexpr std::size_t mostPictures = 0x7FFF;
    DefinitionGroup& group = groupOf(picture.pictureReport());
    if (group.pictures.size() >= mostPictures)
        return;
    if (group.pictureIndexes.try_emplace(&picture, static_cast<std::uint16_t>(group.pictures.size())).second)
        group.pictures.push_back(&picture);
}

std::uint16_t EpfPageWriter::pictureIndex(const EpfPagePicture& picture) const
{
    const DefinitionGroup* group = findGroup(picture.pictureReport());
    if (!group)
        return PageTables::absent;
    const auto found = group->pictureIndexes.find(&picture);
    return found == group->pictureIndexes.end() ? PageTables::absent : found->second;
}

Status EpfPageWriter::writePicture(const EpfPagePicture& picture, std::uint16_t index)
{
    if (const TwipsSize frame = picture.pictureFrame(); frame.width <= 0 && frame.height <= 0)
        return Status::ok;
    if (TwipsSize natural{}; picture.naturalSize(natural) && (natural.width == 0 || natural.height == 0))
        return Status::ok;

    if (picture.wantsMetafile(*this)) {
        std::vector<std::byte> bytes;
        RETURN_IF_ERROR(metafileBytes(picture, bytes));
        RETURN_IF_ERROR(m_stream.writeRecord(metafileRecord, asCompact(index), std::span<const std::byte>(bytes)));
    }
    if (!picture.wantsBitmap(*this))
        return Status::ok;
    GlobalMemory dib;
    RETURN_IF_ERROR(bitmapOf(picture, dib));
    const LockedGlobal<std::byte> bytes(dib.get());
    if (!bytes)
        return reportError(Status::memoryFull);
    // A block may be longer than the bitmap that it holds.
    const std::span<const std::byte> block = bytes.span();
    const BITMAPINFOHEADER* header = getDIBInfoHeader(block);
    if (!header)
        return reportError(Status::notSupported);
    const std::uint64_t size = getDIBBitsOffset(*header) + getDIBImageSize(*header);
    return m_stream.writeRecord(bitmapRecord, asCompact(index),
                                block.first(std::min<std::uint64_t>(block.size(), size)));
}

} // namespace zentyr
