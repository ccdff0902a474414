// Values of fields as VARIANTs: the one conversion of a stored value, in the form that each reader of it takes, and
// the query engine's way back.
//
// Three readers take stored values as VARIANTs, each in a form of its own that hosts and modules rely on: the query
// engine (parameters, filters), a host through automation (default and current values of fields), and the rows
// that a job hands a host. A reader names its form once, beside itself, and converts through storedValueToVariant:
//
//     Variant value = storedValueToVariant(field.getValueType(), bytes, queryEngineForm);
#pragma once

#include "fields/values/ValueBytes.h"
#include "framework/Variant.h"

#include <cstdint>

namespace zentyr {

/// How a reader takes a stored value as a VARIANT.
struct VariantForm
{
    /// What null bytes, a null date or time and a type without a VARIANT become.
    enum class Null : std::uint8_t { empty, null };
    enum class Numbers : std::uint8_t {
        /// An integer keeps a type of its width, an unsigned one its sign: an unsigned 16-bit one becomes a 32-bit
        /// integer, and an unsigned 32-bit one a double when it is too large for one.
        keepWidth,
        /// Every number is a double.
        doubles,
    };
    enum class Booleans : std::uint8_t {
        /// The stored word goes on as it is, as the engine's true is.
        asStored,
        /// VARIANT_TRUE or VARIANT_FALSE.
        trueOrFalse,
    };
    enum class Dates : std::uint8_t {
        /// Days from the epoch of automation dates; a null date or time is null, and a time before that day still
        /// counts from midnight.
        epochDays,
        /// As a host's own dates: a day that a host cannot express is day 0, and a year of two digits falls in the
        /// century that hosts take for it; nulls and times as for epochDays.
        hostDays,
        /// Days from the epoch plus the part of a day that the seconds are, as they are stored.
        plainDays,
    };

    Null null = Null::empty;
    Numbers numbers = Numbers::keepWidth;
    Booleans booleans = Booleans::trueOrFalse;
    Dates dates = Dates::epochDays;
    /// Memos are texts; otherwise they have no VARIANT.
    bool memosAsText = false;
};

/// The query engine's form: a number or an amount is a double, and no longer in hundredths; pictures and BLOBs are
/// null.
inline constexpr VariantForm queryEngineForm{.null = VariantForm::Null::null,
                                             .numbers = VariantForm::Numbers::doubles,
                                             .booleans = VariantForm::Booleans::trueOrFalse,
                                             .dates = VariantForm::Dates::epochDays,
                                             .memosAsText = true};

/// A value as the engine stores it, for a field of `type`, in the reader's form.
Variant storedValueToVariant(ValueType type, const void* bytes, const VariantForm& form);

/// Null for an empty or a null variant, and for one that cannot be converted.
ValueBytes variantToTypedValue(ValueType type, const VARIANT& variant);

} // namespace zentyr
