// A reference to a field as a record holds it, and the references that wait until all of a report's fields are read.
#pragma once

#include "fields/FieldKind.h"
#include "fields/FieldUse.h"

#include <string>
#include <vector>

namespace zentyr {

struct StoredFieldRef
{
    std::wstring name;
    FieldKind kind = FieldKind::database;
    std::uint16_t index = noFieldIndex;
};

struct PendingFieldRef
{
    FieldWatch owner; ///< the field whose record holds the reference
    StoredFieldRef target;
};

/// The entries of one owner stand together, in the order of reading.
using PendingFieldRefs = std::vector<PendingFieldRef>;

} // namespace zentyr
