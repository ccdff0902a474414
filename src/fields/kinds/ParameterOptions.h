// How a parameter's value is asked for, and what the answer may be: all that the user chooses of it but its name.
#pragma once

#include "fields/values/ValueBytes.h"
#include "parameters/PickListOrder.h"
#include "support/dates/Dates.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// Report files store the codes. Older ones have `query` for a stored procedure's.
enum class ParameterType : std::int32_t { report = 0, query = 1, storedProcedure = 2, command = 3 };

/// The codes are those of automation.
enum class DiscreteOrRangeKind : std::int32_t { discrete = 0, range = 1, discreteAndRange = 2 };

/// The edit mask that hides what is typed, in any language.
inline constexpr std::wstring_view invariantPasswordMask = L"Password";

/// An entry of the pick list.
struct ParameterDefault
{
    ValueBytes value = {};
    std::wstring description = {};

    bool operator==(const ParameterDefault&) const = default;
};

/// The pair that suits the parameter's type applies, if they are enabled.
struct ParameterLimits
{
    bool isEnabled = false;
    double minimum = 0; ///< of a number or an amount, or of the length of a text
    double maximum = 0;
    DayNumber minimumDate = invalidDay;
    DayNumber maximumDate = invalidDay;
    SecondOfDay minimumTime = invalidTime;
    SecondOfDay maximumTime = invalidTime;
    DateTime minimumDateTime = {};
    DateTime maximumDateTime = {};

    bool operator==(const ParameterLimits&) const = default;
};

struct ParameterOptions
{
    ValueType valueType = ValueType::string;
    std::wstring prompt = {};
    ParameterType type = ParameterType::report;

    bool allowsNull = true;
    bool allowsMultipleValues = false;
    DiscreteOrRangeKind kind = DiscreteOrRangeKind::discrete;
    ParameterLimits limits = {};
    /// Of a string parameter. "Password" or "*" hides what is typed.
    std::wstring editMask = {};

    std::vector<ParameterDefault> defaultValues = {};
    /// The database field that the default values are picked from.
    std::wstring linkedFieldName = {};
    /// Only the default values can be chosen.
    bool disallowsEditing = false;
    bool showsDescriptionOnly = false;
    PickListOrder sortOrder = PickListOrder::none;
    bool sortsOnDescription = false;

    // Boolean parameters can be asked for together, as one list.
    bool isPlacedInGroup = false;
    std::uint16_t groupNumber = 0;
    bool isGroupExclusive = true;

    /// Non-zero for a parameter that was made to take the value of a subreport link. Removing the link removes the
    /// parameter and its comparisons in the selection formulas. A word in files.
    std::uint16_t madeForLink = 0;

    bool operator==(const ParameterOptions&) const = default;
};

} // namespace zentyr
