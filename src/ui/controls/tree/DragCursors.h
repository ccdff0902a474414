// The cursors that a drag between the lists of a dialog shows, from the server's resources (the system's where they
// lack one): a move within a list, a drop that adds to a list, and a drop that takes an entry off its list.
#pragma once

#include <windows.h>

namespace zentyr::ui {

HCURSOR dragMoveCursor();
HCURSOR dragDropCursor();
HCURSOR dragRemoveCursor();

} // namespace zentyr::ui
