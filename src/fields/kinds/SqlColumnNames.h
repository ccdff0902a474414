// Finds the columns that a piece of SQL names, without knowing its dialect.
#pragma once

#include "fields/FieldDatabase.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

struct SqlColumnNames
{
    /// As "table.column", in the order of the text.
    std::vector<std::wstring> names;
    /// False when the search gave up: at the start for an unclosed quote, or at a column of an unknown table.
    bool isComplete = true;
};

/// A word counts when some table has a column of that name. Without a table before it, the first such table is meant.
SqlColumnNames findSqlColumnNames(std::wstring_view sql, std::span<const DatabaseTable> tables);

} // namespace zentyr
