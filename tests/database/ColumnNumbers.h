// The numbers of a report's database column as the report reads them, and those of an SQL text, each sorted, so that
// a table that the database layer made is judged by SQL.
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "database/query/FieldValueQuery.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/StatusChecks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zentyr::test {

inline std::vector<double> columnNumbers(DBDatabaseDefinition& database, RDFieldManager& fields,
                                         std::wstring_view column)
{
    RDDatabaseFieldDefinition* field = nullptr;
    EXPECT_OK(fields.findDatabaseField(column, field));
    std::vector<double> numbers;
    if (!field)
        return numbers;
    FieldValueQuery query(database);
    EXPECT_OK(query.addField(*field));
    EXPECT_OK(query.open());
    for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
        numbers.push_back(valueToNumber(field->getValueType(), query.getValue(0)) / numberScale);
    std::ranges::sort(numbers);
    return numbers;
}

/// The first value of each row, as a number.
inline std::vector<double> sqlNumbers(const TextRows& rows)
{
    std::vector<double> numbers;
    for (const std::string& row : rows)
        numbers.push_back(std::stod(row));
    std::ranges::sort(numbers);
    return numbers;
}

} // namespace zentyr::test
