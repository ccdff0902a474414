// The strings of the Format Editor.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

DEFINE_STRING(formatEditorCaption, 17006, "Format Editor");
DEFINE_STRING(textFormatCaption, 17008, "Text Format");
// Takes two inserts, the second being the size in points. Its id equals that of the Font page's
// fontDescription control, which does no harm because strings and controls are numbered
// separately.
DEFINE_STRING(fontDescriptionText, 16720, "%1s, %2s pt");

// The scopes of the Set CSS Class dialog, in the order of their values.
DEFINE_STRING(cssAllSections, 21216, "All Sections");
// The scope ids run without a gap from 21216 to 21232, so a new scope in the middle would mean
// renumbering those after it.
DEFINE_STRING(cssReportHeaderSections, 21217, "ReportHeader Sections");
DEFINE_STRING(cssPageHeaderSections, 21218, "PageHeader Sections");
DEFINE_STRING(cssGroupHeaderSections, 21219, "GroupHeader Sections");
DEFINE_STRING(cssDetailSections, 21220, "Detail Sections");
DEFINE_STRING(cssGroupFooterSections, 21221, "GroupFooter Sections");
DEFINE_STRING(cssPageFooterSections, 21222, "PageFooter Sections");
DEFINE_STRING(cssReportFooterSections, 21223, "ReportFooter Sections");
DEFINE_STRING(cssAllSummaryObjects, 21224, "All Summary Objects");
// From here the scopes repeat the order of the section scopes, each with an id 9 higher: 21217 for
// the report header sections, 21226 for the objects in them.
DEFINE_STRING(cssAllObjects, 21225, "All ReportObjects");
DEFINE_STRING(cssReportHeaderObjects, 21226, "All ReportObjects in ReportHeader Sections");
DEFINE_STRING(cssPageHeaderObjects, 21227, "All ReportObjects in PageHeader Sections");
DEFINE_STRING(cssGroupHeaderObjects, 21228, "All ReportObjects in GroupHeader Sections");
DEFINE_STRING(cssDetailObjects, 21229, "All ReportObjects in Detail Sections");
DEFINE_STRING(cssGroupFooterObjects, 21230, "All ReportObjects in GroupFooter Sections");
DEFINE_STRING(cssPageFooterObjects, 21231, "All ReportObjects in PageFooter Sections");
DEFINE_STRING(cssReportFooterObjects, 21232, "All ReportObjects in ReportFooter Sections");

} // namespace zentyr::ui
