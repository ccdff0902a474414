/*
 * Describes the paragraph options of text values in tables, and writes the indents to an export
 * record. The conditions fall into two groups: those for wrapping, indents and the number of lines
 * serve stored reports only, while text interpretation and reading order have bits of their own. A
 * stored formula also has to pass acceptsStoredFormula.
 */
#include "formats/field/RDStringFieldFormat.h"

#include "fields/RDFormulaFieldDefinition.h"

namespace zentyr {
namespace {

using String = RDStringFieldFormatInstance;
using Property = FormatPropertyId;

// The three indents share one bit, and so do the two line spacing options, so a bit alone does not
// tell which option of its group is meant.
constexpr OptionRow optionRows[] = {
    {option<&String::wordWrap>, 0x1},
    {option<&String::firstLineIndent>, 0x2},
    {option<&String::leftIndent>, 0x2},
    {option<&String::rightIndent>, 0x2},
    {option<&String::maxNumberOfLines>, 0x10},
    {option<&String::textInterpretation>, 0x20, Stored::ifMore},
    {option<&String::lineSpacingType>, 0x4, Stored::ifMore},
    {option<&String::lineSpacing>, 0x4, Stored::ifMore},
    {option<&String::characterSpacing>, 0x8, Stored::ifMore},
    {option<&String::readingOrder>, 0x40, Stored::ifMore},
};

/// A formula that old reports may have, and that the user can no longer make.
constexpr ConditionRow oldCondition(Property property, OptionAccess access, ResultRange range)
{
    // The 0 stands where a current condition has its own bit.
    return {property, 0, access, range, Stored::always, ConditionUse::storedOnly};
}

// The number of lines ends at UINT16_MAX because its field has 16 bits.
constexpr ConditionRow conditionRows[] = {
    oldCondition(Property::wordWrap, option<&String::wordWrap>, upTo(WordWrap::on)),
    oldCondition(Property::firstLineIndent, option<&String::firstLineIndent>, anyWholeNumber),
    oldCondition(Property::leftIndent, option<&String::leftIndent>, anyWholeNumber),
    oldCondition(Property::rightIndent, option<&String::rightIndent>, anyWholeNumber),
    oldCondition(Property::maxNLines, option<&String::maxNumberOfLines>, upTo(UINT16_MAX)),
    {Property::textInterpretation, 0x10000, option<&String::textInterpretation>, upTo(TextInterpretation::html),
     Stored::ifMore},
    {Property::textReadingOrder, 0x20000, option<&String::readingOrder>, upTo(ReadingOrder::rightToLeft),
     Stored::ifMore},
};

constexpr RecordType exportRecord = formatExportRecord(21);

bool acceptsStoredFormula(Property property, const RDFormulaFieldDefinition& formula)
{
    // Text interpretation is an enumeration, so only a formula that yields a number can decide it.
    // For other properties the type of the formula is not looked at.
    return property != Property::textInterpretation || formula.getValueType() == ValueType::number;
}

} // namespace

constinit const FormatTable String::table{
    .options = optionRows,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(250, LengthWidth::byte),
    .conditionRecord = formatRecord(251, LengthWidth::word),
    .acceptsStoredFormula = acceptsStoredFormula,
};

Status RDStringFieldFormatInstance::writeExportRecord(CSRecordStream& stream) const
{
    // Only the indents are written, after an unused value that takes the first place. The indent
    // of the first line comes last.
    return stream.writeRecord(exportRecord, unused<Compact32>(), asCompactLong(leftIndent), asCompactLong(rightIndent),
                              firstLineIndent);
}

} // namespace zentyr
