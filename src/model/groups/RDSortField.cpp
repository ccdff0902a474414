/*
 * Holds one field and a direction, and carries the pair through tagged records, the older archive
 * form and a snapshot. Both setters go through takeField, which differs for them only in how the
 * field is counted; the record and archive loaders call setField, so a loaded field counts as a
 * use. Each form is read in sequence, so its reader must take the items in the order in which its
 * writer put them. When the field is destroyed, the slot is emptied and the dependents hear the
 * same notice.
 */
#include "model/groups/RDSortField.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/GroupStorage.h"

namespace zentyr {
namespace {

constexpr RecordType sortFieldRecord{.tag = 41, .version = 0x0701, .width = LengthWidth::byte, .stopTag = 2};
// Negative because 0 is a valid position: readFromArchive looks up a section only for position >=
// 0.
constexpr std::int32_t noSection = -1;

/// A snapshot tells the group of a summary by where the group begins.
std::int32_t sectionPositionOf(const RDFieldDefinition& field)
{
    // Only a summary whose area pair is a group with at least one section has a position. A field
    // of another kind, or a summary of another kind of pair, gives -1.
    const auto* summary = objectCast<RDSummaryFieldDefinition>(&field);
    const RDAreaPair* pair = summary ? summary->getAreaPair() : nullptr;
    const RDSection* first = pair && pair->getKind() == AreaPairKind::group ? pair->getFirstSection() : nullptr;
    return first ? pair->getReportDefinition()->indexOfSection(first) : noSection;
}

} // namespace

RDSortField::RDSortField(RDFieldDefinition* field, SortDirection direction) : m_direction(direction)
{
    m_field.set(field);
}

void RDSortField::setField(RDFieldDefinition* field)
{
    takeField(field, FieldCount::use);
}

void RDSortField::setHeldField(RDFieldDefinition* field)
{
    takeField(field, FieldCount::hold);
}

void RDSortField::takeField(RDFieldDefinition* field, FieldCount count)
{
    // The count is given when a slot is made, so going from use to hold takes a new slot. It has
    // the new field before the assignment lets the old one go, so setting the same field again
    // never leaves it without a reference in between.
    FieldRef<> slot(this, count);
    slot.set(field);
    m_field = std::move(slot);
}

ObjectDocument* RDSortField::getDocument() const
{
    return m_field ? m_field->getDocument() : nullptr;
}

bool RDSortField::isEqual(const CSObject& other) const
{
    // Fields are compared by address, so two definitions with the same content differ. Two empty
    // sort fields with the same direction are equal, and how a field is counted plays no part.
    const auto* sortField = objectCast<RDSortField>(&other);
    return sortField && sortField->getField() == getField() && sortField->m_direction == m_direction;
}

void RDSortField::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (&sender != getField() || notice != Notice::senderDestroyed)
        return;
    // Emptied before the notice, so that a dependent that asks finds no field. The owner may
    // destroy this object during the notice, so nothing may use a member after it.
    m_field.reset();
    notifyDependents(Notice::senderDestroyed);
}

// Stored forms

Status RDSortField::writeRecords(CSRecordStream& stream) const
{
    // Taken from the stream's document, since getDocument() gives null for a sort field without a
    // field.
    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(fieldManagerOf(stream.getDocument(), fields));
    return stream.writeRecord(
        sortFieldRecord, [&] { return fields->writeFieldDefinition(getField(), stream); }, asCompact(m_direction));
}

Status RDSortField::readRecords(CSRecordStream& stream)
{
    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(fieldManagerOf(stream.getDocument(), fields));
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(stream.readRecord(
        sortFieldRecord, [&] { return fields->readFieldRefEx(field, stream); },
        knownDirection(asCompact(m_direction))));
    setField(field);
    return Status::ok;
}

Status RDSortField::readSortField(CSRecordStream& stream, std::unique_ptr<RDSortField>& sortField)
{
    sortField.reset();
    // Reads into a new object, so a failure leaves the caller with null and not with a half-read
    // sort field.
    auto loaded = std::make_unique<RDSortField>();
    RETURN_IF_ERROR(loaded->readRecords(stream));
    sortField = std::move(loaded);
    return Status::ok;
}

Status RDSortField::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(archive.readObject(field));
    setField(field);
    return archive.read(knownDirection(asLong(m_direction)));
}

Status RDSortField::writeToArchive(CSArchive& archive) const
{
    // The flag says that the field is absent: an empty ascending sort field is stored as 0 and 1,
    // and nothing follows.
    RETURN_IF_ERROR(archive.write(asLong(m_direction), asShort(!m_field)));
    if (!m_field)
        return Status::ok;
    // The position precedes the field because the reader must have the section in hand when it
    // reads the definition.
    RETURN_IF_ERROR(archive.write(sectionPositionOf(*m_field)));
    return m_field->store(archive);
}

Status RDSortField::readFromArchive(CSArchive& archive, RDFieldManager& fields, std::unique_ptr<RDSortField>& sortField)
{
    sortField.reset();
    SortDirection direction{};
    bool hasNoField = false;
    RETURN_IF_ERROR(archive.read(knownDirection(asLong(direction)), asShort(hasNoField)));

    RDFieldDefinition* field = nullptr;
    if (!hasNoField) {
        std::int32_t position = noSection;
        RETURN_IF_ERROR(archive.read(position));
        const RDReportDefinition* report = fields.getReportDefinition();
        // The position counts the sections of the report that is read into, so it finds the right
        // group only if the sections stand as they did at writing. With -1, or without a report,
        // the definition is read with no section.
        const RDSection* section = report && position >= 0 ? report->getSectionAt(position) : nullptr;
        RETURN_IF_ERROR(fields.readFieldDefinition(archive, field, section));
    }
    sortField = std::make_unique<RDSortField>(field, direction);
    return Status::ok;
}

} // namespace zentyr
