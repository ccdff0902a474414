// The ids of the report-part hyperlink dialogs. Plain macros, because the resource compiler reads them too.
#pragma once

#include "ui/designer-dialogs/DesignerDialogIds.h"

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

// The report-part panel of the Hyperlink page: where the link leads (select from, object name, data context), the
// report's title, the formula buttons and Paste Link with its menu.
#define reportPartPanelTemplate 16926
#define reportPartSelectFromEdit 17850
#define reportPartObjectNameEdit 17851
#define reportPartDataContextEdit 17852
#define reportPartTitleEdit 17854
#define reportPartDataContextFormula 17853
#define reportPartSelectFromFormula 17861
#define reportPartObjectNameFormula 17862
#define reportPartPasteButton 1093
// Paste Link's menu is the one that Report Options shows beside its own Paste Link.
#define reportPartPasteMenu reportOptionsPasteMenu
#define reportPartPasteContext reportOptionsContextPart
#define reportPartPasteDesignView reportOptionsDesignViewPart
#define reportPartPastePreview reportOptionsPreviewPart

// The drill-down panel of the Hyperlink page: the fields offered by section on the left, the fields to display in
// their order on the right, the buttons that move them between and within the trees. The template and the trees'
// picture have numbers that no other template or picture of the module uses.
#define drillDownPanelTemplate 16924
#define drillDownDisplayTree 1007
#define drillDownAvailableTree 17124
#define drillDownAddButton 17127
#define drillDownAddAllButton 17128
#define drillDownRemoveButton 17129
#define drillDownRemoveAllButton 17130
#define drillDownUpButton 17069
#define drillDownDownButton 17070
#define drillDownUpPicture 19111
#define drillDownDownPicture 19112
#define drillDownTreePicture 22758
