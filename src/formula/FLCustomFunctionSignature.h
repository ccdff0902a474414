// What a caller needs to know of a custom function: its arguments and the type of its result.
//
// The compiler builds a signature and gives it to the function's definition, which owns it.
#pragma once

#include "formula/FormulaType.h"
#include "formula/runtime/FLValue.h"
#include "formula/syntax/FLParseNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

struct FLCustomFunctionArgument
{
    std::wstring name;
    FormulaType type = FormulaType::none;
    std::optional<FLValue> defaultValue = {}; ///< makes the argument optional
};

struct FLCustomFunctionSignature
{
    FormulaType resultType = FormulaType::none;
    std::vector<FLCustomFunctionArgument> arguments;
    /// The function's checked tree, kept when it yields strings: their size depends on each call's arguments.
    NodePtr resultNode;

    /// The number of arguments before the first optional one.
    std::size_t getRequiredArgumentCount() const;

    /// The names and types alone, without default values or the tree.
    std::unique_ptr<FLCustomFunctionSignature> clone() const;
};

/// `none` when there is no signature.
inline FormulaType getReturnType(const FLCustomFunctionSignature* signature)
{
    return signature ? signature->resultType : FormulaType::none;
}

/// A compiled argument joined with what the function's author says about it. The definition keeps one for each.
struct RDCustomFunctionArgument
{
    /// The position of an argument that the function's text no longer declares.
    static constexpr std::uint16_t unbound = 0xFFFF;

    std::uint16_t position = unbound;
    std::wstring name;
    FormulaType type = FormulaType::none;
    std::wstring description;
    std::vector<std::wstring> defaultValues; ///< as formula text
};

} // namespace zentyr
