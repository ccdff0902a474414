// The statuses and texts of summaries, running totals, parameters, special fields, group names and SQL expressions.
#pragma once

#include "support/Status.h"

namespace zentyr::FieldError {

DEFINE_STATUS(badParameterType, 28932, "");
DEFINE_STATUS(badSqlExpression, 31492, "Error in compiling SQL Expression :\n%1s.");
DEFINE_STATUS(logonFailed, 31816, "Logon failed.");

} // namespace zentyr::FieldError

namespace zentyr::FieldText {

DEFINE_STRING(groupName, 17032, "Group #%1d Name");
DEFINE_STRING(columnName, 17033, "Column #%1d Name");
DEFINE_STRING(rowName, 17034, "Row #%1d Name");
DEFINE_STRING(passwordMask, 18051, "Password");

} // namespace zentyr::FieldText

namespace zentyr::SpecialFieldText {

DEFINE_STRING(printDate, 21472, "Print Date");
DEFINE_STRING(printTime, 21473, "Print Time");
DEFINE_STRING(modificationDate, 21474, "Modification Date");
DEFINE_STRING(modificationTime, 21475, "Modification Time");
DEFINE_STRING(dataDate, 21476, "Data Date");
DEFINE_STRING(dataTime, 21477, "Data Time");
DEFINE_STRING(recordNumber, 21478, "Record Number");
DEFINE_STRING(pageNumber, 21479, "Page Number");
DEFINE_STRING(groupNumber, 21480, "Group Number");
DEFINE_STRING(totalPageCount, 21481, "Total Page Count");
DEFINE_STRING(reportTitle, 21482, "Report Title");
DEFINE_STRING(reportComments, 21483, "Report Comments");
DEFINE_STRING(recordSelection, 21484, "Record Selection Formula");
DEFINE_STRING(groupSelection, 21485, "Group Selection Formula");
DEFINE_STRING(filename, 21486, "File Path and Name");
DEFINE_STRING(fileAuthor, 21487, "File Author");
DEFINE_STRING(fileCreationDate, 21488, "File Creation Date");
DEFINE_STRING(pageNofM, 21489, "Page N of M");
DEFINE_STRING(horizontalPageNumber, 21545, "Horizontal Page Number");

} // namespace zentyr::SpecialFieldText

namespace zentyr::SummaryText {

DEFINE_STRING(sum, 22155, "Sum of %1s");
DEFINE_STRING(average, 22156, "Avg of %1s");
DEFINE_STRING(sampleVariance, 22157, "Var of %1s");
DEFINE_STRING(sampleStandardDeviation, 22158, "StdDev of %1s");
DEFINE_STRING(maximum, 22159, "Max of %1s");
DEFINE_STRING(minimum, 22160, "Min of %1s");
DEFINE_STRING(count, 22161, "Count of %1s");
DEFINE_STRING(populationVariance, 22162, "PopVar of %1s");
DEFINE_STRING(populationStandardDeviation, 22163, "PopStdDev of %1s");
DEFINE_STRING(distinctCount, 22164, "DistinctCount of %1s");
DEFINE_STRING(correlation, 22165, "Cor of %1s with %2s");
DEFINE_STRING(covariance, 22166, "Cov of %1s with %2s");
DEFINE_STRING(weightedAverage, 22167, "Weighted avg of %1s with %2s");
DEFINE_STRING(median, 22168, "Median of %1s");
DEFINE_STRING(percentile, 22169, "Pth percentile (P = %1d) of %2s");
DEFINE_STRING(nthLargest, 22170, "Nth largest (N = %1d) of %2s ");
DEFINE_STRING(nthSmallest, 22171, "Nth smallest (N = %1d) of %2s");
DEFINE_STRING(mode, 22172, "Mode of %1s");
DEFINE_STRING(nthMostFrequent, 22173, "Nth most freq (N = %1d) of %2s");
DEFINE_STRING(percentage, 22174, "Percentage of %1s");

} // namespace zentyr::SummaryText
