// The strings of the formula workshop.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::WorkshopText {

// The numbers follow no order, 18128 standing before 18126, so search the whole list before
// choosing one for a new string.
DEFINE_STRING(reportCustomFunctions, 18128, "Report Custom Functions");
DEFINE_STRING(repositoryCustomFunctions, 18126, "Repository Custom Functions");
DEFINE_STRING(repositoryUnavailable, 18137, "Repository services are not available.");

// The questions asked before a repository's function is changed for good
DEFINE_STRING(updateCaption, 18161, "Update custom function \"%1s\"?");
// The compiler joins the pieces of a long text without adding anything, so the space that ends a
// piece is needed: without it this would read "customfunctions".
DEFINE_STRING(updateQuestion, 18136,
              "Are you sure you want to update existing custom function \"%1s\"?\n\nUpdating repository custom "
              "functions cannot be undone and will affect the behavior of dependent objects.");
// Takes the function's name, as the longer question below does, so both must be filled with the
// same one.
DEFINE_STRING(deleteCaption, 18162, "Delete custom function \"%1s\"?");
DEFINE_STRING(deleteQuestion, 18152,
              "Are you sure you want to delete custom function \"%1s\"?\n\nDeleting repository custom functions cannot "
              "be undone and will affect the behavior of dependent objects.");
DEFINE_STRING(notDeletedFromRepository, 18138, "Error deleting \"%1s\" from repository.");

// What the commands say of functions that they leave alone
DEFINE_STRING(functionInUse, 61950,
              "The function '%1s' could not be deleted. To delete this function, you must remove all references to it "
              "in the report.");
// Meant for several functions left behind. It has no placeholder, so unlike the text for a single
// function it cannot tell which ones are still in use.
DEFINE_STRING(functionsInUse, 61951,
              "Some functions could not be deleted. To delete these functions, you must remove all references to them "
              "in the report.");
// True only of a report with neither kind of formula: a single formatting formula is enough to
// make it wrong. It asks nothing and announces the Custom Function Editor, so that editor has to
// follow.
DEFINE_STRING(noFormulasToExtractFrom, 61952,
              "The Extract Custom Function from Formula dialog cannot be used since this report\nhas no report or "
              "formatting formulas from which to extract custom functions. \n\nUsing the Custom Function Editor "
              "instead ...");
DEFINE_STRING(cannotReadFromRepository, 18153,
              "An error occured trying to read the selected custom function from the repository.");
// The selected functions come first and the ones they use second. If A is selected and uses B, A
// fills %1s and B fills %2s; swapped, the question would offer to add the wrong function.
DEFINE_STRING(addDependenciesToRepository, 61954,
              "The selected custom functions:\n\n%1s\n\nuse the following custom functions:\n\n%2s\n\nDo you want to "
              "add these custom functions to the repository, as well?");
// Worded for a list, so the failures have to be collected and told together at the end.
DEFINE_STRING(notAddedToRepository, 61955,
              "The following custom functions were not added to the repository due to errors:\n\n%1s");
// Takes its two lists in the same order as the question for the repository; only the destination
// differs.
DEFINE_STRING(addDependenciesToReport, 61956,
              "The selected custom functions:\n\n%1s\n\nuse the following custom functions:\n\n%2s\n\nDo you want to "
              "add these custom functions to the report, as well?");
// One answer covers the whole list, so the user cannot replace some of the functions and keep
// others.
DEFINE_STRING(replaceInReport, 61957,
              "The following custom functions already exist in the report:\n\n%1s\n\nDo you want to replace them with "
              "the repository's version?");
DEFINE_STRING(notAddedToReport, 61958,
              "The following custom functions were not added to the report due to errors:\n\n%1s");

// The folder of the report's SQL expressions.
DEFINE_STRING(sqlExpressionFields, 17424, "SQL Expression Fields");

// The workshop frame and its editors
DEFINE_STRING(workshopCaption, 26505, "Formula Workshop");
DEFINE_STRING(workshopTree, 26504, "Workshop Tree");
DEFINE_STRING(saveToolbar, 26520, "Save Toolbar");
DEFINE_STRING(generalToolbar, 26521, "General Toolbar");
DEFINE_STRING(workshopTreeToolbar, 26522, "Workshop Tree Toolbar");
DEFINE_STRING(expressionEditorToolbar, 26523, "Expression Editor");
DEFINE_STRING(zentyrSyntax, 24223, "Zentyr Syntax");
DEFINE_STRING(basicSyntax, 24224, "Basic Syntax");
DEFINE_STRING(saveChanges, 18043, "Do you want to save your changes?");
// Names no item, unlike the repository's own deletion error, which takes the function's name.
DEFINE_STRING(deleteFailed, 26512, "There was an error while deleting.");
// Going on costs the user the existing formula, so this has to be asked before anything of it is
// dropped.
DEFINE_STRING(cannotUseExpert, 25897,
              "The current formula can not be used with the formula expert.  Continuing will delete your existing "
              "formula.  Continue?");
DEFINE_STRING(noErrorsFound, 17052, "No errors found.");
DEFINE_STRING(stringNotFound, 17439, "The string '%1s' was not found.");
// This text and the two after it differ only in the kind of object they name. The kind is written
// out, not filled in, so another kind of object needs a text of its own.
DEFINE_STRING(formulaErrorSave, 17149, "There is an error in this formula. Do you want to save it anyway?");
DEFINE_STRING(customFunctionErrorSave, 18115,
              "There is an error in this custom function. Do you want to save it anyway?");
DEFINE_STRING(sqlExpressionErrorSave, 17444,
              "There is an error in this SQL expression. Do you want to save it anyway?");
DEFINE_STRING(fieldTree, 17509, "Field Tree");
DEFINE_STRING(functionTree, 17510, "Function Tree");
DEFINE_STRING(operatorTree, 17511, "Operator Tree");
DEFINE_STRING(formulaEditor, 16836, "Formula Editor");
DEFINE_STRING(recordSelectionEditor, 16837, "Record Selection Formula Editor");
DEFINE_STRING(groupSelectionEditor, 16838, "Group Selection Formula Editor");
DEFINE_STRING(recordSearchEditor, 17434, "Record Search Formula Editor");
DEFINE_STRING(groupSearchEditor, 17435, "Group Search Formula Editor");
DEFINE_STRING(formatFormulaEditor, 16776, "Format Formula Editor");
DEFINE_STRING(runningTotalConditionEditor, 18038, "Running Total Condition Formula");
DEFINE_STRING(groupNameEditor, 17564, "Group Name Formula Editor");
DEFINE_STRING(alertConditionEditor, 17453, "Alert Condition Formula Editor");
DEFINE_STRING(alertMessageEditor, 17454, "Alert Message Formula Editor");
DEFINE_STRING(customFunctionEditor, 18107, "Custom Function Editor");
DEFINE_STRING(sqlExpressionEditor, 17441, "SQL Expression Editor");
DEFINE_STRING(searchUp, 17432, "Up");
DEFINE_STRING(searchDown, 17433, "Down");
// The text makes saving a condition, so declining it has to give up the export too. The same holds
// for renaming below.
DEFINE_STRING(saveBeforeExport, 26516,
              "You must save the custom function before you export it.\n\nSave the custom function?");
DEFINE_STRING(saveBeforeRename, 45614,
              "You must save the custom function before you rename it.\n\nSave the custom function?");

// The New drop-down
DEFINE_STRING(newFormulaEntry, 40011, "Formula...");
// The entries of this group share their numbers with the commands in WorkshopIds.h: 40012 is also
// workshopNewCustomFunctionCommand. A change to one number must be made to the other.
DEFINE_STRING(newCustomFunctionEntry, 40012, "Custom Function...");
DEFINE_STRING(newFormattingFormulaEntry, 40013, "Formatting Formula...");
DEFINE_STRING(newSqlExpressionEntry, 40014, "SQL Expression...");
// By Windows convention an ellipsis marks an entry that asks for something more before it acts.
// The two selection formulas go without it, having no name to ask for.
DEFINE_STRING(recordSelectionEntry, 40015, "Record Selection Formula");
DEFINE_STRING(groupSelectionEntry, 40016, "Group Selection Formula");

// The commands of the workshop's toolbars: the text a button shows, a line break, and its tool tip
DEFINE_STRING(saveAndCloseCommandText, 46624, "Save and close\nSave and close (Ctrl+S)");
// Here too the number is the command's, 46625 being workshopSaveCommand. The line break parts the
// button's "Save" from the tip "Save (Alt+S)".
DEFINE_STRING(saveCommandText, 46625, "Save\nSave (Alt+S)");
DEFINE_STRING(newCommandText, 40002, "New\nNew (Ctrl+N)");
// There is no shortcut to mention, so both halves are alike; the second is still needed for the
// tip.
DEFINE_STRING(showTreeCommandText, 26508, "Hide/Show Workshop Tree\nHide/Show Workshop Tree");
DEFINE_STRING(propertyDisplayCommandText, 43101, "Toggle Properties Display\nToggle Properties Display");
DEFINE_STRING(useExpertCommandText, 46631, "Use Expert/Editor\nUse Expert/Editor (Alt+X)");
DEFINE_STRING(helpCommandText, 57670, "Help\nHelp (F1)");
// The keys in these tips are plain text. A shortcut changed in an accelerator table has to be
// changed here as well.
DEFINE_STRING(renameCommandText, 40003, "Rename\nRename (F2)");
DEFINE_STRING(deleteCommandText, 40004, "Delete\nDelete (Del)");
DEFINE_STRING(expandCommandText, 26507, "Expand Node\nExpand Node");
DEFINE_STRING(formattingOnlyCommandText, 26506,
              "Show Formatting Formula Nodes Only\nShow Formatting Formula Nodes Only");
// From here on the command numbers are those of the editor commands, not of the workshop frame's
// own.
DEFINE_STRING(checkCommandText, 46616, "Check\nCheck (Alt+C)");
DEFINE_STRING(undoCommandText, 57643, "Undo\nUndo (Ctrl+Z)");
DEFINE_STRING(redoCommandText, 57644, "Redo\nRedo (Ctrl+Y)");
DEFINE_STRING(browseDataCommandText, 46615, "Browse Data\nBrowse Data (Alt+B)");
// A menu needs a form of its own: Windows sets what follows the tab in the shortcut column, and
// there is no tip. As 46615 belongs to the toolbar's text, this one has a separate number.
DEFINE_STRING(browseDataMenuEntry, 17503, "Browse Data\tAlt+B");
DEFINE_STRING(findCommandText, 46617, "Find or Replace\nFind or Replace (Ctrl+F)");
DEFINE_STRING(toggleBookmarkCommandText, 40267, "Toggle Bookmark\nToggle Bookmark (Ctrl+F2)");
DEFINE_STRING(nextBookmarkCommandText, 40300, "Next Bookmark\nNext Bookmark (F2)");
DEFINE_STRING(previousBookmarkCommandText, 40333, "Previous Bookmark\nPrevious Bookmark (Shift+F2)");
DEFINE_STRING(clearBookmarksCommandText, 40366, "Clear All Bookmarks\nClear All Bookmarks (Ctrl+Shift+F2)");
DEFINE_STRING(sortTreesCommandText, 46622, "Sort Trees\nSort Trees");
DEFINE_STRING(fieldTreeCommandText, 46618, "Field Tree\nField Tree");
DEFINE_STRING(functionTreeCommandText, 46628, "Function Tree\nFunction Tree");
DEFINE_STRING(operatorTreeCommandText, 46623, "Operator Tree\nOperator Tree");
// One command works in both directions, so the text names both and can stay the same whatever is
// selected.
DEFINE_STRING(commentCommandText, 45056, "Comment/Uncomment\nComment/Uncomment (Ctrl+/)");

} // namespace zentyr::ui::WorkshopText
