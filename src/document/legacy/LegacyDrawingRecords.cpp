/*
 * Reads the records for lines, boxes, placements, charts, cross-tabs and pictures from a legacy
 * report stream into plain structs or byte vectors. The tag and length of a record are checked
 * first, either here by peeking or by the file's own calls for an expected record, and the values
 * are then picked out of the raw bytes by offset through LegacyBytes. Reading moves the stream
 * forward, so a caller must ask for the records in the order in which they stand. A picture runs
 * from its header over a name record to its chunks, which are joined into one buffer.
 */
#include "document/legacy/LegacyDrawingRecords.h"

#include "support/streams/LegacyBytes.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zentyr {
namespace {

// The end point starts at 20 and takes 8 bytes, which gives 28.
constexpr std::uint16_t lineSize = 28;
constexpr std::uint16_t boxSize = 60;
constexpr std::uint16_t olderBoxSize = 58;
/// Where the older box edition lacks its setting, and how long that is.
constexpr std::size_t boxSettingOffset = 42;
// Also the difference between the two box sizes, 60 and 58; the three must stay in step.
constexpr std::size_t boxSettingSize = 2;
// The last placement side is read at 22 + 2 * 3 = 28 and ends at 30.
constexpr std::uint16_t leastPlacementSize = 30;
constexpr std::uint16_t chartSize = LegacyChartRecord::fullLength;
constexpr std::uint16_t oneGroupDimensionMark = 65535;
constexpr std::int16_t leastReferenceSize = 2;

// Takes 8 bytes from the offset on. The last two values are signed, so the bytes F6 FF at x give
// -10.
LegacyPoint pointAt(const LegacyBytes& fields, std::size_t offset)
{
    LegacyPoint point;
    fields.read(offset, point.section);
    fields.read(offset + 2, point.line);
    fields.read(offset + 4, point.x);
    fields.read(offset + 6, point.offset);
    return point;
}

/// The record of what follows a line or a box, whatever it is.
Status dropFollowingRecord(CSTLVFile& file)
{
    // Tag and length are required by the call but not looked at. A failed read is passed on, so a
    // line or box without a following record fails as a whole.
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> data;
    return file.readRecord(tag, length, data);
}

/// The record of the tag, which must be exactly one of the sizes; its data in `bytes`.
Status readSized(CSTLVFile& file, LegacyDrawingTag tag, std::span<const std::uint16_t> sizes,
                 std::vector<std::uint8_t>& bytes)
{
    // Peeking lets a wrong tag or size be refused before any data is read. The callers rely on
    // this check when they use fixed offsets up to the size.
    std::uint16_t found = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(file.peekRecord(found, length));
    if (found != tagOf(tag) || std::ranges::find(sizes, length) == sizes.end())
        return reportError(FileError::invalidTlvRecord);
    return file.readRecord(found, length, bytes);
}

} // namespace

Status readLegacyLine(CSTLVFile& file, LegacyLineObjectRecord& line)
{
    constexpr std::uint16_t sizes[] = {lineSize};
    std::vector<std::uint8_t> bytes;
    RETURN_IF_ERROR(readSized(file, LegacyDrawingTag::line, sizes, bytes));
    const LegacyBytes fields(bytes);
    line = {};
    fields.read(0, line.suppress);
    fields.read(4, line.style);
    fields.read(6, line.width);
    fields.read(8, line.colour);
    line.start = pointAt(fields, 12);
    line.end = pointAt(fields, 20);
    return dropFollowingRecord(file);
}

Status readLegacyBox(CSTLVFile& file, LegacyBoxRecord& box)
{
    constexpr std::uint16_t sizes[] = {boxSize, olderBoxSize};
    std::vector<std::uint8_t> bytes;
    RETURN_IF_ERROR(readSized(file, LegacyDrawingTag::box, sizes, bytes));
    // Two zero bytes put in at 42 move the points of the older edition from 42 and 50 to 44 and 52
    // and make the record 60 bytes long. One set of offsets then serves both editions, and the
    // setting reads as 0.
    if (bytes.size() == olderBoxSize)
        bytes.insert(bytes.begin() + boxSettingOffset, boxSettingSize, 0);
    const LegacyBytes fields(bytes);
    box = {};
    fields.read(0, box.suppress);
    fields.read(2, box.dropShadow);
    fields.read(4, box.style);
    fields.read(6, box.width);
    fields.read(8, box.colour);
    fields.read(36, box.filled);
    fields.read(38, box.fillColour);
    fields.read(42, box.setting);
    box.topLeft = pointAt(fields, 44);
    box.bottomRight = pointAt(fields, 52);
    return dropFollowingRecord(file);
}

Status readLegacyPlacement(CSTLVFile& file, LegacyPlacementRecord& placement)
{
    std::uint8_t bytes[leastPlacementSize] = {};
    RETURN_IF_ERROR(file.readExpectedRecord(tagOf(LegacyDrawingTag::placement), bytes, leastPlacementSize));
    const LegacyBytes fields(bytes);
    placement = {};
    fields.read(2, placement.suppress);
    fields.read(6, placement.referenceWidth);
    fields.read(8, placement.referenceHeight);
    // The comparison is signed, so 0 and negative sizes become 1 as well, and neither size can be
    // zero afterwards.
    placement.referenceWidth = placement.referenceWidth < leastReferenceSize ? 1 : placement.referenceWidth;
    placement.referenceHeight = placement.referenceHeight < leastReferenceSize ? 1 : placement.referenceHeight;
    // Cropping lies at 14, 16, 18 and 20, placement at 22, 24, 26 and 28, both in the order left,
    // top, right, bottom.
    for (std::size_t side = 0; side < placement.cropping.size(); ++side) {
        fields.read(14 + 2 * side, placement.cropping[side]);
        fields.read(22 + 2 * side, placement.placement[side]);
    }
    return Status::ok;
}

Status readLegacyChartRecord(CSTLVFile& file, LegacyChartRecord& chart)
{
    std::uint8_t bytes[chartSize] = {};
    std::uint16_t length = chartSize;
    // The length goes in as the room in the buffer and is kept afterwards as the record's length.
    // The smaller of the two bounds the span, so no read can leave the buffer.
    RETURN_IF_ERROR(file.readRecordUpTo(tagOf(LegacyDrawingTag::chart), bytes, length));
    const LegacyBytes fields(std::span(bytes, std::min(length, chartSize)));
    chart = {};
    chart.length = length;
    fields.read(0, chart.dataSize);
    std::uint16_t dimensions = 0;
    fields.read(6, dimensions);
    chart.oneGroupDimension = dimensions == oneGroupDimensionMark;
    fields.read(8, chart.chartType);
    fields.read(10, chart.dataKind);
    // The real is read as a 64-bit integer and its bit pattern copied, since an assignment would
    // convert the number instead. If the record ends before it, the scale keeps the 0 from the
    // reset above.
    std::uint64_t bits = 0;
    if (fields.read(12, bits))
        std::memcpy(&chart.firstScale, &bits, sizeof bits);
    if (fields.read(20, bits))
        std::memcpy(&chart.secondScale, &bits, sizeof bits);
    return Status::ok;
}

Status readLegacyCrossTabRecord(CSTLVFile& file, LegacyCrossTabRecord& crossTab)
{
    constexpr std::uint16_t plainSize = 6;
    constexpr std::uint16_t withOptionsSize = 18;
    constexpr std::uint16_t sizes[] = {plainSize, withOptionsSize};
    std::vector<std::uint8_t> bytes;
    RETURN_IF_ERROR(readSized(file, LegacyDrawingTag::crossTab, sizes, bytes));
    const LegacyBytes fields(bytes);
    crossTab = {};
    fields.read(0, crossTab.columnCount);
    fields.read(2, crossTab.rowCount);
    // Only the size tells the editions apart, and offset 4 means something different in each: the
    // left edge in 6 bytes, the first of seven options in 18. The last option is read at 4 + 2 * 6
    // = 16.
    crossTab.hasSectionOptions = bytes.size() == withOptionsSize;
    if (!crossTab.hasSectionOptions) {
        fields.read(4, crossTab.left);
        return Status::ok;
    }
    for (std::size_t option = 0; option < crossTab.sectionOptions.size(); ++option)
        fields.read(4 + 2 * option, crossTab.sectionOptions[option]);
    return Status::ok;
}

Status readLegacyChunks(CSTLVFile& file, LegacyDrawingTag tag, std::uint32_t total, std::uint16_t chunks,
                        std::vector<std::uint8_t>& bytes)
{
    constexpr std::uint32_t chunkSize = 32767;
    // The total is checked against the chunks; nothing is made of that size, since the file may not hold them.
    const std::uint64_t room = std::uint64_t{chunks} * chunkSize;
    // The total must need exactly this many chunks, with at least one byte in the last. With 2
    // chunks the room is 65534, so totals from 32768 to 65534 pass. Zero chunks must be ruled out
    // first, or the unsigned subtraction would wrap.
    if (chunks == 0 || total > room || total <= room - chunkSize)
        return reportError(FileError::invalidTlvRecord);
    bytes.clear();
    std::vector<std::uint8_t> data;
    for (std::uint16_t chunk = 0; chunk < chunks; ++chunk) {
        // Earlier chunks were all full, so what is left belongs to the last one: a total of 40000
        // in 2 chunks expects 32767 and then 7233 bytes.
        const std::uint32_t expected =
            chunk + 1 < chunks ? chunkSize : total - static_cast<std::uint32_t>(bytes.size());
        std::uint16_t read = 0;
        std::uint16_t length = 0;
        RETURN_IF_ERROR(file.peekRecord(read, length));
        if (read != tagOf(tag) || length != expected)
            return reportError(FileError::invalidTlvRecord);
        RETURN_IF_ERROR(file.readRecord(read, length, data));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    return Status::ok;
}

Status readLegacyPicture(CSTLVFile& file, std::vector<std::uint8_t>& bitmap)
{
    constexpr std::uint16_t headerSize = 10;
    std::uint8_t header[headerSize] = {};
    RETURN_IF_ERROR(file.readExpectedRecord(tagOf(LegacyDrawingTag::picture), header, headerSize));
    const LegacyBytes fields(header);
    std::uint32_t total = 0;
    std::uint16_t chunks = 0;
    fields.read(0, total);
    fields.read(8, chunks);
    if (chunks == 0)
        return reportError(FileError::invalidTlvRecord);
    // The name is read only to move the stream on to the first chunk; it is not handed back.
    std::vector<std::uint8_t> name;
    RETURN_IF_ERROR(file.readRecordOfTag(tagOf(LegacyDrawingTag::pictureName), name));
    return readLegacyChunks(file, LegacyDrawingTag::pictureChunk, total, chunks, bitmap);
}

// Size and chunk count are handed on as read. They are compared with each other only when the
// caller passes them to readLegacyChunks.
Status readLegacyBlobPicture(CSTLVFile& file, LegacyBlobPictureRecord& picture)
{
    constexpr std::uint16_t headerSize = 14;
    std::uint8_t header[headerSize] = {};
    RETURN_IF_ERROR(file.readExpectedRecord(tagOf(LegacyDrawingTag::blobPicture), header, headerSize));
    const LegacyBytes fields(header);
    picture = {};
    fields.read(0, picture.cachedSize);
    fields.read(8, picture.chunkCount);
    fields.read(10, picture.firstColumn);
    fields.read(12, picture.secondColumn);
    return Status::ok;
}

} // namespace zentyr
