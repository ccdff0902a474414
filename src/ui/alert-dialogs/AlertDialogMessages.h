// The strings of the alert dialogs.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::AlertDialogText {

DEFINE_STRING(nameColumn, 17143, "Name");
DEFINE_STRING(statusColumn, 18041, "Status");
DEFINE_STRING(enabled, 17469, "Enabled");
DEFINE_STRING(disabled, 17525, "Disabled");
DEFINE_STRING(editAlertCaption, 16977, "Edit Alert");
// Shown by the create dialog's name check and by renaming in the list.
DEFINE_STRING(nameTaken, 17288, "An alert with this name already exists.");
// Shown when a delete ends with Status::userCancelled; other failures show their own error.
DEFINE_STRING(alertInUse, 17319, "Alert is in use and can not be deleted");

} // namespace zentyr::ui::AlertDialogText
