/*
 * Stores a stream descriptor as one record and reads it back; both directions share one record
 * type and list the fields in the same order, so a change to the fields has to be made in both.
 */
#include "records/manager/DSStreamDescriptor.h"

#include "records/SavedDataTags.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

namespace {

constexpr RecordType descriptorRecord{
    .tag = 115, .version = 0x701, .width = LengthWidth::byte, .stopTag = SavedDataTag::endOfSavedRecords};

} // namespace

Status DSStreamDescriptor::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(descriptorRecord, streamNumber, std::wstring_view(baseName), version, firstValue,
                              secondValue);
}

Status DSStreamDescriptor::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(descriptorRecord, streamNumber, baseName, version, firstValue, secondValue);
}

} // namespace zentyr
