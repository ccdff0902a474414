// What a database may be asked to do: only that which it does exactly as a report would. The rest the engine does.
#pragma once

#include "companions/queryengine/drivers/Database.h"
#include "companions/queryengine/sql/Joins.h"
#include "companions/queryengine/sql/QueryDefinition.h"

namespace zentyr::qe {

bool canJoin(const Dialect& dialect, const Join& join);
bool canTest(const Dialect& dialect, const Condition& condition);

/// Whether it can at least leave out many of the rows that fail the condition, and none that pass it.
bool canNarrow(const Dialect& dialect, const Condition& condition);

bool canSort(const Dialect& dialect, std::span<const SortKey> keys);
bool canGroup(const Dialect& dialect, const Term& term);

/// Whether its groups, if not the report's, never span two of the report's.
bool canGroupFinely(const Dialect& dialect, const Term& term);

/// On a server this holds only for summaries that can be summarised again.
bool canSummarize(const Dialect& dialect, const Term& summary);

} // namespace zentyr::qe
