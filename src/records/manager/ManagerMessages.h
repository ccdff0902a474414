// The statuses and texts of the data source manager and its services. Most statuses have no text: each marks where a
// failure happened, with its cause beneath.
#pragma once

#include "support/Status.h"

namespace zentyr::ManagerError {

// The only status here that carries its own text. A status with an empty text relies on the error
// reported beneath it to say what went wrong, so it should be raised together with that cause, as
// compileFormula does by passing the failed status to reportError.
DEFINE_STATUS(creatingDataSource, 29836, "Error in creating new data source.");
DEFINE_STATUS(noReadingLevel, 30347, "");
DEFINE_STATUS(drillDownWithoutRecords, 31635, "");
// Reported both by compileFormula and by checkSqlExpressionFields, so this code alone does not
// tell a failed formula from a failed SQL expression; the status beneath does.
DEFINE_STATUS(compilingFormulas, 29706, "");
DEFINE_STATUS(companionStream, 29748, "");
DEFINE_STATUS(drillDownParameters, 29749, "");
DEFINE_STATUS(specialValues, 29743, "");
DEFINE_STATUS(preparingObjects, 31638, "");
DEFINE_STATUS(findingSubreportData, 31639, "");
DEFINE_STATUS(preparingSubreport, 31640, "");
DEFINE_STATUS(makingParameterSet, 29752, "");

} // namespace zentyr::ManagerError

namespace zentyr::PerformanceText {

// Each string states its own number, so entries can be moved or added without shifting the others.
// The numbers have gaps: 25976 is not used here.
DEFINE_STRING(nodesInGroupTree, 25944, "Number of Nodes in Group Tree");
DEFINE_STRING(summaryValues, 25945, "Number of Summary Values");
DEFINE_STRING(savedGroupTreeSize, 25946, "Size of Saved Group Tree");
DEFINE_STRING(groupTreeInProgress, 25947, "Built the Group Tree in Progress");
DEFINE_STRING(processing, 25948, "Processing");
DEFINE_STRING(groupingOnServer, 25949, "Grouping Done on Database Server");
DEFINE_STRING(sortingOnServer, 25950, "Sorting Done on Database Server");
DEFINE_STRING(selectionOnServer, 25951, "Record Selection Done on Database Server");
DEFINE_STRING(twoPasses, 25952, "Require Two Passes");
DEFINE_STRING(totalPageCount, 25953, "Require the Total Page Count");
DEFINE_STRING(latestChanges, 25954, "Latest Report Changes");
DEFINE_STRING(recurringDatabaseFields, 25955, "Recurring Database Fields");
DEFINE_STRING(constantDatabaseFields, 25956, "Constant Database Fields");
DEFINE_STRING(summaryFields, 25957, "Summary Fields");
DEFINE_STRING(runningTotalFields, 25958, "Running Total Fields");
DEFINE_STRING(recordSelection, 25959, "Record Selection Formula");
DEFINE_STRING(groupSelection, 25960, "Group Selection Formula");
DEFINE_STRING(reportGroups, 25961, "Report Groups");
DEFINE_STRING(crossTabGroups, 25962, "CrossTab Groups");
DEFINE_STRING(constantFormulas, 25963, "Constant Formulas");
DEFINE_STRING(recurringFormulas, 25964, "Recurring Formulas");
DEFINE_STRING(printTimeFormulas, 25965, "Print Time Formulas");
DEFINE_STRING(printTimeOrder, 25966, "Print Time Formula Evaluation Order");
DEFINE_STRING(topNGroupSorting, 25967, "TopN/Group Sorting");
DEFINE_STRING(tableLinking, 25968, "Database Table Linking");
DEFINE_STRING(recordSortOrder, 25969, "Record Sort Order");
DEFINE_STRING(topNSelection, 25970, "TopN Selection");
DEFINE_STRING(groupNameFormulas, 25971, "Group Name Formulas");
// Partial makes this a three-way answer, so a bool cannot choose among the three.
DEFINE_STRING(yes, 25972, "Yes");
DEFINE_STRING(partial, 25973, "Partial");
DEFINE_STRING(no, 25974, "No");
DEFINE_STRING(changed, 25975, "Changed");
DEFINE_STRING(kilobytes, 25977, "KB");
// The singular and the plural are separate strings, so that a size can read "1 byte" but "2
// bytes". Names as short as this one need their namespace: Windows headers declare a global byte
// too.
DEFINE_STRING(byte, 26044, "byte");
DEFINE_STRING(bytes, 26045, "bytes");
DEFINE_STRING(megabytes, 26057, "MB");
DEFINE_STRING(forAllInstances, 26058, "For all instances");

} // namespace zentyr::PerformanceText
