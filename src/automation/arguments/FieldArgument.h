// A field that a host names in an argument, either by its automation object or as a formula would.
#pragma once

#include "fields/FieldUse.h"

#include <windows.h>

#include <ole2.h>

namespace zentyr {

class FLFormulaInterface;

struct FieldArgument
{
    RDFieldDefinition* field = nullptr;

    /// Held when the field was given by name, since the name of a summary or a special field may have just created it.
    /// Keep it until the field has a user of its own.
    FieldUse use;

    bool byName() const { return static_cast<bool>(use); }
};

/// False, with no field, unless the argument is the proxy of a field definition or a text that denotes one.
bool getFieldFromVariant(FLFormulaInterface& formulas, const VARIANT& argument, FieldArgument& result);

} // namespace zentyr
