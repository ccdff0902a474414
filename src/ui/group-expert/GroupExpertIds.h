// The ids of the group dialogs: the group options sheet and its pages. Plain macros, because the resource compiler
// reads them too.
#pragma once

// The Common page: the field, the order, and the interval of an interval field.
#define groupCommonTemplate 16914
#define groupCommonFieldCombo 16927
#define groupCommonSortList 16928
#define groupCommonChangeText 16932
#define groupCommonFieldName 16929
#define groupCommonPrintedText 17055
#define groupCommonIntervalList 17056
// A cross-tab's group by dates: whether its headings print the first or the last date of each period.
#define groupCommonDateText 16915
#define groupCommonDateList 16913

// The Options page: the group's name, and the two settings of its sections.
#define groupNameTemplate 22009
#define groupNameCustomizeCheck 17273
#define groupNameFieldRadio 17666
#define groupNameFormulaRadio 17667
#define groupNameFieldCombo 17123
#define groupNameFormulaButton 16711
#define groupNameKeepTogetherCheck 17148
#define groupNameRepeatHeaderCheck 17054

// The Specified Order page: the named groups.
#define groupSpecifiedTemplate 16540
#define groupSpecifiedValueCombo 17064
#define groupSpecifiedList 17065
#define groupSpecifiedNewButton 16992
#define groupSpecifiedEditButton 16991
#define groupSpecifiedDeleteButton 16994
#define groupSpecifiedUpButton 17069
#define groupSpecifiedDownButton 17070

// The Others page: what becomes of the records of no named group.
#define groupOthersTemplate 16539
#define groupOthersDiscardRadio 17059
#define groupOthersTogetherRadio 17060
#define groupOthersLeaveRadio 17062
#define groupOthersNameEdit 17061

// Define Named Group: its name, and one tab a term of its condition.
#define namedGroupTemplate 16643
#define namedGroupNameEdit 4480
#define namedGroupTabs 4450
#define namedGroupOperatorList 4402
#define namedGroupPeriodList 4403
#define namedGroupHint 4432
#define namedGroupFirstValue 4404
#define namedGroupSecondValue 4405
#define namedGroupValueList 4406
#define namedGroupAddButton 4413
#define namedGroupRemoveButton 4414
#define namedGroupAnd 4410
#define namedGroupBrowseButton 4407
#define namedGroupHelp 57670

// Hierarchical Group Options: the report's groups at the left, the hierarchy of the one chosen at the right.
#define hierarchyTemplate 16780
#define hierarchyGroupList 16976
#define hierarchySortCheck 17669
#define hierarchyInstanceLabel 17672
#define hierarchyInstanceEdit 17668
#define hierarchyParentLabel 17673
#define hierarchyParentCombo 16928
#define hierarchyIndentLabel 17674
#define hierarchyIndentEdit 17670
#define hierarchyIndentUnit 17671
#define hierarchyHelp 57670

// The Group Expert, and the grouping page that it holds.
#define groupExpertTemplate 16951
#define groupExpertPagePlace 17422
#define groupExpertNote 17707
#define groupExpertHelp 57670
#define groupPageTemplate 19203
#define groupPageAvailableTree 17124
#define groupPageGroupTree 1007
#define groupPageAddButton 17127
#define groupPageAddAllButton 17128
#define groupPageRemoveButton 17129
#define groupPageRemoveAllButton 17130
#define groupPageUpButton 17069
#define groupPageDownButton 17070
#define groupPageBrowseButton 1040
#define groupPageOptionsButton 1088
#define groupByLabel 17131
#define groupPageFindButton 17134
// The wizard shows the selected group's order in place of the Options button.
#define groupPageSortCombo 1108

// Find Field Name: the text that a tree of fields is searched for.
#define findFieldTemplate 16715
#define findFieldEdit 17291
