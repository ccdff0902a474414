// The pass that lists what a checked formula refers to, and holds each against the formula's evaluation time.
#pragma once

#include "formula/typing/FLCompileContext.h"

namespace zentyr {

/// Fills the lists and the traits of the compile's result. Finds or creates each variable, and puts it into its nodes.
bool collectDependencies(FLCompileContext& context, NodePtr& root);

/// The part of it that knows the kinds of fields: what the formula inherits from the field of a reference.
bool inheritFromField(FLCompileContext& context, const FLParseNode& reference);

} // namespace zentyr
