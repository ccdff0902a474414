// RDFieldManager: its records in the report file, and its form in the archives of older reports.
#include "fields/RDFieldManager.h"

#include "fields/FieldMessages.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/NotBuiltYet.h"
#include "support/collections/ArchivedLists.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {
namespace {

// The counts record lies inside the header record. The fields' own records follow after the
// header, and the end record, which has no length, closes the whole.
constexpr RecordType countsRecord{.tag = 110, .version = fieldRecordVersion, .width = LengthWidth::byte};
constexpr RecordType headerRecord{.tag = 111, .version = fieldRecordVersion, .width = LengthWidth::byte};
constexpr RecordType endRecord{.tag = 112, .version = fieldRecordVersion, .width = LengthWidth::none};
// Passed when the counts record is opened for reading, in place of the fieldRecordVersion that
// writing stamps on it.
constexpr std::uint16_t highestCountsVersion = 0x0950;

constexpr std::uint16_t legacyVersionWithOlap = 0x0501;
constexpr std::uint16_t legacyVersionWithSorting = 0x0502;

// Writing goes by the kind, while reading makes the object through the class name, which must
// therefore be the one the run-time class is registered under.
struct StoredKind
{
    FieldKind kind;
    std::string_view className;
};

/// The order of the counts, and of the fields' records.
constexpr StoredKind storedKinds[fieldKindCount] = {
    {FieldKind::database, "RDDatabaseFieldDefinition"},
    {FieldKind::formula, "RDFormulaFieldDefinition"},
    {FieldKind::specialVar, "RDSpecialVarFieldDefinition"},
    {FieldKind::summary, "RDSummaryFieldDefinition"},
    {FieldKind::groupName, "RDGroupNameFieldDefinition"},
    {FieldKind::parameter, "RDPromptingVarFieldDefinition"},
    {FieldKind::runningTotal, "RDRunningTotalFieldDefinition"},
    {FieldKind::sqlExpression, "RDSQLExpressionFieldDefinition"},
    {FieldKind::customFunction, "RDCustomFunctionFieldDefinition"},
    {FieldKind::olapDimension, "RDOlapDimensionFieldDefinition"},
    {FieldKind::olapGeneration, "RDOlapGenerationFieldDefinition"},
    {FieldKind::olapGridSummary, "RDOlapGridSummaryFieldDefinition"},
};

// The counts record ends with that of the custom functions, which older files lack; the header record has the rest.
constexpr std::size_t customFunctionPlace = 8;
// Places 0 to 8 are counted inside the counts record, and places 9 to 11, the OLAP kinds, after it
// in the header record.
constexpr std::size_t firstOlapPlace = 9;

using FieldCounts = std::array<std::uint16_t, fieldKindCount>;

// Works on a copy, so leaving fields out of the file does not change the manager. Database fields
// that are neither used nor held are dropped.
std::vector<const RDFieldDefinition*> fieldsToSave(const RDFieldManager& manager, FieldKind kind)
{
    std::vector<const RDFieldDefinition*> fields(manager.fieldsOfKind(kind).begin(), manager.fieldsOfKind(kind).end());
    if (kind == FieldKind::database)
        std::erase_if(fields, [](const RDFieldDefinition* field) { return !field->isUsedOrHeld(); });
    // Their objects make them again after reading.
    if (kind == FieldKind::formula)
        std::erase_if(fields, [](const RDFieldDefinition* field) {
            return static_cast<const RDFormulaFieldDefinition*>(field)->isGenerated();
        });
    // The minimum matters when there are fewer fields than the old count: resize alone would fill
    // the list up with null pointers.
    if (kind == FieldKind::specialVar && manager.isOnlyOldSpecialVarsUsed())
        fields.resize(std::min(fields.size(), RDFieldManager::oldSpecialFieldCount));
    return fields;
}

/// Fields that are saved beyond their count are passed over by readers.
std::size_t announcedCount(const RDFieldManager& manager, FieldKind kind)
{
    // Counts the same filtered list that writeRecords writes. If the two differed by accident, a
    // reader would take the records of one kind for those of the next.
    const std::size_t count = fieldsToSave(manager, kind).size();
    if (kind == FieldKind::specialVar)
        return std::min(count, RDFieldManager::oldSpecialFieldCount);
    // Without a host that has OLAP grids the count is 0, although writeRecords still writes the
    // record of an existing grid summary field.
    if (kind == FieldKind::olapGridSummary && !(manager.getHost() && manager.getHost()->hasOlapGrids()))
        return 0;
    return count;
}

Status writeCounts(const RDFieldManager& manager, CSRecordStream& stream, std::span<const StoredKind> kinds)
{
    for (const StoredKind& stored : kinds)
        RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(announcedCount(manager, stored.kind)));
    return Status::ok;
}

// Mirrors the writing step by step: the sorting flag, places 0 to 7, place 8 if present, then the
// OLAP counts from the surrounding header.
Status readCounts(CSRecordStream& stream, bool& sortsParameters, FieldCounts& counts)
{
    RETURN_IF_ERROR(stream.openRecord(headerRecord));
    RETURN_IF_ERROR(stream.openRecord(countsRecord.tag, highestCountsVersion, countsRecord.stopTag));
    RETURN_IF_ERROR(stream.read(asWord(sortsParameters)));
    for (std::uint16_t& count : std::span(counts).first(customFunctionPlace))
        RETURN_IF_ERROR(stream.read(count));
    // If the record ends here, the count keeps the zero that readRecords gave it, and no custom
    // functions are read.
    RETURN_IF_ERROR(stream.read(ifMore(counts[customFunctionPlace])));
    // The counts record must be closed first, since the OLAP counts belong to the header around
    // it.
    RETURN_IF_ERROR(stream.closeRecord());

    for (std::uint16_t& count : std::span(counts).subspan(firstOlapPlace))
        RETURN_IF_ERROR(stream.read(count));
    return stream.closeRecord();
}

Status readField(RDFieldManager& manager, CSRecordStream& stream, const StoredKind& stored, PendingFieldRefs& pending)
{
    const RuntimeClass* fieldClass = RuntimeClass::find(stored.className);
    if (!fieldClass)
        return notBuiltYet(stored.className);

    std::unique_ptr<RDFieldDefinition> field = objectCast<RDFieldDefinition>(fieldClass->createObject());
    // The owner is set before reading, so the field can reach its manager meanwhile. Adoption
    // waits until reading has succeeded: the lookups need the finished name, and a field that
    // failed halfway is destroyed without entering any list.
    field->setOwner(&manager);
    RETURN_IF_ERROR(field->readRecords(stream, pending));
    manager.adoptField(std::move(field));
    return Status::ok;
}

Status adoptLegacyField(RDFieldManager& manager, std::unique_ptr<RDFieldDefinition> field, FieldKind kind)
{
    // A null object or a field of another kind than its list announces means a damaged archive.
    // Without this test adoptField would file the field under its own kind.
    if (!field || field->getFieldKind() != kind)
        return reportError(StreamError::invalidData);
    manager.adoptField(std::move(field));
    return Status::ok;
}

// The kinds must be given in the order of their lists in the archive. Fields adopted before a
// failure stay in the manager.
Status readLegacyFields(RDFieldManager& manager, CSArchive& archive, std::initializer_list<FieldKind> kinds)
{
    for (const FieldKind kind : kinds) {
        std::vector<std::unique_ptr<RDFieldDefinition>> fields;
        RETURN_IF_ERROR(serializeObjects(archive, fields));
        for (std::unique_ptr<RDFieldDefinition>& field : fields)
            RETURN_IF_ERROR(adoptLegacyField(manager, std::move(field), kind));
    }
    return Status::ok;
}

} // namespace

Status RDFieldManager::writeRecords(CSRecordStream& stream) const
{
    const std::span kinds(storedKinds);
    // The header is held open around the counts record so that the OLAP counts can follow inside
    // it.
    RETURN_IF_ERROR(stream.beginRecord(headerRecord));
    RETURN_IF_ERROR(stream.writeRecord(countsRecord, asWord(m_sortsParametersByName),
                                       [&] { return writeCounts(*this, stream, kinds.first(firstOlapPlace)); }));
    RETURN_IF_ERROR(writeCounts(*this, stream, kinds.subspan(firstOlapPlace)));
    RETURN_IF_ERROR(stream.endRecord());

    // The records carry no heading for each kind; the reader tells the kinds apart by the counts
    // and by this order alone.
    for (const StoredKind& stored : storedKinds) {
        for (const RDFieldDefinition* field : fieldsToSave(*this, stored.kind))
            RETURN_IF_ERROR(field->writeRecords(stream));
    }
    return stream.writeRecord(endRecord);
}

Status RDFieldManager::readRecords(CSRecordStream& stream)
{
    // Starts from zeros, which stand for any count that an older file does not have.
    FieldCounts counts{};
    RETURN_IF_ERROR(readCounts(stream, m_sortsParametersByName, counts));

    // A field may refer to one that is read later, so references are gathered here and resolved
    // once all fields are adopted and the end record has been read.
    PendingFieldRefs pending;
    for (std::size_t place = 0; place < fieldKindCount; ++place) {
        if (storedKinds[place].kind == FieldKind::specialVar) {
            // Takes the whole group with its count in one call, which is why the loop for single
            // fields is skipped.
            RETURN_IF_ERROR(readSpecialFields(stream, counts[place]));
            continue;
        }
        for (std::size_t i = 0; i < counts[place]; ++i)
            RETURN_IF_ERROR(readField(*this, stream, storedKinds[place], pending));
    }
    RETURN_IF_ERROR(stream.readRecord(endRecord));
    return resolvePendingFieldRefs(pending);
}

// Reads and does not write. Versions from fieldLegacyVersion up to 0x0502 are accepted; others end
// with badVersion before any field is touched.
Status RDFieldManager::serialize(CSArchive& archive)
{
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    RETURN_IF_ERROR(archive.read(version));
    if (version < fieldLegacyVersion || version > legacyVersionWithSorting)
        return StreamError::badVersion;

    FieldHost* host = nullptr;
    RETURN_IF_ERROR(archive.readObject(host));
    // The host is in place before the first field is adopted.
    setHost(host);

    using enum FieldKind;
    // The order of the kinds is the order of the lists in the archive and must not change.
    RETURN_IF_ERROR(readLegacyFields(*this, archive, {database, formula, specialVar, summary, groupName, parameter}));
    if (version == legacyVersionWithOlap) {
        std::unique_ptr<RDFieldDefinition> gridSummary;
        RETURN_IF_ERROR(readLegacyFields(*this, archive, {olapDimension, olapGeneration}));
        // The grid summary is stored as a single object and not as a list, and it may be null,
        // which means that the report has none.
        RETURN_IF_ERROR(archive.readObject(gridSummary));
        if (gridSummary)
            RETURN_IF_ERROR(adoptLegacyField(*this, std::move(gridSummary), olapGridSummary));
    }
    // Archives of other versions lack the flag, and the member then keeps the value it had.
    if (version == legacyVersionWithSorting) {
        if (const Status status = archive.read(asWord(m_sortsParametersByName)); failed(status))
            return reportError(FieldError::storedForm, status);
    }
    return Status::ok;
}

} // namespace zentyr
