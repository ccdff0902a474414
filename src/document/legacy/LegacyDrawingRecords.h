// The records of a report of version 4 and earlier for what does not sit on a line: lines and boxes drawn across the
// line grid, the placement of a graphic object, and a chart. A legacy point names a line of a legacy section (see
// LegacySectionNumbers.h) and an offset below that line's top; the reader turns it into a place in a section.
//
//     point   0 legacy section number  2 line in that section  4 x  6 offset below the line's top (32767: bottom)
//     4136 line       0 suppress  2 (not used)  4 line style  6 line width  8 colour  12 start point  20 end point
//     4137 box        0 suppress  2 drop shadow  4 line style  6 line width  8 colour  12 (24 bytes not used)
//                     36 filled  38 fill colour  42 the box's own setting  44 top-left point  52 bottom-right point
//                     (the 58-byte edition lacks the setting at 42; its points lie at 42 and 50)
//     4123 placement  2 suppress  6 reference width  8 reference height  14-20 cropping left, top, right, bottom
//                     22-28 placement left, top, right, bottom                       at least 30 bytes
//     4154 chart      0 size of the unpacked chart data  6 65535: one group dimension  8 chart type  10 data kind
//                     12 first scale value (64-bit real)  20 second scale value      up to 28 bytes
//     4152 BLOB picture  0 size of the cached picture (0: none)  8 chunk count  10 first column  12 second column
//                     then a database field record and the chunks 4129
#pragma once

#include "support/Status.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zentyr {

class CSTLVFile;

enum class LegacyDrawingTag : std::uint16_t {
    placement = 0x101B,
    picture = 0x101C,
    pictureName = 0x101D,
    pictureChunk = 0x101E,
    oleObject = 0x1020,
    blobChunk = 0x1021,
    line = 0x1028,
    box = 0x1029,
    oleSettings = 0x102B,
    crossTab = 0x102D,
    /// The cells of the oldest edition of a cross-tab: their grid size, a header before each cell, then an empty
    /// cell or one of the four kinds with a field object (the last's object is not kept), and the groups.
    cellGridSize = 0x1030,
    crossTabGroup = 0x1031,
    cellHeader = 0x1032,
    emptyCell = 0x1033,
    firstCellWithObject = 0x1034,
    cellWithDroppedObject = 0x1037,
    blobPicture = 0x1038,
    chart = 0x103A,
    chartTitles = 0x103B,
    chartData = 0x103C,
};

constexpr std::uint16_t tagOf(LegacyDrawingTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

struct LegacyPoint
{
    /// Stands for the bottom of the line.
    static constexpr std::int16_t lineBottom = 32767;

    std::uint16_t section = 0;
    std::uint16_t line = 0;
    std::int16_t x = 0;
    std::int16_t offset = 0;
};

struct LegacyLineObjectRecord
{
    std::uint16_t suppress = 0;
    std::uint16_t style = 0;
    std::int16_t width = 0;
    std::uint32_t colour = 0;
    LegacyPoint start;
    LegacyPoint end;
};

struct LegacyBoxRecord
{
    std::uint16_t suppress = 0;
    std::uint16_t dropShadow = 0;
    std::uint16_t style = 0;
    std::int16_t width = 0;
    std::uint32_t colour = 0;
    std::uint16_t filled = 0;
    std::uint32_t fillColour = 0;
    /// Handed to the box as it stands; 0 in the older edition.
    std::uint16_t setting = 0;
    LegacyPoint topLeft;
    LegacyPoint bottomRight;
};

struct LegacyPlacementRecord
{
    std::uint16_t suppress = 0;
    /// Raised to 1 when below 2.
    std::int16_t referenceWidth = 1;
    std::int16_t referenceHeight = 1;
    /// Left, top, right, bottom.
    std::array<std::int16_t, 4> cropping{};
    std::array<std::int16_t, 4> placement{};
};

struct LegacyChartRecord
{
    /// The record's full edition; a shorter one lacks the scale values, which are then 0.
    static constexpr std::uint16_t fullLength = 28;

    /// Of the chart library's graph file, once the records 4156 that follow are unpacked.
    std::uint32_t dataSize = 0;
    std::uint16_t length = 0;
    bool oneGroupDimension = false;
    std::uint16_t chartType = 0;
    std::uint16_t dataKind = 0;
    double firstScale = 0;
    double secondScale = 0;
};

struct LegacyBlobPictureRecord
{
    std::uint32_t cachedSize = 0;
    std::uint16_t chunkCount = 0;
    /// The field's place in the saved records, as in a field reference.
    std::uint16_t firstColumn = 0;
    std::uint16_t secondColumn = 0;
};

/// A cross-tab's record: 6 bytes with the grid's left edge, or 18 with the options of its section (in the order of
/// the section record's offsets 4 to 16, LegacySectionRecords.h).
struct LegacyCrossTabRecord
{
    std::uint16_t columnCount = 0;
    std::uint16_t rowCount = 0;
    std::int16_t left = 0;
    bool hasSectionOptions = false;
    std::array<std::uint16_t, 7> sectionOptions{};
};

/// Each of the line and box readers also drops the one record of any tag that follows its record.
Status readLegacyLine(CSTLVFile& file, LegacyLineObjectRecord& line);
Status readLegacyBox(CSTLVFile& file, LegacyBoxRecord& box);
Status readLegacyPlacement(CSTLVFile& file, LegacyPlacementRecord& placement);
Status readLegacyChartRecord(CSTLVFile& file, LegacyChartRecord& chart);
Status readLegacyCrossTabRecord(CSTLVFile& file, LegacyCrossTabRecord& crossTab);

/// The device-independent bitmap of a picture record (4124: 32-bit total size, 32 bits not used, 16-bit chunk
/// count), its name record (4125) and its chunks (4126), each of 32,767 bytes but the last. Chunks that do not add up
/// to the total are "Invalid TLV record.".
Status readLegacyPicture(CSTLVFile& file, std::vector<std::uint8_t>& bitmap);
/// The header of a picture from a BLOB field (4152); its field record and chunks follow.
Status readLegacyBlobPicture(CSTLVFile& file, LegacyBlobPictureRecord& picture);
/// `chunks` records of the tag, each of 32,767 bytes but the last, which add up to `total`; any other is "Invalid TLV
/// record.".
Status readLegacyChunks(CSTLVFile& file, LegacyDrawingTag tag, std::uint32_t total, std::uint16_t chunks,
                        std::vector<std::uint8_t>& bytes);

} // namespace zentyr
