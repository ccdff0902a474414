/*
 * Lists the two options that do not depend on the value's type in the table given to the shared
 * base class; of these, only the suppression of duplicates has a condition row.
 */
#include "formats/field/RDCommonFieldFormat.h"

namespace zentyr {
namespace {

using Common = RDCommonFieldFormatInstance;

constexpr OptionRow optionRows[] = {
    {option<&Common::suppressIfDuplicated>, 0x2},
    {option<&Common::useSystemDefaults>, 0x1},
};

constexpr ConditionRow conditionRows[] = {
    {FormatPropertyId::suppressIfDuplicate, 0x10000, option<&Common::suppressIfDuplicated>},
};

constexpr RecordType exportRecord = formatExportRecord(18);

} // namespace

constinit const FormatTable Common::table{
    .options = optionRows,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(240, LengthWidth::byte),
    .conditionRecord = formatRecord(241, LengthWidth::word),
};

Status RDCommonFieldFormatInstance::writeExportRecord(CSRecordStream& stream) const
{
    // The export record carries useSystemDefaults alone; suppressIfDuplicated is not part of it.
    return stream.writeRecord(exportRecord, packFlags({useSystemDefaults}));
}

} // namespace zentyr
