/*
 * Presents one column of the field database as a field of the report. The constructor and
 * refresh() go through setColumn, which keeps the base class's type, length and name in step with
 * the column. Reading runs the other way: the base class is read first, its type and length go
 * into the column, and the database reads the rest. The database comes from the owner, and without
 * one the record form can't be written, nor a column read.
 */
#include "fields/RDDatabaseFieldDefinition.h"

#include "fields/RDFieldManager.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

constexpr RecordType baseRecord{.tag = 114, .version = fieldRecordVersion, .width = LengthWidth::word};
constexpr RecordType fieldRecord{.tag = 115, .version = fieldRecordVersion};
constexpr RecordType exportRecord{.tag = 600, .version = fieldExportVersion, .width = LengthWidth::word};

// Separate bits, joined into one byte by writeExportRecord: a used field that is known before
// reading gives 1 | 2 = 3.
constexpr unsigned exportedAsUsed = 1;
constexpr unsigned exportedAsKnownBeforeReading = 2;

} // namespace

RDDatabaseFieldDefinition::RDDatabaseFieldDefinition(RDFieldManager* owner, DatabaseColumn column)
    : RDFieldDefinition(fieldKind, owner)
{
    setColumn(std::move(column));
}

FieldDatabase* RDDatabaseFieldDefinition::database() const
{
    return getOwner() ? getOwner()->getDatabase() : nullptr;
}

void RDDatabaseFieldDefinition::setColumn(DatabaseColumn column)
{
    m_column = std::move(column);
    // Reads m_column, because `column` has been moved from.
    assignValueType(m_column.valueType, m_column.length);
    assignName(m_column.name);
}

void RDDatabaseFieldDefinition::setTableName(std::wstring name)
{
    m_column.tableName = std::move(name);
    assignName(getStoredName());
}

Status RDDatabaseFieldDefinition::refresh()
{
    // The database refreshes a copy, and setColumn then brings the field and its base class up to
    // date together. Without a database the same column is set again, and the answer is still
    // Status::ok.
    DatabaseColumn column = m_column;
    if (FieldDatabase* source = database())
        source->refreshColumn(column);
    setColumn(std::move(column));
    return Status::ok;
}

EvaluationTime RDDatabaseFieldDefinition::getEvaluationTime() const
{
    return m_column.isKnownBeforeReading ? EvaluationTime::beforeReadingRecords : EvaluationTime::whileReadingRecords;
}

std::wstring DatabaseColumn::describedName(bool qualified, bool forceBoth) const
{
    std::wstring shown = qualified ? qualifiedName() : name;
    // A column without a description shows its name, whatever the option or `forceBoth` says.
    if (description.empty())
        return shown;

    // `forceBoth` overrides the option. The name Total with the description Sum gives "Total
    // [Sum]"; where the option asks for the description alone, `qualified` has no effect.
    switch (forceBoth ? DisplayFieldBy::nameAndDescription : getDatabaseOptions().displayFieldBy) {
    case DisplayFieldBy::description: return description;
    case DisplayFieldBy::nameAndDescription: return shown + L" [" + description + L']';
    default: return shown;
    }
}

std::wstring RDDatabaseFieldDefinition::getDescribedName(bool qualified, bool forceBoth) const
{
    return m_column.describedName(qualified, forceBoth);
}

std::wstring RDDatabaseFieldDefinition::getHeading() const
{
    // A heading of the field's own wins. Otherwise the unqualified name is worked out at each
    // call, so it follows the display option.
    return getOwnHeading().empty() ? getDescribedName(false, false) : getOwnHeading();
}

Status RDDatabaseFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    FieldDatabase* source = database();
    // Tested before beginRecord, so that a refusal leaves no half-written record in the stream.
    if (!source)
        return reportError(Status::notSupported);

    RETURN_IF_ERROR(stream.beginRecord(fieldRecord));
    RETURN_IF_ERROR(stream.writeRecord(baseRecord, [&] { return RDFieldDefinition::writeRecords(stream); }));
    RETURN_IF_ERROR(source->writeColumnReference(stream, m_column));
    RETURN_IF_ERROR(stream.write(asWord(m_isKeptUsed)));
    return stream.endRecord();
}

// Serves both the record and the archive form. The base class must have been read before, since
// the type and length are taken from it.
template <typename Stream>
Status RDDatabaseFieldDefinition::readColumn(Stream& stream)
{
    FieldDatabase* source = database();
    if (!source)
        return reportError(Status::notSupported);

    // The field keeps the type and length that it was saved with, which are those of its saved data.
    m_column = {.valueType = getValueType(), .length = getLength()};
    RETURN_IF_ERROR(source->readColumnReference(stream, m_column));
    // Unlike setColumn, this passes just the name to the base class, whose saved type and length
    // stay in force whatever the database put into the column.
    assignName(m_column.name);
    return Status::ok;
}

Status RDDatabaseFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    RETURN_IF_ERROR(stream.openRecord(fieldRecord));
    RETURN_IF_ERROR(stream.readRecord(baseRecord, [&] { return RDFieldDefinition::readRecords(stream, pending); }));
    RETURN_IF_ERROR(readColumn(stream));
    RETURN_IF_ERROR(stream.read(ifMore(asWord(m_isKeptUsed))));
    // The flag stands for one use, which the count has to show again after reading.
    if (m_isKeptUsed)
        incrementUseCount();
    return stream.closeRecord();
}

Status RDDatabaseFieldDefinition::writeExportRecord(CSRecordStream& stream) const
{
    const unsigned flags =
        (isUsed() ? exportedAsUsed : 0) | (isEvaluatedBeforeReadingRecords() ? exportedAsKnownBeforeReading : 0);
    const auto description = [&] { return RDFieldDefinition::writeExportRecord(stream); };
    return stream.writeRecord(exportRecord, description, getTableName(), asByte(flags));
}

Status RDDatabaseFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDFieldDefinition::store(archive));
    return archive.write(getTableName(), getStoredName());
}

Status RDDatabaseFieldDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFieldDefinition::serialize(archive));
    // Two levels, as in the record form, each with its version.
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    // This form ends with the column, so m_isKeptUsed isn't read as it is in readRecords.
    return readColumn(archive);
}

} // namespace zentyr
