// The number formats of the workbook's language that show a field's values as the report formats them: decimals,
// thousands separators, the currency symbol and where it stands, how negatives are shown; the order and forms of a
// date's year, month and day with their separators; the hours, minutes and seconds of a time. The codes are built from
// the field's format records at the start of the job, once a field object, never for each value.
//
// A field without a format of its own, or one whose values are written plain, takes the plain codes: "General" for
// numbers, year-month-day and hours:minutes:seconds, as the separated values write them.
#pragma once

#include "interfaces/ExportRecords.h"

#include <string>

namespace zentyr {

/// How a field's values are typed in a cell.
enum class CellKind : std::uint8_t { text, number, boolean, date, time, dateTime };

CellKind cellKindOf(const FieldRecord& field);

/// The code that shows the values of `field` as the report formats them when `reportFormats`, else plainly.
std::wstring numberFormatCode(const FieldObjectRecord& field, bool reportFormats);
/// The code that shows the values of `field` by `format`, plainly without one. The report's description holds a
/// date-time's own sub-record alone: its date and time come with the format that the server evaluates at a record.
std::wstring numberFormatCode(const FieldRecord& field, const FieldFormatRecord* format);

/// The parts of the codes, for the tests.
std::wstring numberCode(const NumberFormatSubRecord& format);
std::wstring dateCode(const DateFormatSubRecord& format);
std::wstring timeCode(const TimeFormatSubRecord& format);
std::wstring dateTimeCode(const FieldFormatRecord& format);

} // namespace zentyr
