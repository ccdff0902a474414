// The strings of the designer's report-wide dialogs.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::DesignerDialogText {

// The %1s marks where the entry's text goes, so a field called Name reads "A - Name". A
// translation has to keep the mark.
DEFINE_STRING(ascendingSortEntry, 16943, "A - %1s");
DEFINE_STRING(descendingSortEntry, 16944, "D - %1s");
// Filled with no arguments by the properties sheet, so it must stay free of placeholders.
DEFINE_STRING(documentPropertiesCaption, 4359, "Document Properties");

DEFINE_STRING(createRunningTotalCaption, 18035, "Create Running Total Field");
DEFINE_STRING(editRunningTotalCaption, 18036, "Edit Running Total Field");
DEFINE_STRING(invalidFieldSelection, 18037, "Invalid field selection");
DEFINE_STRING(runningTotalNameStem, 17716, "RTotal");
DEFINE_STRING(percentileIs, 17436, "P is:");
DEFINE_STRING(nIs, 17437, "N is:");
DEFINE_STRING(withField, 17438, "with:");
// The space at the end is part of the string.
DEFINE_STRING(conditionUsesVariables, 17299,
              "Warning: Reset/evaluate condition formula contains variables. Do you want to keep it? ");

// The types of summary, in the order of the numeric list.
DEFINE_STRING(summarySum, 22130, "sum");
// The ids rise by one along the list, so the entry at position n has id 22130 + n: median, at
// position 13, is 22143. A type put in the middle without renumbering would break this.
DEFINE_STRING(summaryAverage, 22131, "average");
DEFINE_STRING(summarySampleVariance, 22132, "sample variance");
DEFINE_STRING(summarySampleDeviation, 22133, "sample standard deviation");
DEFINE_STRING(summaryMaximum, 22134, "maximum");
DEFINE_STRING(summaryMinimum, 22135, "minimum");
DEFINE_STRING(summaryCount, 22136, "count");
DEFINE_STRING(summaryPopulationVariance, 22137, "population variance");
DEFINE_STRING(summaryPopulationDeviation, 22138, "population standard deviation");
DEFINE_STRING(summaryDistinctCount, 22139, "distinct count");
DEFINE_STRING(summaryCorrelation, 22140, "correlation");
DEFINE_STRING(summaryCovariance, 22141, "covariance");
DEFINE_STRING(summaryWeightedAverage, 22142, "weighted average");
DEFINE_STRING(summaryMedian, 22143, "median");
DEFINE_STRING(summaryPercentile, 22144, "Pth percentile");
DEFINE_STRING(summaryNthLargest, 22145, "Nth largest");
DEFINE_STRING(summaryNthSmallest, 22146, "Nth smallest");
DEFINE_STRING(summaryMode, 22147, "mode");
DEFINE_STRING(summaryNthMostFrequent, 22148, "Nth most frequent");

// Report Options' lists, in the order of their entries.
DEFINE_STRING(dateTimeToString, 21418, "To String");
DEFINE_STRING(dateTimeToDate, 21419, "To Date");
DEFINE_STRING(dateTimeToDateTime, 21420, "To Date-Time");
// The preview list follows the date-time list without a gap. Position 3 counted from 21418 is
// already "Full Size", so each list needs its own bound of three entries.
DEFINE_STRING(previewFullSize, 21421, "Full Size");
DEFINE_STRING(previewFitWidth, 21422, "Fit Width");
DEFINE_STRING(previewFitPage, 21423, "Fit Page");

} // namespace zentyr::ui::DesignerDialogText
