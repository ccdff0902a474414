// The value, and the format, with which a group by date or time names its period.
#pragma once

#include "fields/values/ValueBytes.h"
#include "support/dates/Periods.h"

#include <string>

namespace zentyr {

class RDFieldFormat;

enum class PeriodEnd : bool { first, last };

/// The first or last day or second of the period that holds the value; null unless the period applies to the type.
/// A format, if one is given, loses what the period makes meaningless: the day of a month, the second of an hour.
ValueBytes periodValue(const void* bytes, ValueType type, Period period, PeriodEnd end = PeriodEnd::first,
                       RDFieldFormat* formatToAdjust = nullptr);

/// The name, unformatted, that a group on a field of this type gives the value: a text as it is; a date or time
/// grouped by a period, the period's first value, or its last one where `end` says (a date-time without its time as
/// a date).
std::wstring groupValueText(const void* bytes, ValueType type, Period period, PeriodEnd end = PeriodEnd::first);

} // namespace zentyr
