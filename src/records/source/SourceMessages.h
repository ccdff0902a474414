// The statuses of the data sources. Most are places: they have no text of their own, and each is reported on top of
// the status that failed there.
#pragma once

#include "support/Status.h"

namespace zentyr::DataSourceError {

// Places, in the order of the work.
DEFINE_STATUS(readingRecord, 29697, "");
// Numbers have gaps and follow no step: 29697 is followed by 29699, and 29701 by 29706. A new
// place goes where its work happens in the list, without renumbering its neighbours.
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
// From here the numbers leave the 297xx run and no longer ascend, 31641 standing before 31636,
// because position follows the work and not the number. Check a new number against the whole list,
// not just the line above.
DEFINE_STATUS(drillDownParameters, 31641, "");
DEFINE_STATUS(exportingTotals, 31636, "");
DEFINE_STATUS(preparingObjectData, 31638, "");
DEFINE_STATUS(findingSubreportData, 31639, "");
DEFINE_STATUS(preparingSubreport, 31640, "");

// Causes with a text.
DEFINE_STATUS(cannotOpenDatabase, 29729, "Cannot open database.");
// Its number lies apart from the other cause's, among neither run of places, so a range test on
// numbers cannot tell causes from places.
DEFINE_STATUS(processingLimit, 31822, "A processing limit was reached.");

} // namespace zentyr::DataSourceError

namespace zentyr::DataSourceText {

DEFINE_STRING(usePartialDataCaption, 16959, "Use Data Read So Far");
// The carriage return splits the message in two, the fact first and the question after it; a
// translation needs to keep it.
DEFINE_STRING(usePartialDataQuestion, 16960,
              "Not all the data has been read.\rDo you want to print the report with the data read so far?");
/// Stands for today's date in the date of saved data.
DEFINE_STRING(today, 17124, "Today");

// What the status sinks show.
DEFINE_STRING(formattingPage, 16905, "Formatting Page %1l");
DEFINE_STRING(generatingPage, 16906, "Generating Page %1l");
// The leading space lets this follow another text directly: 5 and 20 give " 5 of 20".
DEFINE_STRING(countOf, 16907, " %1l of %2l");
DEFINE_STRING(recalculatingSummaries, 16908, "Recalculating Summaries");
DEFINE_STRING(recalculatingFormulas, 16914, "Recalculating Formulas");
// The trailing space parts this from whatever is appended. Joined to countOf, which begins with a
// space, it would show two.
DEFINE_STRING(sortingRecords, 16915, "Sorting Records ");
// No space at either end, so the text before it must bring its own: 1 and 100 give "1 to 100".
DEFINE_STRING(range, 16920, "%1l to %2l");
DEFINE_STRING(readingRecords, 16922, "Reading Records");
DEFINE_STRING(printingPage, 16972, "Printing Page %1l");
DEFINE_STRING(copy, 16973, "Copy:  %1l");
DEFINE_STRING(buildingCrossTabGrid, 16983, "Building Cross-Tab Grid");
DEFINE_STRING(fillingCrossTabGrid, 16984, "Filling Cross-Tab Grid");
DEFINE_STRING(calculatingCrossTabSummaries, 16985, "Calculating Cross-Tab Summaries");
// The placeholders end in d where the other texts use l, so match the argument types before
// copying either form.
DEFINE_STRING(savingSubreportData, 16986, "Saving data for subreports: %1d of %2d");
// Has no placeholders: it joins two pieces that are already text, with a space on each side.
DEFINE_STRING(of, 17160, " of ");
DEFINE_STRING(accessingDatabase, 17291, "Accessing Database");
DEFINE_STRING(convertingRecords, 17459, "Converting Records");
DEFINE_STRING(loadingSavedRecords, 17460, "Loading Saved Records");
DEFINE_STRING(loadingFormulaRecords, 17461, "Loading Formula Records");
DEFINE_STRING(loadingMemoFieldValues, 17462, "Loading Memo Field Values");
DEFINE_STRING(loadingIndex, 17463, "Loading Index");
DEFINE_STRING(savingDataRecords, 17465, "Saving Data Records");
DEFINE_STRING(savingFormulaRecords, 17466, "Saving Formula Records");
DEFINE_STRING(savingMemoValues, 17467, "Saving Memo Values");
DEFINE_STRING(savingIndex, 17468, "Saving Index");
DEFINE_STRING(adjustingCrossTabGrid, 17479, "Adjusting Cross-Tab Grid");
DEFINE_STRING(determiningTotalPageCount, 17481, "Determining Total Page Count");
DEFINE_STRING(compressingSummaries, 17483, "Compressing Summaries");
DEFINE_STRING(loadingSummaries, 17484, "Loading Summaries");
DEFINE_STRING(savingSummaries, 17485, "Saving Summaries");
DEFINE_STRING(readingSavedRecords, 17486, "Reading Saved Records");
DEFINE_STRING(loadingOldSavedRecords, 17487, "Loading Old Saved Records");
DEFINE_STRING(calculatingAdvancedChart, 17488, "Calculating Advanced Chart");
DEFINE_STRING(generatingGroupTree, 17489, "Generating Group Tree");
DEFINE_STRING(searchingReport, 17491, "Searching Report");
// The doubled sign prints one percent sign, so the argument is a percentage and not a cell count:
// 30 cells of 120 should arrive as 25 and read "25%".
DEFINE_STRING(readingOlapGridCells, 18028, "Reading OLAP grid cells: %1l%%");

// The page fields of a record window.
DEFINE_STRING(pageNofM, 17552, "Page %1l of %2l");
// Takes the page alone, so it needs no total: page 3 reads "Page 3", where pageNofM with 3 and 10
// reads "Page 3 of 10".
DEFINE_STRING(pageN, 17560, "Page %1l");

} // namespace zentyr::DataSourceText
