/*
 * Keeps a reference to one field definition, compares and stores that reference, and tells its own
 * dependents when the field goes away.
 */
#include "records/bursting/RDBurstingField.h"

#include "fields/RDFieldManager.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType burstingFieldRecord{.tag = 332, .version = 0x0701, .width = LengthWidth::byte};
constexpr std::int32_t bySecond = 8;

} // namespace

std::int32_t RDBurstingField::getCompareOption() const
{
    // With no field set the option is 0, as for every type but date-times.
    return m_field && m_field->getValueType() == ValueType::dateTime ? bySecond : 0;
}

void RDBurstingField::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    // Notices from other senders, or of other kinds, leave the reference alone.
    if (notice != Notice::senderDestroyed || &sender != m_field.get())
        return;
    // The reference is cleared first, so dependents that ask for the field during the notice get
    // null.
    m_field.reset();
    notifyDependents(Notice::senderDestroyed);
}

bool RDBurstingField::isEqual(const CSObject& other) const
{
    const auto* bursting = objectCast<RDBurstingField>(&other);
    // Identity of the field definition decides, so two objects without a field are equal.
    return bursting && bursting->getField() == getField();
}

Status RDBurstingField::writeRecords(CSRecordStream& stream, RDFieldManager& fields) const
{
    return stream.writeRecord(burstingFieldRecord, [&] { return fields.writeFieldDefinition(getField(), stream); });
}

Status RDBurstingField::readRecords(CSRecordStream& stream, const RDFieldManager& fields)
{
    return stream.readRecord(burstingFieldRecord, [&] { return fields.readFieldRefEx(m_field, stream); });
}

} // namespace zentyr
