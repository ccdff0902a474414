// A BMP file holds a packed bitmap already, but its header may be of any generation and its pixels may lie further on.
#include "support/pictures/decoding/FormatDecoders.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

/// Copies from a position of the file; false if the file ends before enough has been copied.
bool readAt(std::span<const std::byte> file, std::uint64_t position, void* target, std::size_t size)
{
    if (position + size > file.size())
        return false;
    std::memcpy(target, file.data() + position, size);
    return true;
}

/// Gives a header of any generation as an info header, but with its own size.
bool readHeader(std::span<const std::byte> file, BITMAPINFOHEADER& header)
{
    BITMAPCOREHEADER core{};
    if (!readAt(file, sizeof(BITMAPFILEHEADER), &core, sizeof core))
        return false;
    if (core.bcSize != sizeof core)
        return core.bcSize >= sizeof header && readAt(file, sizeof(BITMAPFILEHEADER), &header, sizeof header);

    header = makeDIBHeader(core.bcWidth, core.bcHeight, core.bcBitCount);
    header.biSize = core.bcSize;
    return true;
}

} // namespace

Status decodeBmp(std::span<const std::byte> file, DibBuilder& dib)
{
    BITMAPFILEHEADER fileHeader{};
    BITMAPINFOHEADER header{};
    if (!readAt(file, 0, &fileHeader, sizeof fileHeader) || !readHeader(file, header))
        return PictureError::unrecognizedFormat;

    // The longer headers hold the masks of a bit-field bitmap just where an info header is followed by them.
    const std::size_t entrySize = header.biSize == sizeof(BITMAPCOREHEADER) ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
    const std::uint64_t tableOffset = header.biCompression == BI_BITFIELDS ? sizeof header : header.biSize;
    std::uint64_t position = sizeof fileHeader + tableOffset;

    header.biSize = sizeof header;
    if (header.biCompression == BI_BITFIELDS)
        header.biClrUsed = header.biClrImportant = 0;
    const bool encoded = header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4;
    if (encoded && header.biSizeImage == 0 && fileHeader.bfOffBits < file.size())
        header.biSizeImage = static_cast<DWORD>(file.size() - fileHeader.bfOffBits);
    if (!isValidDIBHeader(header) || getDIBImageSize(header) > file.size() || getDIBColourCount(header) > file.size())
        return PictureError::unrecognizedFormat;

    RETURN_IF_ERROR(dib.create(header));
    for (RGBQUAD& colour : dib.colourTable()) {
        if (!readAt(file, position, &colour, entrySize))
            return PictureError::unrecognizedFormat;
        position += entrySize;
    }
    if (fileHeader.bfOffBits != 0)
        position = fileHeader.bfOffBits;
    return readAt(file, position, dib.pixels().data(), dib.pixels().size()) ? Status::ok
                                                                            : PictureError::unrecognizedFormat;
}

} // namespace zentyr
