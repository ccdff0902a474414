/*
 * Carries the layout fields between memory and two stored forms: the record that write and read
 * share, and an archive form that load can only read. All three list the fields in the same order,
 * which the stored data depends on.
 */
#include "model/RDReportKindLayout.h"

#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType layoutRecord{.tag = 108, .version = 0x0700, .width = LengthWidth::byte};
constexpr std::uint16_t legacyVersionWithGroupFlag = 0x0501;

} // namespace

Status RDReportKindLayout::write(CSRecordStream& stream) const
{
    return stream.writeRecord(layoutRecord, labelName, labelDescription, detailWidth, detailHeight, horizontalGap,
                              verticalGap, asCompact(direction), asWord(formatsGroupsInColumns));
}

Status RDReportKindLayout::read(CSRecordStream& stream)
{
    return stream.readRecord(layoutRecord, labelName, labelDescription, detailWidth, detailHeight, horizontalGap,
                             verticalGap, asCompact(direction), asWord(formatsGroupsInColumns));
}

Status RDReportKindLayout::load(CSArchive& archive)
{
    if (archive.isStoring())
        return Status::notSupported;
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    // Versions above 0x0501 are refused before any field is changed.
    if (version > legacyVersionWithGroupFlag)
        return StreamError::badVersion;
    RETURN_IF_ERROR(archive.read(labelName, labelDescription, detailWidth, detailHeight, horizontalGap, verticalGap,
                                 asShort(direction)));
    // Only version 0x0501 ends with the group flag; for 0x0500 formatsGroupsInColumns keeps the
    // value it had before the load.
    return version == legacyVersionWithGroupFlag ? archive.read(asWord(formatsGroupsInColumns)) : Status::ok;
}

} // namespace zentyr
