// The ids of the Section Expert's pages and of the controls of the pages and the sheet. Plain macros, because the
// resource compiler reads them too.
#pragma once

#define sectionCommonTemplate 16454
#define sectionLayoutTemplate 16455
#define sectionColourTemplate 16536

// The sheet's own controls, made beside its pages.
#define sectionDeleteButton 10
#define sectionInsertButton 11
#define sectionMergeButton 12
#define sectionMoveUpButton 13
#define sectionMoveDownButton 14
#define sectionList 15
#define sectionListLabel 16

// The Common page: a check box an option, and the formula button of those that take a formula.
#define sectionFreeFormCheck 17170
#define sectionHideCheck 17127
#define sectionSuppressCheck 16892
#define sectionBottomOfPageCheck 16893
#define sectionNewPageBeforeCheck 16894
#define sectionNewPageAfterCheck 16895
#define sectionResetPageNumberCheck 16896
#define sectionKeepTogetherCheck 16897
#define sectionSuppressBlankCheck 16898
#define sectionUnderlayCheck 16988
#define sectionMultiColumnCheck 16899
#define sectionReserveFooterCheck 17273
#define sectionReadOnlyCheck 16551
#define sectionRelativePositionsCheck 16552
#define sectionSuppressFormula 16915
#define sectionBottomOfPageFormula 16916
#define sectionNewPageBeforeFormula 16917
#define sectionNewPageAfterFormula 16918
#define sectionKeepTogetherFormula 16919
#define sectionResetPageNumberFormula 16920
#define sectionSuppressBlankFormula 16922
#define sectionUnderlayFormula 16989

// The Color page.
#define sectionBackColourCheck 16867
#define sectionBackColourList 16886
#define sectionBackColourFormula 17046

// The Layout page.
#define sectionWidthEdit 16901
#define sectionHeightEdit 16902
#define sectionHorizontalGapEdit 16903
#define sectionVerticalGapEdit 16904
#define sectionAcrossRadio 16905
#define sectionDownRadio 16906
#define sectionAcrossCount 16907
#define sectionDownCount 16908
#define sectionWidthUnit 16909
#define sectionHeightUnit 16910
#define sectionHorizontalUnit 16911
#define sectionVerticalUnit 16912
#define sectionHeightLabel 17160
#define sectionCountsGroup 17161
#define sectionAcrossLabel 17162
#define sectionDownLabel 17163
#define sectionFormatGroupsCheck 17169
