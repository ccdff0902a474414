// The statuses of page generation: places, each reported on top of the status that failed there, and the one page
// that is too small for anything.
#pragma once

#include "support/Status.h"

namespace zentyr::PageError {

DEFINE_STATUS(pageTooSmall, 29762,
              "The page size was not large enough to format the contents of an object in the report.");
DEFINE_STATUS(gettingPage, 29763, "");
DEFINE_STATUS(formattingPage, 29764, "");
DEFINE_STATUS(positioningWindow, 29765, "");
DEFINE_STATUS(pageHeader, 29768, "");
DEFINE_STATUS(pageFooter, 29769, "");
DEFINE_STATUS(groupHeaders, 29771, "");
DEFINE_STATUS(groupFooters, 29772, "");
DEFINE_STATUS(details, 29773, "");
DEFINE_STATUS(areaSection, 29774, "");
DEFINE_STATUS(pageAfter, 29775, "");
DEFINE_STATUS(totalPageCount, 29776, "");
DEFINE_STATUS(inPlaceSubreport, 29813, "");
DEFINE_STATUS(drawingPage, 29778, "");
DEFINE_STATUS(formattingSection, 29784, "");
DEFINE_STATUS(formattingObject, 29785, "");
DEFINE_STATUS(formattingText, 29789, "");
DEFINE_STATUS(embeddedField, 29792, "");
DEFINE_STATUS(splittingText, 29804, "");
DEFINE_STATUS(formattingBlobField, 29786, "Error formatting Blob Field.");
DEFINE_STATUS(placingObject, 29805, "Error formatting OLE Object.");
DEFINE_STATUS(formattingField, 29807, "Error formatting Field Object.");
DEFINE_STATUS(evaluatingObjectFormat, 29812, "");
DEFINE_STATUS(formattingSubreport, 29818, "");
DEFINE_STATUS(splittingSubreport, 29821, "");

// What a point of a formatted page answers when nothing can be done there.
DEFINE_STATUS(pointActionFailed, 31559, "Nothing could be done at that point of the page.");
DEFINE_STATUS(noObjectAtPoint, 31560, "There is no object at that point of the page.");
DEFINE_STATUS(invalidPoint, 31561, "The point or an argument is not valid.");

} // namespace zentyr::PageError
