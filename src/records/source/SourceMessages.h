// The statuses of the data sources. Most are places: they have no text of their own, and each is reported on top of
// the status that failed there.
#pragma once

#include "support/Status.h"

namespace zentyr::DataSourceError {

// Places, in the order of the work.
DEFINE_STATUS(readingRecord, 29697, "");
DEFINE_STATUS(rerunningVariables, 29699, "");
DEFINE_STATUS(makingSavedRecords, 29700, "");
DEFINE_STATUS(fetchingRecord, 29701, "");
DEFINE_STATUS(handingLayout, 29706, "");
DEFINE_STATUS(firstPass, 29717, "");
DEFINE_STATUS(backgroundProcessing, 29718, "");
DEFINE_STATUS(readingLoop, 29719, "");
DEFINE_STATUS(passVariables, 29720, "");
DEFINE_STATUS(recyclingRecord, 29721, "");
DEFINE_STATUS(sortingBatch, 29722, "");
DEFINE_STATUS(invalidatingFormulas, 29724, "");
DEFINE_STATUS(addingToTotaller, 29727, "");
DEFINE_STATUS(preSelectionFormulas, 29736, "");
DEFINE_STATUS(recordSelection, 29738, "");
DEFINE_STATUS(groupSelection, 29739, "");
DEFINE_STATUS(invalidatingSavedRecords, 29740, "");
DEFINE_STATUS(beginningReading, 29741, "");
DEFINE_STATUS(endingReading, 29742, "");
DEFINE_STATUS(rebuildingFormulaRecord, 29743, "");
DEFINE_STATUS(recordFilterItems, 29745, "");
DEFINE_STATUS(cleaningUp, 29746, "");
DEFINE_STATUS(makingTotaller, 29747, "");
DEFINE_STATUS(loadingSavedData, 29748, "");
DEFINE_STATUS(drillDownParameters, 31641, "");
DEFINE_STATUS(exportingTotals, 31636, "");

// Causes with a text.
DEFINE_STATUS(cannotOpenDatabase, 29729, "Cannot open database.");
DEFINE_STATUS(processingLimit, 31822, "A processing limit was reached.");

} // namespace zentyr::DataSourceError

namespace zentyr::DataSourceText {

DEFINE_STRING(usePartialDataCaption, 16959, "Use Data Read So Far");
DEFINE_STRING(usePartialDataQuestion, 16960,
              "Not all the data has been read.\rDo you want to print the report with the data read so far?");
/// Stands for today's date in the date of saved data.
DEFINE_STRING(today, 17124, "Today");

} // namespace zentyr::DataSourceText
