/*
 * Joins a dimension field and a generation number into a field whose name is derived from both.
 * The dimension is held through a FieldUse, which keeps it in use while this field refers to it.
 * Records point to the dimension by index, while the archive form nests the dimension's whole
 * reference, which load resolves before it asks the manager for the generation field. Where the
 * name is derived, the dimension has to be set first.
 */
#include "fields/kinds/RDOlapGenerationFieldDefinition.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType generationRecord{.tag = 124, .version = fieldRecordVersion, .width = LengthWidth::word};

/// ", Level " and the level, which counts from 0 where generations count from 1.
std::wstring levelSuffix(std::int16_t generation)
{
    // The subtraction is done in int and cannot wrap. Generation 3 gives ", Level 2", and the
    // unset -1 gives ", Level -2".
    return L", Level " + std::to_wstring(generation - 1);
}

} // namespace

RDOlapGenerationFieldDefinition::RDOlapGenerationFieldDefinition(RDFieldManager* owner,
                                                                 RDOlapDimensionFieldDefinition* dimension,
                                                                 std::int16_t generation)
    : OlapSelfRemovingField(fieldKind, owner), m_generation(generation)
{
    // Must come before rebuildName, which leaves the name alone while there is no dimension.
    setDimension(dimension);
    rebuildName();
}

RDOlapDimensionFieldDefinition* RDOlapGenerationFieldDefinition::getDimensionField() const
{
    // The cast needs no check, because setDimension is what fills m_dimension and it accepts no
    // other kind of field.
    return static_cast<RDOlapDimensionFieldDefinition*>(m_dimension.get());
}

void RDOlapGenerationFieldDefinition::setDimension(RDOlapDimensionFieldDefinition* dimension)
{
    // The new use is made before the assignment replaces the old one, so setting the same
    // dimension again does not leave it without a use in between.
    m_dimension = FieldUse(dimension);
}

void RDOlapGenerationFieldDefinition::rebuildName()
{
    // Takes the dimension's plain name, without the cube's. The result is a stored copy, unlike
    // getQualifiedName, which is put together at each call.
    if (const RDOlapDimensionFieldDefinition* dimension = getDimensionField())
        assignName(dimension->getStoredName() + levelSuffix(m_generation));
}

std::wstring RDOlapGenerationFieldDefinition::getQualifiedName() const
{
    const RDOlapDimensionFieldDefinition* dimension = getDimensionField();
    // Without a dimension only the suffix is left, for example ", Level 2".
    return (dimension ? dimension->getQualifiedName() : std::wstring()) + levelSuffix(m_generation);
}

Status RDOlapGenerationFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    const RDFieldManager* manager = getOwner();
    const std::size_t dimensionIndex = manager ? manager->indexOfOlapDimensionField(getDimensionField()) : 0;
    const auto common = [&] { return RDFieldDefinition::writeRecords(stream); };
    return stream.writeRecord(generationRecord, common, m_generation, asWord(dimensionIndex));
}

// The name that the record holds gives way to the one that the dimension found by its index gives.
Status RDOlapGenerationFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    std::uint16_t dimensionIndex = 0;
    // Keeps a failed read from leaving the generation of an earlier one behind.
    m_generation = unsetGeneration;
    const auto common = [&] { return RDFieldDefinition::readRecords(stream, pending); };
    RETURN_IF_ERROR(stream.readRecord(generationRecord, common, m_generation, dimensionIndex));
    // Looked up at once and not left pending, so the dimension fields must be in the manager
    // before the generation fields are read.
    RDOlapDimensionFieldDefinition* dimension = getOwner() ? getOwner()->olapDimensionFieldAt(dimensionIndex) : nullptr;
    if (!dimension)
        return reportError(StreamError::invalidData);
    setDimension(dimension);
    rebuildName();
    return Status::ok;
}

Status RDOlapGenerationFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDFieldDefinition::store(archive));
    RETURN_IF_ERROR(archive.write(m_generation));
    const RDOlapDimensionFieldDefinition* dimension = getDimensionField();
    // The dimension writes its kind first, which is what readFieldDefinition needs in load.
    // Without a dimension the failure comes after the kind and the generation were written, so the
    // archive then holds only part of a reference.
    return dimension ? dimension->store(archive) : Status::notSupported;
}

Status RDOlapGenerationFieldDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFieldDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    RETURN_IF_ERROR(archive.read(m_generation));
    RDOlapDimensionFieldDefinition* dimension = nullptr;
    RETURN_IF_ERROR(archive.readObject(dimension));
    setDimension(dimension);
    return Status::ok;
}

Status RDOlapGenerationFieldDefinition::load(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    std::int16_t generation = RDOlapGenerationFieldDefinition::unsetGeneration;
    RDFieldDefinition* dimension = nullptr;
    RETURN_IF_ERROR(archive.read(generation));
    RETURN_IF_ERROR(manager.readFieldDefinition(archive, dimension));
    // The nested reference may name a field of any kind, so a checked cast is needed here, and
    // another kind counts as damaged data.
    auto* dimensionField = objectCast<RDOlapDimensionFieldDefinition>(dimension);
    if (!dimensionField)
        return reportError(StreamError::invalidData);
    // Asking the manager, and not constructing a field here, keeps a single field for each
    // dimension and generation.
    field = &manager.getOlapGenerationField(*dimensionField, generation);
    return Status::ok;
}

} // namespace zentyr
