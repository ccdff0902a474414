// What the recognizer makes of a piece of a selection formula: an expression over fields and constants, in which
// anything else is simply "unrecognized".
#pragma once

#include "formula/runtime/FLValue.h"
#include "records/selection/FieldCondition.h"

#include <optional>
#include <vector>

namespace zentyr {

struct RecognizerNode
{
    enum class Kind {
        unrecognized,

        // Operands
        constant,         ///< `value`, a simple one. A Boolean one is also a test, as is a Boolean field.
        field,            ///< `field`
        range,            ///< `bounds`, and the two ends as operands. An absent end is unrecognized.
        list,             ///< The items are the operands.
        leadingSubstring, ///< The first few characters of `field`.

        // Tests of the first operand against the second
        equal,
        less,
        greater,
        in,
        like,
        startsWith,

        isNull, ///< Of `field`.
        allOf,
        anyOf,
    };

    bool isBoolean(bool flag) const
    {
        return kind == Kind::constant && value.type() == FormulaType::boolean && value.flag() == flag;
    }

    Kind kind = Kind::unrecognized;
    bool isNegated = false;
    FLValue value;
    RDFieldDefinition* field = nullptr;
    RangeBounds bounds = RangeBounds::bothIncluded;
    std::vector<RecognizerNode> operands;
    int depth = 0; ///< Of the junctions below this one.
};

/// The condition that a test stands for, if there is one. It never accepts fewer values than the test; `isExact` is
/// cleared when there is none or it may accept more.
std::optional<FieldCondition> conditionFromNode(const RecognizerNode& node, bool& isExact);

} // namespace zentyr
