// What a summary needs of a record. The record engine implements it; a value set only borrows it for one call.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class RDFieldDefinition;

/// What a record worked out about where one field's value lies, kept by the caller that asks for the field at every
/// record of a run. The record fills it and finds it again; a caller only keeps it beside the field, one for each.
struct FieldPlaceHint
{
    const void* place = nullptr;
    /// The layout of the records that the place belongs to; 0 for none.
    std::uint32_t layout = 0;
};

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

protected:
    ~SummaryRecord() = default;
};

} // namespace zentyr
