// A list of fields that has a use of each. An element whose field is deleted becomes null.
#pragma once

#include "fields/FieldUse.h"
#include "support/Status.h"

#include <vector>

namespace zentyr {

class CSArchive;

using RDUsedFieldArray = std::vector<FieldUse>;

/// Stores or loads the list as references to the archive's objects.
Status serializeUsedFields(CSArchive& archive, RDUsedFieldArray& fields);

} // namespace zentyr
