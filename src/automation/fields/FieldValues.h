// How a field's type and values look to a host: the type library's value types, and the form of a value as a VARIANT.
#pragma once

#include "fields/ValueType.h"
#include "fields/values/VariantValues.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"

namespace zentyr {

/// A type that the type library does not name is ztUnknownField.
ZTFieldValueType toAutomationValueType(ValueType type);
/// A host's type that names none of ours is ValueType::unknown.
ValueType fromAutomationValueType(std::int32_t type);

/// How a host sees a field's stored value (storedValueToVariant): null bytes, a null date or time, and the types that
/// have no automation form give an empty variant; integers keep their width and unsigned ones their sign; a truth
/// value keeps its stored word; days are a host's own.
inline constexpr VariantForm automationValueForm{.null = VariantForm::Null::empty,
                                                 .numbers = VariantForm::Numbers::keepWidth,
                                                 .booleans = VariantForm::Booleans::asStored,
                                                 .dates = VariantForm::Dates::hostDays,
                                                 .memosAsText = false};

} // namespace zentyr
