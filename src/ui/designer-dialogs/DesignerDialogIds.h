// The ids of the designer's report-wide dialogs: Page Setup and Set Print Date and Time. Plain macros, because the
// resource compiler reads them too.
#pragma once

// Page Setup.
#define pageSetupTemplate 16571
#define pageSetupDefaultMargins 16516
#define pageSetupAdjust 17273
#define pageSetupTop 17117
#define pageSetupLeft 17118
#define pageSetupBottom 17119
#define pageSetupRight 17120
// The unit ids don't follow the order of the edit ids above, so no fixed offset links them: top is
// 17117 and its unit 17128, 11 apart, but left is 17118 and its unit 17126, 8 apart.
#define pageSetupLeftUnit 17126
#define pageSetupRightUnit 17127
#define pageSetupTopUnit 17128
#define pageSetupBottomUnit 17129
// The five Help ids in this header share this value, which is no clash because each belongs to a
// different dialog. It fits the 16 bits that WM_COMMAND carries only as an unsigned number; read
// as a signed short it would be -7866.
#define pageSetupHelp 57670

// Set Print Date and Time.
#define printDateTemplate 16573
#define printDateToday 17137
#define printDateOther 17139
#define printDateDatePicker 1097
#define printDateTimePicker 1099
#define printDateDateLabel 1100
#define printDateTimeLabel 1101
#define printDateHelp 57670

// Record Sort Expert.
#define recordSortTemplate 16646
#define recordSortAvailableTree 1019
#define recordSortAddButton 1620
#define recordSortRemoveButton 1630
#define recordSortSortTree 1610
#define recordSortUpButton 17069
#define recordSortDownButton 17070
// No other id of this dialog lies between these two, 1650 and 1660.
#define recordSortAscending 1650
#define recordSortDescending 1660
#define recordSortHelp 57670

// The document properties sheet: its Summary and Statistics pages.
#define documentSummaryTemplate 4096
// Equal to summaryAuthor below. Dialog templates and controls are numbered separately, so the two
// don't collide.
#define documentStatisticsTemplate 4097
#define summaryAuthor 4097
#define summaryKeywords 4098
#define summarySubject 4099
#define summaryTemplateName 4100
#define summaryApplication 4101
#define summaryComments 4112
#define summaryTitle 4113
#define summarySavePreview 4114
// The statistics ids fill numbers that the Summary page leaves free between 4101 and 4112, so no
// control id occurs on both pages.
#define statisticsCreated 4102
#define statisticsEditingTime 4103
#define statisticsLastPrinted 4104
#define statisticsLastSaved 4105
#define statisticsRevision 4109
#define statisticsLastSavedBy 4110

// Running Total Expert.
#define runningTotalTemplate 22000
#define runningTotalTreePlace 22001
// Lies outside the 22001 to 22027 run of the dialog's other controls, so a range check over that
// run misses the tree.
#define runningTotalTree 16407
#define runningTotalNameEdit 22002
#define runningTotalSummarizedAdd 22003
#define runningTotalEvaluateAdd 22004
#define runningTotalResetAdd 22005
#define runningTotalSummarized 22006
#define runningTotalType 22007
// The choices alternate with the controls that belong to them, so a range from 22008 to 22013 also
// takes in the field box and the group list.
#define runningTotalEvaluateEach 22008
#define runningTotalEvaluateField 22009
#define runningTotalEvaluateFieldBox 22010
#define runningTotalEvaluateGroup 22011
#define runningTotalEvaluateGroupList 22012
#define runningTotalEvaluateFormula 22013
#define runningTotalEvaluateFormulaButton 22014
// The reset ids repeat the evaluate ids 7 higher, in the same order: 22008 becomes 22015 and 22014
// becomes 22021. Renumbering one block alone breaks that match.
#define runningTotalResetNever 22015
#define runningTotalResetField 22016
#define runningTotalResetFieldBox 22017
#define runningTotalResetGroup 22018
#define runningTotalResetGroupList 22019
#define runningTotalResetFormula 22020
#define runningTotalResetFormulaButton 22021
#define runningTotalParameterLabel 22023
#define runningTotalSecondField 22024
#define runningTotalParameter 22025
#define runningTotalSecondAdd 22026
#define runningTotalPercentage 22027
#define runningTotalHelp 57670

// Report Options.
#define reportOptionsTemplate 16693
#define reportOptionsUseIndexes 2860
#define reportOptionsConvertDatabaseNulls 2864
#define reportOptionsConvertOtherNulls 1079
#define reportOptionsCaseInsensitive 2870
#define reportOptionsSaveData 2895
#define reportOptionsGroupTree 2896
#define reportOptionsGroupOnServer 2900
#define reportOptionsSuppressIfNoRecords 2901
#define reportOptionsAsynchronous 2902
#define reportOptionsSelectDistinct 2903
#define reportOptionsShowAllHeaders 2904
#define reportOptionsDistinctForBrowsing 2905
#define reportOptionsSortLocally 2906
#define reportOptionsAlerts 2907
#define reportOptionsVerifyOnRefresh 1084
#define reportOptionsVerifyProcedures 1085
#define reportOptionsKeepGroupTogether 1086
#define reportOptionsImageColourDepth 1087
#define reportOptionsReadOnly 16551
#define reportOptionsDateTimeLabel 2866
#define reportOptionsDateTime 2898
#define reportOptionsPreviewZoom 2899
#define reportOptionsObjectName 17851
#define reportOptionsDataContext 17852
// The formula ids have no common distance from their edits: 17851 goes with 17862, but 17852 with
// 17853.
#define reportOptionsObjectNameFormula 17862
#define reportOptionsDataContextFormula 17853
#define reportOptionsPasteLink 1093
#define reportOptionsPasteMenu 16927
#define reportOptionsContextPart 40022
#define reportOptionsDesignViewPart 40023
#define reportOptionsPreviewPart 40024
#define reportOptionsHelp 57670
