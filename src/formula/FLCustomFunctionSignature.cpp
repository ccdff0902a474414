/*
 * Counts the arguments that a call must give, and makes reduced copies of a signature.
 */
#include "formula/FLCustomFunctionSignature.h"

#include <algorithm>

namespace zentyr {

std::size_t FLCustomFunctionSignature::getRequiredArgumentCount() const
{
    // For (a, optional b, optional c) this gives 1; without optional arguments it gives their full
    // number.
    const auto firstOptional =
        std::ranges::find_if(arguments, [](const auto& argument) { return argument.defaultValue.has_value(); });
    return static_cast<std::size_t>(firstOptional - arguments.begin());
}

std::unique_ptr<FLCustomFunctionSignature> FLCustomFunctionSignature::clone() const
{
    auto copy = std::make_unique<FLCustomFunctionSignature>();
    copy->resultType = resultType;
    // With the default values left behind, every argument of the copy counts as required.
    for (const FLCustomFunctionArgument& argument : arguments)
        copy->arguments.push_back({argument.name, argument.type});
    return copy;
}

} // namespace zentyr
