#include "parameters/DSDrillDownParameters.h"

#include "fields/RDFieldManager.h"
#include "parameters/ParameterMessages.h"
#include "parameters/StoredParameterValues.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

constexpr RecordType drillDownRecord{
    .tag = 50, .version = longValuesVersion, .width = LengthWidth::word, .stopTag = parameterStopTag};

} // namespace

void DSDrillDownParameters::Key::set(RDFieldDefinition* newField, const void* bytes)
{
    value = newField ? ValueBytes(newField->getValueType(), bytes) : ValueBytes();
    field.set(newField);
}

ValueType DSDrillDownParameters::Key::valueType() const
{
    return field ? field->getValueType() : ValueType::unknown;
}

DSDrillDownParameters::DSDrillDownParameters(const DSDrillDownParameters& other)
    : CSObject(other), m_target(other.m_target)
{
    setFieldOne(other.getFieldOne(), other.getValueOne());
    setFieldTwo(other.getFieldTwo(), other.getValueTwo());
}

bool DSDrillDownParameters::isEqual(const CSObject& other) const
{
    const auto* drillDown = objectCast<DSDrillDownParameters>(&other);
    return drillDown && drillDown->getGroupPath() == getGroupPath();
}

void DSDrillDownParameters::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (notice != Notice::senderDestroyed && notice != Notice::valueTypeChanged)
        return;

    for (Key& key : m_keys) {
        if (&sender != key.field.get())
            continue;
        key.set(notice == Notice::senderDestroyed ? nullptr : key.field.get(), nullptr);
        m_target.numberOne = 0;
        m_target.numberTwo = -1;
    }
}

// Stored forms

Status DSDrillDownParameters::writeRecords(CSRecordStream& stream) const
{
    RDFieldManager* fields = fieldManagerOf(stream);
    if (!fields)
        return reportError(Status::notSupported);

    RETURN_IF_ERROR(stream.beginRecord(drillDownRecord));
    RETURN_IF_ERROR(stream.write(m_target.level, m_target.numberTwo, m_target.numberOne, m_target.kind));
    for (const Key& key : m_keys) {
        RETURN_IF_ERROR(fields->writeFieldDefinition(key.field.get(), stream));
        RETURN_IF_ERROR(writeTypedValueToStream(key.valueType(), key.value.get(), stream));
    }
    RETURN_IF_ERROR(m_target.groupPath.write(stream));
    return stream.endRecord();
}

Status DSDrillDownParameters::readRecords(CSRecordStream& stream)
{
    const RDFieldManager* fields = fieldManagerOf(stream);
    if (!fields)
        return StreamError::badVersion;

    RETURN_IF_ERROR(stream.openRecord(drillDownRecord));
    RETURN_IF_ERROR(stream.read(m_target.level, m_target.numberTwo, m_target.numberOne, m_target.kind));
    for (Key& key : m_keys) {
        RETURN_IF_ERROR(fields->readFieldRefEx(key.field, stream));
        RETURN_IF_ERROR(readTypedValueFromStream(key.valueType(), key.value, stream, valueSizeWidthOf(stream)));
    }
    RETURN_IF_ERROR(m_target.groupPath.read(stream));
    return stream.closeRecord();
}

Status DSDrillDownParameters::serialize(CSArchive& archive)
{
    std::uint16_t version = 0;
    RETURN_IF_ERROR(readLegacyVersionUpTo(archive, legacyVersionWithGroupPath, version));
    const Status status = loadLegacy(archive, version);
    return failed(status) ? reportError(ParameterError::loadingDrillDown, status) : status;
}

Status DSDrillDownParameters::loadLegacy(CSArchive& archive, std::uint16_t version)
{
    const RDFieldManager* fields = fieldManagerOf(archive);
    if (!fields)
        return StreamError::badVersion;

    RETURN_IF_ERROR(archive.read(m_target.level, m_target.numberTwo, m_target.numberOne, m_target.kind));
    for (Key& key : m_keys) {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(fields->readFieldRefByIndex(field, archive));
        key.field.set(field);
    }
    for (Key& key : m_keys)
        RETURN_IF_ERROR(readTypedValueFromArchive(key.valueType(), key.value, archive));
    return version >= legacyVersionWithGroupPath ? m_target.groupPath.read(archive) : Status::ok;
}

} // namespace zentyr
