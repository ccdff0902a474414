// The typing rules of the operators.
#pragma once

#include "formula/typing/FLCompileContext.h"

namespace zentyr {

/// Types an operator whose operands have their types. It may convert or swap them, change the operator, or replace it
/// by its operand. A node that is no operator is an error.
bool checkOperator(FLCompileContext& context, NodePtr& slot);

} // namespace zentyr
