// The names by which the fields of a cube's table view are matched to the slices of an OLAP grid, and the named groups
// of the report's groups on those fields, whose conditions name members of the cube. A table view names each
// dimension's table after the dimension, with the characters that a table name cannot hold made "_", and its columns
// after the dimension's levels (", Level " in their names), each level with its long-text variant beside it.
//
//     if (fieldMatchesSliceDimension(slice, field)) ... // the report's groups on the field choose the slice's member
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class RDDatabaseFieldDefinition;
class RDFieldDefinition;
class RDFieldManager;
class RDOlapGridQualifyDimCondition;
class RDValueRangeList;

/// The name with each space, "!", "(", ")" and "." made "_".
std::wstring sanitizeOlapName(std::wstring_view name);

/// Whether the field is a level column of the table view of the slice's dimension: its table is named after the
/// dimension (or the hierarchy of the slice's engine dimension), as it stands or sanitized, and its formula form names
/// a level. False for a missing slice or field, and for a field that is not a database field.
bool fieldMatchesSliceDimension(const RDOlapGridQualifyDimCondition* slice, const RDFieldDefinition* field);

/// The long-text variant of a level column: the column of the same table whose name is the level's with " (long)"
/// after it ("Customer, Level 1 (long)"), which holds the members' long texts. The database is asked for it when the
/// report has no field of it yet; one that it lacks answers FieldError::notInDatabase.
Status findGenerationDatabaseField(RDFieldManager& fields, const RDDatabaseFieldDefinition& level,
                                   RDDatabaseFieldDefinition*& longField);

/// The level that a level column's name gives: the number that ends it, 0 where none does.
std::int32_t getGenerationLevel(const RDFieldDefinition& field);

/// Makes the member a named group of the list with the condition given: each group whose condition names the member
/// (in quotes, after its start) takes the condition in its place; when no group does and none has that condition
/// already, a group named after the member comes first.
Status addNamedGroupValue(std::wstring_view memberName, const std::wstring& conditionText, RDValueRangeList& groups);

} // namespace zentyr
