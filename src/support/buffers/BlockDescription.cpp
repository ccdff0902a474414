/*
 * Writes and reads the one record that describes a saved block. Both functions list the fields in
 * the same order, and a change to one must be matched in the other. The three long-value fields
 * come last, so the reader can accept a record that ends before them.
 */
#include "support/buffers/BlockDescription.h"

#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

namespace {

constexpr std::uint16_t descriptionTag = 109;
constexpr std::uint16_t plainVersion = 0x0800;
/// Keeps out the readers that would not look for a block's long values.
constexpr std::uint16_t longValuesVersion = 0x0801;

} // namespace

Status writeBlockDescription(CSRecordStream& stream, const BlockDescription& description)
{
    const RecordType type{descriptionTag, description.hasLongValues ? longValuesVersion : plainVersion};
    return stream.writeRecord(type, description.count, description.compactedItemSize, description.source.position,
                              description.source.size, listOf<std::uint16_t>(description.compactionMoves),
                              description.longValues.position, description.longValues.size,
                              asWord(description.hasLongValues));
}

Status readBlockDescription(CSRecordStream& stream, BlockDescription& description)
{
    RecordHeader header;
    RETURN_IF_ERROR(stream.readRecordHeader(header));
    // A higher version may have a layout that this code does not know, so it is refused before any
    // field is read.
    if (header.tag != descriptionTag || header.version > longValuesVersion)
        return reportError(Status::memoryFull);

    // Nothing of an earlier description survives, including the two file pointers, which the
    // record does not carry.
    description = {};
    RETURN_IF_ERROR(stream.read(description.count, description.compactedItemSize, description.source.position,
                                description.source.size, listOf<std::uint16_t>(description.compactionMoves),
                                ifMore(description.longValues.position), ifMore(description.longValues.size),
                                ifMore(asWord(description.hasLongValues))));
    return stream.closeRecord();
}

} // namespace zentyr
