// The texts with which a subreport object refuses a host's request.
#pragma once

#include "support/Status.h"

namespace zentyr::SubreportAutomationText {

DEFINE_STRING(cannotReimport, 31440, "Subreport cannot be reimported.");

} // namespace zentyr::SubreportAutomationText
