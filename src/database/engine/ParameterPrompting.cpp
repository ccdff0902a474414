/*
 * Translates the way a parameter's values are asked for between the engine's form and the
 * report's, once in each direction. promptingFromEngine() turns each limit into typed bytes with
 * limitFromEngine() and stores it with setLimit(); the EnginePrompting constructor goes back
 * through limitToEngine(), then builds a view over members it keeps. Both directions treat integer
 * types as numbers before they touch the limits, because the helpers know limits only for numbers,
 * currency, dates and times. Numeric limits are divided by numberScale on the way in and
 * multiplied by it on the way out, so the two steps must change together.
 */
#include "database/engine/ParameterPrompting.h"

#include "database/engine/EngineValues.h"
#include "fields/values/TypedValue.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

/// The bounds of one end of the limits that a type has, as a value of that type; null for another type.
struct LimitEnd
{
    ValueBytes value;
    bool isSet() const { return !value.isNull(); }
};

// Integer types are not listed, so a caller has to turn them into ValueType::number first or their
// limits are dropped.
bool hasLimits(ValueType type)
{
    return type == ValueType::number || type == ValueType::currency || isDateOrTimeType(type);
}

LimitEnd limitFromEngine(const VARIANT& given, ValueType type)
{
    LimitEnd end;
    if (!hasLimits(type) || given.vt == VT_EMPTY || given.vt == VT_NULL)
        return end;
    if (failed(valueFromVariant(given, type, end.value))) {
        clearCurrentError(); // a limit that means nothing to the type is none
        // Resets whatever the conversion wrote, so that isSet() is false and setLimit() passes
        // this end over.
        end.value = {};
    }
    return end;
}

// The bytes are read as `type`, so it must be the type that limitFromEngine() converted to. An end
// that is not set leaves the field as ParameterLimits starts it.
void setLimit(ParameterLimits& limits, ValueType type, const LimitEnd& end, bool isMinimum)
{
    if (!end.isSet())
        return;
    const void* bytes = end.value.get();
    switch (type) {
    case ValueType::date: (isMinimum ? limits.minimumDate : limits.maximumDate) = valueAs<DayNumber>(bytes); break;
    case ValueType::time: (isMinimum ? limits.minimumTime : limits.maximumTime) = valueAs<SecondOfDay>(bytes); break;
    case ValueType::dateTime:
        (isMinimum ? limits.minimumDateTime : limits.maximumDateTime) = valueAs<DateTime>(bytes);
        break;
    default: (isMinimum ? limits.minimum : limits.maximum) = valueToNumber(type, bytes) / numberScale; break;
    }
}

/// The end as the engine takes it; empty when the limits have none for the type. A date, a time or a moment that is
/// set goes whether or not the limits are enabled; a number only when they are, or when it is not 0, since 0 is also
/// what a number without a limit holds.
Variant limitToEngine(const ParameterLimits& limits, ValueType type, bool isMinimum)
{
    if (!hasLimits(type))
        return {};
    switch (type) {
    case ValueType::date: {
        const DayNumber day = isMinimum ? limits.minimumDate : limits.maximumDate;
        return day == invalidDay ? Variant() : variantFromValue(&day, type);
    }
    case ValueType::time: {
        const SecondOfDay second = isMinimum ? limits.minimumTime : limits.maximumTime;
        return second == invalidTime ? Variant() : variantFromValue(&second, type);
    }
    case ValueType::dateTime: {
        const DateTime moment = isMinimum ? limits.minimumDateTime : limits.maximumDateTime;
        return moment.day == invalidDay ? Variant() : variantFromValue(&moment, type);
    }
    default: {
        // With a minimum of 5 and no maximum the limits are not enabled, yet 5 still goes out
        // because it is not 0, while a maximum of 0 is left out. With 0 and 10 both given they are
        // enabled, so the 0 goes out as a real limit.
        const double units = isMinimum ? limits.minimum : limits.maximum;
        if (!limits.isEnabled && units == 0)
            return {};
        const double hundredths = units * numberScale;
        return variantFromValue(&hundredths, type);
    }
    }
}

PickListOrder sortOrderFromEngine(std::int32_t method, ValueType type)
{
    // The engine's 1 and 2 have orders of their own for dates and times: 1 becomes
    // dateTimeAscending here, but for a text parameter it is cast to whichever PickListOrder has
    // the value 1.
    if (isDateOrTimeType(type)) {
        switch (static_cast<EngineSortMethod>(method)) {
        case EngineSortMethod::ascending: return PickListOrder::dateTimeAscending;
        case EngineSortMethod::descending: return PickListOrder::dateTimeDescending;
        default: return PickListOrder::none;
        }
    }
    // Checked before the cast, so that a number outside the enumeration becomes `none` instead of
    // an order that no code knows.
    const bool isKnown = method >= static_cast<std::int32_t>(PickListOrder::none) &&
                         method <= static_cast<std::int32_t>(PickListOrder::dimensionHierarchy);
    return isKnown ? static_cast<PickListOrder>(method) : PickListOrder::none;
}

// Undoes sortOrderFromEngine(). For a date or time type, an order other than the two date-time
// ones goes out as 0.
std::int32_t sortOrderToEngine(PickListOrder order, ValueType type)
{
    if (!isDateOrTimeType(type))
        return static_cast<std::int32_t>(order);
    switch (order) {
    case PickListOrder::dateTimeAscending: return static_cast<std::int32_t>(EngineSortMethod::ascending);
    case PickListOrder::dateTimeDescending: return static_cast<std::int32_t>(EngineSortMethod::descending);
    default: return static_cast<std::int32_t>(EngineSortMethod::none);
    }
}

// An engine parameter that allows neither discrete values nor ranges counts as discrete, so there
// is a kind in each case.
DiscreteOrRangeKind kindFromEngine(const QEParameterPrompting& engine)
{
    if (engine.allowsDiscreteValues && engine.allowsRanges)
        return DiscreteOrRangeKind::discreteAndRange;
    return engine.allowsRanges ? DiscreteOrRangeKind::range : DiscreteOrRangeKind::discrete;
}

/// The modes that a parameter field keeps; another leaves the field's own.
constexpr std::int32_t lastParameterMode = 2;

} // namespace

DatabasePrompting promptingFromEngine(const QEParameterPrompting& engine, ValueType type)
{
    // Must come before the limits are read: hasLimits() refuses an integer type, and both ends
    // would be lost.
    if (isIntegerType(type))
        type = ValueType::number;
    DatabasePrompting prompting{
        .kind = kindFromEngine(engine),
        .isPlacedInGroup = engine.isPlacedInGroup,
        .groupNumber = engine.groupNumber,
        .isGroupExclusive = engine.isGroupExclusive,
        .mode = engine.mode >= 0 && engine.mode <= lastParameterMode ? std::optional(engine.mode) : std::nullopt,
        .editMask = std::wstring(engine.editMask),
        .disallowsEditing = !engine.allowsEditing,
        .sortOrder = sortOrderFromEngine(engine.sortMethod, type),
        .sortsOnDescription = engine.sortOn == engineSortsOnDescription,
        .showsDescriptionOnly = engine.display == engineShowsDescriptionOnly,
    };
    const LimitEnd minimum = limitFromEngine(engine.minimum, type);
    const LimitEnd maximum = limitFromEngine(engine.maximum, type);
    setLimit(prompting.limits, type, minimum, true);
    setLimit(prompting.limits, type, maximum, false);
    // One end alone is stored but does not enable the limits; limitToEngine() relies on this when
    // it decides whether a 0 is a limit.
    prompting.limits.isEnabled = minimum.isSet() && maximum.isSet();
    return prompting;
}

EnginePrompting::EnginePrompting(const DatabasePrompting& prompting, ValueType type)
    : m_minimum(limitToEngine(prompting.limits, isIntegerType(type) ? ValueType::number : type, true)),
      m_maximum(limitToEngine(prompting.limits, isIntegerType(type) ? ValueType::number : type, false)),
      m_editMask(prompting.editMask)
{
    // Filled in the body, after the limits and the mask it lends are built; the view is good only
    // as long as this object. The kind discreteAndRange sets both flags, since each is false only
    // for the opposite kind.
    m_view = {.allowsDiscreteValues = prompting.kind != DiscreteOrRangeKind::range,
              .allowsRanges = prompting.kind != DiscreteOrRangeKind::discrete,
              .isPlacedInGroup = prompting.isPlacedInGroup,
              .groupNumber = prompting.groupNumber,
              .isGroupExclusive = prompting.isGroupExclusive,
              .mode = prompting.mode.value_or(0),
              .minimum = m_minimum,
              .maximum = m_maximum,
              .editMask = m_editMask,
              .allowsEditing = !prompting.disallowsEditing,
              .sortMethod = sortOrderToEngine(prompting.sortOrder, type),
              .sortOn = prompting.sortsOnDescription ? engineSortsOnDescription : 0,
              .display = prompting.showsDescriptionOnly ? engineShowsDescriptionOnly : 1};
}

} // namespace zentyr
