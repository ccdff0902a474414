// What the operator and conversion instructions do to their operands.
//
// The operands have the types that formula/Opcode.h lists for the instruction. The result takes the place of the left
// (or only) one. An error leaves the operands as they were, and is not recorded.
#pragma once

#include "formula/Opcode.h"
#include "formula/runtime/FLValue.h"
#include "support/Status.h"
#include "support/strings/Strings.h"

namespace zentyr {

/// The sum, difference or product of two numbers or currency amounts, in hundredths, as the operators of those
/// names work it out before the result is checked (setNumeric).
inline double applyNumberArithmetic(FLOperation operation, const FLValue& left, const FLValue& right)
{
    switch (operation) {
    case FLOperation::add: return left.scaled() + right.scaled();
    case FLOperation::subtract: return left.scaled() - right.scaled();
    default: return left.scaled() * right.scaled() / numberScale;
    }
}

/// Negation and the conversions.
Status applyUnaryOperator(FLOpcode opcode, FLValue& value);
/// `right` is used up.
Status applyBinaryOperator(FLOpcode opcode, FLOperation operation, FLValue& left, FLValue& right, Case letterCase);

/// The character, substring, item or subarray of `base` that `index`, a number or a range of numbers, selects. `result`
/// may be `index`, but not `base`.
Status subscript(const FLValue& base, const FLValue& index, FLValue& result);

/// The position from 0 that a subscript names among `length` things, counting from the end when it is negative. None
/// unless it lies within the first `limit`.
std::optional<std::size_t> resolveIndex(const FLValue& index, std::size_t length, std::size_t limit);

} // namespace zentyr
