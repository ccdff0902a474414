/*
 * Defines the field for a grid cell's value, with its name and type fixed at construction. It has
 * no data of its own, so both record methods only wrap the common record in a record with its own
 * tag.
 */
#include "fields/kinds/RDOlapGridSummaryFieldDefinition.h"

#include "olap/OlapMessages.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

constexpr RecordType summaryRecord{.tag = 125, .version = fieldRecordVersion, .width = LengthWidth::word};
constexpr std::int32_t valueLength = 8;

} // namespace

// The name comes from the message texts and not from a literal, so it follows whatever text is
// loaded there.
RDOlapGridSummaryFieldDefinition::RDOlapGridSummaryFieldDefinition(RDFieldManager* owner)
    : RDFieldDefinition(fieldKind, owner, formatMessageText(OlapText::gridValue))
{
    assignValueType(ValueType::number, valueLength);
}

Status RDOlapGridSummaryFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(summaryRecord, [&] { return RDFieldDefinition::writeRecords(stream); });
}

Status RDOlapGridSummaryFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    return stream.readRecord(summaryRecord, [&] { return RDFieldDefinition::readRecords(stream, pending); });
}

} // namespace zentyr
