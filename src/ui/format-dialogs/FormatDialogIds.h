// The ids of the Format Editor's pages and their controls. Plain macros, because the resource compiler reads them too.
#pragma once

#define subreportFormatTemplate 16708
#define formatFontTemplate 16709

// The Subreport page.
#define subreportNameEdit 1077
#define subreportOnDemandCheck 17257
#define subreportCaptionLabel 17258
#define subreportCaptionFormula 16711
#define subreportTabCaptionLabel 17271
#define subreportTabCaptionFormula 16811
#define subreportReimportCheck 17550
#define subreportSuppressBlankCheck 17551
#define subreportSample 17367

// The Font page.
#define fontDescription 16720
#define fontUnderlineCheck 16721
#define fontColourButton 16722
#define fontColourSwatch 16723

// The Set CSS Class dialog.
#define cssClassTemplate 16626
#define cssClassScopeList 17181
#define cssClassNameEdit 17191
