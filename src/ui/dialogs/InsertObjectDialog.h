// The system's Insert Object dialog as the designer asks for it (InsertObjectPrompt): it opens on "Create New", lists
// the classes that the system registers as insertable, and offers the object of a file instead, linked or embedded,
// and showing either as an icon. It gives back what the user chose; the asker makes the object. The module installs
// it at start-up.
#pragma once

#include "designer/interfaces/InsertObjectPrompt.h"

namespace zentyr::ui {

/// Status::ok with the choice in the prompt, Status::userCancelled, or a failure when the system could not show its
/// dialog.
Status runInsertObjectDialog(InsertObjectPrompt& prompt);

/// Installs the dialog as the desktop's answer to Insert Object prompts, or with `on` false takes it away.
void installInsertObjectDialog(bool on);

} // namespace zentyr::ui
