// The built-in functions that compiled code calls. Each family has a file with a table of its own, and adding a
// function is adding a row to one of them.
#pragma once

#include "formula/library/FLCall.h"

namespace zentyr {

/// Null for a constant, a summary of fields or anything else that the compiler turns into other code.
const FunctionEntry* findLibraryFunction(FunctionId id);

using FunctionTable = std::span<const FunctionEntry>;

FunctionTable numberFunctions();
FunctionTable arrayFunctions();
FunctionTable stringFunctions();
FunctionTable conversionFunctions();
FunctionTable dateConversionFunctions();
FunctionTable calendarFunctions();
FunctionTable reportFunctions();
FunctionTable annuityFunctions();
FunctionTable cashFlowFunctions();
FunctionTable depreciationFunctions();
FunctionTable couponFunctions();
FunctionTable discountFunctions();
FunctionTable bondFunctions();
/// The one entry through which every function of a user function library is called.
FunctionTable userLibraryFunctions();

} // namespace zentyr
