/*
 * Compares named groups and moves them through three stored forms: records, an archive with each
 * entry as an object, and an archive with each entry in place after a mark. The list handles its
 * count and mode and leaves the texts to each range. All three keep the order of the ranges, on
 * which it depends which group a record falls into. The two archive forms use the same calls to
 * store and to load.
 */
#include "model/groups/RDValueRangeList.h"

#include "model/areas/LayoutStorage.h"
#include "model/groups/GroupStorage.h"
#include "support/collections/ArchivedLists.h"

namespace zentyr {
namespace {

constexpr RecordType listRecord = layoutRecord(231);
constexpr RecordType rangeRecord = layoutRecord(233, LengthWidth::word);

} // namespace

bool RDValueRange::operator==(const RDValueRange& other) const
{
    // Compares the texts as written: two conditions that mean the same but are spelled differently
    // are unequal.
    return groupName == other.groupName && conditionText == other.conditionText;
}

bool RDValueRange::isEqual(const CSObject& other) const
{
    const auto* range = objectCast<RDValueRange>(&other);
    return range && *this == *range;
}

Status RDValueRange::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(rangeRecord, groupName, conditionText);
}

Status RDValueRange::readRecords(CSRecordStream& stream)
{
    return stream.readRecord(rangeRecord, groupName, conditionText);
}

Status RDValueRange::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(transferLayoutVersion(archive));
    return archive.transfer(groupName, conditionText);
}

bool RDValueRangeList::operator==(const RDValueRangeList& other) const
{
    // The order counts: the ranges A, B do not equal B, A.
    return othersMode == other.othersMode && ranges == other.ranges;
}

bool RDValueRangeList::isEqual(const CSObject& other) const
{
    const auto* list = objectCast<RDValueRangeList>(&other);
    return list && *this == *list;
}

Status RDValueRangeList::writeRecords(CSRecordStream& stream) const
{
    // The count has 16 bits here, so this form has room for at most 65535 ranges.
    RETURN_IF_ERROR(stream.writeRecord(listRecord, asCompact(othersMode),
                                       [&] { return stream.writeCount<std::uint16_t>(ranges.size()); }));
    for (const RDValueRange& range : ranges)
        RETURN_IF_ERROR(range.writeRecords(stream));
    return stream.writeRecord(closingRecordOf(listRecord.tag));
}

Status RDValueRangeList::readRecords(CSRecordStream& stream)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readRecord(listRecord, knownOthersMode(asCompact(othersMode)), count));
    // Appends without clearing, so the list must be empty beforehand. A failure leaves the ranges
    // read so far, with the one that failed as the last. A count of 0 goes straight to the closing
    // record, which is written for an empty list too.
    for (; count > 0; --count)
        RETURN_IF_ERROR(ranges.emplace_back().readRecords(stream));
    return stream.readRecord(closingRecordOf(listRecord.tag));
}

Status RDValueRangeList::serialize(CSArchive& archive)
{
    const auto transferRange = [&archive](RDValueRange& range) {
        if (archive.isStoring())
            return archive.writeObject(&range);
        RDValueRange* loaded = nullptr;
        RETURN_IF_ERROR(archive.readObject(loaded));
        // A list holds its ranges by value and has no way to keep a missing one, so a null entry
        // makes the layout invalid.
        if (!loaded)
            return reportInvalidLayout();
        range = *loaded;
        return Status::ok;
    };
    RETURN_IF_ERROR(transferLayoutVersion(archive));
    // The mode comes after the ranges, whereas the record form has it before them. The count has
    // 32 bits here and 16 in serializeReferences, so neither function can read what the other
    // stored.
    return archive.transfer(listOf<std::int32_t>(ranges, transferRange), knownOthersMode(asShort(othersMode)));
}

Status RDValueRangeList::serializeReferences(CSArchive& archive)
{
    const auto transferRange = [&archive](RDValueRange& range) {
        // Stored as true for each range; loading overwrites it, and an entry marked absent is
        // refused.
        bool isPresent = true;
        RETURN_IF_ERROR(transferReferenceMark(archive, isPresent));
        return isPresent ? range.serialize(archive) : reportInvalidLayout();
    };
    RETURN_IF_ERROR(transferLayoutVersion(archive));
    return archive.transfer(listOf<std::uint16_t>(ranges, transferRange), knownOthersMode(asShort(othersMode)));
}

} // namespace zentyr
