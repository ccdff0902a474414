/*
 * Keeps a value in `m_ownBytes` and lets the base class point at it, so each change of the buffer
 * is followed by a new `pointAt`. The archive form is the base part with the field reference, a
 * version word, then the value; the field has to come first, because loading checks the value's
 * type against it.
 */
#include "fields/values/DSCachedDataValue.h"

#include "fields/RDFieldDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>
#include <utility>

namespace zentyr {

void copyFieldValueBytes(ValueBytes& copy, const void* bytes, const RDFieldDefinition& field)
{
    // Size 0 means a null value or a type without a fixed size, and then the field's length is
    // used, a negative one counting as 0.
    const std::size_t size = valueSize(field.getDataValueType(), bytes);
    copy.assign(bytes, size != 0 ? size : static_cast<std::size_t>(std::max(field.getLength(), 0)));
}

DSCachedDataValue::DSCachedDataValue(RDFieldDefinition* field, const void* bytes) : DSFieldDataValue(field)
{
    ignoreStatus(DSCachedDataValue::setValue(bytes));
}

DSCachedDataValue::DSCachedDataValue(RDFieldDefinition* field, ValueBytes bytes)
    : DSFieldDataValue(field), m_ownBytes(std::move(bytes))
{
    // Taken from the member, since the parameter has been moved from.
    pointAt(m_ownBytes.get());
}

Status DSCachedDataValue::setValue(const void* bytes)
{
    if (getField()) {
        copyFieldValueBytes(m_ownBytes, bytes, *getField());
        pointAt(m_ownBytes.get());
    }
    return Status::ok;
}

ValueBytes DSCachedDataValue::detachBytes()
{
    // Cleared before the bytes leave, so that this value no longer lends what another owns.
    pointAt(nullptr);
    return std::move(m_ownBytes);
}

Status DSCachedDataValue::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(DSFieldDataValue::serialize(archive));
    RETURN_IF_ERROR(serializeVersion(archive));
    return archive.isStoring() ? storeValue(archive) : loadValue(archive);
}

// The form has room for a second value and its size, which nothing uses.
Status DSCachedDataValue::storeValue(CSArchive& archive) const
{
    const ValueType type = getValueType();
    const void* bytes = nullptr;
    // For a spilled value this reads the file, and a failure returns before size and type are
    // written.
    RETURN_IF_ERROR(getValue(bytes));
    RETURN_IF_ERROR(archive.write(asDWord(size()), unused<std::uint32_t>(), asShort(type)));
    RETURN_IF_ERROR(writeTypedValueToArchive(type, bytes, archive));
    return writeTypedValueToArchive(type, nullptr, archive);
}

Status DSCachedDataValue::loadValue(CSArchive& archive)
{
    ValueType type = ValueType::unknown;
    ValueBytes value;
    ValueBytes secondValue;
    // Everything is read into locals, and the old bytes are replaced only after both reads and the
    // type check succeed.
    RETURN_IF_ERROR(archive.read(unused<std::uint32_t>(), unused<std::uint32_t>(), asShort(type)));
    RETURN_IF_ERROR(readTypedValueFromArchive(type, value, archive));
    RETURN_IF_ERROR(readTypedValueFromArchive(type, secondValue, archive));
    // The bytes will be read as the field's type, so they must be of it.
    if (!value.isNull() && getField() && type != getValueType())
        return reportError(StreamError::invalidData);
    m_ownBytes = std::move(value);
    pointAt(m_ownBytes.get());
    return Status::ok;
}

} // namespace zentyr
