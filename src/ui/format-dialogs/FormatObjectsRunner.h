// The Format Editor as the designer opens it on an object or a selection: the sheet that the selection's kinds call
// for, over their merged formats, and the one command of what OK changed.
#pragma once

#include "designer/interfaces/DesignerDialogRequest.h"

namespace zentyr::ui {

/// The request's objects, or its one object; a sheet that is not built yet answers "Not implemented.".
Status runFormatObjectsSheet(DesignerDialogRequest& request);

} // namespace zentyr::ui
