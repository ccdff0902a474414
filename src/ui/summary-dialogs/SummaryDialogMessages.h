// The strings of the summary dialogs: the operations in the order of their list, and the location of a grand total.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::SummaryDialogText {

DEFINE_STRING(sum, 19050, "Sum");
DEFINE_STRING(average, 19051, "Average");
DEFINE_STRING(sampleVariance, 19052, "Sample variance");
DEFINE_STRING(sampleDeviation, 19053, "Sample standard deviation");
DEFINE_STRING(maximum, 19054, "Maximum");
DEFINE_STRING(minimum, 19055, "Minimum");
DEFINE_STRING(count, 19056, "Count");
DEFINE_STRING(distinctCount, 19057, "Distinct count");
DEFINE_STRING(correlation, 19058, "Correlation with");
DEFINE_STRING(covariance, 19059, "Covariance with");
DEFINE_STRING(median, 19060, "Median");
DEFINE_STRING(mode, 19061, "Mode");
DEFINE_STRING(nthLargest, 19062, "Nth largest, N is:");
DEFINE_STRING(nthSmallest, 19063, "Nth smallest, N is:");
DEFINE_STRING(nthMostFrequent, 19064, "Nth most frequent, N is:");
DEFINE_STRING(percentile, 19065, "Pth percentile, P is:");
DEFINE_STRING(populationVariance, 19066, "Population variance");
DEFINE_STRING(populationDeviation, 19067, "Population standard deviation");
DEFINE_STRING(weightedAverage, 19068, "Weighted average with");

DEFINE_STRING(grandTotalLocation, 16894, "Grand Total (Report Footer)");
DEFINE_STRING(grandTotalEntry, 16895, "Grand Total:");

// The kinds of group sort, in the order of their list.
DEFINE_STRING(noSort, 21600, "No Sort");
DEFINE_STRING(sortAll, 21601, "All");
DEFINE_STRING(topN, 21602, "Top N");
DEFINE_STRING(bottomN, 21603, "Bottom N");
DEFINE_STRING(topPercentage, 21604, "Top Percentage");
DEFINE_STRING(bottomPercentage, 21605, "Bottom Percentage");

// The expert over the row groups of a cross-tab.
DEFINE_STRING(crossTabSortCaption, 21612, "Cross-Tab Top N and Sort Expert");
DEFINE_STRING(crossTabSortDescription, 21611, "Step: Analyse report results by taking the Top N or Sort of totals");

} // namespace zentyr::ui::SummaryDialogText
