// The ids of the query builder's dialog, for its template and its code.
#pragma once

#define queryBuilderDialog 100
#define queryBuilderProviderText 1001
#define queryBuilderConnectionText 1002
#define queryBuilderSqlEdit 1003
