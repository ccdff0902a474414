// The values of the formula language's named constants: ztPi, ztMonday, ztRed, ztLeftAligned ...
#pragma once

#include "formula/FunctionId.h"

#include <optional>

namespace zentyr {

/// None for a function that is no constant.
std::optional<double> namedConstantValue(FunctionId id);

} // namespace zentyr
