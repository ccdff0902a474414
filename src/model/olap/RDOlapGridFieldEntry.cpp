/*
 * Carries the entries of an OLAP grid's field list through their two stored forms, records and
 * archive, and copies whole lists. Each form has a writer and a reader that must agree on the
 * order: the field first, then the axis, then the dimension's name. Both readers need a field
 * manager to turn the stored reference back into a field.
 */
#include "model/olap/RDOlapGridFieldEntry.h"

#include "fields/RDFieldManager.h"
#include "model/olap/OlapRecords.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

RDOlapGridFieldEntry::RDOlapGridFieldEntry(std::int32_t axis, std::wstring dimension, RDFieldDefinition* field)
    : m_number(axis), m_text(std::move(dimension)), m_field(field)
{}

Status RDOlapGridFieldEntry::writeRecords(CSRecordStream& stream) const
{
    // An entry without a field is still written, with the manager's form for no field, so the
    // record keeps its shape.
    RDFieldManager* owner = m_field ? m_field->getOwner() : nullptr;
    const auto reference = [&] {
        return owner ? owner->writeFieldDefinition(m_field.get(), stream) : RDFieldManager::writeNoField(stream);
    };
    return stream.writeRecord(OlapRecord::fieldEntry, reference, asCompact(m_number), m_text);
}

Status RDOlapGridFieldEntry::createFromRecords(CSRecordStream& stream, RDFieldManager& fields,
                                               std::unique_ptr<RDOlapGridFieldEntry>& entry)
{
    entry.reset();
    RDFieldDefinition* field = nullptr;
    auto read = std::make_unique<RDOlapGridFieldEntry>();
    // The values go into a local entry first, so a failed read leaves the caller with null and not
    // with a half-filled entry.
    RETURN_IF_ERROR(stream.readRecord(
        OlapRecord::fieldEntry, [&] { return fields.readFieldRefEx(field, stream); }, asCompact(read->m_number),
        read->m_text));
    read->m_field = FieldUse(field);
    entry = std::move(read);
    return Status::ok;
}

Status RDOlapGridFieldEntry::storeToArchive(CSArchive& archive) const
{
    if (!m_field)
        return Status::notSupported; // a reference has no form for a missing field
    RETURN_IF_ERROR(m_field->store(archive));
    return archive.write(asShort(m_number), m_text);
}

Status RDOlapGridFieldEntry::loadFromArchive(CSArchive& archive, RDFieldManager& fields)
{
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(fields.readFieldDefinition(archive, field));
    m_field = FieldUse(field);
    return archive.read(asShort(m_number), m_text);
}

void copyFieldEntries(OlapGridFieldEntries& target, const OlapGridFieldEntries& source)
{
    // The clearing comes first, so `source` must be another list than `target`. Null entries are
    // passed over, which can leave the copy shorter; the new entries point to the same fields as
    // the old ones.
    target.clear();
    for (const auto& entry : source) {
        if (entry)
            target.push_back(std::make_unique<RDOlapGridFieldEntry>(entry->number(), entry->text(), entry->field()));
    }
}

} // namespace zentyr
