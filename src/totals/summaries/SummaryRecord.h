// What a summary needs of a record. The record engine implements it; a value set only borrows it for one call.
#pragma once

#include "fields/FieldPlaceHint.h"
#include "support/Status.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace zentyr {

class RDFieldDefinition;

class SummaryRecord
{
public:
    /// Lends the bytes of the field's value (fields/ValueType.h), or gives null when the record has none. They stay
    /// valid while other fields are asked for. For a summary field, it is the value delivered with the record.
    virtual Status getValueBytes(RDFieldDefinition& field, const void*& bytes) = 0;
    /// The same, for a caller that asks for the field at every record: `hint` is the caller's own for this field.
    virtual Status getValueBytesHinted(RDFieldDefinition& field, const void*& bytes, FieldPlaceHint& /*hint*/)
    {
        return getValueBytes(field, bytes);
    }
    /// The bytes that the record keeps of the field's value, present, as its block holds them (on no boundary; a
    /// text up to and with its terminator), for a caller that only asks whether two records hold the same value: equal
    /// bytes are an equal value, as getValueBytesHinted answers it. False where only getValueBytesHinted can tell (a
    /// null, a summary, a value worked out, fetched or kept beside the record, ...). `hint` is getValueBytesHinted's.
    virtual bool storedBytesAsTheyLie(RDFieldDefinition& /*field*/, FieldPlaceHint& /*hint*/,
                                      std::span<const std::byte>& /*bytes*/) const
    {
        return false;
    }
    /// Whether storedBytesAsTheyLie would answer these very bytes, which it answered for an earlier record.
    virtual bool holdsStoredBytes(RDFieldDefinition& field, FieldPlaceHint& hint,
                                  std::span<const std::byte> bytes) const
    {
        std::span<const std::byte> own;
        return storedBytesAsTheyLie(field, hint, own) && own.size() == bytes.size() &&
               std::equal(own.begin(), own.end(), bytes.begin());
    }

protected:
    ~SummaryRecord() = default;
};

} // namespace zentyr
