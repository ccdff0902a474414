#include "ui/parameter-dialogs/MissingParameterValue.h"

#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/CPromptValueData.h"
#include "parameters/DSPromptingVarValue.h"
#include "ui/parameter-dialogs/ParameterGroup.h"
#include "ui/parameter-dialogs/ParameterPickers.h"

namespace zentyr::ui {

bool giveMissingValue(DSPromptingVarValue& values, std::span<DSPromptingVarValue* const> sets,
                      const ParameterPickers& pickers)
{
    const RDPromptingVarFieldDefinition& field = *values.getPromptingVarField();
    const ValueType type = field.getValueType();
    const ParameterOptions& options = field.options();
    if (isGroupedBoolean(field)) {
        ParameterGroup(sets, values).commit({}, false);
        return true;
    }
    // A range parameter gets a range of one value: a default of 5 becomes 5 to 5 with both bounds
    // included, since leaving a bound out would leave nothing.
    const auto give = [&](const void* value) {
        if (values.isRange())
            static_cast<void>(values.addRange(value, value, RangeFlag::includesBothBounds));
        else
            values.setDiscreteValue(value);
    };
    if (field.getNumberOfDefaultValues() > 0) {
        give(field.getNthDefaultValue(0));
        return true;
    }
    // With the pickers off, a date or time without defaults falls through to the final false.
    if ((type == ValueType::date || type == ValueType::time || type == ValueType::dateTime) && pickers.on()) {
        const ValueBytes today = parseValueText(type, pickers.todayText(type, options.limits));
        if (today.isNull())
            return false;
        give(today.get());
        return true;
    }
    if (type == ValueType::boolean) {
        const std::int16_t no = 0;
        give(&no);
        return true;
    }
    // Limits or a mask could rule out an empty text, so such strings are left to the user.
    if (type == ValueType::string && !options.limits.isEnabled && options.editMask.empty()) {
        give(L"");
        return true;
    }
    return false;
}

} // namespace zentyr::ui
