// When a value grid's cell counts as empty, for the styles that leave out empty rows and columns: a missing cell, the
// grid's cursor cell and a cell without summaries are empty, and so is a cell whose every summary value is empty. A
// value is empty when it is missing or zero of its type: 0 for whole numbers and booleans, 0.0 for numbers and
// currency, "" for strings and memos, date 0 with no time for a date-time. A value of any other type never is.
#pragma once

#include "fields/ValueType.h"

namespace zentyr {

class DSGridCell;
class DSValueGrid;

bool isGridValueEmpty(ValueType type, const void* bytes);
bool isCellEmpty(const DSValueGrid& grid, const DSGridCell& cell);

} // namespace zentyr
