/*
 * Moves a layer between memory and its two stored forms, record 74 of a record stream and a run of
 * fields in an archive, and compares two layers by what those forms keep. Neither writer names its
 * fields, so each reader has to take them in exactly the order and width in which its writer puts
 * them. The two forms order the bounds differently, so they cannot share one field list. Both
 * readers fill a local layer and move it into place as their last step, so a failed read leaves
 * the target as it was.
 */
#include "model/map/DSMapLayer.h"

#include "model/map/MapRecords.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <tuple>

namespace zentyr {

bool DSMapLayer::sameStoredForm(const DSMapLayer& other) const
{
    // The tuple holds references, so no string is copied for the comparison, and the fields are
    // compared from left to right until two differ.
    const auto stored = [](const DSMapLayer& layer) {
        // `generated` is left out because neither form writes it: a layer made by the map equals
        // one read back with the same fields. The doubles are compared exactly. A new stored field
        // belongs here as well as in both writers and both readers.
        return std::tie(layer.showFlag6, layer.showFlag8, layer.showFlag3, layer.showFlag2, layer.showFlag7,
                        layer.boundsX1, layer.boundsY1, layer.boundsX2, layer.boundsY2, layer.layerName, layer.fileSpec,
                        layer.layerKind, layer.layerKind15, layer.labels, layer.layerValue10, layer.layerValue11);
    };
    return stored(*this) == stored(other);
}

Status DSMapLayer::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(MapRecord::geosetLayer));
    RETURN_IF_ERROR(stream.writeWord(showFlag6));
    // The record pairs the bounds by axis, not by corner. The cast keeps the bits, so a bound of
    // -1 goes out as 0xFFFFFFFF.
    for (const std::int32_t bound : {boundsX1, boundsX2, boundsY1, boundsY2})
        RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(bound)));
    RETURN_IF_ERROR(stream.writeWord(showFlag3));
    // Only the low 16 bits of a kind are written, so it must lie between -32768 and 32767 to come
    // back unchanged: -1 goes out as 0xFFFF, while 40000 would return as -25536.
    RETURN_IF_ERROR(stream.writeCompactWord(static_cast<std::uint16_t>(layerKind)));
    RETURN_IF_ERROR(stream.writeWord(showFlag7));
    RETURN_IF_ERROR(stream.writeCompactWord(static_cast<std::uint16_t>(layerKind15)));
    RETURN_IF_ERROR(stream.writeDouble(layerValue11));
    RETURN_IF_ERROR(stream.writeDouble(layerValue10));
    RETURN_IF_ERROR(stream.writeString(layerName));
    RETURN_IF_ERROR(stream.writeWord(showFlag8));
    RETURN_IF_ERROR(stream.writeString(fileSpec));
    RETURN_IF_ERROR(stream.writeWord(showFlag2));
    for (const std::uint16_t word : {labels.labelFlag10, labels.labelFlag11, labels.labelFlag3, labels.labelValue12})
        RETURN_IF_ERROR(stream.writeWord(word));
    // Value 5 goes before value 4, the reverse of their order in the struct.
    RETURN_IF_ERROR(stream.writeDouble(labels.labelValue5));
    RETURN_IF_ERROR(stream.writeDouble(labels.labelValue4));
    return stream.endRecord();
}

Status DSMapLayer::readRecords(CSRecordStream& stream)
{
    // Starting from a fresh layer also resets `generated`, which the record does not hold: it is
    // false after any successful read.
    DSMapLayer read;
    RETURN_IF_ERROR(stream.openRecord(MapRecord::geosetLayer));
    RETURN_IF_ERROR(stream.readWord(read.showFlag6));
    for (std::int32_t* bound : {&read.boundsX1, &read.boundsX2, &read.boundsY1, &read.boundsY2})
        RETURN_IF_ERROR(stream.readLong(*bound));
    // Both kinds travel as 16 bits, and keep their signs.
    std::uint16_t kind = 0;
    std::uint16_t kind15 = 0;
    RETURN_IF_ERROR(stream.readWord(read.showFlag3));
    RETURN_IF_ERROR(stream.readCompactWord(kind));
    RETURN_IF_ERROR(stream.readWord(read.showFlag7));
    RETURN_IF_ERROR(stream.readCompactWord(kind15));
    // The step through a signed 16-bit value restores the sign: 0xFFFF becomes -1, where a direct
    // assignment would give 65535.
    read.layerKind = static_cast<std::int16_t>(kind);
    read.layerKind15 = static_cast<std::int16_t>(kind15);
    RETURN_IF_ERROR(stream.readDouble(read.layerValue11));
    RETURN_IF_ERROR(stream.readDouble(read.layerValue10));
    RETURN_IF_ERROR(stream.readString(read.layerName));
    RETURN_IF_ERROR(stream.readWord(read.showFlag8));
    RETURN_IF_ERROR(stream.readString(read.fileSpec));
    RETURN_IF_ERROR(stream.readWord(read.showFlag2));
    DSMapLayerLabels& labels = read.labels;
    for (std::uint16_t* word : {&labels.labelFlag10, &labels.labelFlag11, &labels.labelFlag3, &labels.labelValue12})
        RETURN_IF_ERROR(stream.readWord(*word));
    RETURN_IF_ERROR(stream.readDouble(labels.labelValue5));
    RETURN_IF_ERROR(stream.readDouble(labels.labelValue4));
    // The record is closed before the move, so a failure to close it leaves the target untouched
    // too.
    RETURN_IF_ERROR(stream.closeRecord());
    *this = std::move(read);
    return Status::ok;
}

Status DSMapLayer::storeToArchive(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.writeWord(showFlag6));
    // The archive takes the bounds corner by corner: X from 10 to 20 and Y from 1 to 2 are stored
    // as 10, 1, 20, 2, where the record has 10, 20, 1, 2.
    for (const std::int32_t bound : {boundsX1, boundsY1, boundsX2, boundsY2})
        RETURN_IF_ERROR(archive.writeLong(bound));
    RETURN_IF_ERROR(archive.writeWord(showFlag3));
    RETURN_IF_ERROR(archive.writeShort(static_cast<std::int16_t>(layerKind)));
    RETURN_IF_ERROR(archive.writeWord(showFlag7));
    RETURN_IF_ERROR(archive.writeShort(static_cast<std::int16_t>(layerKind15)));
    RETURN_IF_ERROR(archive.writeDouble(layerValue11));
    RETURN_IF_ERROR(archive.writeDouble(layerValue10));
    RETURN_IF_ERROR(archive.writeString(layerName));
    RETURN_IF_ERROR(archive.writeWord(showFlag8));
    RETURN_IF_ERROR(archive.writeString(fileSpec));
    RETURN_IF_ERROR(archive.writeWord(showFlag2));
    for (const std::uint16_t word : {labels.labelFlag10, labels.labelFlag11, labels.labelFlag3, labels.labelValue12})
        RETURN_IF_ERROR(archive.writeWord(word));
    RETURN_IF_ERROR(archive.writeDouble(labels.labelValue5));
    return archive.writeDouble(labels.labelValue4);
}

Status DSMapLayer::loadFromArchive(CSArchive& archive)
{
    DSMapLayer read;
    // Signed temporaries let the kinds widen to 32 bits with their sign, so no cast is needed as
    // in readRecords.
    std::int16_t kind = 0;
    std::int16_t kind15 = 0;
    RETURN_IF_ERROR(archive.readWord(read.showFlag6));
    for (std::int32_t* bound : {&read.boundsX1, &read.boundsY1, &read.boundsX2, &read.boundsY2})
        RETURN_IF_ERROR(archive.readLong(*bound));
    RETURN_IF_ERROR(archive.readWord(read.showFlag3));
    RETURN_IF_ERROR(archive.readShort(kind));
    RETURN_IF_ERROR(archive.readWord(read.showFlag7));
    RETURN_IF_ERROR(archive.readShort(kind15));
    read.layerKind = kind;
    read.layerKind15 = kind15;
    RETURN_IF_ERROR(archive.readDouble(read.layerValue11));
    RETURN_IF_ERROR(archive.readDouble(read.layerValue10));
    RETURN_IF_ERROR(archive.readString(read.layerName));
    RETURN_IF_ERROR(archive.readWord(read.showFlag8));
    RETURN_IF_ERROR(archive.readString(read.fileSpec));
    RETURN_IF_ERROR(archive.readWord(read.showFlag2));
    DSMapLayerLabels& labels = read.labels;
    // The pointers fill the labels of the local layer, in the order in which storeToArchive wrote
    // them.
    for (std::uint16_t* word : {&labels.labelFlag10, &labels.labelFlag11, &labels.labelFlag3, &labels.labelValue12})
        RETURN_IF_ERROR(archive.readWord(*word));
    RETURN_IF_ERROR(archive.readDouble(labels.labelValue5));
    RETURN_IF_ERROR(archive.readDouble(labels.labelValue4));
    *this = std::move(read);
    return Status::ok;
}

} // namespace zentyr
