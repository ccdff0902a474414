// RDFieldManager: the three encodings of a reference to a field.
#include "fields/RDFieldManager.h"

#include "fields/FieldMessages.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/collections/Collections.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

/// For each special field that older versions lack, the index of the one that they show in its place.
constexpr std::uint16_t standInIndexes[] = {17, 11, 17};

Status readStoredRef(CSRecordStream& stream, StoredFieldRef& reference)
{
    return stream.read(reference.name, asCompact(reference.kind), reference.index);
}

/// Only the database fields that are wanted get saved, and so only they are counted: a field's index is its place among
/// the wanted ones, in the order of the list. The list itself is left as it is, so that a field that is unused for a
/// while (its object cleared, then brought back) keeps its place and its index.
std::size_t wantedPlace(const std::vector<RDFieldDefinition*>& fields, const RDFieldDefinition& field)
{
    std::size_t place = 0;
    for (const RDFieldDefinition* each : fields) {
        if (each == &field)
            return place;
        if (each->isUsedOrHeld())
            ++place;
    }
    return noFieldIndex;
}

// The archive and the raw file hold the same little-endian words: "no field", and otherwise the kind and the index.

template <typename WriteWord>
Status writeIndexRef(RDFieldManager& manager, const RDFieldDefinition* field, WriteWord writeWord)
{
    const std::uint16_t index = field ? manager.getFieldIndexInKind(*field) : 0;
    if (index == noFieldIndex)
        return reportError(FieldError::badReference);

    Status status = writeWord(field ? 0 : 1);
    if (field && succeeded(status))
        status = writeWord(static_cast<std::uint16_t>(field->getFieldKind()));
    if (field && succeeded(status))
        status = writeWord(index);
    return succeeded(status) ? status : reportError(FieldError::badReference, status);
}

template <typename ReadWord>
Status readIndexRef(const RDFieldManager& manager, RDFieldDefinition*& field, ReadWord readWord)
{
    std::uint16_t isNull = 0;
    std::uint16_t kind = 0;
    std::uint16_t index = 0;
    field = nullptr;

    Status status = readWord(isNull);
    if (succeeded(status) && isNull)
        return Status::ok;
    if (succeeded(status))
        status = readWord(kind);
    if (succeeded(status))
        status = readWord(index);
    if (succeeded(status))
        field = manager.getNthFieldOfKind(static_cast<FieldKind>(kind), index);
    return field ? Status::ok : reportError(FieldError::badReference, status);
}

} // namespace

std::uint16_t RDFieldManager::getFieldIndexInKind(const RDFieldDefinition& field)
{
    if (!m_ownedFields.contains(&field))
        return noFieldIndex;

    std::size_t limit = noFieldIndex;
    if (const auto* formula = objectCast<RDFormulaFieldDefinition>(&field)) {
        if (formula->isGenerated())
            return noFieldIndex;
        if (isSpecialFormula(formula->getKind()))
            return specialFormulaBit + static_cast<std::uint16_t>(formula->getKind());
        limit = specialFormulaBit;
    }

    const std::vector<RDFieldDefinition*>& list = listOfKind(field.getFieldKind());
    if (field.isDatabaseField() && !field.isUsedOrHeld())
        return noFieldIndex;
    const std::size_t position =
        field.isDatabaseField() ? wantedPlace(list, field) : static_cast<std::size_t>(indexOfObject(list, &field));
    return position < limit ? static_cast<std::uint16_t>(position) : noFieldIndex;
}

std::uint16_t RDFieldManager::getFieldIndexForSaving(const RDFieldDefinition& field)
{
    const std::uint16_t index = getFieldIndexInKind(field);
    const bool hasStandIn = field.isSpecialVarField() && index >= oldSpecialFieldCount &&
                            index < oldSpecialFieldCount + std::size(standInIndexes);
    return hasStandIn ? standInIndexes[index - oldSpecialFieldCount] : index;
}

RDFieldDefinition* RDFieldManager::getNthFieldOfKind(FieldKind kind, std::uint16_t index) const
{
    if (kind == FieldKind::formula)
        return getNthFormulaField(index);
    const std::vector<RDFieldDefinition*>& list = fieldsOfKind(kind);
    if (kind == FieldKind::database) {
        std::size_t place = 0;
        for (RDFieldDefinition* field : list) {
            if (field->isUsedOrHeld() && place++ == index)
                return field;
        }
        return nullptr;
    }
    return index < list.size() ? list[index] : nullptr;
}

// In records

Status RDFieldManager::writeFieldDefinition(const RDFieldDefinition* field, CSRecordStream& stream)
{
    if (!field)
        return writeNoField(stream);
    return stream.write(field->getName(), asCompact(field->getFieldKind()), getFieldIndexForSaving(*field));
}

Status RDFieldManager::writeNoField(CSRecordStream& stream)
{
    const StoredFieldRef none;
    return stream.write(none.name, asCompact(none.kind), none.index);
}

Status RDFieldManager::resolveFieldRef(const StoredFieldRef& reference, RDFieldDefinition*& field) const
{
    field = nullptr;
    if (reference.index == noFieldIndex)
        return Status::ok;

    // A newer special field has the index of its stand-in, but its own name.
    if (reference.kind == FieldKind::specialVar) {
        for (RDFieldDefinition* newer : fieldsOfKind(reference.kind) | std::views::drop(oldSpecialFieldCount)) {
            if (newer->getName() == reference.name)
                field = newer;
        }
    }
    // A database field goes by its name where the report has it: one whose last object was cleared is no longer
    // counted among the indexes, and comes back with its object.
    if (reference.kind == FieldKind::database && !reference.name.empty()) {
        const auto entry = m_databaseFieldsByName.find(toLower(trim(reference.name)));
        if (entry != m_databaseFieldsByName.end())
            field = entry->second;
    }
    if (!field)
        field = getNthFieldOfKind(reference.kind, reference.index);
    return field ? Status::ok : StreamError::badVersion;
}

Status RDFieldManager::readFieldRefEx(RDFieldDefinition*& field, CSRecordStream& stream) const
{
    StoredFieldRef reference;
    field = nullptr;
    RETURN_IF_ERROR(readStoredRef(stream, reference));
    return resolveFieldRef(reference, field);
}

Status RDFieldManager::readFieldRefOfClass(RDFieldDefinition*& field, CSRecordStream& stream,
                                           const RuntimeClass& required) const
{
    RETURN_IF_ERROR(readFieldRefEx(field, stream));
    return !field || field->isKindOf(required) ? Status::ok : StreamError::badVersion;
}

Status RDFieldManager::readPendingFieldRef(PendingFieldRefs& pending, CSRecordStream& stream, RDFieldDefinition& owner)
{
    StoredFieldRef reference;
    RETURN_IF_ERROR(readStoredRef(stream, reference));
    pending.push_back({FieldWatch(&owner), std::move(reference)});
    return Status::ok;
}

Status RDFieldManager::resolvePendingFieldRefs(const PendingFieldRefs& pending) const
{
    // All are looked up before any is handed over, since taking a use can change the lists that the indexes count.
    std::vector<FieldWatch> targets;
    for (const PendingFieldRef& entry : pending) {
        RDFieldDefinition* field = nullptr;
        if (!entry.owner)
            return Status::notSupported;
        RETURN_IF_ERROR(resolveFieldRef(entry.target, field));
        targets.emplace_back(field);
    }

    std::vector<RDFieldDefinition*> group;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        RDFieldDefinition* owner = pending[i].owner.get();
        group.push_back(targets[i].get());
        if (i + 1 < pending.size() && pending[i + 1].owner.get() == owner)
            continue;
        if (owner)
            RETURN_IF_ERROR(owner->resolvePendingReferences(group));
        group.clear();
    }
    return Status::ok;
}

// In archives and raw files

Status RDFieldManager::writeFieldRef(const RDFieldDefinition* field, CSArchive& archive)
{
    return writeIndexRef(*this, field, [&](std::uint16_t word) { return archive.write(word); });
}

Status RDFieldManager::readFieldRefByIndex(RDFieldDefinition*& field, CSArchive& archive) const
{
    return readIndexRef(*this, field, [&](std::uint16_t& word) { return archive.read(word); });
}

Status RDFieldManager::writeFieldRefToFile(const RDFieldDefinition* field, CSFileBase& file)
{
    return writeIndexRef(*this, field, [&](std::uint16_t word) { return file.write(&word, sizeof word); });
}

Status RDFieldManager::readFieldRefFromFile(RDFieldDefinition*& field, CSFileBase& file) const
{
    return readIndexRef(*this, field, [&](std::uint16_t& word) { return file.readExactly(&word, sizeof word); });
}

} // namespace zentyr
