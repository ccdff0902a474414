// The strings of the subreport dialogs.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

// Pairs each string of the subreport dialogs with a number and an English text, for the dialogs'
// code to load by name.
DEFINE_STRING(linkingFieldTitle, 17268, "%1s field link");

// The Insert Subreport dialog.
DEFINE_STRING(subreportTabText, 17177, "Subreport");
DEFINE_STRING(linkTabText, 17178, "Link");
// In project mode this text and the next replace the captions of the designer list.
DEFINE_STRING(chooseProjectReport, 16708, "Choose a Zentyr Report in &project");
DEFINE_STRING(projectReportLabel, 16712, "Report &Name:");
DEFINE_STRING(useWizardFirst, 16815, "Please use report expert to create a subreport before exiting.");
DEFINE_STRING(specifyReportFile, 16816, "Please specify a report file!");
DEFINE_STRING(cannotOpenReportFile, 16817, "Can't open report file!");
DEFINE_STRING(specifyReportName, 16818, "Please specify a report name!");
// checkNewName puts the typed name in place of %1s.
DEFINE_STRING(subreportNameTaken, 17037, "A subreport named '%1s' already exists.");
DEFINE_STRING(eventCodeNotImported, 17213, "Event code will not be imported.");

} // namespace zentyr::ui
