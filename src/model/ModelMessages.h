// The statuses and texts of the report definition.
#pragma once

#include "support/Status.h"

namespace zentyr::ModelError {

// The entries stand by subject, not by number: 29464 and 29478 come after 29850. A new one needs a
// number that is nowhere in the list, or the two could not be told apart by their codes.
DEFINE_STATUS(pageAreasTooLarge, 29826, "Page Header plus Page Footer is too large for the page.");
DEFINE_STATUS(groupOnNonRecurringField, 29827, "Group specified on a non-recurring field.");
DEFINE_STATUS(summaryOnNonRecurringField, 29830, "A summary has been specified on a non-recurring field.");
DEFINE_STATUS(nonNumericSummaryInChart, 29846, "A non-numeric summary is used in a chart or map");
DEFINE_STATUS(assigningFormulaInChart, 29847, "A print time formula that modifies variables is used in a chart or map");
DEFINE_STATUS(runningTotalOnPrintTimeFormula, 29848, "A running total cannot refer to a print time formula");
DEFINE_STATUS(summaryMisplaced, 29850, "A summary is placed in a detail section or page area");
DEFINE_STATUS(olapDimensionsMissing, 29464,
              "Dimension(s) used in OLAP grid is/are not found in new data source. Before refreshing, please use the "
              "OLAP Expert or OLAP Report Creation Wizard to reformat the grid to use existing dimensions.");
// Tells of a removal already done, while olapDimensionsMissing asks the user to change the grid
// first.
DEFINE_STATUS(olapSliceDimensionRemoved, 29478,
              "A Slice/Page Dimension was removed from OLAP grid because the dimension was not found in the data "
              "source.");
// The two kinds are counted apart, so 256 cross-tabs and 256 OLAP grids fit into one report.
DEFINE_STATUS(tooManyGrids, 61000, "A report cannot hold more than 256 cross-tabs or 256 OLAP grids.");
// Grand totals use up places: 255 row groups and one grand total fill the rows, whatever the
// columns hold.
DEFINE_STATUS(tooManyGridGroups, 61001,
              "A grid cannot hold more than 256 row groups or 256 column groups, its grand totals among them.");

} // namespace zentyr::ModelError

namespace zentyr::ModelText {

DEFINE_STRING(verifyDatabase, 16730, "Verify Database");
DEFINE_STRING(databaseUpToDate, 17079, "The database is up to date.");
DEFINE_STRING(searchForReport, 17295, "The report %1s could not be found.  Would you like to search for it?");
DEFINE_STRING(reportXmlName, 25213, "Report");

} // namespace zentyr::ModelText
