/*
 * Stores and loads the three position keys in two forms, as records and as archive words. Each key
 * first passes on to the key it derives from and then adds its own value, so a section's key holds
 * its area's, and that the pair's. Writer and reader of a form must keep the same order.
 */
#include "model/areas/PositionKeys.h"

#include "model/areas/LayoutStorage.h"

namespace zentyr {
namespace {

constexpr RecordType pairKeyRecord = layoutRecord(155);
constexpr RecordType areaKeyRecord = layoutRecord(156);
constexpr RecordType sectionKeyRecord = layoutRecord(157);

} // namespace

Status RDAreaPairKey::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(pairKeyRecord, asCompact(kind), groupNumber);
}

Status RDAreaPairKey::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(pairKeyRecord, asCompact(kind), groupNumber);
}

Status RDAreaPairKey::store(CSArchive& archive) const
{
    return archive.write(layoutArchiveVersion, asShort(kind), groupNumber);
}

Status RDAreaPairKey::load(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    return archive.read(asShort(kind), groupNumber);
}

Status RDAreaKey::writeRecords(CSRecordStream& stream) const
{
    // The pair's record lies inside this one, ahead of the header flag; the section's record
    // encloses this one in the same way.
    return stream.writeRecord(areaKeyRecord, [&] { return RDAreaPairKey::writeRecords(stream); }, asWord(isHeader));
}

Status RDAreaKey::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(areaKeyRecord, [&] { return RDAreaPairKey::readRecords(stream); }, asWord(isHeader));
}

Status RDAreaKey::store(CSArchive& archive) const
{
    // The archive form is flat, with a version word before each part: a section's key is version,
    // kind, group number, version, header flag, version, index.
    RETURN_IF_ERROR(RDAreaPairKey::store(archive));
    return archive.write(layoutArchiveVersion, asShort(isHeader));
}

Status RDAreaKey::load(CSArchive& archive)
{
    RETURN_IF_ERROR(RDAreaPairKey::load(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    return archive.read(asShort(isHeader));
}

Status RDSectionKey::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(sectionKeyRecord, [&] { return RDAreaKey::writeRecords(stream); }, sectionIndex);
}

Status RDSectionKey::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(sectionKeyRecord, [&] { return RDAreaKey::readRecords(stream); }, sectionIndex);
}

Status RDSectionKey::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDAreaKey::store(archive));
    return archive.write(layoutArchiveVersion, sectionIndex);
}

Status RDSectionKey::load(CSArchive& archive)
{
    // The parts are loaded straight into the key, so a failure further on leaves the area's part
    // already replaced.
    RETURN_IF_ERROR(RDAreaKey::load(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    return archive.read(sectionIndex);
}

} // namespace zentyr
