// The strings of the formula workshop.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::WorkshopText {

DEFINE_STRING(reportCustomFunctions, 18128, "Report Custom Functions");
DEFINE_STRING(repositoryCustomFunctions, 18126, "Repository Custom Functions");

// The questions asked before a repository's function is changed for good
DEFINE_STRING(updateCaption, 18161, "Update custom function \"%1s\"?");
DEFINE_STRING(updateQuestion, 18136,
              "Are you sure you want to update existing custom function \"%1s\"?\n\nUpdating repository custom "
              "functions cannot be undone and will affect the behavior of dependent objects.");
DEFINE_STRING(deleteCaption, 18162, "Delete custom function \"%1s\"?");
DEFINE_STRING(deleteQuestion, 18152,
              "Are you sure you want to delete custom function \"%1s\"?\n\nDeleting repository custom functions cannot "
              "be undone and will affect the behavior of dependent objects.");
DEFINE_STRING(notDeletedFromRepository, 18138, "Error deleting \"%1s\" from repository.");

// What the commands say of functions that they leave alone
DEFINE_STRING(functionInUse, 61950,
              "The function '%1s' could not be deleted. To delete this function, you must remove all references to it "
              "in the report.");
DEFINE_STRING(functionsInUse, 61951,
              "Some functions could not be deleted. To delete these functions, you must remove all references to them "
              "in the report.");
DEFINE_STRING(noFormulasToExtractFrom, 61952,
              "The Extract Custom Function from Formula dialog cannot be used since this report\nhas no report or "
              "formatting formulas from which to extract custom functions. \n\nUsing the Custom Function Editor "
              "instead ...");
DEFINE_STRING(cannotReadFromRepository, 61953,
              "An error occured trying to read the selected custom function from the repository.");
DEFINE_STRING(addDependenciesToRepository, 61954,
              "The selected custom functions:\n\n%1s\n\nuse the following custom functions:\n\n%2s\n\nDo you want to "
              "add these custom functions to the repository, as well?");
DEFINE_STRING(notAddedToRepository, 61955,
              "The following custom functions were not added to the repository due to errors:\n\n%1s");
DEFINE_STRING(addDependenciesToReport, 61956,
              "The selected custom functions:\n\n%1s\n\nuse the following custom functions:\n\n%2s\n\nDo you want to "
              "add these custom functions to the report, as well?");
DEFINE_STRING(replaceInReport, 61957,
              "The following custom functions already exist in the report:\n\n%1s\n\nDo you want to replace them with "
              "the repository's version?");
DEFINE_STRING(notAddedToReport, 61958,
              "The following custom functions were not added to the report due to errors:\n\n%1s");

// The folder of the report's SQL expressions.
DEFINE_STRING(sqlExpressionFields, 17424, "SQL Expression Fields");

} // namespace zentyr::ui::WorkshopText
