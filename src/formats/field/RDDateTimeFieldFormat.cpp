/*
 * Ties the order and separator of a date-time to their option bits, condition formulas and record
 * types, in tables that the constructor hands to the base class, and writes both to one export
 * record.
 */
#include "formats/field/RDDateTimeFieldFormat.h"

namespace zentyr {
namespace {

using Both = RDDateTimeFieldFormatInstance;

constexpr OptionRow optionRows[] = {
    {option<&Both::order>, 0x1},
    {option<&Both::separator>, 0x2},
};

// The order row stops at timeOnly, the last enumerator, so a value added after it needs a new
// limit.
constexpr ConditionRow conditionRows[] = {
    {FormatPropertyId::dateTimeOrder, 0x10000, option<&Both::order>, upTo(DateTimeOrder::timeOnly)},
    {FormatPropertyId::dateTimeSeparatorString, 0x20000, option<&Both::separator>},
};

constexpr RecordType exportRecord = formatExportRecord(24);

} // namespace

constinit const FormatTable Both::table{
    .options = optionRows,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(244, LengthWidth::byte),
    .conditionRecord = formatRecord(245, LengthWidth::word),
};

Status RDDateTimeFieldFormatInstance::writeExportRecord(CSRecordStream& stream) const
{
    return stream.writeRecord(exportRecord, asCompact(order), separator);
}

} // namespace zentyr
