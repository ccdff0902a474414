// The Map Fields dialog as verifying a database asks for it (MapFieldsPrompt): the desktop user matches what it can
// by itself and shows the dialog only for the fields that are left. The module installs it at start-up.
#pragma once

#include "database/location/MapFieldsPrompt.h"

#include <windows.h>

namespace zentyr::ui {

/// Status::ok with the prompt's choices filled, or Status::userCancelled.
Status runMapFieldsDialog(MapFieldsPrompt& prompt, HWND parent = nullptr);

/// Installs the dialog as the desktop's answer to field mapping prompts, or with `on` false takes it away.
void installMapFieldsDialog(bool on);

} // namespace zentyr::ui
