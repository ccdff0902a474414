// The commands, controls and resources of the formula workshop's frames. Plain macros, because the resource compiler
// reads them too.
#pragma once

// Resources
#define workshopAccelerators 16918
// The pictures of the commands in the workshop's menus: Toggle Property Display, Add to Repository, Add to Report.
#define workshopMenuPicture 16916
#define editorAccelerators 16628
#define workshopPlaceholderTemplate 16912

// Controls of the workshop frame
#define workshopTreeId 1014
#define workshopGeneralToolbarId 1038
#define workshopTreeToolbarId 1039
#define workshopExpressionToolbarId 1040
#define workshopSaveToolbarId 1041
#define workshopTreeBarId 1042
#define workshopPaneId 59648
#define workshopSyntaxCombo 46626

// Controls of an editor frame
#define editorFieldTreeId 16407
#define editorFunctionTreeId 16408
#define editorOperatorTreeId 16409
#define editorControlId 59648

// Commands
#define workshopNewCommand 40002
#define workshopRenameCommand 40003
#define workshopDeleteCommand 40004
#define workshopExpandNodeCommand 26507
#define workshopFormattingOnlyCommand 26506
#define workshopShowTreeCommand 26508
#define workshopPropertyDisplayCommand 43101
#define workshopUseExpertCommand 46631
#define workshopSaveAndCloseCommand 46624
#define workshopSaveCommand 46625
#define workshopFocusEditorCommand 46637
#define workshopFocusTreeCommand 46638
#define workshopCloseCommand 1019
#define workshopHelpCommand 57670
#define editorCheckCommand 46616
#define editorBrowseDataCommand 46615
#define editorFindCommand 46617
#define editorFindReplaceCommand 57636
#define editorFindNextCommand 46629
#define editorSortTreesCommand 46622
#define editorFieldTreeCommand 46618
#define editorFunctionTreeCommand 46628
#define editorOperatorTreeCommand 46623
#define editorCompleteWordCommand 46630
#define editorCommentCommand 45056
#define editorNextPaneCommand 57680
#define editorPreviousPaneCommand 57681
#define editorUndoCommand 57643
#define editorRedoCommand 57644
#define editorToggleBookmarkCommand 40267
#define editorNextBookmarkCommand 40300
#define editorPreviousBookmarkCommand 40333
#define editorClearBookmarksCommand 40366
#define editorSyntaxChosen 1329

// The Find dialog of the editors
#define findReplaceTemplate 17413
#define findReplaceFindCombo 17408
#define findReplaceReplaceLabel 17518
#define findReplaceReplaceCombo 17409
#define findReplaceSearchGroup 17519
#define findReplaceFieldsRadio 17402
#define findReplaceFunctionsRadio 17403
#define findReplaceOperatorsRadio 17404
#define findReplaceTextRadio 17405
#define findReplaceDirectionLabel 17517
#define findReplaceDirectionCombo 17406
#define findReplaceMatchCaseCheck 17273
#define findReplaceMarkAllButton 17407
#define findReplaceReplaceButton 1024
#define findReplaceReplaceAllButton 1025
#define findReplaceHelpButton 57670

// The completion list of the editors
#define completionListTemplate 22753
#define completionListBox 45470

// The New Formatting Formula dialog
#define newFormattingFormulaListTemplate 16925
#define newFormattingFormulaLabel 16926
#define newFormattingFormulaList 1024
#define newFormattingFormulaUseExpert 17791

// The New drop-down of the workshop
#define workshopNewFormulaCommand 40011
#define workshopNewCustomFunctionCommand 40012
#define workshopNewFormattingFormulaCommand 40013
#define workshopNewSqlExpressionCommand 40014
#define workshopRecordSelectionCommand 40015
#define workshopGroupSelectionCommand 40016
