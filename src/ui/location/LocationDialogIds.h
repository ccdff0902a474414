// The ids of the templates and controls of the data source location dialogs. Plain macros, because the resource
// compiler reads them too.
#pragma once

// Show SQL Query: the query's text, OK, and Reset, which drops the parts of the query that were set by hand.
#define showSqlQueryTemplate 16656
#define showSqlQueryEdit 4110
#define showSqlQueryResetButton 2908
