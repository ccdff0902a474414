/*
 * Describes the single Boolean option, its output type, in a static table that the constructor
 * hands to the shared base class, and writes that option to the export record.
 */
#include "formats/field/RDBooleanFieldFormat.h"

namespace zentyr {
namespace {

constexpr OptionAccess outputTypeOption = option<&RDBooleanFieldFormatInstance::outputType>;

constexpr OptionRow optionRows[] = {{outputTypeOption, 0x1}};

// oneOrZero, number 4, is the upper limit for a formula's result; a word added to the enumeration
// needs this limit moved.
constexpr ConditionRow conditionRows[] = {
    {FormatPropertyId::booleanOutputType, 0x10000, outputTypeOption, upTo(BooleanOutputType::oneOrZero)},
};

constexpr RecordType exportRecord = formatExportRecord(25);

} // namespace

constinit const FormatTable RDBooleanFieldFormatInstance::table{
    .options = optionRows,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(238, LengthWidth::byte),
    .conditionRecord = formatRecord(239, LengthWidth::word),
};

Status RDBooleanFieldFormatInstance::writeExportRecord(CSRecordStream& stream) const
{
    return stream.writeRecord(exportRecord, asCompact(outputType));
}

} // namespace zentyr
