// The ids of the summary dialogs, Insert Summary and Edit Summary: their templates and the controls that they share.
// Plain macros, because the resource compiler reads them too.
#pragma once

#define insertSummaryTemplate 22008
#define editSummaryTemplate 22010

#define summaryInsertGroup 1026
#define summaryField 1028
#define summaryOperation 1029
#define summarySecondField 1030
#define summaryParameter 1031
#define summaryLocation 1032
#define summaryPercentageOf 1033
#define summaryPercentage 1034
#define summaryRow 1035
#define summaryColumn 1036
#define summaryFromLabel 1037
#define summaryAcrossHierarchy 17705
#define summaryHelp 57670
