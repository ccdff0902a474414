// The last pass over a formula that yields a string: works out how long each string in it can get, so that the
// formula's field takes no more room in every record than it needs.
#pragma once

#include "formula/typing/FLCompileContext.h"

namespace zentyr {

/// Sets `maxSize` in every node that is a string or an array of strings. The tree must know its variables.
bool analyseStringSizes(FLCompileContext& context, NodePtr& root);

} // namespace zentyr
