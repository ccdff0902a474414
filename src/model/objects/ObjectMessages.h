// The texts of report objects.
#pragma once

#include "support/Status.h"

namespace zentyr::ObjectText {

// The names of the kinds
DEFINE_STRING(reportObject, 25220, "ReportObject");
// Used as the display name by three rows, `text`, `fieldHeading` and `textInCrossTab`, so a change
// here renames them all.
DEFINE_STRING(text, 25221, "Text");
DEFINE_STRING(subreport, 25222, "Subreport");
// Display name only: the names generated for charts take their stem, "Graph", from the kind's row.
DEFINE_STRING(chart, 25223, "Chart");
DEFINE_STRING(map, 25224, "Map");
DEFINE_STRING(crossTab, 25225, "Crosstab");
DEFINE_STRING(olap, 25226, "Olap");
DEFINE_STRING(ole, 25227, "OLE");
// The numbers pass over 25228, so a number cannot be worked out from a text's place in the list.
// Both field rows use this name.
DEFINE_STRING(field, 25229, "Field");
DEFINE_STRING(line, 25230, "Line");
DEFINE_STRING(box, 25231, "Box");

// What an object without a tool tip says of itself
DEFINE_STRING(drawingObject, 21463, "Drawing Object");
DEFINE_STRING(fieldHeading, 23289, "Field Heading");
DEFINE_STRING(textObject, 61300, "Text Object");
DEFINE_STRING(numberType, 61301, "Number");
DEFINE_STRING(currencyType, 61302, "Currency");
DEFINE_STRING(booleanType, 61303, "Boolean");
DEFINE_STRING(dateType, 61304, "Date");
DEFINE_STRING(timeType, 61305, "Time");
DEFINE_STRING(stringType, 61306, "String");
DEFINE_STRING(memoType, 61307, "Memo");
DEFINE_STRING(dateTimeType, 61308, "DateTime");

DEFINE_STRING(websitePrefix, 24385, "http://");
DEFINE_STRING(emailPrefix, 24386, "mailto:");

} // namespace zentyr::ObjectText

namespace zentyr::ObjectError {

// Defined as a status, unlike the texts above, which are plain strings.
DEFINE_STATUS(noPrinterForText, 31569, "Error starting print job. Please check your printer or network connection.");

} // namespace zentyr::ObjectError
