/*
 * Turns a host's argument into a field definition, either by unwrapping an automation object or by
 * resolving a text through the formula compiler.
 */
#include "automation/arguments/FieldArgument.h"

#include "fields/RDFieldDefinition.h"
#include "formula/FLCompileDriver.h"
#include "formula/FLFormulaInterface.h"
#include "support/com/CSProxy.h"
#include "support/com/VariantArguments.h"

namespace zentyr {

bool getFieldFromVariant(FLFormulaInterface& formulas, const VARIANT& argument, FieldArgument& result)
{
    // Drops the field and the hold left by an earlier call, so a failure below leaves both empty.
    result = {};
    if (IUnknown* object = variantObject(argument)) {
        result.field = getProxiedObject<RDFieldDefinition>(object);
    } else if (isStringVariant(argument)) {
        // The result gets a copy, because this local hold ends with the block.
        FieldUse use;
        if (succeeded(formulas.compileDriver().resolveFieldExpression(getStringFromVariant(argument), use)))
            result = {use.get(), use};
    }
    return result.field != nullptr;
}

} // namespace zentyr
