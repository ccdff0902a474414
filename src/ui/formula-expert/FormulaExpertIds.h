// The ids of the custom-function dialogs of the formula workshop: the choice of a repository and the extraction of a
// custom function from a formula. Plain macros, because the resource compiler reads them too.
#pragma once

#define addToRepositoryTemplate 16904
#define addToRepositoryLabel 17834
#define addToRepositoryCombo 17829

#define extractFunctionTemplate 16887
#define extractIntroText 17791
#define extractFormulaLabel 17792
#define extractFormulaTree 17793
#define extractNameLabel 17799
#define extractNameEdit 17794
#define extractMoreInfoButton 17590
#define extractReturnTypeLabel 17780
#define extractReturnTypeEdit 17795
#define extractSummaryLabel 17800
#define extractSummaryEdit 17796
#define extractArgumentsLabel 17801
#define extractArgumentList 17716
#define extractInPlaceEdit 17802
#define extractMoveUpButton 17589
#define extractMoveDownButton 17809
#define extractFormulaTextLabel 17813
#define extractFormulaTextEdit 17797
#define extractModifyFormulaCheck 17273
#define extractReasonEdit 17798

#define supplyValueTemplate 16886
#define supplyValueDescription 17804
#define supplyValueOperatorLabel 17349
#define supplyValueOperatorCombo 17788
#define supplyValueBooleanList 17828
#define supplyValueFirstPicker 17790
#define supplyValueSecondPicker 17785
#define supplyValueAddButton 17174
#define supplyValueValuesList 17716
#define supplyValueUpButton 17803
#define supplyValueRemoveButton 17145
#define supplyValueDownButton 17589
#define supplyValueFirstEdit 17789
#define supplyValueSecondEdit 17786
#define supplyValueAndLabel 17366
#define supplyValueAddLabel 1040

#define functionPropertiesTemplate 16881
/// The same controls without OK, Cancel and Help, as the workshop's pane shows them.
#define workshopFunctionPropertiesTemplate 22754
#define functionPropertiesNameEdit 17766
#define functionPropertiesSummaryEdit 17767
#define functionPropertiesCategoryCombo 17769
#define functionPropertiesRepositoryEdit 17771
#define functionPropertiesDisplayCheck 17770
#define functionPropertiesAuthorEdit 17774
#define functionPropertiesReturnTypeEdit 17762
#define functionPropertiesHelpTextButton 17768
#define functionPropertiesInPlaceEdit 17763
#define functionPropertiesArgumentList 17761
#define functionPropertiesCategoryEdit 18010

#define helpTextTemplate 16882
#define helpTextEdit 17772

// The Formula Expert, a child of the workshop's editor pane: its template has no caption.
#define formulaExpertTemplate 16911
#define formulaExpertFunctionTree 17777
#define formulaExpertSummaryEdit 17775
#define formulaExpertReturnTypeLabel 17780
#define formulaExpertReturnTypeEdit 17776
#define formulaExpertResetButton 17816
#define formulaExpertMoreInfoButton 17589
#define formulaExpertArgumentList 17774
#define formulaExpertValueCombo 17778
#define formulaExpertArgumentsLabel 17781
