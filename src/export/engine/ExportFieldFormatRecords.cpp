/*
 * Builds the records that describe a field's format to a format module, refills them from
 * evaluated formats, writes a module's changes back and frees them. A record has a common
 * sub-record beside those of the value's family, and familyOf picks the family for building,
 * refilling and writing back alike. Tables of rows tie record fields to format members and formula
 * properties, so filling and freeing walk the same fields. The fill helpers report failed
 * allocations through a shared ok flag, which the public functions turn into memoryFull.
 */
#include "export/engine/ExportFieldFormatRecords.h"

#include "export/engine/ExportFormulaTexts.h"
#include "export/engine/ExportRecordHeap.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/field/RDBooleanFieldFormat.h"
#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDDateFieldFormat.h"
#include "formats/field/RDDateTimeFieldFormat.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDNumericFieldFormat.h"
#include "formats/field/RDStringFieldFormat.h"
#include "formats/field/RDTimeFieldFormat.h"
#include "model/objects/RDReportObject.h"
#include "pages/text/RDFieldElement.h"

#include <cstddef>

namespace zentyr {
namespace {

using exportHeap::freeText;

/// The evaluated or designed format of a field object, or of the field of an element.
const RDFieldFormat* designFormatOf(const RDReportObject* object, const RDFieldElement* element)
{
    // The element is asked first, so an object passed along with it has no say in the format. The
    // result is null when both are null or the object gives no options, and buildFieldFormatRecord
    // then skips the filling.
    if (element)
        return &element->getFieldFormat();
    return object ? object->getFieldFormatOptions() : nullptr;
}

// Field-format sub-records

template <class Record>
Record* makeSubRecord(bool& ok)
{
    Record* record = exportHeap::make<Record>();
    // The flag is only ever lowered here, so a failure among several allocations is still visible
    // after the last one. Callers can therefore make all their sub-records first and test ok once.
    ok = ok && record;
    return record;
}

/// A copy of `text` in place of `old`; a failed copy clears `ok`.
const wchar_t* textCopy(const wchar_t* old, std::wstring_view text, bool& ok)
{
    return exportHeap::replacedText(old, text, ok);
}

/// The text of the condition formula of `property` in place of `old`, or null without one.
const wchar_t* formulaCopy(const wchar_t* old, const ConditionFormulas* conditions, FormatPropertyId property, bool& ok)
{
    // The old text goes in either case, so a fill without conditions leaves the formula null and
    // not stale. The caller has to store the result in the field that held `old`, which otherwise
    // keeps pointing at freed memory.
    freeText(old);
    return conditions ? copyConditionFormulaText(*conditions, property, ok) : nullptr;
}

using P = FormatPropertyId;

// The common, number and boolean sub-records hold their settings in fields of their own widths, each beside the text
// of its condition formula: one table a sub-record names the formula fields and their properties, which filling and
// freeing both walk.

constexpr FormulaTextRow<CommonFormatSubRecord> commonFormulas[] = {
    {offsetof(CommonFormatSubRecord, suppressIfDuplicatedFormula), P::suppressIfDuplicate},
};

// A formula field without a row here would be neither filled nor freed. The rows address fields by
// offsetof, which is guaranteed only for standard-layout types, so the sub-record has to remain
// one.
constexpr FormulaTextRow<NumberFormatSubRecord> numberFormulas[] = {
    {offsetof(NumberFormatSubRecord, suppressIfZeroFormula), P::suppressIfZero},
    {offsetof(NumberFormatSubRecord, negativeTypeFormula), P::negativeType},
    {offsetof(NumberFormatSubRecord, thousandsSeparatorsFormula), P::useThousandsSeparators},
    {offsetof(NumberFormatSubRecord, useLeadingZeroFormula), P::useLeadingZero},
    {offsetof(NumberFormatSubRecord, decimalPlacesFormula), P::nDecimalPlaces},
    {offsetof(NumberFormatSubRecord, roundingFormula), P::roundingType},
    {offsetof(NumberFormatSubRecord, currencySymbolTypeFormula), P::currencySymbolType},
    {offsetof(NumberFormatSubRecord, useOneSymbolPerPageFormula), P::useOneCurrencySymbolPerPage},
    {offsetof(NumberFormatSubRecord, currencyPositionFormula), P::currencyPositionType},
    {offsetof(NumberFormatSubRecord, thousandSymbolFormula), P::thousandSymbol},
    {offsetof(NumberFormatSubRecord, decimalSymbolFormula), P::decimalSymbol},
    {offsetof(NumberFormatSubRecord, currencySymbolFormula), P::currencySymbol},
    {offsetof(NumberFormatSubRecord, allowFieldClippingFormula), P::allowFieldClipping},
    {offsetof(NumberFormatSubRecord, displayReverseSignFormula), P::useReverseSignForDisplay},
};

constexpr FormulaTextRow<BooleanFormatSubRecord> booleanFormulas[] = {
    {offsetof(BooleanFormatSubRecord, outputTypeFormula), P::booleanOutputType},
};

// Serves the common and boolean sub-records, for which the fill functions allocate nothing but
// formula texts. The row count is deduced from the table, so a longer table needs no change here.
template <class Record, std::size_t count>
void destroyWithFormulas(Record* record, const FormulaTextRow<Record> (&rows)[count])
{
    exportHeap::destroyWith(record, [&](Record& owned) { freeFormulaTexts(owned, rows); });
}

// A number sub-record owns four plain texts besides its formulas. A text that fillNumber starts to
// allocate has to join this list as well, or it leaks.
void freeNumber(NumberFormatSubRecord* record)
{
    exportHeap::destroyWith(record, [](NumberFormatSubRecord& owned) {
        freeFormulaTexts(owned, numberFormulas);
        exportHeap::freeTexts({owned.thousandSymbol, owned.decimalSymbol, owned.currencySymbol, owned.zeroValueString});
    });
}

/// Fills a sub-record from an instance; `conditions` gives the formula texts (null in the engine's refills).
void fillCommon(CommonFormatSubRecord& record, const RDCommonFieldFormatInstance& format,
                const ConditionFormulas* conditions, bool& ok)
{
    record.suppressIfDuplicated = format.suppressIfDuplicated ? 1 : 0;
    record.useSystemDefaults = format.useSystemDefaults ? 1 : 0;
    copyFormulaTexts(record, commonFormulas, conditions, ok);
}

// Can run again and again on the same record: flags and codes are overwritten, while each text is
// handed over with its old pointer and replaced. For the same reason the pointers must be null or
// valid texts even before the first fill.
void fillNumber(NumberFormatSubRecord& record, const RDNumericFieldFormatInstance& format,
                const ConditionFormulas* conditions, bool& ok)
{
    record.suppressIfZero = format.suppressIfZero ? 1 : 0;
    record.negativeType = low16(static_cast<std::int32_t>(format.negativeType));
    record.thousandsSeparators = format.thousandsSeparators ? 1 : 0;
    record.useLeadingZero = format.useLeadingZero ? 1 : 0;
    record.decimalPlaces = format.decimalPlaces;
    // The records number the roundings in another order than RoundingType does, so the value is
    // mapped and not just narrowed. roundingTypeOfCode translates the codes when a module's
    // settings come back.
    record.rounding = exportRoundingCode(low16(static_cast<std::int32_t>(format.roundingType)));
    record.currencySymbolType = low16(static_cast<std::int32_t>(format.currencySymbolType));
    record.useOneSymbolPerPage = format.oneSymbolPerPage ? 1 : 0;
    record.currencyPosition = low16(static_cast<std::int32_t>(format.currencyPosition));
    record.thousandSymbol = textCopy(record.thousandSymbol, format.thousandSymbol, ok);
    record.decimalSymbol = textCopy(record.decimalSymbol, format.decimalSymbol, ok);
    record.currencySymbol = textCopy(record.currencySymbol, format.currencySymbol, ok);
    record.allowFieldClipping = format.allowFieldClipping ? 1 : 0;
    record.displayReverseSign = format.displayReverseSign ? 1 : 0;
    // Null stands for the default zero-value text, and the record carries a text only when the
    // format differs from it. Freeing first lets a refill return from a special text to the
    // default. The pointer is cleared as well, because textCopy receives it as the old text and
    // must not get one that is already freed.
    freeText(record.zeroValueString);
    record.zeroValueString = nullptr;
    if (format.zeroValueString != defaultZeroValueString)
        record.zeroValueString = textCopy(record.zeroValueString, format.zeroValueString, ok);
    copyFormulaTexts(record, numberFormulas, conditions, ok);
}

void fillBoolean(BooleanFormatSubRecord& record, const RDBooleanFieldFormatInstance& format,
                 const ConditionFormulas* conditions, bool& ok)
{
    record.outputType = low16(static_cast<std::int32_t>(format.outputType));
    copyFormulaTexts(record, booleanFormulas, conditions, ok);
}

// The date, time, date-time and string sub-records are settings and texts, each with the text of its condition
// formula. One table a sub-record names, for each of its fields, the format's member that it carries and the property
// whose formula goes with it; filling, freeing and writing back all walk the same rows.

/// A field of a sub-record: a setting, whose value is the 16-bit code of a member of the format, or a text, which is a
/// member of the format as it stands.
template <class Record, class Format>
struct SubRecordRow
{
    // Exactly one of `setting` and `text` is set in a row, and the loops tell the two kinds apart
    // by testing `setting` alone. `read` and `write` accompany a setting, `member` accompanies a
    // text.
    FormatPropertyId property;          ///< whose condition formula goes with the field
    FormattedSetting Record::* setting; ///< null for a text
    // Plain function pointers let members of different types share one array: each pair converts
    // between its member's own type and the 16-bit code.
    std::uint16_t (*read)(const Format& format);
    void (*write)(Format& format, std::uint16_t code);
    FormattedText Record::* text;  ///< null for a setting
    std::wstring Format::* member; ///< of a text
};

// Splits a pointer to member into its class and its value type, so that `setting` learns both from
// the member alone. The class is the one that declares the member; for an inherited member that is
// the base class, and such a row would not fit a table of the derived format.
template <class>
struct MemberOf;

template <class Owner, class Value>
struct MemberOf<Value Owner::*>
{
    using Format = Owner;
    using Type = Value;
};

/// The row of a setting that carries `member`. A module's code above `largest` leaves the member as it was.
template <auto member, std::uint16_t largest = 0xFFFF, class Record>
constexpr auto setting(FormattedSetting Record::* field, FormatPropertyId property)
{
    using Format = typename MemberOf<decltype(member)>::Format;
    using Value = typename MemberOf<decltype(member)>::Type;
    // The lambdas capture nothing, since the member and the limit are template arguments. This is
    // what lets them convert to the row's function pointers and lets the tables be constexpr.
    return SubRecordRow<Record, Format>{
        .property = property,
        .setting = field,
        .read = [](const Format& format) { return low16(static_cast<std::int32_t>(format.*member)); },
        .write =
            [](Format& format, std::uint16_t code) {
                // With the default limit of 0xFFFF every 16-bit code passes. The text
                // interpretation has a lower limit: codes up to that of html are stored, and with
                // a larger one the format keeps its present value.
                if (code <= largest)
                    format.*member = static_cast<Value>(code);
            },
        .text = nullptr,
        .member = nullptr,
    };
}

// Both types are deduced from the two member pointers, so a text row fits only a table of that
// sub-record and that format.
template <class Record, class Format>
constexpr SubRecordRow<Record, Format> text(FormattedText Record::* field, std::wstring Format::* member,
                                            FormatPropertyId property)
{
    return {
        .property = property, .setting = nullptr, .read = nullptr, .write = nullptr, .text = field, .member = member};
}

using DateFormat = RDDateFieldFormatInstance;
using TimeFormat = RDTimeFieldFormatInstance;
using DateTimeFormat = RDDateTimeFieldFormatInstance;
using StringFormat = RDStringFieldFormatInstance;

// The names differ across some rows: the record's leading-day fields carry the format's
// day-of-week members, and the prefix and suffix separators go with the properties
// dateZeroSeparator and dateThirdSeparator. What belongs together is settled by the row and not by
// similar names.
constexpr SubRecordRow<DateFormatSubRecord, DateFormat> dateRows[] = {
    setting<&DateFormat::windowsDefaultType>(&DateFormatSubRecord::windowsDefaultType, P::dateWindowsDefaultType),
    setting<&DateFormat::dateOrder>(&DateFormatSubRecord::dateOrder, P::dateOrder),
    setting<&DateFormat::yearType>(&DateFormatSubRecord::yearType, P::yearType),
    setting<&DateFormat::monthType>(&DateFormatSubRecord::monthType, P::monthType),
    setting<&DateFormat::dayType>(&DateFormatSubRecord::dayType, P::dayType),
    setting<&DateFormat::dayOfWeekType>(&DateFormatSubRecord::leadingDayType, P::dayOfWeekType),
    text(&DateFormatSubRecord::firstSeparator, &DateFormat::firstSeparator, P::dateFirstSeparator),
    text(&DateFormatSubRecord::secondSeparator, &DateFormat::secondSeparator, P::dateSecondSeparator),
    text(&DateFormatSubRecord::leadingDaySeparator, &DateFormat::dayOfWeekSeparator, P::dayOfWeekSeparator),
    text(&DateFormatSubRecord::prefixSeparator, &DateFormat::prefixSeparator, P::dateZeroSeparator),
    text(&DateFormatSubRecord::suffixSeparator, &DateFormat::suffixSeparator, P::dateThirdSeparator),
};

// The time format keeps the formulas of its four texts in the reverse order of the texts.
constexpr SubRecordRow<TimeFormatSubRecord, TimeFormat> timeRows[] = {
    setting<&TimeFormat::timeBase>(&TimeFormatSubRecord::timeBase, P::timeBase),
    setting<&TimeFormat::amPmType>(&TimeFormatSubRecord::amPmType, P::amPmType),
    setting<&TimeFormat::hourType>(&TimeFormatSubRecord::hourType, P::hourType),
    setting<&TimeFormat::minuteType>(&TimeFormatSubRecord::minuteType, P::minuteType),
    setting<&TimeFormat::secondType>(&TimeFormatSubRecord::secondType, P::secondType),
    text(&TimeFormatSubRecord::amString, &TimeFormat::amString, P::minuteSecondSeparator),
    text(&TimeFormatSubRecord::pmString, &TimeFormat::pmString, P::hourMinuteSeparator),
    text(&TimeFormatSubRecord::hourMinuteSeparator, &TimeFormat::hourMinuteSeparator, P::pmString),
    text(&TimeFormatSubRecord::minuteSecondSeparator, &TimeFormat::minuteSecondSeparator, P::amString),
};

// Covers only the order of the two halves and the text between them. The halves themselves are
// described by the date and time sub-records through dateRows and timeRows.
constexpr SubRecordRow<DateTimeFormatSubRecord, DateTimeFormat> dateTimeRows[] = {
    setting<&DateTimeFormat::order>(&DateTimeFormatSubRecord::order, P::dateTimeOrder),
    text(&DateTimeFormatSubRecord::separator, &DateTimeFormat::separator, P::dateTimeSeparatorString),
};

/// The word-wrap flag, a 32-bit value with a formula of its own, is no setting: fillString and writeBackString carry
/// it.
constexpr SubRecordRow<StringFormatSubRecord, StringFormat> stringRows[] = {
    setting<&StringFormat::firstLineIndent>(&StringFormatSubRecord::firstLineIndent, P::firstLineIndent),
    setting<&StringFormat::leftIndent>(&StringFormatSubRecord::leftIndent, P::leftIndent),
    setting<&StringFormat::rightIndent>(&StringFormatSubRecord::rightIndent, P::rightIndent),
    setting<&StringFormat::maxNumberOfLines>(&StringFormatSubRecord::maxNumberOfLines, P::maxNLines),
    setting<&StringFormat::textInterpretation, static_cast<std::uint16_t>(TextInterpretation::html)>(
        &StringFormatSubRecord::textFormat, P::textInterpretation),
};

/// Fills the fields of `record` from `format`; `conditions` gives the formula texts (null in the engine's refills).
template <class Record, class Format, std::size_t count>
void fillFields(Record& record, const std::type_identity_t<Format>& format,
                const SubRecordRow<Record, Format> (&rows)[count], const ConditionFormulas* conditions, bool& ok)
{
    // std::type_identity_t keeps the format argument out of deduction, so Format comes from the
    // rows alone and an object of a derived class can be passed. A failed copy clears `ok` but
    // does not end the walk; the caller judges the result once at the end.
    for (const auto& row : rows) {
        if (row.setting) {
            FormattedSetting& setting = record.*row.setting;
            setting.value = row.read(format);
            setting.formula = formulaCopy(setting.formula, conditions, row.property, ok);
        } else {
            FormattedText& text = record.*row.text;
            // The text and its formula are two allocations, each replaced on its own. Without
            // conditions the text is still renewed, while the formula becomes null.
            text.text = textCopy(text.text, format.*row.member, ok);
            text.formula = formulaCopy(text.formula, conditions, row.property, ok);
        }
    }
}

template <class Record, class Format, std::size_t count>
void freeFields(Record& record, const SubRecordRow<Record, Format> (&rows)[count])
{
    // Undoes fillFields: one allocation for a setting, two for a text. The fields are not set to
    // null here, so this suits only a record that is about to be destroyed, as in destroyFields
    // and freeString.
    for (const auto& row : rows) {
        if (row.setting) {
            freeText((record.*row.setting).formula);
        } else {
            freeText((record.*row.text).text);
            freeText((record.*row.text).formula);
        }
    }
}

/// Writes what a module left in `record` into `format`; a null text is an empty one.
template <class Record, class Format, std::size_t count>
void writeBackFields(std::type_identity_t<Format>& format, const Record& record,
                     const SubRecordRow<Record, Format> (&rows)[count])
{
    // Only values and texts travel back; the formula pointers are not read. As in fillFields, the
    // format is kept out of deduction, because callers pass definition classes such as
    // RDStringFieldFormat while the rows name the instance classes.
    for (const auto& row : rows) {
        if (row.setting) {
            row.write(format, (record.*row.setting).value);
        } else {
            // The format gets a copy of its own, so the record may be refilled or freed
            // afterwards.
            const wchar_t* text = (record.*row.text).text;
            format.*row.member = text ? std::wstring(text) : std::wstring();
        }
    }
}

// Enough for the date, time and date-time sub-records, whose allocations all have a row. The
// string sub-record has one formula outside its table and goes through freeString.
template <class Record, class Format, std::size_t count>
void destroyFields(Record* record, const SubRecordRow<Record, Format> (&rows)[count])
{
    exportHeap::destroyWith(record, [&](Record& owned) { freeFields(owned, rows); });
}

void fillString(StringFormatSubRecord& record, const StringFormat& format, const ConditionFormulas* conditions,
                bool& ok)
{
    // Only WordWrap::on becomes 1; any other value of the member is reported as 0.
    record.wordWrap = format.wordWrap == WordWrap::on ? 1 : 0;
    record.wordWrapFormula = formulaCopy(record.wordWrapFormula, conditions, FormatPropertyId::wordWrap, ok);
    fillFields(record, format, stringRows, conditions, ok);
}

// The word-wrap formula has no row in stringRows, so it is released by hand before the fields of
// the table, mirroring fillString.
void freeString(StringFormatSubRecord* record)
{
    exportHeap::destroyWith(record, [](StringFormatSubRecord& owned) {
        freeText(owned.wordWrapFormula);
        freeFields(owned, stringRows);
    });
}

void writeBackString(RDStringFieldFormat& format, const StringFormatSubRecord& record)
{
    // Any nonzero value counts as on, so a module does not have to write exactly 1.
    format.wordWrap = record.wordWrap ? WordWrap::on : WordWrap::off;
    writeBackFields(format, record, stringRows);
}

// Decides which sub-record describes a value besides the common one. For `other` there is none,
// and a bundle then carries the common settings alone.
enum class ValueFamily { other, number, boolean, date, time, dateTime, string };

ValueFamily familyOf(std::uint16_t systemValueType)
{
    const auto type = static_cast<ValueType>(systemValueType);
    // Numeric types are recognised before the switch, which therefore has no case for them.
    // Strings and both kinds of memo share one family, and a code without a case ends up as
    // `other`.
    if (isNumericType(type))
        return ValueFamily::number;
    switch (type) {
    case ValueType::boolean: return ValueFamily::boolean;
    case ValueType::date: return ValueFamily::date;
    case ValueType::time: return ValueFamily::time;
    case ValueType::dateTime: return ValueFamily::dateTime;
    case ValueType::string:
    case ValueType::transientMemo:
    case ValueType::persistentMemo: return ValueFamily::string;
    default: return ValueFamily::other;
    }
}

/// Fills the sub-records that `record` holds from `format` (with its definition's formulas when given).
void fillBundle(FieldFormatRecord& record, const RDFieldFormatInstance& format, const RDFieldFormat* definition,
                ValueType type, bool& ok)
{
    // The definition supplies only formula texts; the values come from `format`. Without a
    // definition the formula pointers end up null. Sub-records that are null are passed over, so
    // the caller chooses what is filled by what it has allocated.
    const bool withFormulas = definition != nullptr;
    if (record.common)
        fillCommon(*record.common, format.common(), withFormulas ? &definition->common().conditions() : nullptr, ok);
    if (record.number) {
        const ConditionFormulas* conditions = nullptr;
        if (definition)
            conditions = &definition->numeric(type).conditions();
        // The values and the conditions are both fetched with the same `type`, so the formulas
        // belong to the numeric format whose values are copied.
        fillNumber(*record.number, format.numeric(type), conditions, ok);
    }
    if (record.boolean)
        fillBoolean(*record.boolean, format.boolean(), withFormulas ? &definition->boolean().conditions() : nullptr,
                    ok);
    if (record.date)
        fillFields(*record.date, format.date(), dateRows, withFormulas ? &definition->date().conditions() : nullptr,
                   ok);
    if (record.time)
        fillFields(*record.time, format.time(), timeRows, withFormulas ? &definition->time().conditions() : nullptr,
                   ok);
    if (record.dateTime)
        fillFields(*record.dateTime, format.dateTime(), dateTimeRows,
                   withFormulas ? &definition->dateTime().conditions() : nullptr, ok);
    if (record.string)
        fillString(*record.string, format.string(), withFormulas ? &definition->string().conditions() : nullptr, ok);
}

} // namespace

ExportBuildResult buildFieldFormatRecord(FieldFormatRecordData*& record, const RDReportObject* object,
                                         const RDFieldElement* element, RDFieldDefinition* definition)
{
    // Cleared at the start and set only once everything has succeeded, so after memoryFull the
    // caller holds null and has nothing to free.
    record = nullptr;
    const RDFieldFormat* format = designFormatOf(object, element);
    FieldFormatRecordData* made = exportHeap::make<FieldFormatRecordData>();
    if (!made)
        return ExportBuildResult::memoryFull;
    made->object = object;
    made->element = element;
    made->definition = definition;
    bool ok = true;
    made->common = makeSubRecord<CommonFormatSubRecord>(ok);
    // Without a definition the value is treated as a string, so the record gets the common and the
    // string sub-record.
    const ValueType type = definition ? definition->getValueType() : ValueType::string;
    // Just one sub-record is made for the family. A date-time value gets the dateTime one here,
    // without those for date and time, so code that reads such a record has to test the pointers,
    // as fillBundle and writeBackFieldFormat do.
    switch (familyOf(static_cast<std::uint16_t>(type))) {
    case ValueFamily::number: made->number = makeSubRecord<NumberFormatSubRecord>(ok); break;
    case ValueFamily::boolean: made->boolean = makeSubRecord<BooleanFormatSubRecord>(ok); break;
    case ValueFamily::date: made->date = makeSubRecord<DateFormatSubRecord>(ok); break;
    case ValueFamily::time: made->time = makeSubRecord<TimeFormatSubRecord>(ok); break;
    case ValueFamily::dateTime: made->dateTime = makeSubRecord<DateTimeFormatSubRecord>(ok); break;
    case ValueFamily::string: made->string = makeSubRecord<StringFormatSubRecord>(ok); break;
    case ValueFamily::other: break;
    }
    // The design format is passed twice, as the source of the values and as the definition, so the
    // formula texts come along. With no format the sub-records stay as they were made, and that
    // still counts as success.
    if (ok && format)
        fillBundle(*made, *format, format, type, ok);
    // Catches a failed sub-record as well as a failed text copy. The half-built record can go to
    // freeFieldFormatRecord, which has to cope with null sub-records anyway, since a finished
    // record lacks those of the other families.
    if (!ok) {
        freeFieldFormatRecord(made);
        return ExportBuildResult::memoryFull;
    }
    record = made;
    return ExportBuildResult::ok;
}

// Makes every kind of sub-record without filling any, so that one record can be refilled for
// values of changing types.
ExportBuildResult makeEmptyFieldFormatRecord(FieldFormatRecordData*& record)
{
    record = exportHeap::make<FieldFormatRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    bool ok = true;
    record->common = makeSubRecord<CommonFormatSubRecord>(ok);
    record->number = makeSubRecord<NumberFormatSubRecord>(ok);
    record->boolean = makeSubRecord<BooleanFormatSubRecord>(ok);
    record->date = makeSubRecord<DateFormatSubRecord>(ok);
    record->time = makeSubRecord<TimeFormatSubRecord>(ok);
    record->dateTime = makeSubRecord<DateTimeFormatSubRecord>(ok);
    record->string = makeSubRecord<StringFormatSubRecord>(ok);
    // `record` is the caller's own pointer here and not a local as in buildFieldFormatRecord, so
    // it has to be reset after freeing, or the caller would be left with a dangling one.
    if (!ok) {
        freeFieldFormatRecord(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    }
    return ExportBuildResult::ok;
}

// Takes null, and also records that hold only some of their sub-records. The sub-records go first,
// because the pointers to them lie in the record itself.
void freeFieldFormatRecord(FieldFormatRecord* record)
{
    if (!record)
        return;
    destroyWithFormulas(record->common, commonFormulas);
    freeNumber(record->number);
    destroyWithFormulas(record->boolean, booleanFormulas);
    destroyFields(record->date, dateRows);
    destroyFields(record->time, timeRows);
    destroyFields(record->dateTime, dateTimeRows);
    freeString(record->string);
    // The cast holds only for records made as FieldFormatRecordData, which both functions above
    // do. A plain FieldFormatRecord must not be passed in.
    exportHeap::destroy(static_cast<FieldFormatRecordData*>(record));
}

// The common sub-record and those of the family are dereferenced without a test, so they must
// exist, as they do in a record from makeEmptyFieldFormatRecord. Formula texts in the refilled
// sub-records are dropped. Sub-records of other families keep what an earlier refill left, so only
// those that fit `systemValueType` describe the current value.
ExportBuildResult refillFieldFormatRecord(FieldFormatRecord& record, const RDFieldFormatInstance& evaluated,
                                          std::uint16_t systemValueType)
{
    const auto type = static_cast<ValueType>(systemValueType);
    bool ok = true;
    fillCommon(*record.common, evaluated.common(), nullptr, ok);
    switch (familyOf(systemValueType)) {
    case ValueFamily::number: fillNumber(*record.number, evaluated.numeric(type), nullptr, ok); break;
    case ValueFamily::boolean: fillBoolean(*record.boolean, evaluated.boolean(), nullptr, ok); break;
    case ValueFamily::date: fillFields(*record.date, evaluated.date(), dateRows, nullptr, ok); break;
    case ValueFamily::time: fillFields(*record.time, evaluated.time(), timeRows, nullptr, ok); break;
    // A date-time value needs three sub-records: one for order and separator, and one for each
    // half.
    case ValueFamily::dateTime:
        fillFields(*record.dateTime, evaluated.dateTime(), dateTimeRows, nullptr, ok);
        fillFields(*record.date, evaluated.date(), dateRows, nullptr, ok);
        fillFields(*record.time, evaluated.time(), timeRows, nullptr, ok);
        break;
    case ValueFamily::string: fillString(*record.string, evaluated.string(), nullptr, ok); break;
    case ValueFamily::other: break;
    }
    // After a failure the record is partly refilled but not freed; it stays with the caller, who
    // still has to release it.
    return ok ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

namespace {

/// A rounding code of the format records as the format's rounding: 17 down to 13 are 1 to 5, 1 to 12 are 6 to 17,
/// and 0 counts as 17.
RoundingType roundingTypeOfCode(std::uint16_t code)
{
    // Rewritten before the ranges are tested, so 0 takes the first of them: 18 - 17 gives 1, the
    // same rounding as an explicit 17.
    if (code == 0)
        code = 17;
    if (code >= 13 && code <= 17)
        return static_cast<RoundingType>(18 - code);
    // These results follow on from the 1 to 5 of the upper codes without overlapping them: 1 gives
    // 6, and 12 gives 17.
    if (code >= 1 && code <= 12)
        return static_cast<RoundingType>(code + 5);
    // Reached only by codes above 17, such as 18, which match neither range.
    return RoundingType::hundredth;
}

NegativeType negativeTypeOf(std::uint16_t code)
{
    // A code outside 1 to 3 resets the setting to none, unlike an out-of-range currency symbol
    // type, which leaves the format as it was.
    return code >= 1 && code <= 3 ? static_cast<NegativeType>(code) : NegativeType::none;
}

std::wstring firstCharacter(wchar_t character)
{
    // The null character means that there is no symbol. Without the test the result would be a
    // string of length one holding a null character, which is not empty.
    return character ? std::wstring(1, character) : std::wstring();
}

std::wstring textOf(const wchar_t* text)
{
    return text ? std::wstring(text) : std::wstring();
}

// Reads the number format of a line item. It differs from the sub-record in shape: the thousand
// and decimal symbols are single characters, and the currency position is spread over two flags.
void writeBackNumber(RDNumericFieldFormat& number, const NumberFormatRecord& record)
{
    number.suppressIfZero = record.suppressIfZero != 0;
    number.negativeType = negativeTypeOf(record.negativeType);
    number.thousandsSeparators = record.thousandsSeparators != 0;
    number.useLeadingZero = record.useLeadingZero != 0;
    number.setDecimalPlaces(record.decimalPlaces);
    number.setRoundingType(roundingTypeOfCode(record.rounding));
    // Codes 0 to 2 are stored; with a larger one the format keeps its symbol type.
    if (record.currencySymbolType <= 2)
        number.currencySymbolType = static_cast<CurrencySymbolType>(record.currencySymbolType);
    number.oneSymbolPerPage = record.useOneSymbolPerPage != 0;
    // The two flags together name the four positions: leads 1 with inside 0 gives leadingOutside,
    // and leads 0 with inside 1 gives trailingInside.
    const bool leads = record.currencyLeads != 0, inside = record.currencyInsideSign != 0;
    number.currencyPosition = leads ? (inside ? CurrencyPosition::leadingInside : CurrencyPosition::leadingOutside)
                                    : (inside ? CurrencyPosition::trailingInside : CurrencyPosition::trailingOutside);
    number.thousandSymbol = firstCharacter(record.thousandSymbol);
    number.decimalSymbol = firstCharacter(record.decimalSymbol);
    number.currencySymbol = textOf(record.currencySymbol);
}

// The counterpart of writeBackNumber for a bundle, which also carries field clipping and the
// reversed sign. A new setting that both record shapes hold has to be added to both functions.
void writeBackNumberSub(RDNumericFieldFormat& number, const NumberFormatSubRecord& record)
{
    number.suppressIfZero = record.suppressIfZero != 0;
    number.negativeType = negativeTypeOf(record.negativeType);
    number.thousandsSeparators = record.thousandsSeparators != 0;
    number.useLeadingZero = record.useLeadingZero != 0;
    number.setDecimalPlaces(record.decimalPlaces);
    number.setRoundingType(roundingTypeOfCode(record.rounding));
    if (record.currencySymbolType <= 2)
        number.currencySymbolType = static_cast<CurrencySymbolType>(record.currencySymbolType);
    number.oneSymbolPerPage = record.useOneSymbolPerPage != 0;
    // Here the position is a single code that is cast directly, so the range 0 to 3 is checked
    // first; a larger code changes nothing.
    if (record.currencyPosition <= 3)
        number.currencyPosition = static_cast<CurrencyPosition>(record.currencyPosition);
    // Only the first character of either separator is kept: a text of two characters is cut to
    // one, and an empty or null text gives an empty symbol. The currency symbol below is taken
    // whole.
    number.thousandSymbol = record.thousandSymbol ? std::wstring(record.thousandSymbol, 0, 1) : std::wstring();
    number.decimalSymbol = record.decimalSymbol ? std::wstring(record.decimalSymbol, 0, 1) : std::wstring();
    number.currencySymbol = textOf(record.currencySymbol);
    number.allowFieldClipping = record.allowFieldClipping != 0;
    number.displayReverseSign = record.displayReverseSign != 0;
}

} // namespace

// The line item takes precedence: once one is given, the bundle is not looked at, even if the item
// has no value format. With neither, the format stays unchanged and the result is still ok.
Status writeBackFieldFormat(RDFieldFormat& format, std::uint16_t systemValueType, const LineItemRecord* item,
                            const FieldFormatRecord* bundle)
{
    const auto type = static_cast<ValueType>(systemValueType);
    const ValueFamily family = familyOf(systemValueType);
    if (item) {
        if (!item->valueFormat)
            return Status::ok;
        switch (family) {
        case ValueFamily::number:
            // The family alone decides which record type valueFormat is cast to, so
            // `systemValueType` must be the type for which the item's format was made.
            writeBackNumber(format.numeric(type), *static_cast<const NumberFormatRecord*>(item->valueFormat));
            break;
        case ValueFamily::boolean: {
            const auto& record = *static_cast<const BooleanFormatRecord*>(item->valueFormat);
            format.boolean().outputType = static_cast<BooleanOutputType>(record.outputType);
            break;
        }
        case ValueFamily::date:
        case ValueFamily::time:
        case ValueFamily::dateTime: {
            const auto& record = *static_cast<const DateFormatRecord*>(item->valueFormat);
            RDDateFieldFormat& date = format.date();
            date.dateOrder = static_cast<DateOrder>(record.dateOrder);
            date.dayType = static_cast<DayType>(record.dayType);
            date.monthType = static_cast<MonthType>(record.monthType);
            date.yearType = static_cast<YearType>(record.yearType);
            date.firstSeparator = textOf(record.firstSeparator);
            date.secondSeparator = textOf(record.secondSeparator);
            break;
        }
        case ValueFamily::string: {
            const auto& record = *static_cast<const StringFormatRecord*>(item->valueFormat);
            // Word wrap, taken from canGrow, is all that a line item changes in a string format;
            // indents, line limit and text interpretation stay as they are.
            format.string().wordWrap = record.canGrow ? WordWrap::on : WordWrap::off;
            break;
        }
        case ValueFamily::other: break;
        }
        return Status::ok;
    }
    if (!bundle)
        return Status::ok;
    // The common settings are written for every family, `other` included, before the family's own
    // sub-record is looked at.
    if (bundle->common) {
        format.common().suppressIfDuplicated = bundle->common->suppressIfDuplicated != 0;
        format.common().useSystemDefaults = bundle->common->useSystemDefaults != 0;
    }
    switch (family) {
    case ValueFamily::number:
        if (bundle->number)
            writeBackNumberSub(format.numeric(type), *bundle->number);
        break;
    case ValueFamily::boolean:
        if (bundle->boolean)
            format.boolean().outputType = static_cast<BooleanOutputType>(bundle->boolean->outputType);
        break;
    case ValueFamily::dateTime:
        if (bundle->dateTime)
            writeBackFields(format.dateTime(), *bundle->dateTime, dateTimeRows);
        // A date-time value goes on into the branch for dates and times, so that its two halves
        // are written as well.
        [[fallthrough]];
    case ValueFamily::date:
    case ValueFamily::time:
        // The two tests sort out the shared branch: a date-time value passes both, a date only
        // this one and a time only the next. A sub-record that is null is skipped, and that part
        // of the format stays unchanged.
        if (bundle->date && family != ValueFamily::time)
            writeBackFields(format.date(), *bundle->date, dateRows);
        if (bundle->time && family != ValueFamily::date)
            writeBackFields(format.time(), *bundle->time, timeRows);
        break;
    case ValueFamily::string:
        if (bundle->string)
            writeBackString(format.string(), *bundle->string);
        break;
    case ValueFamily::other: break;
    }
    return Status::ok;
}

} // namespace zentyr
