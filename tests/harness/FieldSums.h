// The sum of a numeric field over the rows that a report's database reads for it, for a test to compare with the sum
// that SQL gives.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "database/query/FieldValueQuery.h"
#include "fields/values/TypedValue.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {

inline double sumOfField(DBDatabaseDefinition& database, const RDFieldDefinition& field)
{
    FieldValueQuery query(database);
    EXPECT_EQ(query.addField(field), Status::ok);
    EXPECT_EQ(query.open(), Status::ok) << errorChainText();
    double total = 0;
    for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
        total += valueToNumber(field.getValueType(), query.getValue(0));
    return total / numberScale;
}

} // namespace zentyr::test
