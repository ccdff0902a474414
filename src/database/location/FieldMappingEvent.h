// The report's FieldMapping event: the report's fields of a table that changed, and the fields that the table has now,
// for the host to match. The database definition raises it through the document's observers when the report's field
// mapping type asks for it; the automation layer turns it into the event of the report's COM object.
#pragma once

#include "database/location/MapFieldsPrompt.h"

namespace zentyr {

struct FieldMappingEvent
{
    std::wstring reportTableName;
    std::wstring databaseTableName;
    std::vector<MapFieldsPrompt::Field> reportFields;
    std::vector<MapFieldsPrompt::Field> databaseFields;
    /// Out: for each report field, its "MappingToFieldIndex": the index of a database field, or
    /// MapFieldsPrompt::unmapped. Filled with `unmapped` first.
    std::vector<std::ptrdiff_t> mappingToFieldIndex;
    /// Left set, the fields are matched by name, as if the event had not been raised.
    bool useDefault = true;
};

} // namespace zentyr
