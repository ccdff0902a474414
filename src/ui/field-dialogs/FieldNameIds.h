// The ids of the small dialogs that designer dialogs open: Enter Field Name and Find. Plain macros, because the
// resource compiler reads them too.
#pragma once

#define enterFieldNameTemplate 16733
#define enterFieldNameExpertTemplate 16888
#define newFormattingFormulaTemplate 16898
#define enterCustomFunctionNameTemplate 17414

#define fieldNameLabel 17384
#define fieldNameEdit 17385
#define fieldNameUseExpert 17791

// Find.
#define findTextTemplate 16596
#define findTextCombo 16672
#define findNextButton 17643
#define findMarkAllButton 17644
#define findCancelButton 17645
#define findMatchCaseBox 17273
#define findWholeWordBox 17650
#define findUpRadio 17648
#define findDownRadio 17649
#define findHelpButton 57670

// Choose Field: the list box of the template stands where the field tree goes.
#define chooseFieldTemplate 16724
#define chooseFieldTree 17033
#define chooseFieldBrowseButton 16889
