// The strings and command ids of the formula editor control.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::EditStrings {

DEFINE_STRING(cannotFind, 10601, "Cannot find the string '%1s'.");
DEFINE_STRING(finishedSearching, 10602, "Finished searching for '%1s'.");
DEFINE_STRING(readOnlyReplace, 10603, "Text is read-only. Cannot perform replace.");
DEFINE_STRING(lineTooLong, 10604, "Cannot replace text. Line would exceed %1l characters.");

} // namespace zentyr::ui::EditStrings

namespace zentyr::ui {

/// The commands of the editor's context menu, which go to its parent.
enum class EditCommand : int {
    cut = 57635,
    copy = 57634,
    paste = 57637,
    undo = 57643,
    redo = 57644,
    toggleBookmark = 40267,
};

/// Sent to the parent with the popup of the context menu (lParam, an HMENU) before it is shown, so that the parent
/// can add, remove or change items; wParam is the editor control.
inline constexpr unsigned editContextMenuMessage = 0x38FF;

} // namespace zentyr::ui
