// The typing rules of the functions, in three groups.
//
// Each group's function answers nothing for a function of another group; otherwise whether the call is well typed.
#pragma once

#include "formula/typing/CallCheck.h"

#include <optional>

namespace zentyr {

/// The functions of the library, which stay calls.
std::optional<bool> checkLibraryFunction(const CallCheck& call);

/// Constants, and the functions that fix or depend on when and where the formula is evaluated.
std::optional<bool> checkCompileTimeFunction(const CallCheck& call);

/// Summaries of arrays and of fields, and the other functions that stand for a field of the report or ask about one.
std::optional<bool> checkReportFunction(const CallCheck& call);

} // namespace zentyr
