// Asking the user for the values of parameters, all at once: the question "Enter Parameter Values". The value sets of
// the report stay as they are until the user confirms.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace zentyr {

class DSPromptingVarValue;
class DSReportParameters;
class RDReportDocument;

/// The query engine asks for the parameters of this vendor itself, and the dialog leaves them out.
inline constexpr std::int32_t selfPromptingVendor = 1;

/// Fills the listed sets from `source` first, then asks about copies of them. True on OK, when the answers have been
/// written back into the listed sets.
bool askForParameterValues(HWND owner, RDReportDocument& document, const std::vector<DSPromptingVarValue*>& list,
                           const DSReportParameters* source);

} // namespace zentyr
