/*
 * Ties a group of an OLAP grid to its level field and moves that tie through storage. The field is
 * held as a general reference, and the level and dimension getters narrow it on each call. Records
 * carry the field alone in both directions, while the archive form is only read and brings the
 * selection as well. A notice that the field is being destroyed clears the reference.
 */
#include "model/olap/RDOlapGridGroupCondition.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/olap/OlapRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

RDOlapGenerationFieldDefinition* RDOlapGridGroupCondition::getLevelField() const
{
    // setConditionField takes any kind of field, so the cast can give null even while a field is
    // held.
    return objectCast<RDOlapGenerationFieldDefinition>(m_levelField.get());
}

void RDOlapGridGroupCondition::setLevelField(RDOlapGenerationFieldDefinition* field)
{
    m_levelField.set(field);
}

RDOlapDimensionFieldDefinition* RDOlapGridGroupCondition::getDimensionField() const
{
    const RDOlapGenerationFieldDefinition* level = getLevelField();
    return level ? level->getDimensionField() : nullptr;
}

void RDOlapGridGroupCondition::getEngineDimension(ComPtr<IOlapDimension>& dimension) const
{
    if (m_engineDimension)
        dimension = m_engineDimension;
}

void RDOlapGridGroupCondition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    // Only the end of the very field held here counts; other senders and other notices change
    // nothing.
    if (notice == Notice::senderDestroyed && static_cast<CSObject*>(m_levelField.get()) == &sender)
        m_levelField.reset();
}

Status RDOlapGridGroupCondition::writeRecords(CSRecordStream& stream) const
{
    RDFieldManager* fields = m_levelField ? m_levelField->getOwner() : nullptr;
    const auto reference = [&] {
        return fields ? fields->writeFieldDefinition(m_levelField.get(), stream) : RDFieldManager::writeNoField(stream);
    };
    RETURN_IF_ERROR(stream.writeRecord(OlapRecord::groupCondition, reference));
    return stream.writeRecord(OlapRecord::groupConditionEnd);
}

Status RDOlapGridGroupCondition::readRecords(CSRecordStream& stream)
{
    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(fieldManagerOf(stream.getDocument(), fields));
    RDFieldDefinition* level = nullptr;
    RETURN_IF_ERROR(
        stream.readRecord(OlapRecord::groupCondition, [&] { return fields->readFieldRefEx(level, stream); }));
    // The kind is checked before the field is taken, so a reference to another kind of field fails
    // with the held one unchanged. No field at all is accepted, since writeRecords can write that.
    if (level && !objectCast<RDOlapGenerationFieldDefinition>(level))
        return reportError(StreamError::invalidData);
    m_levelField.set(level);
    return stream.readRecord(OlapRecord::groupConditionEnd);
}

Status RDOlapGridGroupCondition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(OlapRecord::legacyVersion));
    RDOlapDimensionSelection* selection = nullptr;
    // The archive holds the selection ahead of the level field, so the two reads cannot change
    // places. A null selection clears the one held.
    RETURN_IF_ERROR(archive.readObject(selection));
    if (selection)
        RETURN_IF_ERROR(archive.adopt(*selection)); // it goes with its last holder
    setSelection(selection);
    RDOlapGenerationFieldDefinition* level = nullptr;
    RETURN_IF_ERROR(archive.readObject(level));
    setLevelField(level);
    return Status::ok;
}

} // namespace zentyr
