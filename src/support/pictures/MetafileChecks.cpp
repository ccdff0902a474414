/*
 * Walks the records of a metafile and refuses it at the first one whose size, object numbers or
 * counts do not fit. The two public functions check the file header, cut out one record at a time
 * and hand it to the checks for its kind; those see only that record's bytes. Fields are read with
 * `numberAt`, which gives zero past the end, so a check has to prove that a field is present
 * wherever zero would be an acceptable value. Record types without a check of their own pass on
 * their framing alone.
 */
#include "support/pictures/MetafileChecks.h"

#include "support/pictures/Dib.h"
#include "support/pictures/NumberAt.h"

#include <windows.h>

#include <algorithm>

namespace zentyr {

namespace {

using Bytes = std::span<const std::byte>;

// The sum does not wrap for the sizes used here. The largest comes from `leastPixelBytes`, at most
// 2^64 - 2^33, and what callers add to it stays below 2^33.
bool holds(Bytes record, std::uint64_t start, std::uint64_t size)
{
    return start + size <= record.size();
}

/// The sum of a run of counts that lies within the record.
template <class Count>
std::uint64_t sumOf(Bytes record, std::uint64_t start, std::uint64_t length)
{
    // Counts past the end would add zero, so callers first check that the whole run is inside the
    // record. That also bounds the loop by the record's size and not by a number the file claims.
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < length; ++i)
        sum += numberAt<Count>(record, start + i * sizeof(Count));
    return sum;
}

/// The bytes that the pixels of an embedded bitmap take at least. A kind that we do not know is left to the system.
std::uint64_t leastPixelBytes(Bytes record, std::uint64_t headerOffset)
{
    // Works on a copy, so that capping the size below leaves the record as it is. A header of 108
    // or 124 bytes is then judged by its first 40.
    auto header = numberAt<BITMAPINFOHEADER>(record, headerOffset);
    // The longer headers begin as this one does.
    header.biSize = std::min<DWORD>(header.biSize, sizeof header);
    // A core header, of 12 bytes, fails the check and so counts as zero.
    return isValidDIBHeader(header) ? getDIBImageSize(header) : 0;
}

// A plain metafile's record is its size in words, its function, and parameters that are words.

constexpr WORD closingFunction = 0;
constexpr std::size_t parametersOffset = offsetof(METARECORD, rdParm);

// Parameters start after a four-byte size and a two-byte function, so parameter 8 lies at 6 + 16 =
// 22.
constexpr std::uint64_t parameterOffset(std::uint64_t index)
{
    return parametersOffset + index * sizeof(WORD);
}

bool isSoundPlainRecord(Bytes record, WORD objectCount)
{
    const auto parameter = [&](int index) -> std::uint64_t { return numberAt<WORD>(record, parameterOffset(index)); };
    // Takes the number of parameters to skip, then the bytes that must follow them.
    const auto holdsAfter = [&](std::uint64_t parameters, std::uint64_t size) {
        return holds(record, parameterOffset(parameters), size);
    };
    // The record must reach past the parameter itself. A missing one would read as 0, which is a
    // valid number whenever there are objects.
    const auto namesObject = [&](int index) { return holdsAfter(index + 1, 0) && parameter(index) < objectCount; };
    const auto holdsBitmapAfter = [&](int parameters) {
        const std::uint64_t header = parameterOffset(parameters);
        // The first field of the header is its own size. Where the record stops at this point,
        // both terms are zero and it passes as a record without a bitmap.
        return holds(record, header, numberAt<DWORD>(record, header) + leastPixelBytes(record, header));
    };

    switch (numberAt<WORD>(record, offsetof(METARECORD, rdFunction))) {
    case META_SELECTOBJECT:
    case META_SELECTPALETTE:
    case META_DELETEOBJECT:
    case META_INVERTREGION:
    case META_PAINTREGION: return namesObject(0);
    case META_FILLREGION:
    case META_FRAMEREGION: return namesObject(0) && namesObject(1);
    // Zero passes whatever the object count, since it stands for no region here.
    case META_SELECTCLIPREGION: return parameter(0) == 0 || namesObject(0);
    case META_POLYGON:
    // Three points take 6 + 2 + 3 * 4 = 20 bytes.
    case META_POLYLINE: return holdsAfter(1, parameter(0) * sizeof(POINTS));
    case META_POLYPOLYGON:
        // The table of counts must fit before it is summed. The points of all the polygons then
        // follow it as one run.
        return holdsAfter(1 + parameter(0), 0) &&
               holdsAfter(1 + parameter(0), sumOf<WORD>(record, parameterOffset(1), parameter(0)) * sizeof(POINTS));
    // The text is followed by a position of two words. An odd length needs no rounding: five
    // characters require 8 + 5 + 4 = 17 bytes, and a record of whole words then has at least 18.
    case META_TEXTOUT: return holdsAfter(1, parameter(0) + sizeof(POINTS));
    case META_EXTTEXTOUT: return holdsAfter(4, parameter(2));
    case META_CREATEPALETTE:
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE: return holdsAfter(2, parameter(1) * sizeof(PALETTEENTRY));
    case META_DIBCREATEPATTERNBRUSH: return parameter(0) == BS_PATTERN || holdsBitmapAfter(2);
    case META_DIBBITBLT: return holdsBitmapAfter(8);
    case META_DIBSTRETCHBLT: return holdsBitmapAfter(10);
    case META_STRETCHDIB: return holdsBitmapAfter(11);
    default: return true;
    }
}

// An enhanced metafile's record is its type, its size in bytes, and a structure of its own.

/// What follows the offset of a bitmap's header wherever a record has one.
struct EmbeddedBitmap
{
    DWORD headerOffset;
    DWORD headerSize;
    DWORD pixelsOffset;
    DWORD pixelsSize;
};

/// With `isWhole` false, the record may hold only some of the rows.
bool holdsBitmap(Bytes record, std::size_t fieldOffset, bool isWhole = true)
{
    // If these four fields are cut off they read as zero, which would look like a record without a
    // bitmap. The first test below rules that out before the values count.
    const auto bitmap = numberAt<EmbeddedBitmap>(record, fieldOffset);
    if (!holds(record, fieldOffset, sizeof bitmap) || !holds(record, bitmap.headerOffset, bitmap.headerSize) ||
        !holds(record, bitmap.pixelsOffset, bitmap.pixelsSize))
        return false;
    // A header size of zero means that the record draws without a source bitmap. Otherwise the
    // pixels are measured again from the header's dimensions, as the stated pixel size may be
    // smaller than what those call for.
    return !isWhole || bitmap.headerSize == 0 ||
           holds(record, bitmap.pixelsOffset, leastPixelBytes(record, bitmap.headerOffset));
}

bool holdsPoints(Bytes record, std::size_t pointSize)
{
    // A count that is cut off reads as zero, but the array's start then lies outside the record
    // and the check still fails.
    const std::uint64_t count = numberAt<DWORD>(record, offsetof(EMRPOLYLINE, cptl));
    return holds(record, offsetof(EMRPOLYLINE, aptl), count * pointSize);
}

bool holdsFigures(Bytes record, std::size_t pointSize)
{
    constexpr std::size_t countsOffset = offsetof(EMRPOLYPOLYLINE, aPolyCounts);
    const std::uint64_t figures = numberAt<DWORD>(record, offsetof(EMRPOLYPOLYLINE, nPolys));
    const std::uint64_t points = numberAt<DWORD>(record, offsetof(EMRPOLYPOLYLINE, cptl));
    // Two figures of 3 and 4 long points need 32 + 2 * 4 + 7 * 8 = 96 bytes. The first test also
    // covers the table of counts, so it must come before the sum. The counts may add up to less
    // than the stated total, but not to more.
    return holds(record, countsOffset + figures * sizeof(DWORD), points * pointSize) &&
           sumOf<DWORD>(record, countsOffset, figures) <= points;
}

bool holdsText(Bytes record, std::size_t characterSize)
{
    constexpr std::size_t textOffset = offsetof(EMREXTTEXTOUTW, emrtext);
    constexpr DWORD withoutRectangle = 0x100;
    const auto field = [&](std::size_t offset) -> std::uint64_t {
        return numberAt<DWORD>(record, textOffset + offset);
    };

    const std::uint64_t length = field(offsetof(EMRTEXT, nChars));
    const bool hasRectangle = (field(offsetof(EMRTEXT, fOptions)) & withoutRectangle) == 0;
    // With the flag set there is no rectangle, and the offset of the advances stands in its place.
    const std::uint64_t advances = field(hasRectangle ? offsetof(EMRTEXT, offDx) : offsetof(EMRTEXT, rcl));
    // Both offsets count from the start of the record. An advance offset of zero means that there
    // are none, and an empty text needs neither array.
    return length == 0 || (holds(record, field(offsetof(EMRTEXT, offString)), length * characterSize) &&
                           (advances == 0 || holds(record, advances, length * sizeof(INT))));
}

bool namesOnlyItsObjects(Bytes record, DWORD type, WORD objectCount)
{
    const auto isObject = [&](std::size_t offset) {
        // The presence test matters for the same reason as in a plain record: a missing field
        // would read as object 0.
        return holds(record, offset, sizeof(DWORD)) && numberAt<DWORD>(record, offset) < objectCount;
    };
    // Stock objects are marked by the high bit and do not live in the metafile's table, so the
    // count does not apply to them.
    const auto isStock = [&](std::size_t offset) {
        return (numberAt<DWORD>(record, offset) & ENHMETA_STOCK_OBJECT) != 0;
    };
    constexpr std::size_t firstField = sizeof(EMR);
    constexpr std::size_t regionBrush = offsetof(EMRFILLRGN, ihBrush);

    switch (type) {
    case EMR_SELECTOBJECT:
    case EMR_SELECTPALETTE:
    case EMR_SETCOLORSPACE: return isStock(firstField) || isObject(firstField);
    case EMR_FILLRGN:
    case EMR_FRAMERGN: return isStock(regionBrush) || isObject(regionBrush);
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
    case EMR_CREATECOLORSPACE:
    case EMR_CREATECOLORSPACEW:
    case EMR_DELETECOLORSPACE:
    // Records that create an object name the slot it will fill, so they need the same limit as
    // those that use one. A stock number fails here, its high bit putting it far above a 16-bit
    // count.
    case EMR_DELETEOBJECT: return isObject(firstField);
    default: return true;
    }
}

bool holdsItsData(Bytes record, DWORD type)
{
    const auto holdsCounted = [&](std::size_t countOffset, std::size_t start, std::uint64_t itemSize) {
        return holds(record, start, numberAt<DWORD>(record, countOffset) * itemSize);
    };

    switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIERTO:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYLINETO: return holdsPoints(record, sizeof(POINTL));
    case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYLINETO16: return holdsPoints(record, sizeof(POINTS));
    // Each point also has one byte for its type, in an array after the points. Three long points
    // need 28 + 3 * 9 = 55 bytes.
    case EMR_POLYDRAW: return holdsPoints(record, sizeof(POINTL) + sizeof(BYTE));
    case EMR_POLYDRAW16: return holdsPoints(record, sizeof(POINTS) + sizeof(BYTE));
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE: return holdsFigures(record, sizeof(POINTL));
    case EMR_POLYPOLYGON16:
    case EMR_POLYPOLYLINE16: return holdsFigures(record, sizeof(POINTS));
    case EMR_EXTTEXTOUTA: return holdsText(record, sizeof(char));
    case EMR_EXTTEXTOUTW: return holdsText(record, sizeof(wchar_t));
    case EMR_GDICOMMENT: return holdsCounted(offsetof(EMRGDICOMMENT, cbData), offsetof(EMRGDICOMMENT, Data), 1);
    case EMR_SETPALETTEENTRIES:
        return holdsCounted(offsetof(EMRSETPALETTEENTRIES, cEntries), offsetof(EMRSETPALETTEENTRIES, aPalEntries),
                            sizeof(PALETTEENTRY));
    case EMR_CREATEPALETTE:
        return holds(record, offsetof(EMRCREATEPALETTE, lgpl.palPalEntry),
                     numberAt<WORD>(record, offsetof(EMRCREATEPALETTE, lgpl.palNumEntries)) * sizeof(PALETTEENTRY));
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_MASKBLT:
    case EMR_ALPHABLEND:
    // These records share the layout of EMRBITBLT up to the bitmap fields, so one offset serves
    // them all.
    case EMR_TRANSPARENTBLT: return holdsBitmap(record, offsetof(EMRBITBLT, offBmiSrc));
    case EMR_PLGBLT: return holdsBitmap(record, offsetof(EMRPLGBLT, offBmiSrc));
    case EMR_STRETCHDIBITS: return holdsBitmap(record, offsetof(EMRSTRETCHDIBITS, offBmiSrc));
    // This record may carry a band of the bitmap, so the full height in its header proves nothing
    // about the pixels stored.
    case EMR_SETDIBITSTODEVICE: return holdsBitmap(record, offsetof(EMRSETDIBITSTODEVICE, offBmiSrc), false);
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: return holdsBitmap(record, offsetof(EMRCREATEDIBPATTERNBRUSHPT, offBmi));
    default: return true;
    }
}

} // namespace

bool isSoundPlainMetafile(Bytes bytes)
{
    if (numberAt<WORD>(bytes, offsetof(METAHEADER, mtHeaderSize)) != sizeof(METAHEADER) / sizeof(WORD))
        return false;
    const WORD objectCount = numberAt<WORD>(bytes, offsetof(METAHEADER, mtNoObjects));

    for (std::size_t offset = sizeof(METAHEADER);;) {
        // Widened before doubling, so that a huge word count cannot wrap to a small size.
        const std::uint64_t size = std::uint64_t{numberAt<DWORD>(bytes, offset)} * sizeof(WORD);
        // The lower limit makes each pass move forward, so a size of zero cannot loop for ever. At
        // the end of the bytes the size reads as zero, which refuses a metafile without a closing
        // record.
        if (size < parametersOffset || !holds(bytes, offset, size))
            return false;
        const Bytes record = bytes.subspan(offset, static_cast<std::size_t>(size));
        if (numberAt<WORD>(record, offsetof(METARECORD, rdFunction)) == closingFunction)
            return true;
        if (!isSoundPlainRecord(record, objectCount))
            return false;
        offset += record.size();
    }
}

bool isSoundEnhancedMetafile(Bytes bytes)
{
    // The first headers ended where the pixel format is now.
    constexpr std::size_t shortestHeader = offsetof(ENHMETAHEADER, cbPixelFormat);
    const auto header = numberAt<EMR>(bytes, 0);
    const DWORD length = numberAt<DWORD>(bytes, offsetof(ENHMETAHEADER, nBytes));
    const WORD objectCount = numberAt<WORD>(bytes, offsetof(ENHMETAHEADER, nHandles));
    // Object 0 is the metafile itself.
    if (header.iType != EMR_HEADER || header.nSize < shortestHeader || length < header.nSize || length > bytes.size() ||
        objectCount == 0)
        return false;

    // The header is walked as the first record. The records must fill the stated length exactly: a
    // remainder under eight bytes reads as size zero and is refused.
    for (Bytes rest = bytes.first(length); !rest.empty();) {
        const auto [type, size] = numberAt<EMR>(rest, 0);
        if (size < sizeof(EMR) || size > rest.size())
            return false;
        if (!namesOnlyItsObjects(rest.first(size), type, objectCount) || !holdsItsData(rest.first(size), type))
            return false;
        rest = rest.subspan(size);
    }
    return true;
}

} // namespace zentyr
