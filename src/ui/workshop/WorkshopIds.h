// The commands, controls and resources of the formula workshop's frames. Plain macros, because the resource compiler
// reads them too.
#pragma once

// Resources
#define workshopAccelerators 16918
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
