// The ids of the templates and controls of the data source location dialogs. Plain macros, because the resource
// compiler reads them too.
#pragma once

// Show SQL Query: the query's text, OK, and Reset, which drops the parts of the query that were set by hand.
#define showSqlQueryTemplate 16656
#define showSqlQueryEdit 4110
#define showSqlQueryResetButton 2908

// Set Datasource Location: the report's connections and tables above, what may replace them below, and Update.
#define setLocationTemplate 16602
#define setLocationCurrentTree 4100
#define setLocationReplaceTree 4101
#define setLocationReplaceLabel 4105
#define setLocationUpdateButton 4104
#define setLocationHelpButton 57670
#define setLocationStateImages 16375

// The commands of the tree's context menus.
#define setLocationEditCommand 16377
#define setLocationSameAsReportCommand 16378
#define setLocationConvertToUncCommand 16379
#define setLocationViewCommand 40021
#define setLocationEditCommandCommand 40020
#define setLocationAddToRepositoryCommand 40022
#define setLocationDisconnectCommand 40023
#define setLocationCancelMenuCommand 40024
