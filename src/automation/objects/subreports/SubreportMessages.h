// The texts with which a subreport object refuses a host's request.
#pragma once

#include "support/Status.h"

namespace zentyr::SubreportAutomationText {

DEFINE_STRING(cannotReimport, 31440, "Subreport cannot be reimported.");

} // namespace zentyr::SubreportAutomationText

namespace zentyr::SubreportAutomationText {

DEFINE_STRING(cannotBeUndone, 17371, "This command cannot be undone. \n");
DEFINE_STRING(previewsWillClose, 18031,
              "Performing this action will cause all open subreport previews to be closed.\nDo you wish to continue?");

} // namespace zentyr::SubreportAutomationText
