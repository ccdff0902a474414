/*
 * Holds a device-independent bitmap in a global memory block and fills, measures, draws and
 * compresses it. Bitmaps from a section or a picture file are first built in a byte vector, then
 * go through attachCopy to attachDIB, which validates the block and raises low resolutions before
 * taking it. The later methods lock the held block for as long as they use it.
 */
#include "support/pictures/CSGlobalMemory.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSFile.h"
#include "support/pictures/Dib.h"
#include "support/pictures/PictureMessages.h"
#include "support/pictures/RunLengthEncoding.h"
#include "support/pictures/decoding/PictureDecoder.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace zentyr {

namespace {

/// A little above the true figure. The sizes of the pictures in existing reports depend on it.
constexpr double metresPerInch = 0.025403;

/// Anything coarser is taken to mean that the bitmap has no resolution.
constexpr int lowestDotsPerInch = 72;

SIZE screenDotsPerInch()
{
    // The screen is asked once and the answer kept for the life of the process; without a screen
    // context 96 is used.
    static const SIZE resolution = [] {
        const WindowDc screen;
        const auto read = [&](int index) {
            return screen ? GetDeviceCaps(screen.get(), index) : USER_DEFAULT_SCREEN_DPI;
        };
        return SIZE{read(LOGPIXELSX), read(LOGPIXELSY)};
    }();
    return resolution;
}

// Rounds to the nearest whole number: 2835 pixels per metre gives 72, and 2800 gives 71, which is
// below the floor.
int toDotsPerInch(LONG pixelsPerMetre)
{
    return static_cast<int>(pixelsPerMetre * metresPerInch + 0.5);
}

void applyResolutionFloor(LONG& pixelsPerMetre, LONG screenResolution)
{
    if (toDotsPerInch(pixelsPerMetre) < lowestDotsPerInch)
        pixelsPerMetre = static_cast<LONG>(screenResolution / metresPerInch + 0.5);
}

// Applies the same floor as applyResolutionFloor, but only to the result and without touching the
// header. With 96 dots per inch, 48 pixels make 720 twips.
Twips toTwips(std::int64_t pixels, LONG pixelsPerMetre, LONG screenResolution)
{
    const int resolution = toDotsPerInch(pixelsPerMetre);
    return saturatedLength(pixels * twipsPerInch / (resolution < lowestDotsPerInch ? screenResolution : resolution));
}

Status readWholeFile(const std::wstring& path, std::vector<std::byte>& bytes)
{
    CSFile file;
    RETURN_IF_ERROR(file.openFile(path, OpenFlags::read | OpenFlags::shareDenyNone));
    // The length is checked before the buffer is sized, so a huge file ends as a memory error
    // without an allocation.
    if (file.getLength() > INT_MAX)
        return reportError(Status::memoryFull);
    bytes.resize(file.getLength());
    return file.readExactly(bytes.data(), bytes.size());
}

} // namespace

GlobalMemory copyToGlobalMemory(std::span<const std::byte> bytes)
{
    // Empty input allocates nothing; it then fails the lock test and returns an empty handle, just
    // as a failed allocation does.
    GlobalMemory block(bytes.empty() ? nullptr : GlobalAlloc(GHND, bytes.size()));
    const LockedGlobal locked(block.get());
    if (!locked)
        return {};
    std::ranges::copy(bytes, locked.get());
    return block;
}

// The block is moved from only on success. After a refusal the caller still owns it and the bitmap
// held before stays in place.
bool CSGlobalMemory::attachDIB(GlobalMemory&& block)
{
    const LockedGlobal locked(block.get());
    if (!isValidDIB(locked.span()))
        return false;

    // The older core header has no resolution fields, so such a bitmap is taken unchanged.
    if (getDIBInfoHeader(locked.span())) {
        auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(locked.get());
        applyResolutionFloor(header.biXPelsPerMeter, screenDotsPerInch().cx);
        applyResolutionFloor(header.biYPelsPerMeter, screenDotsPerInch().cy);
    }
    m_block = std::move(block);
    return true;
}

Status CSGlobalMemory::attachCopy(std::span<const std::byte> dib)
{
    GlobalMemory block = copyToGlobalMemory(dib);
    // An empty span also ends here, as a memory error, because no block is made for it.
    if (!block)
        return reportError(Status::memoryFull);
    return attachDIB(std::move(block)) ? Status::ok : reportError(PictureError::unrecognizedFormat);
}

Status CSGlobalMemory::createFromBitmap(HBITMAP bitmap)
{
    DIBSECTION section{};
    // GetObjectW fills the whole structure only for a DIB section; a device-dependent bitmap
    // returns a smaller size and is refused.
    if (GetObjectW(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits)
        return reportError(Status::notSupported);

    // A section does not tell which way its rows run, so the system is asked for them from the bottom up.
    BITMAPINFOHEADER header = section.dsBmih;
    // A positive height asks for bottom-up rows. Zero colours used means the full table for the
    // depth, 256 entries at 8 bits. These fields must be set before the size and offset below are
    // computed from the header.
    header.biHeight = section.dsBm.bmHeight;
    header.biClrUsed = header.biClrImportant = 0;
    header.biSizeImage = static_cast<DWORD>(getDIBImageSize(header));
    const auto bitsOffset = static_cast<std::size_t>(getDIBBitsOffset(header));

    std::vector<std::byte> dib(bitsOffset + header.biSizeImage);
    auto& info = *reinterpret_cast<BITMAPINFO*>(dib.data());
    info.bmiHeader = header;
    const WindowDc screen;
    if (GetDIBits(screen.get(), bitmap, 0, header.biHeight, dib.data() + bitsOffset, &info, DIB_RGB_COLORS) == 0)
        return reportError(Status::notSupported);
    // GetDIBits may write to the header it is given, so the prepared one is put back; the colour
    // table behind it stays.
    info.bmiHeader = header;
    return attachCopy(dib);
}

Status CSGlobalMemory::decodePictureFile(const std::wstring& path)
{
    std::vector<std::byte> file;
    RETURN_IF_ERROR(readWholeFile(path, file));
    std::vector<std::byte> dib;
    // A decoder failure is reported here, whereas a read failure above is passed on as it came.
    if (const Status status = decodePicture(file, dib); failed(status))
        return reportError(status);
    return attachCopy(dib);
}

GlobalMemory CSGlobalMemory::copy() const
{
    return copyToGlobalMemory(LockedGlobal(handle()).span());
}

int CSGlobalMemory::getBitCount() const
{
    const LockedGlobal locked(handle());
    if (!locked)
        return 0;
    const BITMAPINFOHEADER* header = getDIBInfoHeader(locked.span());
    // A block without an info header is read as a core header, whose bit count lies at another
    // offset.
    return header ? header->biBitCount : reinterpret_cast<const BITMAPCOREHEADER*>(locked.get())->bcBitCount;
}

TwipsSize CSGlobalMemory::getSizeTwips() const
{
    const LockedGlobal locked(handle());
    const BITMAPINFOHEADER* header = getDIBInfoHeader(locked.span());
    // An empty block and a core-header bitmap both give a size of zero.
    if (!header)
        return {};
    return {toTwips(header->biWidth, header->biXPelsPerMeter, screenDotsPerInch().cx),
            toTwips(getDIBHeight(*header), header->biYPelsPerMeter, screenDotsPerInch().cy)};
}

bool CSGlobalMemory::stretchDraw(HDC dc, const RECT& rect, int targetDepth) const
{
    return stretchDrawDIB(dc, rect, LockedGlobal(handle()).span(), targetDepth);
}

// Compresses in place where it can. Success does not mean that anything changed: bitmaps of
// another depth, already compressed or stored top-down are left alone and also return ok.
Status CSGlobalMemory::compressRLE8()
{
    const LockedGlobal locked(handle());
    if (!locked)
        return reportError(FileError::invalidFile);
    if (!getDIBInfoHeader(locked.span()))
        return Status::ok;

    // Only rows that run from the bottom up can be encoded.
    auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(locked.get());
    if (header.biBitCount != CHAR_BIT || header.biCompression != BI_RGB || header.biHeight < 0)
        return Status::ok;

    const std::span<std::byte> pixels = locked.span().subspan(static_cast<std::size_t>(getDIBBitsOffset(header)),
                                                              static_cast<std::size_t>(getDIBImageSize(header)));
    // The header is switched to RLE8 only once encoded data exists, so without it pixels and
    // header still agree. The block itself is not shrunk; biSizeImage tells how much of it is in
    // use.
    if (const auto encoded = encodeRle8(pixels, header.biWidth)) {
        std::ranges::copy(*encoded, pixels.begin());
        header.biCompression = BI_RLE8;
        header.biSizeImage = static_cast<DWORD>(encoded->size());
    }
    return Status::ok;
}

} // namespace zentyr
