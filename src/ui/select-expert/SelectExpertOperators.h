// The operators that the Select Expert and the selection criteria control offer for a field, by its value type, and
// what each operator asks of the value controls. The last entry of each list is "formula:", which only a record or a
// group selection offers.
//
//     for (const OperatorEntry& entry : operatorsFor(field.getValueType(), true)) addItem(entry.text, entry.test);
#pragma once

#include "fields/ValueType.h"
#include "records/selection/FieldCondition.h"
#include "support/Status.h"

#include <span>

namespace zentyr::ui {

struct OperatorEntry
{
    StringId text;
    ConditionOperator test;
};

/// The operators of the type, with "formula:" last when `withFormula`.
std::span<const OperatorEntry> operatorsFor(ValueType type, bool withFormula);

/// What the value controls show for an operator.
enum class OperatorValues {
    none,      ///< any value, true, false
    single,    ///< the first value combo
    range,     ///< both value combos and "and"
    list,      ///< the first value combo, the list and its buttons
    period,    ///< the period combo
    formula,   ///< the field's own text
    untouched, ///< an operator that no list offers: the controls stay as they are
};

OperatorValues valuesOf(ConditionOperator test);

/// The operators 1 to 6, which compare with one value.
constexpr bool isSingleValueOperator(ConditionOperator test)
{
    return valuesOf(test) == OperatorValues::single;
}

} // namespace zentyr::ui
