// The ids of the report-part hyperlink dialogs. Plain macros, because the resource compiler reads them too.
#pragma once

// Report Part Map Fields: the copied context's unmapped fields and the report's fields above, the pairs below.
#define mapPartFieldsTemplate 27920
#define mapPartFieldsPicture 16740
#define mapPartFieldsUnmappedTree 17820
#define mapPartFieldsReportTree 17821
#define mapPartFieldsMappedLabel 17822
#define mapPartFieldsPairList 17833
#define mapPartFieldsMap 17826
#define mapPartFieldsUnmap 17827
#define mapPartFieldsSeparator 17707
#define mapPartFieldsHelp 57670
