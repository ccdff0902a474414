// What a report reads of one numeric column of its database, for a test to set beside what SQL selects.
#pragma once

#include "database/query/FieldValueQuery.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentyr::test {

/// The values of the column in the order that the report reads them, in units (not hundredths).
inline std::vector<double> readColumn(DBDatabaseDefinition& database, RDDatabaseFieldDefinition& field)
{
    FieldValueQuery query(database);
    std::vector<double> numbers;
    EXPECT_OK(query.addField(field));
    EXPECT_OK(query.open());
    for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
        numbers.push_back(valueToNumber(field.getValueType(), query.getValue(0)) / numberScale);
    return numbers;
}

} // namespace zentyr::test
