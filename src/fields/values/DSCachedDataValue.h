// A field's value with its own copy of the bytes, so that it can outlive the record that it came from: a group's
// value, a grid key, the result of a summary, a parameter's value.
#pragma once

#include "fields/values/DSFieldDataValue.h"
#include "fields/values/ValueBytes.h"

namespace zentyr {

class DSCachedDataValue : public DSFieldDataValue
{
    DECLARE_PERSISTENT_CLASS(DSCachedDataValue, DSFieldDataValue)

public:
    /// Copies the bytes as `setValue` does.
    explicit DSCachedDataValue(RDFieldDefinition* field = nullptr, const void* bytes = nullptr);
    /// Takes the bytes as they are, so the field may be null.
    DSCachedDataValue(RDFieldDefinition* field, ValueBytes bytes);

    /// Copies a value of the field's type; null gives the null value. Does nothing without a field.
    virtual Status setValue(const void* bytes);
    /// Hands the bytes over, and leaves the null value.
    ValueBytes detachBytes();
    /// The number of bytes.
    virtual std::size_t size() const { return m_ownBytes.size(); }

    Status serialize(CSArchive& archive) override;

private:
    Status storeValue(CSArchive& archive) const;
    Status loadValue(CSArchive& archive);

    ValueBytes m_ownBytes;
};

/// Copies a value of the field: a text up to its terminator, a BLOB by the field's length. Null gives the null value.
void copyFieldValueBytes(ValueBytes& copy, const void* bytes, const RDFieldDefinition& field);

} // namespace zentyr
