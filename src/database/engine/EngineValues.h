// Types, values and dates on their way between a report and the query engine.
#pragma once

#include "fields/SummaryOperation.h"
#include "fields/values/ValueBytes.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngineSchema.h"
#include "model/RDReportOptions.h"
#include "support/dates/Dates.h"

#include <string>

namespace zentyr {

/// Decimals and wide integers are numbers to a report.
ValueType valueTypeFromColumnType(QEValueType type);
QEValueType toEngineValueType(ValueType type);
QEValueType valueTypeFromVarType(VARTYPE type);

/// `none` for what no server computes.
QESummaryOperation toEngineOperation(SummaryOperation operation);

struct TypeAndLength
{
    ValueType type;
    std::int32_t length; ///< in bytes; -1 for a BLOB
};

/// How a report sees a column, a parameter or an expression.
TypeAndLength getReportType(IQEField& field, DateTimeConversion conversion = DateTimeConversion::keep);

/// The days by which the databases' calendar runs ahead of the report's: the setting "NumberOfYearToShift", read once.
std::int32_t getYearShiftInDays();

/// The text of a date-time that a report reads as a string: "2024/01/31 13:05:00.25".
std::wstring formatDateTimeAsText(DateTime moment, int millisecond);

/// A text as the engine takes a saved query or a command's bytes: an array of VT_UI1 holding its UTF-16 units and a
/// zero unit.
Status unitBytesOfText(std::wstring_view text, Variant& array);

/// Empty for null, for memos and for BLOBs. Dates are shifted into the databases' calendar.
Variant variantFromValue(const void* bytes, ValueType type);

/// Null for an empty or a null variant. Dates are shifted into the report's calendar, and texts lose their trailing
/// blanks. A value that cannot be converted is an error.
Status valueFromVariant(const VARIANT& variant, ValueType type, ValueBytes& value);

} // namespace zentyr
