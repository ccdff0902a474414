// How a field's type and values look to a host: the type library's value types, and a value as a VARIANT.
#pragma once

#include "fields/ValueType.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"

namespace zentyr {

/// A type that the type library does not name is ztUnknownField.
ZTFieldValueType toAutomationValueType(ValueType type);
/// A host's type that names none of ours is ValueType::unknown.
ValueType fromAutomationValueType(std::int32_t type);

/// A value as the engine stores it, for a field of `type`: null bytes, a null date or time, and the types that have no
/// automation form give an empty variant. Unsigned values keep their sign: a 16-bit one becomes a 32-bit integer, and a
/// 32-bit one a double when it is too large for one.
Variant valueToVariant(ValueType type, const void* bytes);

} // namespace zentyr
