// Asking the user for the values of parameters, all at once: the question "Enter Parameter Values". The value sets of
// the report stay as they are until the user confirms.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace zentyr {

class DSPromptingVarValue;
class DSReportParameters;
class RDReportDocument;

/// The query engine asks for the parameters of this vendor itself, and the dialog leaves them out.
inline constexpr std::int32_t selfPromptingVendor = 1;

/// Fills the listed sets from `source` first, then asks about copies of them. On OK the answers are written back into
/// the listed sets; a cancel gives Status::userCancelled, and a dialog that could not be shown its own failure.
Status askForParameterValues(HWND owner, RDReportDocument& document, const std::vector<DSPromptingVarValue*>& list,
                             const DSReportParameters* source);

} // namespace zentyr
