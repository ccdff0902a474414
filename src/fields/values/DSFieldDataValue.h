// One value of one field, as the engine hands it around: from records to formulas, totals, grids and pages.
//
// This class points at bytes that belong to someone else, usually a record buffer, and is good for as long as they
// are. DSCachedDataValue keeps a copy, and DSSpilledDataValue fetches the bytes from a file when first asked.
//
//     const void* bytes = nullptr;
//     RETURN_IF_ERROR(value->getValue(bytes));
//     const double hundredths = valueToNumber(value->getValueType(), bytes);
#pragma once

#include "fields/ValueType.h"
#include "fields/values/DSDataValue.h"
#include "fields/values/TypedValue.h"
#include "framework/Handles.h"

namespace zentyr {

class RDFieldDefinition;

class DSFieldDataValue : public DSDataValue
{
    DECLARE_PERSISTENT_CLASS(DSFieldDataValue, DSDataValue)

public:
    /// Either may be null: sample data has no field, and the null value has no bytes.
    explicit DSFieldDataValue(RDFieldDefinition* field = nullptr, const void* bytes = nullptr)
        : m_field(field), m_bytes(bytes)
    {}
    DSFieldDataValue(const DSFieldDataValue&) = delete;
    DSFieldDataValue& operator=(const DSFieldDataValue&) = delete;

    RDFieldDefinition* getField() const { return m_field; }
    /// The type that the bytes have, the field's data type (a group's name is a text); `unknown` without a field.
    ValueType getValueType() const;

    /// Gives the bytes, or null for the null value. Only a spilled value can fail.
    Status getValue(const void*& bytes) const
    {
        const Status status = m_bytes ? Status::ok : load();
        bytes = m_bytes;
        return status;
    }

    /// For a value that is a text whatever its field's type, such as the name of a group.
    void setCompareAsString(bool asString) { m_compareAsString = asString; }
    bool comparesAsString() const { return m_compareAsString; }

    /// Negative, zero or positive, in ascending order and by the report's order of texts. A value that cannot be read
    /// is reported to the user and counts as equal.
    int compareValue(const DSFieldDataValue& other) const;
    virtual bool valueEquals(const DSFieldDataValue& other) const { return compareValue(other) == 0; }
    bool valueLess(const DSFieldDataValue& other) const { return compareValue(other) < 0; }
    bool valueGreater(const DSFieldDataValue& other) const { return compareValue(other) > 0; }

    // As sortable objects, values are told apart by their fields and not by their contents.
    bool isEqual(const CSObject& other) const override;
    bool isLessThan(const CSSortableObject& other) const override;

    // Only a spilled value has global memory.

    /// Takes the memory as the value's bytes; false when it is left with the caller.
    virtual bool adoptGlobalHandle(GlobalMemory& /*memory*/) { return false; }
    /// Loads the value and lends its memory; null for a value of another kind.
    virtual Status getGlobalHandle(HGLOBAL& memory) const;
    /// Gives back the memory until the value is next asked for.
    virtual void freeGlobalMemory() {}

    /// Stores or loads the reference to the field.
    Status serialize(CSArchive& archive) override;

protected:
    /// Asked while there are no bytes; may supply them through `pointAt`.
    virtual Status load() const { return Status::ok; }
    void pointAt(const void* bytes) const { m_bytes = bytes; }

private:
    RDFieldDefinition* m_field;
    mutable const void* m_bytes;
    bool m_compareAsString = false;
};

using FieldValueRef = RefPtr<DSFieldDataValue>;

} // namespace zentyr
