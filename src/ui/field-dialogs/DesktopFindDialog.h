// The Find dialog as the designer asks for it (FindTextPrompt): it searches the document's objects from the start
// object and selects what it finds, until the user closes it. The module installs it at start-up.
#pragma once

#include "designer/search/FindTextPrompt.h"

namespace zentyr::ui {

/// Status::ok once the user has closed the dialog, or a failure when it could not be shown.
Status runFindDialog(FindTextPrompt& prompt);

/// Installs the dialog as the desktop's answer to Find prompts, or with `on` false takes it away.
void installFindDialog(bool on);

} // namespace zentyr::ui
