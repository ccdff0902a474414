// The ids of the templates, controls and menus of the report wizard's data pages, which the Database Expert shows as
// its Data and Links tabs. Plain macros, because the resource compiler reads them too.
#pragma once

// The data source page: the data sources on the left, the report's tables by connection on the right, and the four
// buttons between them that move tables. The Database Expert's template adds a bold heading and a note.
#define dataSourceExpertTemplate 19300
#define dataSourceWizardTemplate 19201
#define dataSourceAvailableTree 1000
#define dataSourceSelectedTree 8150
#define dataSourceSelectedLabel 1018
#define dataSourceAddButton 17127
#define dataSourceAddAllButton 17128
#define dataSourceRemoveButton 17129
#define dataSourceRemoveAllButton 17130
#define dataSourceHeading 19301

// The selected tree's context menu: a command's pop-up first, then that of the other rows.
#define dataSourceMenu 16373
#define dataSourceEditCommand 16374
#define dataSourceViewCommand 40021
#define dataSourceAddToRepositoryCommand 40025
#define dataSourceDisconnectCommand 40020
#define dataSourceCancelMenuCommand 45167
#define dataSourceRenameCommand 40028
#define dataSourcePropertiesCommand 40027

// The link page: the Database Expert's template has two lines of explanation above the diagram; the wizard's is empty.
#define dataLinkExpertTemplate 19310
#define dataLinkWizardTemplate 19205
#define dataLinkHeading 19311

// The connection rows' state pictures: a connection of the repository, or one of the report's own.
#define dataSourceStatePicture 16970

// The fields page: the report's fields on the left, those to display on the right in their order, the four buttons
// between them that move fields, and the two beside the right tree that reorder them.
#define fieldsPageTemplate 19202
#define fieldsPageAvailableTree 17124
#define fieldsPageChosenTree 1007
#define fieldsPageChosenLabel 1006
#define fieldsPageAddButton 17127
#define fieldsPageAddAllButton 17128
#define fieldsPageRemoveButton 17129
#define fieldsPageRemoveAllButton 17130
#define fieldsPageUpButton 17069
#define fieldsPageDownButton 17070
#define fieldsPageBrowseButton 1040
#define fieldsPageFindButton 17134

// The templates of the wizard's other pages, which the pages' Next and Back name.
#define wizardGroupingPageTemplate 19203
#define wizardSummariesPageTemplate 19320
#define wizardGroupSortingPageTemplate 19214
#define wizardChartPageTemplate 19212
#define wizardCrossTabChartPageTemplate 19315
#define wizardRecordFilterPageTemplate 19311
#define wizardReportStylePageTemplate 19213
#define wizardCrossTabPageTemplate 19318
#define wizardGridStylePageTemplate 19312
#define wizardLabelsPageTemplate 19215

// The picture control of the wizard's header.
#define wizardHeaderPicture 58776

// The summaries page: the report's fields on the left, the groups with their summaries on the right, and below them
// the selected summary's operation with its second field or its N or P.
#define summariesAvailableTree 17124
#define summariesTree 1014
#define summariesTreeLabel 17198
#define summariesAddButton 17127
#define summariesAddAllButton 17128
#define summariesRemoveButton 17129
#define summariesRemoveAllButton 17130
#define summariesUpButton 17069
#define summariesDownButton 17070
#define summariesBrowseButton 1040
#define summariesFindButton 17134
#define summariesOperationCombo 8375
#define summariesSecondFieldCombo 1027
#define summariesParameterEdit 8377

// The group sorting page: the group, its order, and the summary that decides it.
#define groupSortGroupCombo 1015
#define groupSortSummaryCombo 1031
#define groupSortNoneRadio 1028
#define groupSortTopRadio 1030
#define groupSortBottomRadio 1029

// The record filter page: the report's fields, the fields that filter the records, and below them the selected
// field's condition in the select expert's criteria controls.
#define recordFilterAvailableTree 17124
#define recordFilterTree 1007
#define recordFilterTreeLabel 17198
#define recordFilterAddButton 17127
#define recordFilterRemoveButton 17129

// The report style page: the styles and a picture of the chosen one.
#define reportStyleList 1026
#define reportStylePreview 1112
#define reportStylePreviewLabel 1105

// The mailing labels page: the label type, the label's size, the gaps between labels, the page's margins, the
// printing direction, and how many labels fit.
#define labelsDownCount 1053
#define labelsAcrossCount 1055
#define labelsTypeCombo 1049
#define labelsTopEdit 1046
#define labelsBottomEdit 1048
#define labelsLeftEdit 1047
#define labelsRightEdit 1043
#define labelsHorizontalGapEdit 1041
#define labelsVerticalGapEdit 1044
#define labelsWidthEdit 1042
#define labelsHeightEdit 1050
#define labelsAcrossRadio 1051
#define labelsDownRadio 1052
#define labelsUnit1 17126
#define labelsUnit2 17127
#define labelsUnit3 17129
#define labelsUnit4 17130
#define labelsUnit5 17131
#define labelsUnit6 17132
#define labelsUnit7 17133
#define labelsUnit8 17134

// The grid style page: the predefined styles of the cross-tab's grid, with a picture of the chosen one.
#define wizardGridStyleList 1056
#define wizardGridStylePreview 1057
#define gridStyleCustomLabel 17698

// The chart pages: the chart type with the chart library's samples of bar, line and pie, what is charted on change
// of what (the cross-tab's page also by what it is subdivided), and the chart's title.
#define chartPageNoChartRadio 8161
#define chartPageBarRadio 8162
#define chartPageLineRadio 8163
#define chartPagePieRadio 8164
#define chartPageTitleEdit 8165
#define chartPageGroupCombo 8166
#define chartPageSummaryCombo 8167
#define chartPageSubdivisionCombo 1064
#define chartPageBarSample 8168
#define chartPageLineSample 8169
#define chartPagePieSample 8170

// The cross-tab page: the report's fields, the column and row groups with the condition of the selected one, and the
// summarized fields with the selected one's operation and its second field or its N or P.
#define crossTabAvailableTree 17124
#define crossTabRowsTree 17125
#define crossTabColumnsTree 17127
#define crossTabSummaryTree 1014
#define crossTabRowConditionCombo 1108
#define crossTabColumnConditionCombo 1107
#define crossTabSecondFieldCombo 1027
#define crossTabParameterEdit 8377
#define crossTabOperationCombo 8375
#define crossTabRowUpButton 1060
#define crossTabRowDownButton 1061
#define crossTabColumnUpButton 17071
#define crossTabColumnDownButton 17072
#define crossTabSummaryUpButton 17073
#define crossTabSummaryDownButton 17074
#define crossTabAddColumnButton 1079
#define crossTabRemoveColumnButton 17128
#define crossTabAddRowButton 17131
#define crossTabRemoveRowButton 17132
#define crossTabAddSummaryButton 17129
#define crossTabRemoveSummaryButton 17130
#define crossTabBrowseButton 1040
#define crossTabFindButton 17134
#define crossTabRowsLabel 1062
#define crossTabColumnsLabel 1063
#define crossTabSummaryLabel 1080
#define crossTabGroupBox 1081
