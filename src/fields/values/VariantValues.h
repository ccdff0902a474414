// Values of fields as the VARIANTs that the query engine takes and gives.
#pragma once

#include "fields/values/ValueBytes.h"
#include "framework/Variant.h"

namespace zentyr {

/// A number or an amount is a double, and no longer in hundredths. VT_NULL for null, for a missing date or time, and
/// for pictures and BLOBs.
Variant typedValueToVariant(ValueType type, const void* bytes);

/// Null for an empty or a null variant, and for one that cannot be converted.
ValueBytes variantToTypedValue(ValueType type, const VARIANT& variant);

} // namespace zentyr
